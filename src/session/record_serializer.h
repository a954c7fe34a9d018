#pragma once

#include <vector>

#include "session/growable_buffer.h"
#include "session/nrbf_reader.h"
#include "session/save_records.h"

// The save records in MS-NRBF, with member names equal to the field names.
namespace vandrell::RecordSerializer {

void Serialize(GrowableBuffer& out, const SettingsStore& record);
void Serialize(GrowableBuffer& out, const AnalyticsStore& record);

// Fields absent from the stored record keep their defaults; a null list reads as empty.
// Throws Nrbf::FormatError for a stream of another class or with mistyped members.
SettingsStore ToSettings(const Nrbf::Document& doc);
AnalyticsStore ToAnalytics(const Nrbf::Document& doc);

}  // namespace vandrell::RecordSerializer
