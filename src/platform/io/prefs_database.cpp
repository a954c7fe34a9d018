#include "platform/io/prefs_database.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace eng {

namespace {

constexpr int kBusyTimeoutMs = 2000;

// WAL with synchronous=NORMAL: a commit is on its way to disk once it returns, so it survives a
// crash of the process; only a power loss can take the last commits (Save() guards against that).
constexpr const char* kSetupSql[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=NORMAL",
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
};

// Codes that say the file itself is damaged. Permission, read-only and can't-open codes are
// not damage: the file may hold the player's progress intact, so it is never moved for them.
bool FileIsDamaged(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return true;
    default:
      return false;
  }
}

// A file URI for SQLite: reserved characters of the path percent-escaped.
std::string FileUri(const std::filesystem::path& file, const char* query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20) {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    } else {
      uri += char(c);
    }
  }
  return uri + query;
}

std::string DatedSuffix() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, ".corrupt-%Y%m%d-%H%M%S", &local);
  return text;
}

// "<name>.corrupt-YYYYMMDD-HHMMSS", with "-2", "-3"... when that name is already taken.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
  std::filesystem::path aside = file;
  aside += DatedSuffix();
  std::error_code error;
  for (int n = 2; std::filesystem::exists(aside, error); ++n) {
    aside = file;
    aside += DatedSuffix() + "-" + std::to_string(n);
  }
  return aside;
}

// False when the file is there and could not be renamed.
bool RenameIfPresent(const std::filesystem::path& from, const std::filesystem::path& to, std::string& why) {
  std::error_code error;
  if (!std::filesystem::exists(from, error)) return true;
  std::filesystem::rename(from, to, error);
  if (error) why = error.message();
  return !error;
}

// Every statement takes the key as its first parameter.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::filesystem::path WithSuffix(std::filesystem::path path, const char* suffix) {
  path += suffix;
  return path;
}

}  // namespace

PrefsDatabase::PrefsDatabase(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code error;
  const bool exists = std::filesystem::exists(file_, error);
  std::string errorText;
  int code;
  // SQLite would take an empty file for a new database: the player's progress would vanish
  // without a word, so an empty store counts as damage (our own first start never leaves one);
  // so does a folder or other non-file in its place, which can never be opened.
  if (exists && !std::filesystem::is_regular_file(file_, error)) {
    code = SQLITE_NOTADB;
    errorText = "it is not a file";
  } else if (exists && std::filesystem::file_size(file_, error) == 0 && !error) {
    code = SQLITE_NOTADB;
    errorText = "the file is empty";
  } else if (!exists) {
    code = CreateStore(errorText);
  } else {
    code = Connect(file_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, errorText);
  }
  if (code == SQLITE_OK) return;
  if (exists && FileIsDamaged(code)) {
    if (!MoveAsideAndLog(errorText + ", code " + std::to_string(code))) {
      OpenInMemoryAfter("it is damaged and could not be moved aside", PrefsHealth::State::Unavailable,
                        "the save file is damaged and could not be moved aside");
      return;
    }
    code = CreateStore(errorText);
    if (code == SQLITE_OK) {
      health_ = {PrefsHealth::State::Replaced, "the save file was damaged"};
      return;
    }
    OpenInMemoryAfter(errorText, PrefsHealth::State::Unavailable, WhyNotWritable());
    return;
  }
  if (exists && OpenReadOnlyCopy(errorText)) return;
  OpenInMemoryAfter(errorText, PrefsHealth::State::Unavailable,
                    exists ? "the save file cannot be opened (" + errorText + ")" : WhyNotWritable());
}

int PrefsDatabase::CreateStore(std::string& errorText) {
  // Built whole under a name of its own, closed (which folds its log into the file), flushed and
  // renamed into place: a start killed at any point leaves no store or a whole empty one.
  const std::filesystem::path building = WithSuffix(file_, ".creating");
  std::error_code error;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(WithSuffix(building, suffix), error);
  int code = Connect(building.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, errorText);
  if (code != SQLITE_OK) {
    std::filesystem::remove(building, error);
    return code;
  }
  Disconnect();
  if (const int fd = open(building.c_str(), O_RDONLY); fd >= 0) {
    fsync(fd);
    close(fd);
  }
  std::filesystem::rename(building, file_, error);
  if (error) {
    errorText = "the new store could not be put in place: " + error.message();
    std::filesystem::remove(building, error);
    return SQLITE_CANTOPEN;
  }
  const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
  if (const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY); fd >= 0) {
    fsync(fd);
    close(fd);
  }
  return Connect(file_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, errorText);
}

PrefsDatabase::~PrefsDatabase() {
  if (batchOpen_) CommitBatch();
  Disconnect();
}

int PrefsDatabase::Connect(const std::string& location, int flags, std::string& errorText) {
  int code = sqlite3_open_v2(location.c_str(), &db_, flags, nullptr);
  auto fail = [&](int failed) {
    errorText = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(failed);
    Disconnect();
    return failed;
  };
  if (code != SQLITE_OK) return fail(code);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // quick_check reads every page: a file damaged past its header is caught here, not mid-game.
  sqlite3_stmt* check = nullptr;
  std::string verdict;
  code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (code == SQLITE_OK && (code = sqlite3_step(check)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    verdict = text != nullptr ? text : "";
    code = SQLITE_OK;
  }
  sqlite3_finalize(check);
  if (code != SQLITE_OK) return fail(code);
  if (verdict != "ok") {
    Disconnect();
    errorText = "integrity check: " + verdict;
    return SQLITE_CORRUPT;
  }
  if ((flags & SQLITE_OPEN_READONLY) != 0) return SQLITE_OK;

  // SQLite opens a write-protected file read-only without saying so; and a file in a read-only
  // folder opens but cannot write its journal. Both must show now, not at the first save.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    Disconnect();
    errorText = "the file is write-protected";
    return SQLITE_READONLY;
  }
  for (const char* sql : kSetupSql) {
    code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(code);
  }
  // A write that changes nothing: the user version rewritten with its own value.
  int version = 0;
  code = sqlite3_exec(
      db_, "PRAGMA user_version",
      [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = values[0] != nullptr ? std::atoi(values[0]) : 0;
        return 0;
      },
      &version, nullptr);
  if (code == SQLITE_OK) {
    const std::string probe = "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(version) + "; COMMIT";
    code = sqlite3_exec(db_, probe.c_str(), nullptr, nullptr, nullptr);
  }
  if (code != SQLITE_OK) return fail(code);
  return Prepare(errorText);
}

int PrefsDatabase::Prepare(std::string& errorText) {
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {"SELECT kind, value FROM prefs WHERE key = ?1", &select_},
      {"INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &upsert_},
      {"DELETE FROM prefs WHERE key = ?1", &delete_},
      {"DELETE FROM prefs", &deleteAll_},
  };
  for (const auto& [sql, statement] : statements) {
    int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (code != SQLITE_OK) {
      errorText = sqlite3_errmsg(db_);
      Disconnect();
      return code;
    }
  }
  return SQLITE_OK;
}

void PrefsDatabase::Disconnect() {
  for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool PrefsDatabase::MoveAsideAndLog(const std::string& errorText) {
  const std::filesystem::path aside = FreeAsideName(file_);
  std::string why;
  if (!RenameIfPresent(file_, aside, why)) {
    Log::Error("Preference store " + file_.filename().string() + " is damaged (" + errorText +
               ") and could not be moved aside (" + why + "); it was left as it is");
    return false;
  }
  RenameIfPresent(WithSuffix(file_, "-wal"), WithSuffix(aside, "-wal"), why);
  RenameIfPresent(WithSuffix(file_, "-shm"), WithSuffix(aside, "-shm"), why);
  Log::Error("Preference store " + file_.filename().string() + " could not be read (" + errorText + "); kept it as " +
             aside.filename().string() + " and started a fresh store");
  return true;
}

bool PrefsDatabase::OpenReadOnlyCopy(std::string& errorText) {
  const std::string writeError = errorText;
  // A store in write-ahead mode needs its shared-memory file; where that cannot be made, the
  // file is read as immutable (what the last checkpoint holds).
  int code = Connect(FileUri(file_, "?mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, errorText);
  if (code != SQLITE_OK && !FileIsDamaged(code))
    code = Connect(FileUri(file_, "?immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, errorText);
  if (code != SQLITE_OK) return false;
  sqlite3* file = db_;
  db_ = nullptr;
  std::string memoryError;
  bool copied = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (copied) {
    sqlite3_backup* backup = sqlite3_backup_init(db_, "main", file, "main");
    copied = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    sqlite3_backup_finish(backup);
  }
  if (copied) copied = sqlite3_exec(db_, kSetupSql[2], nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!copied) errorText = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
  sqlite3_close_v2(file);
  if (!copied || Prepare(memoryError) != SQLITE_OK) {
    Disconnect();
    return false;
  }
  inMemory_ = true;
  health_ = {PrefsHealth::State::ReadOnly, WhyNotWritable()};
  Log::Error("Preference store " + file_.filename().string() + " cannot be written (" + writeError +
             "); it was read, and nothing will be saved this session");
  return true;
}

std::string PrefsDatabase::WhyNotWritable() const {
  std::error_code error;
  const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
  if (!std::filesystem::is_directory(folder, error)) return "the save folder does not exist";
  if (access(folder.c_str(), W_OK) != 0) return "the save folder is read-only";
  if (std::filesystem::exists(file_, error) && access(file_.c_str(), W_OK) != 0)
    return "the save file is write-protected or belongs to another user";
  return "the save file cannot be written";
}

void PrefsDatabase::OpenInMemoryAfter(const std::string& reason, PrefsHealth::State state, std::string why) {
  Log::Error("Preference store " + file_.filename().string() + " could not be opened (" + reason +
             "); it was left untouched and preferences are kept in memory for this run");
  inMemory_ = true;
  health_ = {state, std::move(why)};
  std::string errorText;
  if (Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, errorText) != SQLITE_OK) {
    Log::Error("Preference store in memory failed too (" + errorText + "); preferences are lost");
  }
}

bool PrefsDatabase::Find(std::string_view key, PrefKind kind) {
  if (select_ == nullptr) return false;
  sqlite3_reset(select_);
  BindKey(select_, key);
  int code = sqlite3_step(select_);
  if (code == SQLITE_ROW) return sqlite3_column_int(select_, 0) == static_cast<int>(kind);
  if (code != SQLITE_DONE)
    Log::Error(std::string("Preference store read failed: ") + sqlite3_errmsg(db_));
  return false;
}

std::optional<std::string> PrefsDatabase::GetString(std::string_view key) {
  if (!Find(key, PrefKind::String)) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
  std::string value(text != nullptr ? text : "",
                    static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
  sqlite3_reset(select_);
  return value;
}

std::optional<int> PrefsDatabase::GetInt(std::string_view key) {
  if (!Find(key, PrefKind::Int)) return std::nullopt;
  int value = sqlite3_column_int(select_, 1);
  sqlite3_reset(select_);
  return value;
}

std::optional<float> PrefsDatabase::GetFloat(std::string_view key) {
  if (!Find(key, PrefKind::Float)) return std::nullopt;
  auto value = static_cast<float>(sqlite3_column_double(select_, 1));
  sqlite3_reset(select_);
  return value;
}

bool PrefsDatabase::HasKey(std::string_view key) {
  if (select_ == nullptr) return false;
  sqlite3_reset(select_);
  BindKey(select_, key);
  bool found = sqlite3_step(select_) == SQLITE_ROW;
  sqlite3_reset(select_);
  return found;
}

void PrefsDatabase::Write(sqlite3_stmt* statement, std::string_view what) {
  int code = sqlite3_step(statement);
  if (code != SQLITE_DONE) {
    Log::Error("Preference store " + std::string(what) + " failed: " + sqlite3_errmsg(db_));
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

void PrefsDatabase::SetString(std::string_view key, std::string_view value) {
  if (upsert_ == nullptr) return;
  BindKey(upsert_, key);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(PrefKind::String));
  sqlite3_bind_text(upsert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  Write(upsert_, "write");
}

void PrefsDatabase::SetInt(std::string_view key, int value) {
  if (upsert_ == nullptr) return;
  BindKey(upsert_, key);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(PrefKind::Int));
  sqlite3_bind_int(upsert_, 3, value);
  Write(upsert_, "write");
}

void PrefsDatabase::SetFloat(std::string_view key, float value) {
  if (upsert_ == nullptr) return;
  BindKey(upsert_, key);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(PrefKind::Float));
  sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
  Write(upsert_, "write");
}

void PrefsDatabase::DeleteKey(std::string_view key) {
  if (delete_ == nullptr) return;
  BindKey(delete_, key);
  Write(delete_, "delete");
}

void PrefsDatabase::DeleteAll() {
  if (deleteAll_ != nullptr) Write(deleteAll_, "delete all");
}

bool PrefsDatabase::Exec(const char* sql) {
  if (db_ == nullptr) return false;
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  Log::Error(std::string("Preference store: ") + sql +
             " failed: " + (message != nullptr ? message : ""));
  sqlite3_free(message);
  return false;
}

void PrefsDatabase::Save() {
  if (batchOpen_) CommitBatch();
  if (!inMemory_) Exec("PRAGMA wal_checkpoint(FULL)");
}

void PrefsDatabase::BeginBatch() {
  if (!batchOpen_) batchOpen_ = Exec("BEGIN");
}

void PrefsDatabase::CommitBatch() {
  if (!batchOpen_) return;
  batchOpen_ = false;
  Exec("COMMIT");
}

}  // namespace eng
