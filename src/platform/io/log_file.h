#pragma once

#include <cstdint>
#include <filesystem>

namespace eng {

// The log kept in a file too, for a player who started the game from the desktop and has no
// terminal to read: <folder>/vandrell.log, whose first line names the version and the start
// time. Each opening moves the earlier runs' logs down (vandrell.log to vandrell.1.log and so
// on, keeping kKeptFiles); a run that writes more than kMaxBytes moves them down again, so the
// folder never grows past kKeptFiles * kMaxBytes. Lines follow the log level (Log::SetLevel).
class LogFile {
 public:
  static constexpr int kKeptFiles = 5;  // the current file and four earlier ones
  static constexpr uintmax_t kMaxBytes = uintmax_t(4) << 20;

  // False, with a warning on stderr, when the file cannot be written; the game runs on without.
  static bool Open(const std::filesystem::path& folder);
  static void Close();
  // The open file, or empty.
  static std::filesystem::path Path();
};

}  // namespace eng
