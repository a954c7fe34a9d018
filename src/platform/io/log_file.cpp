#include "platform/io/log_file.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/version.h"

namespace eng {
namespace {

// Log lines come from worker threads too.
struct LogFileState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::filesystem::path folder;
  uintmax_t bytes = 0;
  int listener = 0;
};

LogFileState& State() {
  static LogFileState state;
  return state;
}

std::filesystem::path Numbered(const std::filesystem::path& folder, int index) {
  return folder / (index == 0 ? std::string("vandrell.log") : "vandrell." + std::to_string(index) + ".log");
}

void MoveDown(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::remove(Numbered(folder, LogFile::kKeptFiles - 1), error);
  for (int index = LogFile::kKeptFiles - 2; index >= 0; --index) {
    std::filesystem::rename(Numbered(folder, index), Numbered(folder, index + 1), error);
  }
}

std::string Clock(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

// With the state locked.
void WriteLocked(LogFileState& state, const std::string& text) {
  if (!state.file) return;
  std::fputs(text.c_str(), state.file);
  std::fflush(state.file);  // a crash keeps every line before it
  state.bytes += text.size();
}

bool OpenLocked(LogFileState& state, const std::string& firstLine) {
  MoveDown(state.folder);
  state.file = std::fopen(Numbered(state.folder, 0).c_str(), "w");
  state.bytes = 0;
  if (!state.file) return false;
  WriteLocked(state, firstLine + "\n");
  return true;
}

void Hear(LogType type, std::string_view message, std::string_view stackTrace) {
  if (!Log::Shows(type)) return;
  std::string text = Clock("%H:%M:%S ") + Log::Format(type, message) + "\n";
  if (Log::Level() == LogLevel::Verbose) text += stackTrace;
  LogFileState& state = State();
  std::lock_guard lock(state.mutex);
  WriteLocked(state, text);
  if (state.file && state.bytes > LogFile::kMaxBytes) {
    std::fclose(state.file);
    state.file = nullptr;
    OpenLocked(state, "vandrell " + VersionText() + " log continued " + Clock("%Y-%m-%d %H:%M:%S UTC") +
                          " (earlier lines in vandrell.1.log)");
  }
}

}  // namespace

bool LogFile::Open(const std::filesystem::path& folder) {
  Close();
  LogFileState& state = State();
  {
    std::lock_guard lock(state.mutex);
    state.folder = folder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!OpenLocked(state, "vandrell " + VersionText() + " started " + Clock("%Y-%m-%d %H:%M:%S UTC"))) {
      std::fprintf(stderr, "[warning] No log file can be written in %s\n", folder.c_str());
      return false;
    }
  }
  state.listener = Log::AddListener(Hear);
  return true;
}

void LogFile::Close() {
  LogFileState& state = State();
  if (state.listener) Log::RemoveListener(state.listener);
  std::lock_guard lock(state.mutex);
  state.listener = 0;
  if (state.file) std::fclose(state.file);
  state.file = nullptr;
}

std::filesystem::path LogFile::Path() {
  LogFileState& state = State();
  std::lock_guard lock(state.mutex);
  return state.file ? Numbered(state.folder, 0) : std::filesystem::path();
}

}  // namespace eng
