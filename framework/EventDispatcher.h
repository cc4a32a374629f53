// The process-wide typed event dispatcher: callbacks registered per payload
// type, called synchronously in their table's order by Dispatch.
//
// A callback is known by its identity: the object it is bound to and its
// function (a member function, a free function, or an explicit key). The same
// identity again replaces the registration in place; removal takes the same
// identity. A callback bound to an engine object that has been destroyed is
// never called. A dispatch calls every listener present when it began; what
// listeners add or remove meanwhile applies from the next dispatch.
#pragma once

#include <any>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/Logs.h"
#include "framework/Singleton.h"
#include "framework/TypeName.h"

namespace Zeph {

// Payload types declare `using IEventParams = Zeph::EventParams;`.
struct EventParams {};

template <class T>
concept IEventParams = std::is_class_v<T> && std::copy_constructible<T> && requires {
  typename T::IEventParams;
  requires std::same_as<typename T::IEventParams, EventParams>;
};

namespace Observer {

// Who a callback is: the object it is bound to and its function, or an explicit key.
class CallbackId {
 public:
  CallbackId() = default;

  // `owner` bound to a member function.
  template <class O, class F>
    requires std::is_member_function_pointer_v<F>
  static CallbackId Member(O* owner, F fn) {
    CallbackId id;
    if (!owner || !fn) return id;
    id.BindOwner(owner);
    id.function_ = std::string("m:") + typeid(F).name() + ":" + Bytes(fn);
    return id;
  }
  // A free (or static) function.
  template <class F>
    requires std::is_function_v<F>
  static CallbackId Function(F* fn) {
    CallbackId id;
    if (!fn) return id;
    id.function_ = std::string("f:") + typeid(F).name() + ":" + Bytes(fn);
    return id;
  }
  // An explicit key, for callbacks that are lambdas; `owner` (may be null) is part
  // of the identity and, when it is an engine object, silences the callback once destroyed.
  template <class O>
  static CallbackId Keyed(O* owner, std::string_view key) {
    CallbackId id;
    if (key.empty()) return id;
    if (owner) id.BindOwner(owner);
    id.function_ = std::string("k:") + std::string(key);
    return id;
  }
  static CallbackId Keyed(std::string_view key) { return Keyed(static_cast<const void*>(nullptr), key); }

  bool valid() const { return !function_.empty(); }
  bool operator==(const CallbackId& o) const { return target_ == o.target_ && function_ == o.function_; }
  size_t Hash() const { return std::hash<std::string>()(function_) ^ (std::hash<const void*>()(target_) << 1); }
  // False once the engine object the callback is bound to has been destroyed.
  bool OwnerAlive() const { return !tracked_ || owner_.get() != nullptr; }

 private:
  template <class P>
  static std::string Bytes(const P& p) {
    std::string s(sizeof p, '\0');
    std::memcpy(s.data(), &p, sizeof p);
    return s;
  }
  template <class O>
  void BindOwner(O* owner) {
    if constexpr (std::is_polymorphic_v<O>) {
      target_ = dynamic_cast<const void*>(owner);
    } else {
      target_ = static_cast<const void*>(owner);
    }
    if constexpr (std::is_base_of_v<engine::Object, O>) {
      owner_ = static_cast<engine::Object*>(const_cast<std::remove_const_t<O>*>(owner));
      tracked_ = true;
    } else if constexpr (std::is_polymorphic_v<O>) {
      if (auto* obj = dynamic_cast<engine::Object*>(const_cast<std::remove_const_t<O>*>(owner))) {
        owner_ = obj;
        tracked_ = true;
      }
    }
  }

  const void* target_ = nullptr;
  std::string function_;
  engine::Ref<engine::Object> owner_;
  bool tracked_ = false;
};

struct CallbackIdHash {
  size_t operator()(const CallbackId& id) const { return id.Hash(); }
};

void LogNullCallback(const char* what);

// Callbacks by key. A key's table keeps registration order, except that a new
// identity takes the most recently vacated place first.
template <class K, class V>
class EventObserver {
 public:
  virtual ~EventObserver() = default;

  // `prefix` names the caller's key in debug lines ("[EventDispatcher][prefix] ...").
  void AddListener(const K& key, std::string_view prefix, const CallbackId& id, std::function<void(V)> callback) {
    if (!id.valid() || !callback) {
      LogNullCallback("register");
      return;
    }
    if (EnableDebugLog()) DebugLog(prefix, "Register Key: " + KeyText(key));
    AddByHashCode(key, id, std::make_shared<const Listener>(Listener{id, std::move(callback)}));
  }
  void AddListener(const K& key, std::string_view prefix, const CallbackId& id, std::function<void()> callback) {
    if (!callback) {
      LogNullCallback("register");
      return;
    }
    AddListener(key, prefix, id, std::function<void(V)>([cb = std::move(callback)](V) { cb(); }));
  }
  void RemoveListener(const K& key, std::string_view prefix, const CallbackId& id) {
    if (!id.valid()) {
      LogNullCallback("remove");
      return;
    }
    if (EnableDebugLog()) DebugLog(prefix, "UnRegister Key: " + KeyText(key));
    RemoveByHashCode(key, id);
  }
  void RemoveListener(const K& key, std::string_view prefix) {
    bool removed = RemoveByKey(key);
    if (removed && EnableDebugLog()) DebugLog(prefix, "UnRegister All of Key: " + KeyText(key));
  }
  void RemoveAllListener() { observerDictionary.clear(); }

  void Dispatch(const K& key, std::string_view prefix, V payload) {
    auto it = observerDictionary.find(key);
    if (it == observerDictionary.end()) {
      if (EnableDebugLog())
        DebugLog(prefix, "No dispatch to send: (key:" + KeyText(key) + ", action:" + PayloadText(key, payload) + ")");
      return;
    }
    Table& table = it->second;
    if (EnableDebugLog()) {
      DebugLog(prefix, Format("Dispatch total_events={0}, key={1}, action=[{2}])", table.index.size(), KeyText(key),
                              PayloadText(key, payload)));
    }
    // The table may change under the listeners; they run from this copy.
    std::vector<std::shared_ptr<const Listener>> snapshot;
    snapshot.reserve(table.index.size());
    for (auto& slot : table.slots)
      if (slot) snapshot.push_back(slot);
    for (auto& l : snapshot) {
      if (!l->id.OwnerAlive()) continue;
      l->call(payload);
    }
  }

  // Registrations stored under the key (0 when it has no table).
  size_t ListenerCount(const K& key) const {
    auto it = observerDictionary.find(key);
    return it == observerDictionary.end() ? 0 : it->second.index.size();
  }
  bool HasKey(const K& key) const { return observerDictionary.count(key) > 0; }

 protected:
  struct Listener {
    CallbackId id;
    std::function<void(V)> call;
  };

  void AddByHashCode(const K& key, const CallbackId& id, std::shared_ptr<const Listener> listener) {
    Table& table = observerDictionary[key];
    if (auto it = table.index.find(id); it != table.index.end()) {
      table.slots[it->second] = std::move(listener);
      return;
    }
    size_t slot;
    if (!table.freeList.empty()) {
      slot = table.freeList.back();
      table.freeList.pop_back();
      table.slots[slot] = std::move(listener);
    } else {
      slot = table.slots.size();
      table.slots.push_back(std::move(listener));
    }
    table.index.emplace(id, slot);
  }
  void RemoveByHashCode(const K& key, const CallbackId& id) {
    auto it = observerDictionary.find(key);
    if (it == observerDictionary.end()) return;
    Table& table = it->second;
    auto found = table.index.find(id);
    if (found == table.index.end()) return;
    table.slots[found->second] = nullptr;
    table.freeList.push_back(found->second);
    table.index.erase(found);
  }
  bool RemoveByKey(const K& key) { return observerDictionary.erase(key) > 0; }

  static void DebugLog(std::string_view prefix, const std::string& message) {
    if (EnableDebugLog()) {
      Logs::Log("[EventDispatcher][" + std::string(prefix) + "] " + message, Logs::Settings::ObserverLogEnable,
                Logs::Color::Magenta);
    }
  }
  static bool EnableDebugLog() { return Logs::Settings::ObserverLogEnable; }

  virtual std::string KeyText(const K& key) const = 0;
  virtual std::string PayloadText(const K& key, const V& payload) const = 0;

 private:
  struct Table {
    std::vector<std::shared_ptr<const Listener>> slots;  // null: vacated
    std::vector<size_t> freeList;                        // the last vacated at the back
    std::unordered_map<CallbackId, size_t, CallbackIdHash> index;
  };
  std::unordered_map<K, Table> observerDictionary;
};

// Keys are payload types; a payload travels as a pointer to the sender's value
// (null when sent without one).
class ParamsEventObserver : public EventObserver<std::type_index, const void*> {
 protected:
  std::string KeyText(const std::type_index& key) const override { return Private::FullTypeName(key.name()); }
  std::string PayloadText(const std::type_index& key, const void* const& /*payload*/) const override {
    return Private::FullTypeName(key.name());
  }
};

// Integer keys; registrations are kept and removed but nothing dispatches them.
class IntEventObserver : public EventObserver<int, std::any> {
 protected:
  std::string KeyText(const int& key) const override { return std::to_string(key); }
  std::string PayloadText(const int& /*key*/, const std::any& payload) const override {
    return payload.has_value() ? Private::FullTypeName(payload.type()) : std::string("null");
  }
};

}  // namespace Observer

class EventDispatcher : public Singleton<EventDispatcher> {
 public:
  using CallbackId = Observer::CallbackId;

  // ---- payload types

  // A member function of `owner`, taking the payload or nothing.
  template <IEventParams T, class O, class F>
    requires std::is_member_function_pointer_v<F>
  void AddListener(O* owner, F fn) {
    CallbackId id = CallbackId::Member(owner, fn);
    if (!id.valid()) return NullCallback();
    if constexpr (std::is_invocable_v<F, O*, const T&>) {
      Params().AddListener(Key<T>(), Name<T>(), id,
                           Unpack<T>([owner, fn](const T& p) { std::invoke(fn, owner, p); }));
    } else {
      static_assert(std::is_invocable_v<F, O*>, "the function must take the payload or nothing");
      Params().AddListener(Key<T>(), Name<T>(), id, std::function<void()>([owner, fn] { std::invoke(fn, owner); }));
    }
  }
  // A free or static function, taking the payload or nothing.
  template <IEventParams T, class F>
    requires std::is_function_v<F>
  void AddListener(F* fn) {
    CallbackId id = CallbackId::Function(fn);
    if (!id.valid()) return NullCallback();
    if constexpr (std::is_invocable_v<F*, const T&>) {
      Params().AddListener(Key<T>(), Name<T>(), id, Unpack<T>([fn](const T& p) { fn(p); }));
    } else {
      static_assert(std::is_invocable_v<F*>, "the function must take the payload or nothing");
      Params().AddListener(Key<T>(), Name<T>(), id, std::function<void()>(fn));
    }
  }
  // Any callable under an explicit identity (CallbackId::Keyed(owner, "name")).
  template <IEventParams T, class Fn>
  void AddListener(const CallbackId& id, Fn&& callback) {
    if (!id.valid() || IsNull(callback)) return NullCallback();
    if constexpr (std::is_invocable_v<Fn&, const T&>) {
      Params().AddListener(Key<T>(), Name<T>(), id,
                           Unpack<T>(std::function<void(const T&)>(std::forward<Fn>(callback))));
    } else {
      static_assert(std::is_invocable_v<Fn&>, "the callback must take the payload or nothing");
      Params().AddListener(Key<T>(), Name<T>(), id, std::function<void()>(std::forward<Fn>(callback)));
    }
  }

  template <IEventParams T, class O, class F>
    requires std::is_member_function_pointer_v<F>
  void RemoveListener(O* owner, F fn) {
    Params().RemoveListener(Key<T>(), Name<T>(), CallbackId::Member(owner, fn));
  }
  template <IEventParams T, class F>
    requires std::is_function_v<F>
  void RemoveListener(F* fn) {
    Params().RemoveListener(Key<T>(), Name<T>(), CallbackId::Function(fn));
  }
  template <IEventParams T>
  void RemoveListener(const CallbackId& id) {
    Params().RemoveListener(Key<T>(), Name<T>(), id);
  }
  // Same as above; the callback is named only so that removal mirrors registration.
  template <IEventParams T, class Fn>
  void RemoveListener(const CallbackId& id, Fn&& /*callback*/) {
    Params().RemoveListener(Key<T>(), Name<T>(), id);
  }
  // Drops every registration of T.
  template <IEventParams T>
  void RemoveListener() {
    Params().RemoveListener(Key<T>(), Name<T>());
  }

  template <IEventParams T>
  void Dispatch(const T& payload) {
    Params().Dispatch(Key<T>(), Name<T>(), static_cast<const void*>(&payload));
  }
  // Listeners that take the payload receive a default value.
  template <IEventParams T>
  void Dispatch() {
    Params().Dispatch(Key<T>(), Name<T>(), nullptr);
  }

  // Drops every payload-type registration (integer keys stay).
  void RemoveAllListener();

  // ---- integer keys (stored and removed, never dispatched)

  template <class O, class F>
    requires std::is_member_function_pointer_v<F>
  void AddListener(int key, O* owner, F fn) {
    CallbackId id = CallbackId::Member(owner, fn);
    if (!id.valid()) return NullCallback();
    Ints().AddListener(key, std::to_string(key), id, IntCallback([owner, fn](const std::any& v) {
      if constexpr (std::is_invocable_v<F, O*, const std::any&>) std::invoke(fn, owner, v);
      else std::invoke(fn, owner);
    }));
  }
  template <class Fn>
  void AddListener(int key, const CallbackId& id, Fn&& callback) {
    if (!id.valid() || IsNull(callback)) return NullCallback();
    if constexpr (std::is_invocable_v<Fn&, const std::any&>) {
      Ints().AddListener(key, std::to_string(key), id, IntCallback(std::forward<Fn>(callback)));
    } else {
      Ints().AddListener(key, std::to_string(key), id, std::function<void()>(std::forward<Fn>(callback)));
    }
  }
  template <class O, class F>
    requires std::is_member_function_pointer_v<F>
  void RemoveListener(int key, O* owner, F fn) {
    Ints().RemoveListener(key, std::to_string(key), CallbackId::Member(owner, fn));
  }
  void RemoveListener(int key, const CallbackId& id) { Ints().RemoveListener(key, std::to_string(key), id); }
  template <class Fn>
  void RemoveListener(int key, const CallbackId& id, Fn&& /*callback*/) {
    Ints().RemoveListener(key, std::to_string(key), id);
  }

  // Registrations of a payload type / an integer key (for tests and tools).
  template <IEventParams T>
  size_t ListenerCount() const {
    return paramsEventObserver ? paramsEventObserver->ListenerCount(Key<T>()) : 0;
  }
  size_t ListenerCount(int key) const { return intEventObserver ? intEventObserver->ListenerCount(key) : 0; }

  void OnDispose() override;

 private:
  template <class T>
  static std::type_index Key() {
    return std::type_index(typeid(T));
  }
  // The payload type's name for debug lines, worked out once per type.
  template <class T>
  static std::string_view Name() {
    static const std::string name = Private::FullClassName<T>();
    return name;
  }
  Observer::ParamsEventObserver& Params() {
    if (!paramsEventObserver) paramsEventObserver = std::make_unique<Observer::ParamsEventObserver>();
    return *paramsEventObserver;
  }
  Observer::IntEventObserver& Ints() {
    if (!intEventObserver) intEventObserver = std::make_unique<Observer::IntEventObserver>();
    return *intEventObserver;
  }
  template <class T>
  static std::function<void(const void*)> Unpack(std::function<void(const T&)> cb) {
    return [cb = std::move(cb)](const void* p) {
      if (p) {
        cb(*static_cast<const T*>(p));
      } else if constexpr (std::default_initializable<T>) {
        cb(T{});
      }
    };
  }
  static std::function<void(std::any)> IntCallback(std::function<void(const std::any&)> cb) {
    return [cb = std::move(cb)](std::any v) { cb(v); };
  }
  template <class Fn>
  static bool IsNull(const Fn& callback) {
    if constexpr (requires { static_cast<bool>(callback); }) return !static_cast<bool>(callback);
    else return false;
  }
  static void NullCallback() { Observer::LogNullCallback("register"); }

  std::unique_ptr<Observer::IntEventObserver> intEventObserver;
  std::unique_ptr<Observer::ParamsEventObserver> paramsEventObserver;
};

namespace Observer {

// A component that registers a callback with the dispatcher and removes it
// again at a moment of its life (destruction or disabling, by subclass).
class EventListenerBase : public engine::Component {
 public:
  // Given true registers, given false removes.
  std::function<void(bool)> listener;

  // Same arguments as EventDispatcher::AddListener<T>; registers at once.
  template <IEventParams T, class... A>
  void SetListener(A... args) {
    listener = [args...](bool on) {
      EventDispatcher* d = EventDispatcher::Instance();
      if (on) d->template AddListener<T>(args...);
      else d->template RemoveListener<T>(args...);
    };
    listener(true);
  }
  // Same arguments as EventDispatcher::AddListener(int key, ...).
  template <class... A>
  void SetListener(int key, A... args) {
    listener = [key, args...](bool on) {
      EventDispatcher* d = EventDispatcher::Instance();
      if (on) d->AddListener(key, args...);
      else d->RemoveListener(key, args...);
    };
    listener(true);
  }

 protected:
  void Call(bool on) {
    if (listener) listener(on);
  }
};

}  // namespace Observer

// Registered while alive: on creation, removed on destruction.
class EventDestroyListener : public Observer::EventListenerBase {
 public:
  void Awake() override { Call(true); }
  void OnDestroy() override { Call(false); }
};

// Registered while enabled.
class EvenDisableListener : public Observer::EventListenerBase {
 public:
  void OnEnable() override { Call(true); }
  void OnDisable() override { Call(false); }
};

}  // namespace Zeph
