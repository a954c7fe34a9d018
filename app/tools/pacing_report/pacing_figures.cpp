#include "pacing_figures.h"

#include <algorithm>
#include <set>

namespace vandrell {

Spread SpreadOf(std::vector<double> values) {
  Spread s;
  s.count = int(values.size());
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  s.min = values.front();
  s.max = values.back();
  return s;
}

namespace {

double Minutes(const Session& s) { return std::max(s.playedSeconds, 1.0) / 60; }

int64_t Earned(const Session& s) {
  if (s.totals) return s.totals->earned;
  return s.samples.empty() ? 0 : s.samples.back().earned;
}

int64_t CashStart(const Session& s) {
  if (s.totals) return s.totals->cashStart;
  if (s.samples.empty()) return 0;
  const SessionSample& first = s.samples.front();
  return first.cash - first.earned + first.spent;
}

int64_t CashEnd(const Session& s) {
  if (s.totals) return s.totals->cashEnd;
  return s.samples.empty() ? 0 : s.samples.back().cash;
}

const SessionEvent* SecondCityEvent(const Session& s, const std::string& by) {
  for (const SessionEvent& e : s.events)
    if (e.kind == "secondCity" && e.by == by) return &e;
  return nullptr;
}

void AddWay(SecondCityWay& way, double seconds, bool measured) {
  way.seconds.push_back(seconds);
  ++(measured ? way.measured : way.projected);
}

void AddNever(SecondCityWay& way, const std::string& why) {
  if (way.never++ == 0) way.neverWhy = why;
}

// By cash: the event, else the first sample holding the price, else the session's net cash
// rate carried on from its end.
void SecondCityByCash(const Session& s, SecondCityWay& way) {
  if (const SessionEvent* e = SecondCityEvent(s, "cash")) return AddWay(way, e->t, true);
  if (!s.secondCity) return AddNever(way, "the session states no price");
  const int64_t price = s.secondCity->price;
  for (const SessionSample& sample : s.samples)
    if (sample.cash >= price) return AddWay(way, sample.t, true);
  const double played = std::max(s.playedSeconds, 1.0);
  const double rate = double(CashEnd(s) - CashStart(s)) / played;
  if (rate <= 0) return AddNever(way, "no cash was saved up");
  AddWay(way, played + double(price - CashEnd(s)) / rate, false);
}

// By objectives: pickups (donuts and badges), stunt jumps and bikes owned, each at the session's
// own pace, the latest of them; out of reach when the map has fewer pickups than asked.
void SecondCityByObjectives(const Session& s, SecondCityWay& way) {
  if (const SessionEvent* e = SecondCityEvent(s, "objectives")) return AddWay(way, e->t, true);
  if (!s.secondCity) return AddNever(way, "the session states no objectives");
  const double played = std::max(s.playedSeconds, 1.0);
  double when = 0;
  auto need = [&](int count, auto isKind, const char* what, const char* eventKind = "pickup") -> bool {
    if (count <= 0) return true;
    std::vector<double> times;
    for (const SessionEvent& e : s.events)
      if (e.kind == eventKind && isKind(e)) times.push_back(e.t);
    if (int(times.size()) >= count) {
      when = std::max(when, times[size_t(count) - 1]);
      return true;
    }
    if (!s.collectables.empty() && std::string_view(eventKind) == "pickup") {
      const auto have = std::count_if(s.collectables.begin(), s.collectables.end(), [&](const SessionCollectable& c) {
        SessionEvent as;
        as.type = c.type;
        return isKind(as) && c.reachable;
      });
      if (have < count) {
        AddNever(way, "the map has " + std::to_string(have) + " reachable " + what + ", " + std::to_string(count) +
                          " are asked");
        return false;
      }
    }
    if (times.empty()) {
      AddNever(way, std::string("no ") + what + " were collected");
      return false;
    }
    when = std::max(when, played + double(count - int(times.size())) * played / double(times.size()));
    return true;
  };
  auto isPickup = [](const SessionEvent& e) { return e.type == "donut" || e.type == "badge"; };
  auto isJump = [](const SessionEvent& e) { return e.type == "stuntJump"; };
  auto isBike = [](const SessionEvent& e) { return e.item == "bike"; };
  if (!need(s.secondCity->needPickups, isPickup, "pickups")) return;
  if (!need(s.secondCity->needStuntJumps, isJump, "stunt jumps")) return;
  // Every new game owns its first bike; the rest are bought.
  if (!need(s.secondCity->needBikes - 1, isBike, "bikes", "purchase")) return;
  AddWay(way, when, when <= played);
}

Spread PerHour(const std::vector<const Session*>& group, const std::string& kind, bool rewardedOnly = false) {
  std::vector<double> rates;
  for (const Session* s : group) {
    int n = 0;
    for (const SessionEvent& e : s->events)
      if (e.kind == kind && (!rewardedOnly || e.rewarded)) ++n;
    rates.push_back(double(n) / Minutes(*s) * 60);
  }
  return SpreadOf(rates);
}

std::string Disagreement(const Session& s) {
  const SessionTotals& t = *s.totals;
  return s.file + ": start " + std::to_string(t.cashStart) + " + earned " + std::to_string(t.earned) + " - spent " +
         std::to_string(t.spent) + " = " + std::to_string(t.cashEnd) + ", saved " + std::to_string(t.savedCash);
}

PacingFigures Figures(const std::vector<const Session*>& group) {
  PacingFigures f;
  f.map = group.front()->map;
  f.skill = group.front()->skill;
  std::vector<double> cash, firstPurchase;
  std::map<std::string, std::vector<double>> pickups;
  std::map<std::string, std::vector<double>> bought;
  std::map<std::string, std::set<int>> collected, all;
  std::map<int, UnreachableCollectable> unreachable;
  for (const Session* s : group) {
    f.seeds.push_back(s->seed);
    f.minutesPlayed += s->playedSeconds / 60;
    if (s->ended.rfind("error", 0) == 0) f.endedEarly.push_back("seed " + std::to_string(s->seed) + ": " + s->ended);
    cash.push_back(double(Earned(*s)) / Minutes(*s));
    for (const std::string& type : kPickupTypes) {
      const auto n = std::count_if(s->events.begin(), s->events.end(),
                                   [&](const SessionEvent& e) { return e.kind == "pickup" && e.type == type; });
      pickups[type].push_back(double(n) / Minutes(*s));
    }
    std::set<std::string> boughtHere;
    for (const SessionEvent& e : s->events) {
      if (e.kind != "purchase") continue;
      if (boughtHere.empty()) firstPurchase.push_back(e.t);
      if (boughtHere.insert(e.item + ": " + e.name).second) bought[e.item + ": " + e.name].push_back(e.t);
    }
    SecondCityByObjectives(*s, f.byObjectives);
    SecondCityByCash(*s, f.byCash);
    std::set<int> unreachableHere;
    for (const SessionCollectable& c : s->collectables) {
      all[c.type].insert(c.id);
      if (c.collected) collected[c.type].insert(c.id);
      if (!c.reachable) {
        UnreachableCollectable& u = unreachable[c.id];
        u.id = c.id, u.type = c.type, u.position = c.position;
        unreachableHere.insert(c.id);
      }
    }
    for (const SessionEvent& e : s->events) {
      if (e.kind == "pickup" && e.id >= 0) collected[e.type].insert(e.id);
      if (e.kind != "unreachable") continue;
      UnreachableCollectable& u = unreachable[e.id];
      u.id = e.id, u.type = e.type, u.position = e.position;
      if (u.why.empty()) u.why = e.why;
      unreachableHere.insert(e.id);
    }
    for (int id : unreachableHere) ++unreachable[id].sessions;
    if (!s->totals) ++f.withoutTotals;
    else if (s->totals->agree) ++f.agreeing;
    else f.disagreeing.push_back(Disagreement(*s));
  }
  f.cashPerMinute = SpreadOf(cash);
  for (auto& [type, rates] : pickups) f.pickupsPerMinute[type] = SpreadOf(rates);
  f.crashesPerHour = PerHour(group, "crash");
  f.fuelStopsPerHour = PerHour(group, "fuelStop");
  f.advertsPerHour = PerHour(group, "advert");
  f.rewardedAdvertsPerHour = PerHour(group, "advert", true);
  f.firstPurchase = {SpreadOf(firstPurchase), int(firstPurchase.size())};
  for (auto& [name, times] : bought) f.purchases.push_back({name, {SpreadOf(times), int(times.size())}});
  std::sort(f.purchases.begin(), f.purchases.end(),
            [](const auto& a, const auto& b) { return a.second.seconds.median < b.second.seconds.median; });
  for (const auto& [type, ids] : all) {
    // A pickup event may name an id the end-of-session list lacks; count only the map's own.
    CollectableCount& count = f.collectables[type];
    count.total = int(ids.size());
    for (int id : collected[type]) count.collected += int(ids.count(id));
    f.allCollectables.total += count.total;
    f.allCollectables.collected += count.collected;
  }
  for (auto& [id, u] : unreachable) f.unreachable.push_back(u);
  return f;
}

}  // namespace

std::vector<PacingFigures> ComputePacingFigures(const std::vector<Session>& sessions) {
  std::map<std::pair<int, std::string>, std::vector<const Session*>> groups;
  for (const Session& s : sessions) groups[{s.map, s.skill}].push_back(&s);
  std::vector<PacingFigures> figures;
  for (auto& [key, group] : groups) {
    std::sort(group.begin(), group.end(), [](const Session* a, const Session* b) { return a->seed < b->seed; });
    figures.push_back(Figures(group));
  }
  return figures;
}

}  // namespace vandrell
