#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>

#include "economy/collectable_manager.h"
#include "economy/vehicle_manager.h"
#include "platform/services/analytics/analytics_database.h"
#include "services/cloud_services_manager.h"
#include "session/save_data_manager.h"
#include "support/session_fixture.h"
#include "ui/message_popup_manager.h"

namespace vandrell {
namespace {

// A catalogue of 3 collectables, 4 bikes, 2 riders and stat upgrades in groups 0, 0, 1, 2.
class SaveDataTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    Catalogue();
  }

  void Catalogue() {
    GameObject& catalogue = Create("Catalogue");
    catalogue.AddComponent<CollectableManager>().collectables.resize(3);
    auto& vehicles = catalogue.AddComponent<VehicleManager>();
    vehicles.bikes.resize(4);
    vehicles.riders.resize(2);
    vehicles.statUpgradeData = {{0, 0}, {0, 1}, {1, 0}, {2, 0}};
  }

  SaveDataManager& Load() { return Create("Save").AddComponent<SaveDataManager>(); }

  // Stores a progress record as a saved game would have, then loads afresh.
  SaveDataManager& LoadAfterStoring(const AnalyticsStore& stored) {
    SaveDataManager& writer = Load();
    writer.PlayerAnalytics = stored;
    writer.SaveSingle(SaveDataTypes::SavedData_Analytics);
    Restart();
    Catalogue();
    return Load();
  }
};

TEST_F(SaveDataTest, FirstStartGivesDefaultRecordsGrownToTheCatalogue) {
  SaveDataManager& save = Load();
  EXPECT_EQ(SaveDataManager::Instance, &save);
  EXPECT_EQ(save.PlayerSettings, SettingsStore(true, true, GameManager::ControlMethods::Joystick));
  const AnalyticsStore& a = save.PlayerAnalytics;
  EXPECT_EQ(a.PlayerCash, 10000);
  EXPECT_EQ(a.collectables, std::vector<bool>(3, false));
  EXPECT_EQ(a.vehicleOwnership, (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(a.vehicleAlertedAsUnlockable, (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(a.riderOwnership, (std::vector<bool>{true, false}));
  EXPECT_EQ(a.riderAlertedAsUnlockable, (std::vector<bool>{true, false}));
  for (const auto* equipped : {&a.equippedPaintId, &a.equippedWheelId, &a.equippedUnderglowId, &a.equippedDecalId})
    EXPECT_EQ(*equipped, std::vector<int>(4, -1));
  // One tier per group: groups 0, 0, 1, 2 give three entries.
  EXPECT_EQ(a.ownedStatUpgradeTier, std::vector<std::vector<int>>(4, std::vector<int>(3, 0)));
  EXPECT_TRUE(a.HasMergedBackToSaveDataManager);
  EXPECT_FALSE(PlayerPrefs::HasKey("SavedData_Analytics"));
}

TEST_F(SaveDataTest, OlderLayoutMovesOverOnceWithCashRoundedToEven) {
  struct Case {
    float cash;
    int expected;
  };
  for (Case c : {Case{12.5f, 12}, Case{13.5f, 14}, Case{250.4f, 250}}) {
    SCOPED_TRACE(c.cash);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetFloat("PlayerCash", c.cash);
    PlayerPrefs::SetInt("Vize Der XTG", 1);
    PlayerPrefs::SetInt("SavedBike", 2);
    PlayerPrefs::SetFloat("TotalPlayTime", 61.5f);
    Restart();
    Catalogue();
    const AnalyticsStore& a = Load().PlayerAnalytics;
    EXPECT_EQ(a.PlayerCash, c.expected);
    EXPECT_EQ(a.vehicleOwnership, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(a.LastUsedVehicleId, 2);
    EXPECT_FLOAT_EQ(a.TotalPlayTime, 61.5f);
  }
  // Once the moved values are saved, the legacy keys are not read again.
  SaveDataManager::Instance->SaveSingle(SaveDataTypes::SavedData_Analytics);
  PlayerPrefs::SetFloat("PlayerCash", 99);
  Restart();
  Catalogue();
  EXPECT_EQ(Load().PlayerAnalytics.PlayerCash, 250);
}

TEST_F(SaveDataTest, EachOlderBikeKeyOwnsItsBike) {
  struct Case {
    const char* key;
    size_t bike;
  };
  for (Case c : {Case{"Zeredo T2000 TD", 1}, Case{"Zeredo T2000 TDX", 1}, Case{"Vize Der XTG", 2},
                 Case{"Vuvudu 2004 Turbo", 3}, Case{"Vuvudu 2006 Turbo X", 3}}) {
    SCOPED_TRACE(c.key);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt(c.key, 1);
    PlayerPrefs::SetInt("Vuvudu 2006 Turbo", 1);  // a near name owns nothing
    Restart();
    Catalogue();
    std::vector<bool> owned(4, false);
    owned[0] = owned[c.bike] = true;
    EXPECT_EQ(Load().PlayerAnalytics.vehicleOwnership, owned);
  }
}

TEST_F(SaveDataTest, StoredListsGrowToTheCatalogueButNeverShrink) {
  AnalyticsStore stored;
  stored.HasMergedBackToSaveDataManager = true;
  stored.collectables = {true};
  stored.vehicleOwnership = {false, true, true, true, true, true};
  stored.equippedPaintId = {5};
  stored.ownedStatUpgradeTier = {{2}, {1, 1, 1, 1}};
  const AnalyticsStore& a = LoadAfterStoring(stored).PlayerAnalytics;
  EXPECT_EQ(a.collectables, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(a.vehicleOwnership, (std::vector<bool>{false, true, true, true, true, true}));
  EXPECT_EQ(a.equippedPaintId, (std::vector<int>{5, -1, -1, -1}));
  // Existing inner lists stay as they were; new bikes get one tier per group.
  EXPECT_EQ(a.ownedStatUpgradeTier, (std::vector<std::vector<int>>{{2}, {1, 1, 1, 1}, {0, 0, 0}, {0, 0, 0}}));
}

TEST_F(SaveDataTest, SavedRecordsRoundTripThroughThePreferenceStore) {
  SaveDataManager& save = Load();
  save.PlayerSettings = SettingsStore(false, true, GameManager::ControlMethods::Tilt);
  save.PlayerSettings.IsRightHanded = false;
  save.PlayerAnalytics.PlayerCash = 123456;
  save.PlayerAnalytics.collectables = std::vector<bool>(300, true);
  save.PlayerAnalytics.firstAppLaunchTimestamp = 1'700'000'000;
  SettingsStore settings = save.PlayerSettings;
  AnalyticsStore progress = save.PlayerAnalytics;
  save.SaveData();

  for (const char* key : {"SavedData_Settings", "SavedData_Analytics"}) {
    std::string stored = PlayerPrefs::GetString(key);
    ASSERT_FALSE(stored.empty());
    for (char c : stored)
      EXPECT_TRUE(std::isalnum(uint8_t(c)) || std::string_view("+%-._~()*").find(c) != std::string_view::npos) << c;
  }
  Restart();
  Catalogue();
  SaveDataManager& again = Load();
  EXPECT_EQ(again.PlayerSettings, settings);
  EXPECT_EQ(again.PlayerAnalytics, progress);
}

TEST_F(SaveDataTest, UnreadableRecordIsKeptAsBackupAndReplacedByAGrownDefault) {
  PlayerPrefs::SetString("SavedData_Analytics", "this%20is%20not%20a%20record");
  PlayerPrefs::SetString("SavedData_Settings", "AAAA");
  Restart();
  Catalogue();
  Create("Cloud").AddComponent<CloudServicesManager>();
  SaveDataManager& save = Load();
  EXPECT_TRUE(Logged(errors_, "Load data serialization failed! Reason: "));
  EXPECT_EQ(PlayerPrefs::GetString(SaveDataManager::BackupKey(SaveDataTypes::SavedData_Analytics)),
            "this%20is%20not%20a%20record");
  EXPECT_EQ(PlayerPrefs::GetString(SaveDataManager::BackupKey(SaveDataTypes::SavedData_Settings)), "AAAA");
  EXPECT_EQ(save.PlayerSettings, SettingsStore());
  EXPECT_EQ(save.PlayerAnalytics.collectables.size(), 3u);
  EXPECT_EQ(save.PlayerAnalytics.vehicleOwnership.size(), 4u);
  EXPECT_EQ(save.PlayerAnalytics.ownedStatUpgradeTier.size(), 4u);

  // Both failures reach the crash reporter as non-fatal errors once the cloud is up.
  ASSERT_TRUE(RunUntilCloudReady(CloudServicesManager::IsInitialised));
  SetAnalyticsService(nullptr);
  AnalyticsRecords records = ReadAnalyticsDatabase(folder_ / "analytics.sqlite");
  ASSERT_EQ(records.errors.size(), 2u);
  EXPECT_EQ(records.errors[0].message.rfind("Load data serialization failed! Reason: ", 0), 0u);
}

// Records that decode but hold values the game cannot play with take the unreadable path.
TEST_F(SaveDataTest, RecordsWithOutOfRangeValuesAreKeptAsBackupAndReplaced) {
  const std::pair<const char*, std::function<void(AnalyticsStore&)>> cases[] = {
      {"negative cash", [](AnalyticsStore& a) { a.PlayerCash = -5; }},
      {"negative play time", [](AnalyticsStore& a) { a.TotalPlayTime = -1; }},
      {"infinite play time", [](AnalyticsStore& a) { a.TotalPlayTime = std::numeric_limits<float>::infinity(); }},
      {"equipped id below none", [](AnalyticsStore& a) { a.equippedPaintId = {0, -2}; }},
      {"negative tier", [](AnalyticsStore& a) { a.ownedStatUpgradeTier = {{0, -1}}; }},
      {"huge list", [](AnalyticsStore& a) { a.collectables.assign(5000, true); }},
      {"negative rider", [](AnalyticsStore& a) { a.LastUsedRiderId = -3; }},
  };
  for (const auto& [what, damage] : cases) {
    SCOPED_TRACE(what);
    AnalyticsStore stored;
    stored.TotalPlays = 77;
    damage(stored);
    SaveDataManager& save = LoadAfterStoring(stored);
    EXPECT_TRUE(Logged(errors_, "out of range"));
    EXPECT_EQ(save.PlayerAnalytics.TotalPlays, 0);
    EXPECT_EQ(save.PlayerAnalytics.PlayerCash, 10000);
    EXPECT_EQ(save.PlayerAnalytics.collectables.size(), 3u);
    EXPECT_FALSE(PlayerPrefs::GetString(SaveDataManager::BackupKey(SaveDataTypes::SavedData_Analytics)).empty());
    errors_.clear();
    PlayerPrefs::DeleteAll();
    Restart();
    Catalogue();
  }
}

TEST_F(SaveDataTest, ControlMethodOutOfRangeResetsTheSettings) {
  SaveDataManager& writer = Load();
  writer.PlayerSettings.SoundEnabled = false;
  writer.PlayerSettings.ControlMethod = GameManager::ControlMethods(33554432);
  writer.SaveSingle(SaveDataTypes::SavedData_Settings);
  Restart();
  Catalogue();
  SaveDataManager& save = Load();
  EXPECT_TRUE(Logged(errors_, "ControlMethod holds 33554432"));
  EXPECT_EQ(save.PlayerSettings, SettingsStore());
}

// Counters the game never reads: one out of range goes back to its default, logged, and the
// player's progress stays.
TEST_F(SaveDataTest, AnOddCounterTheGameNeverReadsCostsNoProgress) {
  AnalyticsStore stored;
  stored.HasMergedBackToSaveDataManager = true;
  stored.PlayerCash = 4321;
  stored.TotalPlays = 9;
  stored.TotalCompleted = -5;
  stored.TotalSkipped = std::numeric_limits<int>::min();
  stored.TotalLevelsUnlocked = -1;
  SaveDataManager& save = LoadAfterStoring(stored);
  EXPECT_EQ(save.PlayerAnalytics.PlayerCash, 4321);
  EXPECT_EQ(save.PlayerAnalytics.TotalPlays, 9);
  EXPECT_EQ(save.PlayerAnalytics.TotalCompleted, 0);
  EXPECT_EQ(save.PlayerAnalytics.TotalSkipped, 0);
  EXPECT_EQ(save.PlayerAnalytics.TotalLevelsUnlocked, 1);
  EXPECT_TRUE(Logged(errors_, "Stored field TotalCompleted held -5, which is out of range; it is set back to 0"));
  EXPECT_TRUE(Logged(errors_, "Stored field TotalSkipped held -2147483648"));
  EXPECT_TRUE(PlayerPrefs::GetString(SaveDataManager::BackupKey(SaveDataTypes::SavedData_Analytics)).empty());
}

// Stands in the popup and keeps the messages shown.
class RecordingPopup : public MessagePopupManager {
 public:
  void ShowMessage(const std::string& Title, const std::string& Body) override { shown.push_back(Title + "|" + Body); }
  std::vector<std::string> shown;
};

// The player is told on screen when the store could not be used as it should.
TEST_F(SaveDataTest, APlayerIsToldWhenProgressCannotBeSaved) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> prepare;
    const char* shown;  // empty: nothing shown
  };
  const Case cases[] = {
      {"writable", [](const std::filesystem::path&) {}, ""},
      {"empty file", [](const std::filesystem::path& file) { std::ofstream{file}; },
       "SAVED PROGRESS WAS DAMAGED!|THE DAMAGED SAVE FILE WAS KEPT ASIDE\nAND A FRESH SAVE WAS STARTED."},
      {"missing folder", nullptr,
       "PROGRESS CANNOT BE SAVED!|THE SAVE FOLDER DOES NOT EXIST.\nTHE SAVE FILE WAS LEFT UNTOUCHED; WHAT YOU DO NOW WILL NOT BE KEPT."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file =
        c.prepare ? folder_ / (std::string(c.what) + ".sqlite") : folder_ / "missing" / "prefs.sqlite";
    if (c.prepare) c.prepare(file);
    PlayerPrefs::Open(file);
    Restart();
    Catalogue();
    auto& popup = Create("Popup").AddComponent<RecordingPopup>();
    Load();
    engine_->RunFrames(1, 0.02f);
    EXPECT_EQ(popup.shown, c.shown[0] ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
  }
}

TEST_F(SaveDataTest, DeleteSaveDataStartsOverAndStoresTheDefaults) {
  SaveDataManager& save = Load();
  save.PlayerAnalytics.PlayerCash = 5;
  save.SaveData();
  PlayerPrefs::SetInt("CameraAngle", 2);
  save.DeleteSaveData();
  EXPECT_TRUE(Logged(infos_, "Clearing all saved data!"));
  EXPECT_FALSE(PlayerPrefs::HasKey("CameraAngle"));
  EXPECT_EQ(save.PlayerAnalytics.PlayerCash, 10000);
  EXPECT_TRUE(PlayerPrefs::HasKey("SavedData_Analytics"));
}

TEST_F(SaveDataTest, TextUtilitiesForTheTimeServer) {
  SaveDataManager& save = Load();
  for (std::string text : {std::string("abc123"), std::string(499, 'q'), std::string("h\xc3\xa9llo")}) {
    std::string scrambled = save.XORString(text, text);
    EXPECT_EQ(scrambled.find_first_not_of('0'), std::string::npos) << text.size();
  }
  EXPECT_EQ(save.XORString("", "key"), "");
  // With the default key the digits depend on the key; non-scrambled positions are kept.
  std::string longText(1001, 'a');
  std::string scrambled = save.XORString(longText, "");
  EXPECT_EQ(scrambled[1], 'a');
  EXPECT_TRUE(std::isdigit(uint8_t(scrambled[0])));

  std::string token = save.GenerateRandomToken(16);
  ASSERT_EQ(token.size(), 16u);
  for (char c : token) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << c;
  EXPECT_EQ(SaveDataManager::Utf16ToUtf8(u'\u00e9'), "\xc3\xa9");
}

}  // namespace
}  // namespace vandrell
