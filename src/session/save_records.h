#pragma once

#include <cstdint>
#include <vector>

#include "session/game_manager.h"

namespace vandrell {

// The storage key of a record is the name of its value.
enum class SaveDataTypes : int32_t { SavedData_Settings = 0, SavedData_Analytics = 1 };
const char* SaveDataKey(SaveDataTypes type);

// The player's settings record. Field order is the stored member order.
struct SettingsStore {
  bool SoundEnabled = true;
  bool MusicEnabled = true;
  GameManager::ControlMethods ControlMethod = GameManager::ControlMethods::Joystick;
  bool IsRightHanded = true;

  SettingsStore() = default;
  // Handedness always starts right-handed.
  SettingsStore(bool InSoundEnabled, bool InMusicEnabled, GameManager::ControlMethods InControlMethod)
      : SoundEnabled(InSoundEnabled), MusicEnabled(InMusicEnabled), ControlMethod(InControlMethod) {}

  bool operator==(const SettingsStore&) const = default;
};

// The progress record. Field order is the stored member order; every field is stored, also
// those nothing reads any more.
struct AnalyticsStore {
  int TotalPlays = 0;
  int TotalLaunches = 0;
  int TotalCompleted = 0;
  int TotalFailed = 0;
  int TotalSkipped = 0;
  int TotalRetries = 0;
  int LastSelectedVehicleID = 0;
  int TotalLevelsUnlocked = 1;
  bool HasSeenIntroTutorial = false;
  bool HasSelectedControls = false;
  bool HasTimestampEverBeenWebRequested = false;
  int64_t LastSessionTimestamp = -1;  // seconds since 1970 UTC
  int LastSessionSecondsSinceBoot = -1;  // seconds of device uptime
  bool isMap2Owned = false;
  bool HasHadCameraDoubleTapHint = false;
  bool HasMergedBackToSaveDataManager = false;
  int PlayerCash = 10000;
  float TotalPlayTime = 0;  // seconds
  std::vector<bool> collectables;
  int LastUsedVehicleId = 0;
  int LastUsedRiderId = 0;
  std::vector<bool> vehicleOwnership;
  std::vector<bool> vehicleAlertedAsUnlockable;
  std::vector<bool> riderOwnership;
  std::vector<bool> riderAlertedAsUnlockable;
  std::vector<int> equippedPaintId;
  std::vector<int> equippedWheelId;
  std::vector<int> equippedUnderglowId;
  std::vector<int> equippedDecalId;
  std::vector<std::vector<int>> ownedStatUpgradeTier;
  bool hasSubmittedHighRating = false;
  bool hasHadRatePopup = false;
  bool hasHadRepeatedRatePopup = false;
  bool trackReturningRatePromptPlay = false;
  int64_t firstAppLaunchTimestamp = -1;  // seconds since 1970 UTC

  bool operator==(const AnalyticsStore&) const = default;
};

}  // namespace vandrell
