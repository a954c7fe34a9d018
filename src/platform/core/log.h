#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace eng {

enum class LogType { Error, Assert, Warning, Log, Exception };

// How much of the log reaches stderr and the log file (listeners always hear every line):
// Quiet keeps warnings and errors, Normal adds the info lines, Verbose adds the stack traces of
// errors, asserts and exceptions.
enum class LogLevel { Quiet, Normal, Verbose };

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

  static void SetLevel(LogLevel level);
  static LogLevel Level();
  // Whether a line of this type is written out at the current level.
  static bool Shows(LogType type);
  // The line as stderr and the log file write it: "[error] message" ("message" for info).
  static std::string Format(LogType type, std::string_view message);

  static std::string CurrentStackTrace(int skipFrames = 1);
  // The readable C++ name of a type ("std::runtime_error"), or its raw name when that fails.
  static std::string TypeName(const std::type_info& type);

 private:
  static void Write(LogType type, std::string_view message, std::string_view stackTrace, bool debug = false);
};

}  // namespace eng
