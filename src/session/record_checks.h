#pragma once

#include <string>
#include <vector>

#include "session/save_records.h"

// Range checks on a decoded record: a stream can be well-formed MS-NRBF and still hold values
// the game cannot play with (a control method that does not exist, negative cash). A record that
// fails them is treated like one that does not decode.
namespace vandrell::RecordChecks {

// Longest list a record may hold; the catalogues are far shorter.
inline constexpr size_t kMaxListLength = 4096;

// Throw Nrbf::FormatError naming the first field out of range, among the fields the game reads.
void Check(const SettingsStore& record);
void Check(const AnalyticsStore& record);

// The counters the record carries but the game never reads: one out of range must not cost the
// player his progress, so it goes back to its default. Returns a line per field reset.
std::vector<std::string> ResetUnreadCounters(AnalyticsStore& record);

}  // namespace vandrell::RecordChecks
