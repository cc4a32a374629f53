/*
 * Delivers each log line to stderr, to an optional file and then to the registered listeners. The
 * shorthand calls all go through Write, which holds one process-wide lock for the whole delivery,
 * so listeners run under that lock. The lock is recursive, so a listener may itself log or change
 * the listener list on the same thread.
 */
#include "engine/core/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::recursive_mutex mutex;
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextToken = 1;
  bool echo = true;
  // Read once, when the state is first used; unset, empty or "0" leaves info lines on.
  bool quietInfo = [] {
    const char* q = std::getenv("PINWORKS_LOG_QUIET");
    return q && *q && std::string(q) != "0";
  }();
  std::ofstream file;
  int depth = 0;  // a listener that logs must not recurse forever
};

LogState& State() {
  static LogState* s = new LogState();  // never destroyed: logging may run during static teardown
  return *s;
}

const char* Label(LogType t) {
  switch (t) {
    case LogType::Error: return "error";
    case LogType::Assert: return "assert";
    case LogType::Warning: return "warning";
    case LogType::Log: return "info";
    case LogType::Exception: return "exception";
  }
  return "info";
}

std::string StackText(LogType t) {
  if (t == LogType::Log || t == LogType::Warning) return {};
  void* frames[24];
  int n = backtrace(frames, 24);
  char** names = backtrace_symbols(frames, n);
  std::string out;
  if (names) {
    // Skips the two innermost frames, normally this function and Write.
    for (int i = 2; i < n; ++i) {
      out += names[i];
      out += '\n';
    }
    // backtrace_symbols allocates one block for the array and its strings, so a single free
    // releases both.
    std::free(names);
  }
  return out;
}

}  // namespace

void Log::Info(const std::string& m) { Write(LogType::Log, m); }
void Log::Warning(const std::string& m) { Write(LogType::Warning, m); }
void Log::Error(const std::string& m) { Write(LogType::Error, m); }
void Log::Exception(const std::string& m) { Write(LogType::Exception, m); }

void Log::Write(LogType type, const std::string& message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Quieting affects stderr alone; the file and the listeners still get info lines.
  if (s.echo && !(s.quietInfo && type == LogType::Log)) {
    std::fprintf(stderr, "[%s] %s\n", Label(type), message.c_str());
  }
  if (s.file.is_open()) {
    s.file << '[' << Label(type) << "] " << message << '\n';
    s.file.flush();
  }
  // A line logged by a listener has reached stderr and the file by now, but goes to no listener.
  if (s.depth > 0) return;
  ++s.depth;
  std::string stack = s.listeners.empty() ? std::string() : StackText(type);
  // A copy, so a listener can add or remove entries during the loop; changes count from the next
  // line.
  auto copy = s.listeners;
  for (auto& [token, fn] : copy) {
    try {
      fn(type, message, stack);
    } catch (...) {
      // a faulty listener must not take the log down
    }
  }
  --s.depth;
}

int Log::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int token = s.nextToken++;
  s.listeners.emplace_back(token, std::move(listener));
  return token;
}

void Log::RemoveListener(int token) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [token](auto& p) { return p.first == token; });
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Opening a stream that is already open fails, so the old file is closed first.
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}

}  // namespace engine
