#include "platform/services/analytics/analytics_database.h"

#include <map>
#include <memory>

#include "platform/services/analytics/analytics_sqlite.h"

namespace eng {
namespace {

using analytics_sqlite::Statement;

std::vector<AnalyticsRecords::Pair> ReadPairs(sqlite3* db, const char* sql) {
  std::vector<AnalyticsRecords::Pair> pairs;
  Statement select(db, sql);
  while (select.Step()) pairs.push_back({select.Text(0), select.Text(1)});
  return pairs;
}

}  // namespace

std::vector<std::string> AnalyticsRecords::EventNames() const {
  std::vector<std::string> names;
  for (const Event& e : events) names.push_back(e.name);
  return names;
}

AnalyticsRecords ReadAnalyticsDatabase(const std::filesystem::path& file) {
  std::unique_ptr<sqlite3, void (*)(sqlite3*)> db(analytics_sqlite::Open(file, false), analytics_sqlite::Close);
  AnalyticsRecords records;
  std::map<int64_t, size_t> eventIndex;
  {
    Statement select(db.get(), "SELECT id, time, name FROM events ORDER BY id");
    while (select.Step()) {
      eventIndex[select.Int(0)] = records.events.size();
      records.events.push_back({select.Int(0), select.Real(1), select.Text(2), {}});
    }
  }
  {
    Statement select(db.get(),
                     "SELECT event_id, name, int_value, real_value, text_value FROM event_parameters "
                     "ORDER BY event_id, position");
    while (select.Step()) {
      auto found = eventIndex.find(select.Int(0));
      if (found == eventIndex.end()) continue;
      AnalyticsValue value = !select.IsNull(2) ? AnalyticsValue(select.Int(2))
                             : !select.IsNull(3) ? AnalyticsValue(select.Real(3))
                                                 : AnalyticsValue(select.Text(4));
      records.events[found->second].parameters.push_back({select.Text(1), value});
    }
  }
  records.userProperties = ReadPairs(db.get(), "SELECT name, value FROM user_properties ORDER BY name");
  records.crashKeys = ReadPairs(db.get(), "SELECT name, value FROM crash_keys ORDER BY name");
  records.userIds = ReadPairs(db.get(), "SELECT receiver, id FROM user_ids ORDER BY receiver");
  Statement errors(db.get(), "SELECT time, kind, type, message, stack_trace FROM errors ORDER BY id");
  while (errors.Step())
    records.errors.push_back({errors.Real(0), errors.Text(1), errors.Text(2), errors.Text(3), errors.Text(4)});
  return records;
}

}  // namespace eng
