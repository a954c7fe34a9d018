/*
 * Parses autopilot session files into Session values and turns down what does not fit the format.
 * Both entry points hand Read a function that yields the parsed document; Read checks format and
 * version before ReadSession walks the keys. The small typed getters decide what an absent key
 * means and which range a number may have. Exceptions thrown on the way end in Read, which returns
 * nullopt with a message that names the file, so a session comes back whole or not at all.
 */
#include "session_file.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "platform/engine.h"

namespace vandrell {

namespace {

using eng::DataValue;

// Figures are bounded far past any real session, so the report's sums and differences of them
// cannot overflow: a century of seconds, 10^15 of cash or KiB, 10^12 for other measures.
constexpr double kMaxSeconds = 3.2e9;
// int64_t reaches about 9.2 * 10^18, so more than nine thousand amounts at this limit can be added
// before it overflows.
constexpr int64_t kMaxAmount = 1'000'000'000'000'000;

// Optional keys read as their defaults; a key that is there must have the right type.
double Number(const DataValue& v, const char* key) { return v.Has(key) ? v[key].AsNumber(-1e12, 1e12) : 0; }
// Unlike its neighbours it has no default for an absent key, and its range starts at 0 because
// times count forward from the start of play.
double Time(const DataValue& v, const char* key) { return v[key].AsNumber(0, kMaxSeconds); }
int Int(const DataValue& v, const char* key) { return v.Has(key) ? v[key].AsInt() : 0; }
int64_t Int64(const DataValue& v, const char* key) {
  return v.Has(key) ? v[key].AsInt64(-kMaxAmount, kMaxAmount) : 0;
}
// The fallback serves keys whose absence means true, such as "reachable".
bool Bool(const DataValue& v, const char* key, bool fallback = false) {
  return v.Has(key) ? v[key].AsBool() : fallback;
}
std::string Text(const DataValue& v, const char* key) { return v.Has(key) ? v[key].AsString() : std::string(); }
std::array<double, 3> Position(const DataValue& v) {
  // Zero-filled, so an absent position reads as the origin.
  std::array<double, 3> p{};
  if (!v.Has("position")) return p;
  const DataValue& list = v["position"];
  // Checked before the loop indexes three entries. The exception is caught in Read and fails the
  // whole file, not just this entry.
  if (list.Size(3) != 3) throw std::runtime_error("position needs three numbers");
  for (size_t i = 0; i < 3; ++i) p[i] = list[i].AsNumber(-1e12, 1e12);
  return p;
}

SessionSample ReadSample(const DataValue& v) {
  SessionSample s;
  s.t = Time(v, "t");
  s.cash = Int64(v, "cash");
  s.earned = Int64(v, "earned");
  s.spent = Int64(v, "spent");
  s.donuts = Int(v, "donuts");
  s.badges = Int(v, "badges");
  s.stuntJumps = Int(v, "stuntJumps");
  s.crashes = Int(v, "crashes");
  s.recoveries = Int(v, "recoveries");
  s.fuelStops = Int(v, "fuelStops");
  s.fuel = Number(v, "fuel");
  s.adverts = Int(v, "adverts");
  s.rewardedAdverts = Int(v, "rewardedAdverts");
  s.purchases = Int(v, "purchases");
  s.rssKiB = Int64(v, "rssKiB");
  s.frameMsMedian = Number(v, "frameMsMedian");
  s.frameMsWorst = Number(v, "frameMsWorst");
  s.errors = Int(v, "errors");
  s.warnings = Int(v, "warnings");
  return s;
}

SessionEvent ReadEvent(const DataValue& v) {
  SessionEvent e;
  e.t = Time(v, "t");
  e.kind = v["kind"].AsString();
  e.type = Text(v, "type");
  // -1 stands for "no id", so that such an event is not mistaken for one about id 0.
  e.id = v.Has("id") ? v["id"].AsInt() : -1;
  e.reward = Int64(v, "reward");
  e.price = Int64(v, "price");
  e.item = Text(v, "item");
  e.name = Text(v, "name");
  e.rewarded = Bool(v, "rewarded");
  e.by = Text(v, "by");
  e.position = Position(v);
  e.why = Text(v, "why");
  e.message = Text(v, "message");
  return e;
}

SessionCollectable ReadCollectable(const DataValue& v) {
  SessionCollectable c;
  c.id = v["id"].AsInt();
  c.type = v["type"].AsString();
  c.position = Position(v);
  c.collected = Bool(v, "collected");
  // Only an explicit false marks a collectable as unreachable; a file that leaves the key out has
  // made no such claim.
  c.reachable = Bool(v, "reachable", true);
  c.tries = Int(v, "tries");
  return c;
}

Session ReadSession(const DataValue& root, const std::string& path) {
  Session s;
  s.file = path;
  s.gameVersion = Text(root, "gameVersion");
  // Read in 64 bits, since int could not hold the upper half of the seeds; the range makes the
  // cast to uint32_t lossless.
  s.seed = uint32_t(root["seed"].AsInt64(0, UINT32_MAX));
  s.map = root["map"].AsInt(0, 1);
  s.skill = root["skill"].AsString();
  s.minutes = Number(root, "minutes");
  s.playedSeconds = Time(root, "playedSeconds");
  s.ended = Text(root, "ended");
  s.realTime = Bool(root, "realTime");
  s.startupErrors = Int(root, "startupErrors");
  s.firstStartupError = Text(root, "firstStartupError");
  const DataValue& samples = root["samples"];
  for (size_t i = 0; i < samples.size(); ++i) s.samples.push_back(ReadSample(samples[i]));
  const DataValue& events = root["events"];
  for (size_t i = 0; i < events.size(); ++i) s.events.push_back(ReadEvent(events[i]));
  if (root.Has("collectables")) {
    const DataValue& list = root["collectables"];
    for (size_t i = 0; i < list.size(); ++i) s.collectables.push_back(ReadCollectable(list[i]));
  }
  // Without the key the optional stays empty, which keeps "no terms given" apart from terms that
  // are all zero.
  if (root.Has("secondCity")) {
    const DataValue& v = root["secondCity"];
    // The values go in by position and must follow the order of the struct's fields; swapped
    // counts of the same type would still compile.
    s.secondCity = SecondCityTerms{Int64(v, "price"), Int(v, "needPickups"), Int(v, "needStuntJumps"),
                                   Int(v, "needBikes")};
  }
  if (root.Has("totals")) {
    const DataValue& v = root["totals"];
    // Filled by position as well: five amounts of one type in a row, then the flag.
    s.totals = SessionTotals{Int64(v, "cashStart"), Int64(v, "earned"), Int64(v, "spent"),
                             Int64(v, "cashEnd"),   Int64(v, "savedCash"), Bool(v, "agree")};
  }
  return s;
}

}  // namespace

namespace {

// Parsing arrives as a function so that it runs inside the try block, where its exceptions become
// messages like those of the key readers.
std::optional<Session> Read(const std::string& path, std::string* error, const std::function<DataValue()>& parse) {
  auto fail = [&](const std::string& why) -> std::optional<Session> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  try {
    const DataValue root = parse();
    // The order matters: the kind is tested before the key is looked up, and the key's own kind
    // before its text is read.
    if (root.kind() != DataValue::Kind::Object || !root.Has("format") ||
        root["format"].kind() != DataValue::Kind::String || root["format"].AsString() != kSessionFormat)
      return fail(std::string("not a session file (no \"format\": \"") + kSessionFormat + "\")");
    if (!root.Has("formatVersion") || root["formatVersion"].kind() != DataValue::Kind::Number)
      return fail("no formatVersion");
    // Compared as a double, so 1.5 is not cut down to 1 and accepted. The clamp keeps the cast in
    // the message defined for huge values such as 1e300.
    if (const double version = root["formatVersion"].AsNumber(); version != kSessionFormatVersion)
      return fail("session format version " + std::to_string(int64_t(std::clamp(version, -1e15, 1e15))) +
                  ", this reader knows version " + std::to_string(kSessionFormatVersion));
    return ReadSession(root, path);
  } catch (const std::exception& e) {
    // The reader names the file by its own name; the message gives the path as it was asked for.
    std::string what = e.what();
    const std::string name = std::filesystem::path(path).filename().string() + ":";
    // For the path "runs/a.json", "a.json: bad" becomes "runs/a.json: bad"; the cut leaves the
    // colon in place. A message that already starts with the path stays as it is, and one that
    // names no file gets the path in front.
    if (what.rfind(path, 0) != 0 && what.rfind(name, 0) == 0) what = path + what.substr(name.size() - 1);
    else if (what.rfind(path, 0) != 0) what = path + ": " + what;
    if (error) *error = what;
    return std::nullopt;
  }
}

}  // namespace

std::optional<Session> ReadSessionFile(const std::string& path, std::string* error) {
  return Read(path, error, [&] { return DataValue::ReadFile(path); });
}

// The source name takes the path's place throughout, so it also ends up in Session::file.
std::optional<Session> ParseSession(std::string_view text, const std::string& source, std::string* error) {
  return Read(source, error, [&] { return DataValue::Parse(text, source); });
}

}  // namespace vandrell
