// Callbacks with an identity, so the same callback added twice is held once and
// can be removed again; and multicast events over them.
//
// Identity: an object and a member function; a free function; or an explicit
// (owner, key) pair. A plain lambda has an identity of its own (never equal to
// another). A callback bound to an engine object is skipped once that object
// is destroyed.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct DelegateKey {
  const void* owner = nullptr;
  std::string fn;  // bytes of the member or free function pointer, or an explicit key
  bool operator==(const DelegateKey&) const = default;
};

template <class... Args>
class Delegate {
 public:
  Delegate() = default;

  // obj->method(args...)
  template <class C, class R>
  static Delegate Bind(C* obj, R (C::*method)(Args...)) {
    Delegate d;
    d.key_.owner = obj;
    d.key_.fn = Bytes(method);
    d.fn_ = [obj, method](Args... a) { (obj->*method)(std::forward<Args>(a)...); };
    d.SetLife(obj);
    return d;
  }
  template <class C, class R>
  static Delegate Bind(C* obj, R (C::*method)()) requires(sizeof...(Args) > 0) {
    Delegate d;
    d.key_.owner = obj;
    d.key_.fn = Bytes(method) + "#noargs";
    d.fn_ = [obj, method](Args...) { (obj->*method)(); };
    d.SetLife(obj);
    return d;
  }
  static Delegate Function(void (*f)(Args...)) {
    Delegate d;
    d.key_.fn = Bytes(f);
    d.fn_ = f;
    return d;
  }
  // An explicit identity: the same (owner, key) again replaces.
  static Delegate Keyed(const void* owner, std::string key, std::function<void(Args...)> f) {
    Delegate d;
    d.key_.owner = owner;
    d.key_.fn = "key:" + std::move(key);
    d.fn_ = std::move(f);
    if (owner) d.SetLife(static_cast<const void*>(owner));
    return d;
  }
  // A callable with an identity of its own.
  static Delegate Lambda(std::function<void(Args...)> f) {
    static unsigned long long next = 0;
    Delegate d;
    d.key_.fn = "lambda:" + std::to_string(++next);
    d.fn_ = std::move(f);
    return d;
  }
  // Ties the callback's life to an engine object (skipped once it is destroyed).
  Delegate& LiveWhile(Object* o) {
    life_ = Ref<Object>(o);
    hasLife_ = o != nullptr;
    return *this;
  }

  const DelegateKey& key() const { return key_; }
  bool alive() const { return !hasLife_ || static_cast<bool>(life_); }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(Args... a) const {
    if (fn_ && alive()) fn_(std::forward<Args>(a)...);
  }
  bool operator==(const Delegate& o) const { return key_ == o.key_; }

 private:
  template <class P>
  static std::string Bytes(P p) {
    std::string s(sizeof(P), '\0');
    std::memcpy(s.data(), &p, sizeof(P));
    return s;
  }
  template <class C>
  void SetLife(C* obj) {
    if constexpr (std::is_polymorphic_v<C>) {
      if (auto* o = dynamic_cast<Object*>(obj)) LiveWhile(o);
    }
  }
  void SetLife(const void*) {}

  DelegateKey key_;
  std::function<void(Args...)> fn_;
  Ref<Object> life_;
  bool hasLife_ = false;
};

// A multicast event: callbacks run in the order added; adding an equal callback
// replaces it in place; a callback may add or remove others while it runs.
template <class... Args>
class Event {
 public:
  using Callback = Delegate<Args...>;

  void AddListener(Callback d) {
    for (auto& e : list_)
      if (e == d) {
        e = std::move(d);
        return;
      }
    list_.push_back(std::move(d));
  }
  void AddListener(std::function<void(Args...)> f) { AddListener(Callback::Lambda(std::move(f))); }
  template <class C, class R>
  void AddListener(C* obj, R (C::*method)(Args...)) {
    AddListener(Callback::Bind(obj, method));
  }
  void RemoveListener(const Callback& d) {
    std::erase_if(list_, [&](const Callback& e) { return e == d; });
  }
  template <class C, class R>
  void RemoveListener(C* obj, R (C::*method)(Args...)) {
    RemoveListener(Callback::Bind(obj, method));
  }
  void RemoveAllListeners() { list_.clear(); }
  size_t count() const { return list_.size(); }

  void Invoke(Args... a) const {
    auto snapshot = list_;
    for (auto& d : snapshot) d(a...);
  }

 private:
  std::vector<Callback> list_;
};

}  // namespace engine
