#pragma once

#include <string>
#include <string_view>

#include "platform/engine.h"
#include "session/growable_buffer.h"
#include "session/save_records.h"

namespace vandrell {

// Owns the two saved records: loads them at creation (grown to the catalogues, with the
// one-time move from the older layout) and stores one whenever a caller asks. The first
// instance created wins.
class SaveDataManager : public Component {
 public:
  static inline SaveDataManager* Instance = nullptr;

  AnalyticsStore PlayerAnalytics;
  SettingsStore PlayerSettings;
  std::u16string EncryptionKey;  // 14 UTF-16 code units, from the build's data settings
  int IterationLimit = 500;      // text length from which only every k-th character is scrambled

  SaveDataManager();

  void Awake() override;
  // Tells the player when progress cannot be saved, or when a damaged save was replaced.
  void Start() override;
  void OnDestroy() override;
  // Every way the player quits (quit buttons, Ctrl+Q, closing the window) keeps the latest
  // progress.
  void OnApplicationQuit() override;

  void LoadData();
  void SaveSingle(SaveDataTypes SelectedSave);
  void SaveData();
  void DeleteSaveData();

  // The stored text of a record; empty when it cannot be encoded.
  std::string EncryptData(const SettingsStore& SessionData) const;
  std::string EncryptData(const AnalyticsStore& SessionData) const;
  // The record of a stored text, DefaultReturnVal for an empty text. Throws std::exception
  // (a decode or format error) for a text that cannot be read.
  SettingsStore DecryptString(std::string_view LoadedRawData, const SettingsStore& DefaultReturnVal) const;
  AnalyticsStore DecryptString(std::string_view LoadedRawData, const AnalyticsStore& DefaultReturnVal) const;

  // Reseeds the shared random generator from the local clock.
  std::string GenerateRandomToken(int Length);
  // Keyed digit-scramble; an empty Key means EncryptionKey. UTF-8 in and out.
  std::string XORString(std::string_view Input, std::string_view Key) const;

  static std::string Utf16ToUtf8(char16_t c);
  static std::string Utf16ToUtf8(std::u16string_view text);

  // Where an unreadable stored record is kept, so the player's data is not lost.
  static std::string BackupKey(SaveDataTypes type);

 private:
  template <typename Store>
  Store LoadRecord(SaveDataTypes type, const Store& defaults);
  // Each record is serialised into this one, emptied first, so a save reuses the memory of the
  // last.
  mutable GrowableBuffer recordBuffer_;
  void GrowLists();
  void MoveFromOlderLayout();
};

}  // namespace vandrell
