#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// How a value was stored; a read of another kind sees no value.
enum class PrefKind : int { String = 0, Int = 1, Float = 2 };

// One open preference store file. PlayerPrefs owns the single instance the game uses; tests and
// benchmarks make their own. Outside of a batch every write is its own committed transaction.
class PrefsDatabase {
 public:
  // Never fails. A new store is built whole under a temporary name and renamed into place.
  // Only real damage (a failed integrity check, not a database, an empty file, a folder in its
  // place) moves the file aside for a fresh store. A file that can be read but not written is copied
  // into memory, so the session plays with the player's progress and writes nothing back; one
  // that cannot be opened at all is left untouched and the store lives in memory. health() tells.
  explicit PrefsDatabase(std::filesystem::path file);
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  std::optional<std::string> GetString(std::string_view key);
  std::optional<int> GetInt(std::string_view key);
  std::optional<float> GetFloat(std::string_view key);

  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);

  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Checkpoints the write-ahead log into the main file with a disk flush.
  void Save();

  // Groups the following writes into one transaction until CommitBatch. Only the frame-batched
  // benchmark uses it: a batch loses its writes if the process dies before the commit.
  void BeginBatch();
  void CommitBatch();

  bool inMemory() const { return inMemory_; }
  const PrefsHealth& health() const { return health_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  // Opens location and prepares the statements; returns the SQLite result code of the first
  // failure. A writable connection proves it can write before it counts as open.
  int Connect(const std::string& location, int flags, std::string& errorText);
  int Prepare(std::string& errorText);
  // Makes a new store file in place of none; the SQLite result code as Connect.
  int CreateStore(std::string& errorText);
  void Disconnect();
  // True when the file (and its journal files) were moved aside.
  bool MoveAsideAndLog(const std::string& errorText);
  // Reads the file without writing to it into a store in memory; false when it cannot be read.
  bool OpenReadOnlyCopy(std::string& errorText);
  void OpenInMemoryAfter(const std::string& reason, PrefsHealth::State state, std::string why);
  std::string WhyNotWritable() const;
  // Steps the lookup for key; true when a row of the wanted kind is ready to read.
  bool Find(std::string_view key, PrefKind kind);
  void Write(sqlite3_stmt* statement, std::string_view what);
  bool Exec(const char* sql);

  std::filesystem::path file_;
  bool inMemory_ = false;
  PrefsHealth health_;
  bool batchOpen_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace eng
