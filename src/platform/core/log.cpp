#include "platform/core/log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct ListenerEntry {
  int id;
  Log::Listener fn;
};

// Logging may come from worker threads (HTTP, ad platform), so the listener list is guarded.
struct LogState {
  std::mutex mutex;
  std::vector<ListenerEntry> listeners;
  int nextId = 1;
  bool echo = true;
  LogLevel level = LogLevel::Normal;
  bool debugEcho = false;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* TypeTag(LogType type) {
  switch (type) {
    case LogType::Error: return "error";
    case LogType::Assert: return "assert";
    case LogType::Warning: return "warning";
    case LogType::Log: return "log";
    case LogType::Exception: return "exception";
  }
  return "log";
}

// backtrace_symbols gives "binary(mangled+0x12) [0xaddr]"; keep the demangled function name.
std::string Demangle(const char* symbol) {
  std::string text(symbol);
  auto open = text.find('(');
  auto plus = text.find('+', open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
  std::string mangled = text.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : mangled;
}

}  // namespace

std::string Log::TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string Log::CurrentStackTrace(int skipFrames) {
  void* frames[48];
  int count = backtrace(frames, 48);
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
  std::string trace;
  if (!symbols) return trace;
  for (int i = skipFrames + 1; i < count; ++i) {
    trace += Demangle(symbols.get()[i]);
    trace += '\n';
  }
  return trace;
}

std::string Log::Format(LogType type, std::string_view message) {
  std::string line;
  if (type != LogType::Log) {
    line += '[';
    line += TypeTag(type);
    line += "] ";
  }
  line += message;
  return line;
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace, bool debug) {
  std::vector<ListenerEntry> listeners;
  bool echo;
  LogLevel level;
  {
    std::lock_guard lock(State().mutex);
    listeners = State().listeners;
    level = State().level;
    echo = State().echo && (!debug || State().debugEcho || level == LogLevel::Verbose);
  }
  if (echo && (type != LogType::Log || level != LogLevel::Quiet)) {
    const std::string line = Format(type, message);
    std::fprintf(stderr, "%s\n", line.c_str());
    if (level == LogLevel::Verbose && !stackTrace.empty()) {
      std::fprintf(stderr, "%.*s", static_cast<int>(stackTrace.size()), stackTrace.data());
    }
  }
  for (auto& entry : listeners) entry.fn(type, message, stackTrace);
}

void Log::SetLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().level = level;
}

LogLevel Log::Level() {
  std::lock_guard lock(State().mutex);
  return State().level;
}

bool Log::Shows(LogType type) { return type != LogType::Log || Level() != LogLevel::Quiet; }

void Log::Info(std::string_view message) { Write(LogType::Log, message, {}); }
void Log::Debug(std::string_view message) { Write(LogType::Log, message, {}, true); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message, {}); }
void Log::Error(std::string_view message) {
  Write(LogType::Error, message, CurrentStackTrace(2));
}
void Log::Exception(const std::exception& e) {
  Write(LogType::Exception, e.what(), CurrentStackTrace(2));
}
bool Log::Assert(bool condition, std::string_view message) {
  if (!condition) Write(LogType::Assert, message, CurrentStackTrace(2));
  return condition;
}

int Log::AddListener(Listener listener) {
  std::lock_guard lock(State().mutex);
  int id = State().nextId++;
  State().listeners.push_back({id, std::move(listener)});
  return id;
}

void Log::RemoveListener(int id) {
  std::lock_guard lock(State().mutex);
  std::erase_if(State().listeners, [id](const ListenerEntry& e) { return e.id == id; });
}

void Log::SetEchoToStderr(bool on) {
  std::lock_guard lock(State().mutex);
  State().echo = on;
}

void Log::SetDebugToStderr(bool on) {
  std::lock_guard lock(State().mutex);
  State().debugEcho = on;
}

}  // namespace eng
