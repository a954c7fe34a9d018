#include "session/save_data_manager.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>

#include "economy/collectable_manager.h"
#include "economy/vehicle_manager.h"
#include "services/analytics_manager.h"
#include "session/growable_buffer.h"
#include "session/record_checks.h"
#include "session/record_serializer.h"
#include "session/save_key.h"
#include "session/save_text.h"
#include "session/text_codec.h"
#include "ui/message_popup_manager.h"

namespace vandrell {
namespace {

constexpr bool IsValidKey(std::u16string_view key) {
  if (key.size() != 14) return false;
  for (char16_t c : key)
    if (c > 0x7F) return true;
  return false;
}
static_assert(IsValidKey(kSaveEncryptionKey), "the save key must be 14 UTF-16 code units, one outside ASCII");

template <typename T>
void GrowTo(std::vector<T>& list, size_t size, T value) {
  while (list.size() < size) list.push_back(value);
}

// Ownership-style flags: the first entry is owned from the start.
void GrowFirstOwned(std::vector<bool>& list, size_t size) {
  while (list.size() < size) list.push_back(list.empty());
}

template <typename Store>
std::string Encode(GrowableBuffer& buffer, const Store& record, std::u16string_view key, int iterationLimit) {
  buffer.Clear();
  try {
    RecordSerializer::Serialize(buffer, record);
  } catch (const std::exception& e) {
    Log::Error(std::string("Save data serialization failed! Reason: ") + e.what());
    return {};
  }
  return SaveText::Encode(buffer.wholeCapacity(), key, iterationLimit);
}

// DateTime.Now ticks: 100 ns steps since 0001-01-01 on the local clock.
int64_t LocalTicksNow() {
  constexpr int64_t kTicksAtUnixEpoch = 621355968000000000;
  const double seconds = WallClock::UnixSeconds() + double(WallClock::UtcOffsetSeconds());
  return kTicksAtUnixEpoch + int64_t(seconds * 1e7);
}

}  // namespace

const char* SaveDataKey(SaveDataTypes type) {
  return type == SaveDataTypes::SavedData_Settings ? "SavedData_Settings" : "SavedData_Analytics";
}

SaveDataManager::SaveDataManager() : EncryptionKey(kSaveEncryptionKey) {}

void SaveDataManager::Awake() {
  ClaimFirstInstance(Instance, this);
  LoadData();
}

void SaveDataManager::Start() {
  const PrefsHealth health = PlayerPrefs::Health();
  if (health.state == PrefsHealth::State::Writable) return;
  MessagePopupManager* popups = MessagePopupManager::instance;
  if (!popups) return;
  std::string why = health.why;
  for (char& c : why) c = char(std::toupper(static_cast<unsigned char>(c)));
  switch (health.state) {
    case PrefsHealth::State::ReadOnly:
      popups->ShowMessage("PROGRESS CANNOT BE SAVED!",
                          "YOUR PROGRESS IS LOADED, BUT " + why + ".\nWHAT YOU DO NOW WILL NOT BE KEPT.");
      break;
    case PrefsHealth::State::Unavailable:
      popups->ShowMessage("PROGRESS CANNOT BE SAVED!",
                          why + ".\nTHE SAVE FILE WAS LEFT UNTOUCHED; WHAT YOU DO NOW WILL NOT BE KEPT.");
      break;
    case PrefsHealth::State::Replaced:
      popups->ShowMessage("SAVED PROGRESS WAS DAMAGED!", "THE DAMAGED SAVE FILE WAS KEPT ASIDE\nAND A FRESH SAVE WAS STARTED.");
      break;
    case PrefsHealth::State::Writable: break;
  }
}

void SaveDataManager::OnDestroy() {
  ReleaseInstance(Instance, this);
}

void SaveDataManager::OnApplicationQuit() {
  // Only when the player quits; an engine torn down without a quit (tests) keeps what was saved.
  if (!Application::isQuitting()) return;
  SaveData();
  PlayerPrefs::Save();
}

std::string SaveDataManager::BackupKey(SaveDataTypes type) { return std::string(SaveDataKey(type)) + "_Unreadable"; }

template <typename Store>
Store SaveDataManager::LoadRecord(SaveDataTypes type, const Store& defaults) {
  std::string stored = PlayerPrefs::GetString(SaveDataKey(type), "");
  try {
    return DecryptString(stored, defaults);
  } catch (const std::exception& e) {
    std::string message = std::string("Load data serialization failed! Reason: ") + e.what();
    Log::Error(message);
    AnalyticsManager::LogError(message);
    PlayerPrefs::SetString(BackupKey(type), stored);
    return defaults;
  }
}

void SaveDataManager::LoadData() {
  PlayerSettings = LoadRecord(SaveDataTypes::SavedData_Settings,
                              SettingsStore(true, true, GameManager::ControlMethods::Joystick));
  PlayerAnalytics = LoadRecord(SaveDataTypes::SavedData_Analytics, AnalyticsStore());
  GrowLists();
  if (!PlayerAnalytics.HasMergedBackToSaveDataManager) MoveFromOlderLayout();
}

void SaveDataManager::GrowLists() {
  const CollectableManager* collectables = CollectableManager::instance;
  const VehicleManager* vehicles = VehicleManager::Instance;
  size_t collectableCount = collectables ? collectables->collectables.size() : 0;
  size_t bikes = vehicles ? vehicles->bikes.size() : 0;
  size_t riders = vehicles ? vehicles->riders.size() : 0;
  AnalyticsStore& a = PlayerAnalytics;

  GrowTo(a.collectables, collectableCount, false);
  for (size_t bike = a.ownedStatUpgradeTier.size(); bike < bikes; ++bike) {
    std::vector<int>& tiers = a.ownedStatUpgradeTier.emplace_back();
    for (const StatUpgradeData& upgrade : vehicles->statUpgradeData)
      if (upgrade.groupId >= int(tiers.size())) tiers.push_back(0);
  }
  GrowFirstOwned(a.vehicleOwnership, bikes);
  for (std::vector<int>* equipped : {&a.equippedPaintId, &a.equippedWheelId, &a.equippedUnderglowId, &a.equippedDecalId})
    GrowTo(*equipped, bikes, -1);
  GrowFirstOwned(a.vehicleAlertedAsUnlockable, bikes);
  GrowFirstOwned(a.riderOwnership, riders);
  GrowFirstOwned(a.riderAlertedAsUnlockable, riders);
}

void SaveDataManager::MoveFromOlderLayout() {
  AnalyticsStore& a = PlayerAnalytics;
  a.PlayerCash = Mathf::RoundToInt(PlayerPrefs::GetFloat("PlayerCash", 10000));
  a.TotalPlayTime = PlayerPrefs::GetFloat("TotalPlayTime", 0);
  a.LastUsedVehicleId = PlayerPrefs::GetInt("SavedBike", 0);
  auto owned = [](std::initializer_list<const char*> keys) {
    for (const char* key : keys)
      if (PlayerPrefs::GetInt(key, 0) == 1) return true;
    return false;
  };
  const bool ownedByIndex[] = {true, owned({"Zeredo T2000 TD", "Zeredo T2000 TDX"}), owned({"Vize Der XTG"}),
                               owned({"Vuvudu 2004 Turbo", "Vuvudu 2006 Turbo X"})};
  for (size_t index = 0; index < std::size(ownedByIndex); ++index) {
    if (!ownedByIndex[index]) continue;
    // A catalogue of fewer than four bikes has no place for the later flags.
    if (index < a.vehicleOwnership.size()) a.vehicleOwnership[index] = true;
  }
  a.HasMergedBackToSaveDataManager = true;
}

void SaveDataManager::SaveSingle(SaveDataTypes SelectedSave) {
  std::string text = SelectedSave == SaveDataTypes::SavedData_Settings ? EncryptData(PlayerSettings)
                                                                       : EncryptData(PlayerAnalytics);
  if (!text.empty()) PlayerPrefs::SetString(SaveDataKey(SelectedSave), text);
}

void SaveDataManager::SaveData() {
  SaveSingle(SaveDataTypes::SavedData_Settings);
  SaveSingle(SaveDataTypes::SavedData_Analytics);
}

void SaveDataManager::DeleteSaveData() {
  Log::Info("Clearing all saved data!");
  PlayerPrefs::DeleteAll();
  LoadData();
  SaveData();
}

std::string SaveDataManager::EncryptData(const SettingsStore& SessionData) const {
  return Encode(recordBuffer_, SessionData, EncryptionKey, IterationLimit);
}

std::string SaveDataManager::EncryptData(const AnalyticsStore& SessionData) const {
  return Encode(recordBuffer_, SessionData, EncryptionKey, IterationLimit);
}

SettingsStore SaveDataManager::DecryptString(std::string_view LoadedRawData, const SettingsStore& DefaultReturnVal) const {
  std::vector<uint8_t> bytes = SaveText::Decode(LoadedRawData, EncryptionKey, IterationLimit);
  if (bytes.empty()) return DefaultReturnVal;
  SettingsStore record = RecordSerializer::ToSettings(Nrbf::Read(bytes));
  RecordChecks::Check(record);
  return record;
}

AnalyticsStore SaveDataManager::DecryptString(std::string_view LoadedRawData, const AnalyticsStore& DefaultReturnVal) const {
  std::vector<uint8_t> bytes = SaveText::Decode(LoadedRawData, EncryptionKey, IterationLimit);
  if (bytes.empty()) return DefaultReturnVal;
  AnalyticsStore record = RecordSerializer::ToAnalytics(Nrbf::Read(bytes));
  for (const std::string& line : RecordChecks::ResetUnreadCounters(record)) Log::Warning(line);
  RecordChecks::Check(record);
  return record;
}

std::string SaveDataManager::GenerateRandomToken(int Length) {
  static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  Random::InitState(int32_t(uint32_t(uint64_t(LocalTicksNow()))));
  std::string token;
  for (int i = 0; i < Length; ++i) token += kAlphabet[size_t(Random::Range(0, int(kAlphabet.size())))];
  return token;
}

std::string SaveDataManager::XORString(std::string_view Input, std::string_view Key) const {
  std::u16string input = TextCodec::Utf8ToUtf16(Input);
  std::u16string key = Key.empty() ? EncryptionKey : TextCodec::Utf8ToUtf16(Key);
  if (input.empty()) return {};
  double length = double(input.size());
  size_t step = input.size() < size_t(IterationLimit) ? 1 : size_t(std::floor(length / IterationLimit));
  auto count = size_t(std::ceil(length / double(step)));
  for (size_t i = 0; i < count; ++i) {
    size_t p = i * step;
    auto a = uint8_t(Utf16ToUtf8(input[p])[0]);
    auto b = uint8_t(Utf16ToUtf8(key[p % key.size()])[0]);
    input[p] = char16_t(std::to_string(a ^ b)[0]);
  }
  return TextCodec::Utf16ToUtf8(input);
}

std::string SaveDataManager::Utf16ToUtf8(char16_t c) { return TextCodec::Utf16ToUtf8(std::u16string_view(&c, 1)); }

std::string SaveDataManager::Utf16ToUtf8(std::u16string_view text) { return TextCodec::Utf16ToUtf8(text); }

}  // namespace vandrell
