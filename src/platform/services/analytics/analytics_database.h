#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/analytics/analytics_service.h"

namespace eng {

// Everything the local analytics service has recorded, as read back by tests and tools.
struct AnalyticsRecords {
  struct Event {
    int64_t id = 0;
    double time = 0;  // seconds since 1970 UTC
    std::string name;
    std::vector<AnalyticsParameter> parameters;
  };
  struct Pair {
    std::string name;
    std::string value;
  };
  struct Error {
    double time = 0;  // seconds since 1970 UTC
    std::string kind;  // "error" or "exception"
    std::string type;
    std::string message;
    std::string stackTrace;
  };

  std::vector<Event> events;  // oldest first; screen views are "screen_view" events
  std::vector<Pair> userProperties;
  std::vector<Pair> crashKeys;
  std::vector<Pair> userIds;  // per receiver: "analytics", "crash"
  std::vector<Error> errors;

  // Names of the events in order, for quick checks.
  std::vector<std::string> EventNames() const;
};

// Reads the database file; throws std::runtime_error naming the file when it cannot.
AnalyticsRecords ReadAnalyticsDatabase(const std::filesystem::path& file);

}  // namespace eng
