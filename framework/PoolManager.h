// Per-template pools of inactive copies, handed out first-in first-out and
// taken back, so short-lived objects are not created and destroyed each time.
//
// A template is either a resource path (a template asset) or a live scene
// object that is copied.
#pragma once

#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "framework/Singleton.h"

namespace Zeph {

// Components told when their object is handed out and taken back.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void OnSpawnCallback() = 0;
  virtual void OnRecycleCallback() = 0;
};

// Marks a template as poolable.
class Poolable : public engine::Component, public IPoolable {
 public:
  void OnSpawnCallback() override {}
  void OnRecycleCallback() override {}
};

// What a pool copies: a template by resource path, or a live object.
class PoolTemplate {
 public:
  PoolTemplate() = default;
  PoolTemplate(const engine::TemplateRef& ref) : path_(ref.path) {}  // NOLINT: designer fields convert freely
  PoolTemplate(engine::SceneObject* object);                          // NOLINT
  PoolTemplate(const engine::Ref<engine::SceneObject>& object) : PoolTemplate(object.get()) {}  // NOLINT
  static PoolTemplate Resource(std::string path) { return PoolTemplate(engine::TemplateRef{std::move(path)}); }

  // A template that can be copied now (a live object must not have been destroyed).
  bool valid() const;
  explicit operator bool() const { return valid(); }
  bool isResource() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  engine::SceneObject* object() const { return object_.get(); }
  std::string name() const;
  // The pool's key: the path, or the live object's id.
  std::string key() const;

 private:
  std::string path_;
  engine::Ref<engine::SceneObject> object_;
  int objectId_ = 0;
};

class PoolManager : public SingletonFreeAlive<PoolManager> {
 public:
  void RegisterPool(const PoolTemplate& prefab, int initialPoolSize);

  engine::SceneObject* Spawn(const PoolTemplate& prefab, engine::Transform* parent, engine::Vec3 position,
                             engine::Vec3 scale, const engine::Quat& rotation, bool createPoolIfNeed);
  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  T* Spawn(T* component, engine::Transform* parent, engine::Vec3 position, engine::Vec3 scale,
           const engine::Quat& rotation, bool createPoolIfNeed = true) {
    if (!component || !component->IsAlive()) {
      LogNullObject();
      return nullptr;
    }
    engine::SceneObject* copy = Spawn(PoolTemplate(&component->gameObject()), parent, position, scale, rotation,
                                      createPoolIfNeed);
    return copy ? copy->template GetComponent<T>() : nullptr;
  }

  // Takes a copy back; destroys it (end of frame) when the pool never handed it out.
  void Recycle(engine::SceneObject* copy);
  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  void Recycle(T* component) {
    if (component && component->IsAlive()) Recycle(&component->gameObject());
  }

  void RecycleAll(const PoolTemplate& prefab);
  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  void RecycleAll(T* component) {
    if (component && component->IsAlive()) RecycleAll(PoolTemplate(&component->gameObject()));
  }
  void RecycleAll();

  // A template with a pool, a copy handed out, or a poolable object.
  bool IsRegistered(const PoolTemplate& object);
  bool HasPooled(const PoolTemplate& prefab) const;
  bool HasSpawned(const engine::SceneObject* copy) const;

  void UnRegisterPool(const PoolTemplate& prefab);
  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  void UnRegisterPool(T* component) {
    if (component && component->IsAlive()) UnRegisterPool(PoolTemplate(&component->gameObject()));
  }
  void DestroyPooled(const PoolTemplate& prefab);
  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  void DestroyPooled(T* component) {
    if (component && component->IsAlive()) DestroyPooled(PoolTemplate(&component->gameObject()));
  }
  void DestroyAll();

  // Inactive copies waiting in the template's pool (0 without a pool).
  size_t PooledCount(const PoolTemplate& prefab) const;
  size_t SpawnedCount() const { return spawnOrder_.size(); }

  // Whether the template carries a component implementing IPoolable.
  static bool IsPoolable(const PoolTemplate& prefab);

 private:
  struct Pool {
    PoolTemplate prefab;
    std::vector<engine::Ref<engine::SceneObject>> copies;  // the front goes out first
  };
  struct Spawned {
    engine::Ref<engine::SceneObject> copy;
    std::string templateKey;
  };

  engine::SceneObject* Instantiate(const PoolTemplate& prefab, engine::Transform* parent, engine::Vec3 position,
                                   const engine::Quat& rotation);
  void Track(engine::SceneObject* copy, const std::string& templateKey);
  void Untrack(int copyId);
  void PruneDestroyed();
  static void LogNullObject();

  std::map<std::string, Pool> pooledObjects;
  // Tracked copies by id, in the order they were handed out.
  std::unordered_map<int, unsigned long long> spawnedObjects;
  std::map<unsigned long long, Spawned> spawnOrder_;
  unsigned long long nextSpawn_ = 0;
};

// Spawn and recycle through PoolManager.Instance; `registerPoolIfNeed` makes a pool on first use.
class PoolExtensions {
 public:
  static engine::SceneObject* Spawn(const PoolTemplate& prefab, engine::Transform* parent, engine::Vec3 position,
                                    engine::Vec3 scale, const engine::Quat& rotation, bool registerPoolIfNeed = true);
  static engine::SceneObject* Spawn(const PoolTemplate& prefab, engine::Transform* parent, engine::Vec3 position,
                                    bool registerPoolIfNeed = true);
  static engine::SceneObject* Spawn(const PoolTemplate& prefab, engine::Vec3 position, const engine::Quat& rotation,
                                    bool registerPoolIfNeed = true);
  static engine::SceneObject* Spawn(const PoolTemplate& prefab, engine::Vec3 position, bool registerPoolIfNeed = true);
  static engine::SceneObject* Spawn(const PoolTemplate& prefab, bool registerPoolIfNeed = true);
  // Not an operation: without this a parent would pass for the flag.
  static engine::SceneObject* Spawn(const PoolTemplate& prefab, engine::Transform* parent) = delete;

  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  static T* Spawn(T* component, engine::Transform* parent, engine::Vec3 position, engine::Vec3 scale,
                  const engine::Quat& rotation, bool registerPoolIfNeed = true) {
    return PoolManager::Instance()->Spawn(component, parent, position, scale, rotation, registerPoolIfNeed);
  }
  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  static T* Spawn(T* component, engine::Transform* parent, bool registerPoolIfNeed = true) {
    return Spawn(component, parent, engine::Vec3::zero(), engine::Vec3::one(), engine::Quat::identity(),
                 registerPoolIfNeed);
  }
  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  static T* Spawn(T* component, engine::Vec3 position, bool registerPoolIfNeed = true) {
    return Spawn(component, nullptr, position, engine::Vec3::one(), engine::Quat::identity(), registerPoolIfNeed);
  }
  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  static T* Spawn(T* component, bool registerPoolIfNeed = true) {
    return Spawn(component, nullptr, engine::Vec3::zero(), engine::Vec3::one(), engine::Quat::identity(),
                 registerPoolIfNeed);
  }

  static void RegisterPool(const PoolTemplate& prefab, int initialPoolSize);
  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  static void RegisterPool(T* component, int initialPoolSize) {
    if (component && component->IsAlive()) RegisterPool(PoolTemplate(&component->gameObject()), initialPoolSize);
  }
  static void UnRegisterPool(const PoolTemplate& prefab);
  static void Recycle(engine::SceneObject* copy);
  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  static void Recycle(T* component) {
    PoolManager::Instance()->Recycle(component);
  }
};

// Fills pools when a scene starts.
class PoolRegister : public engine::Component {
 public:
  enum class StartupPoolMode { None = 0, Awake = 1, Start = 2 };
  struct Object {
    PoolTemplate prefab;
    int size = 0;
    static void Reflect(engine::Fields<Object>& f);
  };

  StartupPoolMode startupPoolMode = StartupPoolMode::None;
  std::vector<Object> pools;

  void RegisterPools();
  void UnRegisterPools(bool destroyOnFinished = true);

  void Awake() override;
  void Start() override;
};

}  // namespace Zeph

// Designer fields name a pool template by resource path.
template <>
struct engine::FieldCodec<Zeph::PoolTemplate> {
  static bool Read(const json& j, Zeph::PoolTemplate& v, ReadContext&) {
    if (j.is_null()) {
      v = Zeph::PoolTemplate();
      return true;
    }
    if (!j.is_string()) return false;
    v = Zeph::PoolTemplate::Resource(j.get<std::string>());
    return true;
  }
  static json Write(const Zeph::PoolTemplate& v, const WriteContext&) {
    if (v.isResource()) return v.path();
    return nullptr;
  }
};
