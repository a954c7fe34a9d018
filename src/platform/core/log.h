#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace eng {

enum class LogType { Error, Assert, Warning, Log, Exception };

// The engine's log. Every line goes to stderr and to each listener; errors, asserts and
// exceptions carry a stack trace of the caller.
class Log {
 public:
  using Listener = std::function<void(LogType type, std::string_view message, std::string_view stackTrace)>;

  static void Info(std::string_view message);
  // A developer's line: listeners (the log console) hear it as an ordinary line, stderr only
  // while debug output is on.
  static void Debug(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Exception(const std::exception& e);
  // Logs an assert line when the condition fails; returns the condition.
  static bool Assert(bool condition, std::string_view message);

  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Stderr echo can be silenced for noisy tests; listeners always hear.
  static void SetEchoToStderr(bool on);
  // Debug lines on stderr too (off by default; the developer console switches it on).
  static void SetDebugToStderr(bool on);

  static std::string CurrentStackTrace(int skipFrames = 1);
  // The readable C++ name of a type ("std::runtime_error"), or its raw name when that fails.
  static std::string TypeName(const std::type_info& type);

 private:
  static void Write(LogType type, std::string_view message, std::string_view stackTrace, bool debug = false);
};

}  // namespace eng
