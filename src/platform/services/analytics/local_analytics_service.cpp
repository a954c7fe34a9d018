#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/lockstep.h"
#include "platform/core/log.h"
#include "platform/io/data_folder.h"
#include "platform/services/analytics/analytics_service.h"
#include "platform/services/analytics/analytics_sqlite.h"

namespace eng {
namespace {

using analytics_sqlite::Statement;

double WallClockSeconds() { return WallClock::UnixSeconds(); }

std::string RandomInstallationId() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
  std::random_device device;
  std::string id;
  for (int i = 0; i < 22; ++i) id += kAlphabet[device() % 64];
  return id;
}

// Writes on the main thread into the database; the two asynchronous answers come from worker
// threads that only wait and call back.
class LocalAnalyticsService final : public AnalyticsService {
 public:
  explicit LocalAnalyticsService(LocalAnalyticsOptions options) : options_(std::move(options)) {
    if (options_.databaseFile.empty()) options_.databaseFile = PersistentDataPath() / "analytics.sqlite";
  }

  ~LocalAnalyticsService() override {
    for (std::thread& worker : workers_) worker.join();
    insertEvent_.reset();
    insertParameter_.reset();
    if (db_) analytics_sqlite::Close(db_);
  }

  void SetLogLevel(CloudLogLevel level) override { logLevel_ = level; }

  void CheckAndFixDependenciesAsync(std::function<void(CloudDependencyStatus)> done) override {
    bool fail = options_.failStart;
    RunLater([done = std::move(done), fail] {
      done(fail ? CloudDependencyStatus::UnavailableOther : CloudDependencyStatus::Available);
    });
  }

  void GetInstallationIdAsync(std::function<void(std::string)> done) override {
    std::string id = InstallationId();
    RunLater([done = std::move(done), id] { done(id); });
  }

  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override {
    if (!analyticsEnabled_) return;
    Write([&](sqlite3* db) {
      // Prepared once: an event then binds and runs without SQLite parsing or allocating.
      if (!insertEvent_) {
        insertEvent_ = std::make_unique<Statement>(db, "INSERT INTO events(time, name) VALUES(?, ?)");
        insertParameter_ = std::make_unique<Statement>(
            db, "INSERT INTO event_parameters(event_id, position, name, int_value, real_value, text_value) "
                "VALUES(?, ?, ?, ?, ?, ?)");
      }
      Statement& insert = *insertEvent_;
      Statement& parameter = *insertParameter_;
      insert.Bind(1, WallClockSeconds()).Bind(2, name).Run();
      int64_t eventId = sqlite3_last_insert_rowid(db);
      int64_t position = 0;
      for (const AnalyticsParameter& p : parameters) {
        parameter.Bind(1, eventId).Bind(2, position++).Bind(3, p.name).BindNull(4).BindNull(5).BindNull(6);
        if (const auto* i = std::get_if<int64_t>(&p.value)) parameter.Bind(4, *i);
        if (const auto* d = std::get_if<double>(&p.value)) parameter.Bind(5, *d);
        if (const auto* s = std::get_if<std::string>(&p.value)) parameter.Bind(6, *s);
        parameter.Run();
      }
      if (logLevel_ == CloudLogLevel::Verbose) Verbose("event " + std::string(name));
    });
  }

  void SetUserProperty(std::string_view name, std::string_view value) override {
    if (!analyticsEnabled_) return;
    Upsert("user_properties", "name", "value", name, value);
  }

  void SetUserId(std::string_view id) override {
    if (analyticsEnabled_) Upsert("user_ids", "receiver", "id", "analytics", id);
  }

  void SetAnalyticsCollectionEnabled(bool enabled) override { analyticsEnabled_ = enabled; }

  void CrashLog(std::string_view message) override { InsertError("error", "", message, ""); }

  void CrashLogException(std::string_view type, std::string_view message, std::string_view stackTrace) override {
    InsertError("exception", type, message, stackTrace);
  }

  void CrashSetCustomKey(std::string_view name, std::string_view value) override {
    if (crashEnabled_) Upsert("crash_keys", "name", "value", name, value);
  }

  void CrashSetUserId(std::string_view id) override {
    if (crashEnabled_) Upsert("user_ids", "receiver", "id", "crash", id);
  }

  void SetCrashCollectionEnabled(bool enabled) override { crashEnabled_ = enabled; }

 private:
  void RunLater(std::function<void()> work) {
    if (Lockstep::on()) {
      work();
      return;
    }
    int delay = options_.startDelayMilliseconds;
    workers_.emplace_back([work = std::move(work), delay] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      work();
    });
  }

  // A database that cannot be opened costs the records, never the game.
  template <typename Fn>
  void Write(Fn&& fn) {
    try {
      if (!db_ && !openFailed_) db_ = analytics_sqlite::Open(options_.databaseFile, true);
      if (db_) fn(db_);
    } catch (const std::exception& e) {
      if (!openFailed_) Log::Error(std::string("Local analytics could not write: ") + e.what());
      openFailed_ = !db_;
    }
  }

  // Table and column names are fixed here; only the values come from callers.
  void Upsert(const char* table, const char* keyColumn, const char* valueColumn, std::string_view key,
              std::string_view value) {
    Write([&](sqlite3* db) {
      std::string sql = std::string("INSERT INTO ") + table + "(" + keyColumn + ", " + valueColumn +
                        ", time) VALUES(?, ?, ?) ON CONFLICT(" + keyColumn + ") DO UPDATE SET " + valueColumn +
                        " = excluded." + valueColumn + ", time = excluded.time";
      Statement upsert(db, sql);
      upsert.Bind(1, key).Bind(2, value).Bind(3, WallClockSeconds()).Run();
    });
  }

  void InsertError(std::string_view kind, std::string_view type, std::string_view message, std::string_view stackTrace) {
    if (!crashEnabled_) return;
    Write([&](sqlite3* db) {
      Statement insert(db, "INSERT INTO errors(time, kind, type, message, stack_trace) VALUES(?, ?, ?, ?, ?)");
      insert.Bind(1, WallClockSeconds()).Bind(2, kind).Bind(3, type).Bind(4, message).Bind(5, stackTrace).Run();
    });
  }

  std::string InstallationId() {
    std::string id;
    Write([&](sqlite3* db) {
      Statement select(db, "SELECT value FROM service_state WHERE name = 'installation_id'");
      if (select.Step()) {
        id = select.Text(0);
        return;
      }
      id = RandomInstallationId();
      Statement insert(db, "INSERT INTO service_state(name, value) VALUES('installation_id', ?)");
      insert.Bind(1, id).Run();
    });
    return id;
  }

  void Verbose(const std::string& line) const {
    if (logLevel_ == CloudLogLevel::Verbose) Log::Info("Local analytics: " + line);
  }

  LocalAnalyticsOptions options_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statement> insertEvent_, insertParameter_;  // of db_, prepared at the first event
  bool openFailed_ = false;
  bool analyticsEnabled_ = true;
  bool crashEnabled_ = true;
  CloudLogLevel logLevel_ = CloudLogLevel::Error;
  std::vector<std::thread> workers_;
};

std::unique_ptr<AnalyticsService>& CurrentSlot() {
  static std::unique_ptr<AnalyticsService> service;
  return service;
}

}  // namespace

const char* CloudDependencyStatusName(CloudDependencyStatus status) {
  switch (status) {
    case CloudDependencyStatus::Available: return "Available";
    case CloudDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case CloudDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case CloudDependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case CloudDependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case CloudDependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case CloudDependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case CloudDependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "Unknown";
}

std::unique_ptr<AnalyticsService> MakeLocalAnalyticsService(LocalAnalyticsOptions options) {
  return std::make_unique<LocalAnalyticsService>(std::move(options));
}

AnalyticsService& CurrentAnalyticsService() {
  auto& slot = CurrentSlot();
  if (!slot) slot = MakeLocalAnalyticsService();
  return *slot;
}

void SetAnalyticsService(std::unique_ptr<AnalyticsService> service) { CurrentSlot() = std::move(service); }

}  // namespace eng
