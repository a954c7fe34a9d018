#include "session/record_checks.h"

#include <cmath>
#include <string>
#include <tuple>

#include "session/nrbf_format.h"

namespace vandrell::RecordChecks {
namespace {

[[noreturn]] void OutOfRange(std::string_view field, const std::string& value) {
  throw Nrbf::FormatError("stored field " + std::string(field) + " holds " + value + ", which is out of range");
}

void AtLeast(std::string_view field, int64_t value, int64_t minimum) {
  if (value < minimum) OutOfRange(field, std::to_string(value));
}

template <typename T>
void ListLength(std::string_view field, const std::vector<T>& list) {
  if (list.size() > kMaxListLength) OutOfRange(field, std::to_string(list.size()) + " entries");
}

void Ids(std::string_view field, const std::vector<int>& list, int minimum) {
  ListLength(field, list);
  for (int id : list) AtLeast(field, id, minimum);
}

}  // namespace

void Check(const SettingsStore& record) {
  auto method = int32_t(record.ControlMethod);
  if (method != int32_t(GameManager::ControlMethods::Joystick) && method != int32_t(GameManager::ControlMethods::Tilt))
    OutOfRange("ControlMethod", std::to_string(method));
}

std::vector<std::string> ResetUnreadCounters(AnalyticsStore& a) {
  const AnalyticsStore defaults;
  const std::tuple<std::string_view, int AnalyticsStore::*> unread[] = {
      {"TotalPlays", &AnalyticsStore::TotalPlays},
      {"TotalLaunches", &AnalyticsStore::TotalLaunches},
      {"TotalCompleted", &AnalyticsStore::TotalCompleted},
      {"TotalFailed", &AnalyticsStore::TotalFailed},
      {"TotalSkipped", &AnalyticsStore::TotalSkipped},
      {"TotalRetries", &AnalyticsStore::TotalRetries},
      {"LastSelectedVehicleID", &AnalyticsStore::LastSelectedVehicleID},
      {"TotalLevelsUnlocked", &AnalyticsStore::TotalLevelsUnlocked}};
  std::vector<std::string> lines;
  for (const auto& [field, member] : unread) {
    if (a.*member >= 0) continue;
    lines.push_back("Stored field " + std::string(field) + " held " + std::to_string(a.*member) +
                    ", which is out of range; it is set back to " + std::to_string(defaults.*member));
    a.*member = defaults.*member;
  }
  return lines;
}

void Check(const AnalyticsStore& a) {
  const std::pair<std::string_view, int> counts[] = {
      {"PlayerCash", a.PlayerCash}, {"LastUsedVehicleId", a.LastUsedVehicleId}, {"LastUsedRiderId", a.LastUsedRiderId}};
  for (const auto& [field, value] : counts) AtLeast(field, value, 0);
  // -1 means "never" for the times and the uptime.
  AtLeast("LastSessionTimestamp", a.LastSessionTimestamp, -1);
  AtLeast("LastSessionSecondsSinceBoot", a.LastSessionSecondsSinceBoot, -1);
  AtLeast("firstAppLaunchTimestamp", a.firstAppLaunchTimestamp, -1);
  if (!std::isfinite(a.TotalPlayTime) || a.TotalPlayTime < 0) OutOfRange("TotalPlayTime", std::to_string(a.TotalPlayTime));

  ListLength("collectables", a.collectables);
  ListLength("vehicleOwnership", a.vehicleOwnership);
  ListLength("vehicleAlertedAsUnlockable", a.vehicleAlertedAsUnlockable);
  ListLength("riderOwnership", a.riderOwnership);
  ListLength("riderAlertedAsUnlockable", a.riderAlertedAsUnlockable);
  Ids("equippedPaintId", a.equippedPaintId, -1);
  Ids("equippedWheelId", a.equippedWheelId, -1);
  Ids("equippedUnderglowId", a.equippedUnderglowId, -1);
  Ids("equippedDecalId", a.equippedDecalId, -1);
  ListLength("ownedStatUpgradeTier", a.ownedStatUpgradeTier);
  for (const std::vector<int>& tiers : a.ownedStatUpgradeTier) Ids("ownedStatUpgradeTier", tiers, 0);
}

}  // namespace vandrell::RecordChecks
