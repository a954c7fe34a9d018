#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// The key-value preference store, kept in a SQLite file in the data folder.
// Every value is stored with its kind: reading an int from a key that holds a string or a float
// gives the default. Each Set is committed when it returns, so it survives the process being
// killed; Save() also forces the data onto the disk, against power loss.
// Main thread only (calls are serialised, but the store is not meant to be shared by threads).
class PlayerPrefs {
 public:
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);

  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Forces everything written so far onto the disk.
  static void Save();

  // Opens the store file (closing any open one). An unreadable or corrupt file is moved aside
  // as "<name>.corrupt-YYYYMMDD-HHMMSS", an error is logged and a fresh store is used. When not
  // even a fresh file can be made, the store lives in memory for this run. Without Open, the
  // first call opens PersistentDataPath() / "prefs.sqlite".
  static void Open(const std::filesystem::path& file);
  static void Close();

  // Called by the engine once per frame, at the end of the frame. Sets are already committed
  // when they return, so this only closes a write batch if one was opened.
  static void EndOfFrame();
};

}  // namespace eng
