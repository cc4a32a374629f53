// Listener registrations that end with their holder. A component keeps one as a
// member: each Add registers at once, and the registrations are removed when the
// member is destroyed (so with the component) or when the owner calls Clear (for
// listeners that live only while enabled, call it from OnDisable).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "framework/EventDispatcher.h"

namespace Zeph {

class Subscriptions {
 public:
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;
  ~Subscriptions() { Clear(); }

  // A member function of `owner`, taking the payload T or nothing.
  template <IEventParams T, class O, class F>
    requires std::is_member_function_pointer_v<F>
  void Add(O* owner, F fn) {
    EventDispatcher::Instance()->AddListener<T>(owner, fn);
    removers_.push_back([owner, fn] { EventDispatcher::Instance()->RemoveListener<T>(owner, fn); });
  }
  // Any callable under an explicit identity (CallbackId::Keyed(owner, "name")).
  template <IEventParams T, class Fn>
  void Add(const EventDispatcher::CallbackId& id, Fn&& callback) {
    EventDispatcher::Instance()->AddListener<T>(id, std::forward<Fn>(callback));
    removers_.push_back([id] { EventDispatcher::Instance()->RemoveListener<T>(id); });
  }

  // Removes every registration made through this holder. The dispatcher may already
  // be gone at shutdown; reading it then must not bring it back.
  void Clear() {
    if (removers_.empty()) return;
    auto removers = std::move(removers_);
    removers_.clear();
    if (!EventDispatcher::Initialized()) return;
    for (auto& remove : removers) remove();
  }

  bool empty() const { return removers_.empty(); }
  size_t size() const { return removers_.size(); }

 private:
  std::vector<std::function<void()>> removers_;
};

}  // namespace Zeph
