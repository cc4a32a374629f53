// The nine kinds of class-wide single instance the game's managers derive from,
// with themselves as T: plain objects, components on scene objects, data assets.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "framework/Logs.h"
#include "framework/TypeName.h"

namespace Zeph {
namespace Private {

// Life-cycle lines; each tests its switches before building any text.
inline bool CoreLogOn() { return Logs::Settings::CoreLogEnable || Logs::Settings::LogEnable; }
void CoreLog(const std::string& msg, Logs::Color color);

// The first live T among active scene objects, skipping ones already being destroyed.
template <class T>
T* FindLiveInScene() {
  for (T* t : engine::FindObjectsOfType<T>(false)) {
    if (t->IsDestroying() || t->gameObject().IsDestroying()) continue;
    return t;
  }
  return nullptr;
}

// Objects dropped by Dispose stay allocated until the process ends, so a caller
// still holding the old instance never reads freed memory.
template <class T>
std::vector<std::unique_ptr<T>>& Retired() {
  static auto* retired = new std::vector<std::unique_ptr<T>>();
  return *retired;
}

// Base of the component kinds: the creation and destruction steps.
template <class T>
class ASingletonMono : public engine::Component {
 public:
  // Whether an instance is stored (a destroyed one counts as none); never creates one.
  static bool Initialized() { return Stored().get() != nullptr; }

  virtual bool KeepAlive() const { return false; }
  // The manager's own set-up, run once by the instance only.
  virtual void OnAwake() = 0;
  // Called by the start-up sequence on the managers it prepares.
  virtual void Preload() {}

  // The creation step. Scene-local managers that must not register replace it.
  void Awake() override {
    T* self = static_cast<T*>(this);
    T* stored = Stored().get();
    if (!stored) {
      Stored() = self;
    } else if (stored != self) {
      if (CoreLogOn()) CoreLog("[SingletonMono][" + ClassName<T>() + "] Initialized multiple times", Logs::Color::Red);
      engine::DestroyImmediate(&gameObject());
      return;
    }
    bool keep = KeepAlive();
    if (keep) gameObject().DontDestroyOnLoad();
    if (CoreLogOn()) {
      CoreLog("[SingletonMono][" + ClassName<T>() + "] Initialized. KeepAlive=" + (keep ? "True" : "False"),
              Logs::Color::Green);
    }
    OnAwake();
  }

  // The destruction step; managers that override it call this one too. Only the
  // stored instance clears the reference: a destroyed duplicate leaves the survivor in place.
  void OnDestroy() override {
    if (Stored().get() == static_cast<T*>(this)) Stored().reset();
    if (CoreLogOn()) CoreLog("[SingletonMono][" + ClassName<T>() + "] Destroyed.", Logs::Color::Green);
  }

 protected:
  static engine::Ref<T>& Stored() {
    static engine::Ref<T> instance;
    return instance;
  }
  static T* Store(T* t) {
    if (!Stored().get()) Stored() = t;
    return Stored().get();
  }
};

}  // namespace Private

// Found in the scene, else created on a new scene object named after the class.
template <class T>
class SingletonFree : public Private::ASingletonMono<T> {
 public:
  void OnAwake() override {}

  static T* Instance() {
    if (T* t = Stored().get()) return t;
    if (T* found = Private::FindLiveInScene<T>()) return Store(found);
    engine::SceneObject* obj = engine::SceneObject::Create(Private::ClassName<T>());
    T* t = obj->template AddComponent<T>();
    return Store(t);
  }

 protected:
  using Private::ASingletonMono<T>::Stored;
  using Private::ASingletonMono<T>::Store;
};

template <class T>
class SingletonFreeAlive : public SingletonFree<T> {
 public:
  bool KeepAlive() const override { return true; }
};

// Must be placed in the scene; a read without one logs an error and yields none.
template <class T>
class SingletonBind : public Private::ASingletonMono<T> {
 public:
  void OnAwake() override {}

  static T* Instance() {
    if (T* t = Stored().get()) return t;
    if (T* found = Private::FindLiveInScene<T>()) return Store(found);
    Logs::LogError("[SingletonMono][" + Private::ClassName<T>() + "] must be added to scene before run! Instance=null",
                   true);
    return nullptr;
  }

 protected:
  using Private::ASingletonMono<T>::Stored;
  using Private::ASingletonMono<T>::Store;
};

template <class T>
class SingletonBindAlive : public SingletonBind<T> {
 public:
  bool KeepAlive() const override { return true; }
};

// Instantiated from the template "Prefabs/<Class>/<Class>" on the first read; no scene search.
template <class T>
class SingletonResourcesPrefab : public Private::ASingletonMono<T> {
 public:
  void OnAwake() override {}

  static std::string ResourcePath() {
    const std::string& name = Private::ClassName<T>();
    return "Prefabs/" + name + "/" + name;
  }

  static T* Instance() {
    if (T* t = Stored().get()) return t;
    std::string path = ResourcePath();
    engine::SceneObject* copy = nullptr;
    if (engine::Resources::Exists(path) && engine::Resources::LoadJson(path)) copy = engine::Resources::Instantiate(path);
    if (!copy) {
      Logs::LogError("[SingletonMono][" + Private::ClassName<T>() + "] Wrong resources path: " + path + "!", true);
      return nullptr;
    }
    T* t = copy->template GetComponent<T>();
    if (!t) {
      Logs::LogError(
          "[SingletonMono][" + Private::ClassName<T>() + "] Component not found in object: " + path + "!", true);
      // An orphan copy per read would pile up in the scene.
      engine::DestroyImmediate(copy);
      return nullptr;
    }
    return Store(t);
  }

 protected:
  using Private::ASingletonMono<T>::Stored;
  using Private::ASingletonMono<T>::Store;
};

template <class T>
class SingletonResourcesPrefabAlive : public SingletonResourcesPrefab<T> {
 public:
  bool KeepAlive() const override { return true; }
};

namespace Private {
// Storage shared by the plain (non-component) kinds: never destroyed, so a read
// during static teardown finds valid storage; a disposed object stays readable.
template <class T>
struct PlainStore {
  static std::unique_ptr<T>& Stored() {
    static auto* instance = new std::unique_ptr<T>();
    return *instance;
  }
  // Drops `self` when it is the stored instance; false when it is not.
  static bool Retire(const T* self, const std::string& kind) {
    if (!Stored() || Stored().get() != self) return false;
    Retired<T>().push_back(std::move(Stored()));
    if (CoreLogOn()) CoreLog("[" + kind + "][" + ClassName<T>() + "] Destroyed.", Logs::Color::Green);
    return true;
  }
};
}  // namespace Private

// A plain object, constructed on the first read and kept until Dispose.
template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;

  virtual void Dispose() {
    if (!Stored() || Stored().get() != static_cast<T*>(this)) return;
    OnDispose();
    Private::PlainStore<T>::Retire(static_cast<T*>(this), "Singleton");
  }
  // Run once when the instance is created.
  virtual void Initialize() {}
  virtual void Preload() {}
  virtual void OnDispose() {}

  static T* Instance() {
    if (!Stored()) {
      // Stored before Initialize, so an Initialize that reads Instance finds this object.
      Stored().reset(new T());
      T* t = Stored().get();
      t->Initialize();
      if (Private::CoreLogOn()) Private::CoreLog("[Singleton][" + Private::ClassName<T>() + "] Initialized", Logs::Color::Green);
    }
    return Stored().get();
  }
  static bool Initialized() { return Stored() != nullptr; }

 protected:
  Singleton() = default;

 private:
  static std::unique_ptr<T>& Stored() { return Private::PlainStore<T>::Stored(); }
};

// A data asset created empty on the first read.
template <class T>
class SingletonScriptable {
 public:
  virtual ~SingletonScriptable() = default;

  virtual void Dispose() { Private::PlainStore<T>::Retire(static_cast<T*>(this), "SingletonScriptable"); }
  virtual void Initialize() {}

  static T* Instance() {
    if (!Stored()) {
      Stored() = std::make_unique<T>();
      Stored()->Initialize();
      if (Private::CoreLogOn()) {
        Private::CoreLog("[SingletonScriptable][" + Private::ClassName<T>() + "] Initialized.", Logs::Color::Green);
      }
    }
    return Stored().get();
  }
  static bool Initialized() { return Stored() != nullptr; }

 private:
  static std::unique_ptr<T>& Stored() { return Private::PlainStore<T>::Stored(); }
};

// A data asset read from "Scriptable/<Class>/<Class>" (T registered with
// engine::DataType); the instance is a copy, never the cached asset itself.
template <class T>
class SingletonResourcesScriptable {
 public:
  virtual ~SingletonResourcesScriptable() = default;

  virtual void Dispose() { Private::PlainStore<T>::Retire(static_cast<T*>(this), "SingletonResourcesScriptable"); }
  virtual void Initialize() {}
  virtual void Preload() {}

  static std::string ResourcePath() {
    const std::string& name = Private::ClassName<T>();
    return "Scriptable/" + name + "/" + name;
  }

  static T* Instance() {
    if (Stored()) return Stored().get();
    std::string path = ResourcePath();
    std::shared_ptr<T> loaded;
    if (engine::Resources::Exists(path)) loaded = engine::Resources::LoadData<T>(path);
    if (!loaded) {
      Logs::LogError("[SingletonResourcesScriptable][" + Private::ClassName<T>() + "] Wrong resources path: " + path +
                     "!");
      return nullptr;
    }
    Stored() = std::make_unique<T>(*loaded);
    Stored()->Initialize();
    if (Private::CoreLogOn()) {
      Private::CoreLog("[SingletonResourcesScriptable][" + Private::ClassName<T>() + "] Initialized.",
                       Logs::Color::Green);
    }
    return Stored().get();
  }
  static bool Initialized() { return Stored() != nullptr; }

 private:
  static std::unique_ptr<T>& Stored() { return Private::PlainStore<T>::Stored(); }
};

}  // namespace Zeph
