// Base of scene objects and components: identity, name and a liveness token
// that weak handles (Ref<T>) read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

struct LifeToken {
  Object* object = nullptr;
  bool alive = true;       // false once destroyed (immediately or at end of frame)
  bool destroying = false; // deferred destroy requested
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instanceId_; }
  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  bool IsAlive() const { return token_->alive; }
  // True once a deferred destroy has been asked for (the object still lives this frame).
  bool IsDestroying() const { return token_->destroying; }

 protected:
  void MarkDead() { token_->alive = false; }

 private:
  friend class Runtime;
  std::shared_ptr<LifeToken> token_;
  int instanceId_;
  std::string name_;
};

// A weak handle to an engine object (or to an interface an engine object
// implements). Reads as null once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) { Reset(p); }  // NOLINT: handles are made from plain pointers all the time
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {  // NOLINT
    Reset(o.get());
  }

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { token_.reset(); ptr_ = nullptr; }

 private:
  void Reset(T* p) {
    ptr_ = p;
    token_.reset();
    if (!p) return;
    const Object* o = nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      o = p;
    } else {
      o = dynamic_cast<const Object*>(p);
    }
    if (o) token_ = o->lifeToken();
    else ptr_ = nullptr;
  }
  std::shared_ptr<LifeToken> token_;
  T* ptr_ = nullptr;
};

template <class T>
Ref<T> MakeRef(T* p) { return Ref<T>(p); }

}  // namespace engine
