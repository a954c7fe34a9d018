#include "platform/services/analytics/analytics_sqlite.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/core/kept_blocks.h"

namespace eng::analytics_sqlite {
namespace {

// SQLite allocates a cursor and a record for every row it writes; Debian's build has no
// lookaside to keep them, so its memory goes through kept blocks, which hand them back row
// after row. Process-wide: set before SQLite starts (before main, so before any database of
// the game opens); when something started it earlier, SQLite keeps its own allocator.
KeptBlocks sqliteBlocks;
void* SqliteMalloc(int size) { return sqliteBlocks.Allocate(size_t(size)); }
void SqliteFree(void* block) { sqliteBlocks.Free(block); }
void* SqliteRealloc(void* block, int size) { return sqliteBlocks.Reallocate(block, size_t(size)); }
int SqliteSize(void* block) { return int(KeptBlocks::SizeOf(block)); }
int SqliteRoundup(int size) { return int(KeptBlocks::Roundup(size_t(size))); }
int SqliteInit(void*) { return SQLITE_OK; }
void SqliteShutdown(void*) {}

const bool sqliteMemorySet = [] {
  static const sqlite3_mem_methods methods = {SqliteMalloc, SqliteFree,     SqliteRealloc, SqliteSize,
                                              SqliteRoundup, SqliteInit, SqliteShutdown, nullptr};
  return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}();

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS events(
  id INTEGER PRIMARY KEY, time REAL NOT NULL, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS event_parameters(
  event_id INTEGER NOT NULL REFERENCES events(id), position INTEGER NOT NULL, name TEXT NOT NULL,
  int_value INTEGER, real_value REAL, text_value TEXT);
CREATE TABLE IF NOT EXISTS user_properties(name TEXT PRIMARY KEY, value TEXT NOT NULL, time REAL NOT NULL);
CREATE TABLE IF NOT EXISTS crash_keys(name TEXT PRIMARY KEY, value TEXT NOT NULL, time REAL NOT NULL);
CREATE TABLE IF NOT EXISTS user_ids(receiver TEXT PRIMARY KEY, id TEXT NOT NULL, time REAL NOT NULL);
CREATE TABLE IF NOT EXISTS errors(
  id INTEGER PRIMARY KEY, time REAL NOT NULL, kind TEXT NOT NULL, type TEXT NOT NULL,
  message TEXT NOT NULL, stack_trace TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS service_state(name TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE VIEW IF NOT EXISTS screen_views AS
  SELECT e.id, e.time, p.text_value AS screen_name FROM events e
  JOIN event_parameters p ON p.event_id = e.id AND p.name = 'screen_name'
  WHERE e.name = 'screen_view';
)sql";

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw std::runtime_error(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

sqlite3* Open(const std::filesystem::path& file, bool create) {
  sqlite3* db = nullptr;
  int flags = create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    std::string message = "cannot open analytics database " + file.string() + ": " +
                          (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    throw std::runtime_error(message);
  }
  sqlite3_busy_timeout(db, 2000);
  if (create) {
    char* error = nullptr;
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = "cannot prepare analytics database " + file.string() + ": " + (error ? error : "");
      sqlite3_free(error);
      sqlite3_close(db);
      throw std::runtime_error(message);
    }
  }
  return db;
}

void Close(sqlite3* db) { sqlite3_close(db); }

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &statement_, nullptr) != SQLITE_OK)
    Fail(db, "cannot prepare \"" + std::string(sql) + "\"");
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::Bind(int index, std::string_view text) {
  // Not copied: every use binds, then runs or steps, then resets, while the text still lives.
  sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_STATIC);
  return *this;
}
Statement& Statement::Bind(int index, int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}
Statement& Statement::Bind(int index, double value) {
  sqlite3_bind_double(statement_, index, value);
  return *this;
}
Statement& Statement::BindNull(int index) {
  sqlite3_bind_null(statement_, index);
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(db_, "analytics database step failed");
}

void Statement::Run() {
  try {
    while (Step()) {
    }
  } catch (...) {
    Reset();  // a kept statement stays usable after a failed write
    throw;
  }
  Reset();
}

void Statement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }
double Statement::Real(int column) const { return sqlite3_column_double(statement_, column); }
std::string Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text ? std::string(text, size_t(sqlite3_column_bytes(statement_, column))) : std::string();
}

}  // namespace eng::analytics_sqlite
