// A list of listeners an animation notifies (start, end, complete, named events).
// Listeners may add or remove listeners, or clear the list, while it notifies.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class AnimSignal {
 public:
  using Fn = std::function<void(Args...)>;

  // Returns a token for Remove (0 for an empty function).
  int Add(Fn fn) {
    if (!fn) return 0;
    int id = ++lastId_;
    listeners_.push_back({id, std::make_shared<Fn>(std::move(fn))});
    return id;
  }
  AnimSignal& operator+=(Fn fn) {
    Add(std::move(fn));
    return *this;
  }
  void Remove(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { listeners_.clear(); }
  bool empty() const { return listeners_.empty(); }
  size_t size() const { return listeners_.size(); }

  // Listeners added while notifying wait for the next time; removed ones are skipped.
  void operator()(Args... args) const {
    if (listeners_.empty()) return;
    auto snapshot = listeners_;
    for (const Entry& e : snapshot) {
      if (!Contains(e.id)) continue;
      (*e.fn)(args...);
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Fn> fn;
  };
  bool Contains(int id) const {
    for (const Entry& e : listeners_)
      if (e.id == id) return true;
    return false;
  }
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

}  // namespace engine
