// The engine's log: info, warning and error lines, each also handed to listeners.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Line kinds as listeners see them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Log {
 public:
  using Listener = std::function<void(LogType, const std::string& message, const std::string& stack)>;

  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  static void Exception(const std::string& message);
  static void Write(LogType type, const std::string& message);

  // Returns a token for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int token);

  // Echo to stderr (on by default; PINWORKS_LOG_QUIET=1 keeps info lines off stderr).
  static void SetEcho(bool echo);
  // Also append every line to this file ("" stops).
  static void SetFile(const std::string& path);
};

}  // namespace engine
