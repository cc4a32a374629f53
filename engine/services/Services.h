// Shared plumbing of the local platform-service stand-ins: their data folder and
// JSON-line logs, deferred answers on the runtime's clock, callbacks that may come
// from another thread, and multicast events.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace engine {

// Ordered name → text pairs, as analytics-like services take them.
using TextParams = std::vector<std::pair<std::string, std::string>>;

// Where the stand-ins keep their files. Reset with the runtime.
class ServiceData : public RuntimeExtension {
 public:
  static ServiceData& Get();
  // A folder of our own; "" goes back to the default: the preference store's folder,
  // or none at all (an in-memory store), in which case nothing is written.
  void SetFolder(std::string dir) { folder_ = std::move(dir); }
  std::string folder() const;
  // The full path of `file` in the folder; "" when there is no folder.
  std::string PathOf(const std::string& file) const;
  // Appends `line` as one JSON line to `file`; false (with one log line per file) when it cannot.
  bool AppendLine(const std::string& file, const json& line);
  // Writes `file` whole and atomically; false when it cannot (or there is no folder).
  bool WriteWhole(const std::string& file, const std::string& content);

 private:
  std::string folder_;
  std::vector<std::string> warned_;
};

// A JSON line's common head: the service, what happened, and when (unscaled and wall clock).
json ServiceLine(const char* service, const std::string& event);

// Calls deferred on the runtime's unscaled clock; each answers on a later frame than
// the one that asked, never inside the call that scheduled it.
class ServiceTimers {
 public:
  void After(double seconds, std::function<void()> fn);
  // Runs what is due, in due order (ties in the order they were scheduled).
  void Run();
  void Clear() { pending_.clear(); }
  size_t size() const { return pending_.size(); }

 private:
  struct Pending {
    double due;
    int frame;
    unsigned long long serial;
    std::function<void()> fn;
  };
  std::vector<Pending> pending_;
  unsigned long long serial_ = 0;
};

// Runs a client callback: on this thread, or on a short-lived thread of its own that is
// joined before this returns (so the caller sees a callback from another thread, and the
// run stays deterministic). An exception from the callback is logged, never passed on.
void DeliverCallback(bool otherThread, const std::string& what, const std::function<void()>& fn);

// A list of handlers a client raises; adding the same token twice is not possible.
template <class... Args>
class ServiceEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler h) {
    if (!h) return 0;
    handlers_.emplace_back(++next_, std::move(h));
    return next_;
  }
  void Remove(int token) {
    std::erase_if(handlers_, [token](auto& p) { return p.first == token; });
  }
  void Clear() { handlers_.clear(); }
  size_t size() const { return handlers_.size(); }
  bool empty() const { return handlers_.empty(); }
  // Handlers added or removed by a handler take effect at the next raise.
  void Invoke(Args... args) const {
    auto copy = handlers_;
    for (auto& [token, h] : copy) h(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 0;
};

}  // namespace engine
