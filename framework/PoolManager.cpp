/*
 * Keeps copies of templates for reuse and moves each tracked copy between two states: waiting in
 * pooledObjects under its template's key, or handed out and recorded in spawnedObjects and
 * spawnOrder_. Spawn takes the oldest usable waiting copy or instantiates one, places it,
 * activates it and records it; Recycle removes the record, appends the copy to its pool and
 * deactivates it. The two record maps mirror each other, so Track, Untrack and PruneDestroyed
 * change them together. PoolExtensions forwards to the shared manager, and PoolRegister fills
 * pools from its own list at Awake or Start.
 */
#include "framework/PoolManager.h"

#include <unordered_map>

#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "framework/Logs.h"

namespace Zeph {
namespace {

// Whether a registered component type implements IPoolable, found once per type
// by adding it to an inactive object (its Awake never runs there).
bool TypeImplementsPoolable(const std::string& typeName) {
  // Answers are cached by name, unknown names included, so the throwaway object is built at most
  // once per type.
  static std::unordered_map<std::string, bool> known;
  if (auto it = known.find(typeName); it != known.end()) return it->second;
  bool result = false;
  const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(typeName);
  if (info && info->isComponent && info->addTo) {
    engine::SceneObject* probe = engine::SceneObject::Create("PoolableProbe");
    probe->SetActive(false);
    engine::Component* c = info->addTo(*probe);
    result = dynamic_cast<IPoolable*>(c) != nullptr;
    engine::DestroyImmediate(probe);
  }
  known[typeName] = result;
  return result;
}

bool NodeIsPoolable(const engine::json& node, int depth) {
  // The depth limit ends a chain of templates that refer to each other in a circle; depths 0 to 8
  // are examined.
  if (depth > 8 || !node.is_object()) return false;
  // A node may name another template, whose components then count as its own. Apart from that only
  // this node's component list is searched.
  if (auto t = node.find("template"); t != node.end() && t->is_string()) {
    auto inner = engine::Resources::LoadJson(t->get<std::string>());
    if (inner && NodeIsPoolable(*inner, depth + 1)) return true;
  }
  auto comps = node.find("components");
  if (comps == node.end() || !comps->is_array()) return false;
  for (const auto& c : *comps) {
    auto type = c.find("type");
    if (type != c.end() && type->is_string() && TypeImplementsPoolable(type->get<std::string>())) return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- PoolTemplate

PoolTemplate::PoolTemplate(engine::SceneObject* object) : object_(object), objectId_(object ? object->GetInstanceID() : 0) {}

// A path counts as valid without being loaded, so a missing asset shows up only when instantiating
// returns null.
bool PoolTemplate::valid() const { return isResource() || object_.get() != nullptr; }

std::string PoolTemplate::name() const {
  if (isResource()) {
    // The last path segment: Enemies/Bat gives Bat.
    size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
  }
  engine::SceneObject* o = object_.get();
  return o ? o->name() : std::string();
}

// The prefixes keep a path from colliding with an object id. The id was stored at construction, so
// a destroyed live template still yields the key its pool was filed under, which RecycleAll and
// DestroyPooled rely on. An empty template yields an empty key.
std::string PoolTemplate::key() const {
  if (isResource()) return "R:" + path_;
  if (objectId_ != 0) return "O:" + std::to_string(objectId_);
  return {};
}

// ---------------------------------------------------------------- PoolManager

bool PoolManager::IsPoolable(const PoolTemplate& prefab) {
  if (!prefab) return false;
  if (!prefab.isResource()) return prefab.object()->GetComponent<IPoolable>() != nullptr;
  auto j = engine::Resources::LoadJson(prefab.path());
  return j && NodeIsPoolable(*j, 0);
}

engine::SceneObject* PoolManager::Instantiate(const PoolTemplate& prefab, engine::Transform* parent,
                                              engine::Vec3 position, const engine::Quat& rotation) {
  if (prefab.isResource()) return engine::Resources::Instantiate(prefab.path(), position, rotation, parent);
  return engine::Instantiate(prefab.object(), position, rotation, parent);
}

void PoolManager::RegisterPool(const PoolTemplate& prefab, int initialPoolSize) {
  if (!prefab) return;
  Pool& pool = pooledObjects[prefab.key()];
  if (!pool.prefab.valid()) pool.prefab = prefab;
  // Copies destroyed meanwhile do not count.
  std::erase_if(pool.copies, [](const engine::Ref<engine::SceneObject>& c) { return !c; });
  // initialPoolSize is a target for waiting copies, not a number to add: with 3 waiting and 5
  // asked, two are made; with 5 waiting and 3 asked, none. Copies handed out are not counted.
  while (static_cast<int>(pool.copies.size()) < initialPoolSize) {
    engine::SceneObject* copy = prefab.isResource() ? engine::Resources::Instantiate(prefab.path(), &transform())
                                                    : engine::Instantiate(prefab.object(), &transform());
    if (!copy) break;  // a missing template was logged by the loader
    copy->SetActive(false);
    pool.copies.emplace_back(copy);
  }
}

engine::SceneObject* PoolManager::Spawn(const PoolTemplate& prefab, engine::Transform* parent, engine::Vec3 position,
                                        engine::Vec3 scale, const engine::Quat& rotation, bool createPoolIfNeed) {
  if (!prefab) {
    // Inside this namespace Logs is Zeph::Logs, so the line appears only while Settings::LogEnable
    // is on; callers have to go by the null result.
    Logs::LogError("[PoolManager] Cannot spawn a null prefab!");
    return nullptr;
  }
  std::string key = prefab.key();
  bool tracking = createPoolIfNeed || IsPoolable(prefab);
  engine::SceneObject* copy = nullptr;
  if (auto it = pooledObjects.find(key); it != pooledObjects.end()) {
    auto& copies = it->second.copies;
    // Takes from the front and drops references whose object is gone or being destroyed, until one
    // is usable or the pool is empty.
    while (!copies.empty() && !copy) {
      engine::SceneObject* front = copies.front().get();
      copies.erase(copies.begin());
      if (front && !front->IsDestroying()) copy = front;
    }
    // An existing pool is reason enough to track, even when createPoolIfNeed is false and the
    // template has no IPoolable.
    tracking = true;
  } else if (tracking) {
    pooledObjects[key].prefab = prefab;
  }
  if (!copy) copy = Instantiate(prefab, parent, position, rotation);
  if (!copy) return nullptr;

  engine::Transform& t = copy->transform();
  // The parent is set first so that reparenting cannot alter the placement written after it.
  // Activation follows last, so code run on enable already sees the final transform.
  t.SetParent(parent, true);
  t.set_position(position);
  t.set_localScale(scale);
  t.set_rotation(rotation);
  copy->SetActive(true);
  if (!copy->IsAlive()) return nullptr;  // its own enable destroyed it

  // Tracking an id twice would leave its earlier entry behind in spawnOrder_. The record is made
  // before OnSpawnCallback, so the callback already finds the copy tracked.
  if (tracking && !HasSpawned(copy)) Track(copy, key);
  if (auto* p = copy->GetComponent<IPoolable>()) p->OnSpawnCallback();
  return copy;
}

// Files the copy under a rising number, which makes spawnOrder_ iterate from the oldest spawn to
// the newest. The sweep needs both a large map and a round number: if no record is ever removed it
// first runs at spawn 5120, because at 4096 the size is not yet above the limit.
void PoolManager::Track(engine::SceneObject* copy, const std::string& templateKey) {
  unsigned long long order = ++nextSpawn_;
  spawnedObjects[copy->GetInstanceID()] = order;
  spawnOrder_[order] = Spawned{engine::Ref<engine::SceneObject>(copy), templateKey};
  // Copies that die with their scene are never recycled; forget them now and then, or a
  // game that builds many levels keeps a record of every copy it ever handed out.
  if (spawnOrder_.size() > 4096 && order % 1024 == 0) PruneDestroyed();
}

void PoolManager::Untrack(int copyId) {
  auto it = spawnedObjects.find(copyId);
  if (it == spawnedObjects.end()) return;
  spawnOrder_.erase(it->second);
  spawnedObjects.erase(it);
}

void PoolManager::Recycle(engine::SceneObject* copy) {
  if (!copy || !copy->IsAlive()) return;
  auto it = spawnedObjects.find(copy->GetInstanceID());
  if (it == spawnedObjects.end()) {
    if (Logs::IsEnable()) {
      Logs::LogWarning("[PoolManager] Destroy '" + copy->name() + "' cause of it never register with pooled.");
    }
    engine::Destroy(copy);
    return;
  }
  // Taken as a copy because Untrack erases the entry that holds the string.
  std::string key = spawnOrder_[it->second].templateKey;
  Untrack(copy->GetInstanceID());
  Pool& pool = pooledObjects[key];
  // Joins at the back, behind copies that have waited longer.
  pool.copies.emplace_back(copy);
  copy->transform().SetParent(&transform(), true);
  // Told while still active.
  if (auto* p = copy->GetComponent<IPoolable>()) p->OnRecycleCallback();
  // The callback may have destroyed the copy. Its reference then stays in the pool until Spawn or
  // RegisterPool drops it.
  if (copy->IsAlive()) copy->SetActive(false);
}

void PoolManager::RecycleAll(const PoolTemplate& prefab) {
  std::string key = prefab.key();
  if (key.empty()) return;
  // Recycle erases from spawnOrder_, so the matching copies are gathered before any is recycled.
  // They are held as Ref because a callback may destroy a copy that is still to come.
  std::vector<engine::Ref<engine::SceneObject>> copies;
  for (auto& [order, s] : spawnOrder_) {
    if (s.templateKey != key) continue;
    copies.push_back(s.copy);
  }
  for (auto& c : copies) {
    if (engine::SceneObject* o = c.get()) Recycle(o);
  }
  PruneDestroyed();
}

void PoolManager::RecycleAll() {
  std::vector<engine::Ref<engine::SceneObject>> copies;
  for (auto& [order, s] : spawnOrder_) copies.push_back(s.copy);
  for (auto& c : copies) {
    if (engine::SceneObject* o = c.get()) Recycle(o);
  }
  PruneDestroyed();
}

// Copies destroyed while out of the pool (with their scene, say) are forgotten.
void PoolManager::PruneDestroyed() {
  size_t before = spawnOrder_.size();
  std::erase_if(spawnOrder_, [](const auto& entry) { return !entry.second.copy; });
  if (spawnOrder_.size() == before) return;
  // A record is kept only while its order number still exists in spawnOrder_, which brings the two
  // maps back in step.
  std::erase_if(spawnedObjects, [this](const auto& p) { return spawnOrder_.count(p.second) == 0; });
}

bool PoolManager::IsRegistered(const PoolTemplate& object) {
  if (!object) {
    Logs::LogError("[PoolManager] Cannot check 'IsPoolable' with null game object.");
    return false;
  }
  if (HasPooled(object)) return true;
  if (!object.isResource() && HasSpawned(object.object())) return true;
  return IsPoolable(object);
}

bool PoolManager::HasPooled(const PoolTemplate& prefab) const {
  std::string key = prefab.key();
  return !key.empty() && pooledObjects.count(key) > 0;
}

bool PoolManager::HasSpawned(const engine::SceneObject* copy) const {
  return copy && spawnedObjects.count(copy->GetInstanceID()) > 0;
}

// Handed-out copies are recycled first so that DestroyPooled reaches them too. The emptied pool
// keeps its entry, so HasPooled still answers true afterwards and a later Spawn from the template
// is tracked.
void PoolManager::UnRegisterPool(const PoolTemplate& prefab) {
  if (!IsRegistered(prefab)) return;
  RecycleAll(prefab);
  DestroyPooled(prefab);
}

// Affects waiting copies only; those handed out stay alive and tracked. Clearing the list at once
// keeps Spawn from meeting objects already given up.
void PoolManager::DestroyPooled(const PoolTemplate& prefab) {
  auto it = pooledObjects.find(prefab.key());
  if (it == pooledObjects.end()) return;
  for (auto& c : it->second.copies)
    if (engine::SceneObject* o = c.get()) engine::Destroy(o);
  it->second.copies.clear();
}

void PoolManager::DestroyAll() {
  try {
    // Brings handed-out copies back into their pools, so the loop below covers them as well.
    RecycleAll();
    for (auto& [key, pool] : pooledObjects) {
      for (auto& c : pool.copies)
        if (engine::SceneObject* o = c.get()) engine::Destroy(o);
      pool.copies.clear();
    }
  } catch (...) {
    // Clearing everything is best effort.
  }
}

size_t PoolManager::PooledCount(const PoolTemplate& prefab) const {
  auto it = pooledObjects.find(prefab.key());
  return it == pooledObjects.end() ? 0 : it->second.copies.size();
}

void PoolManager::LogNullObject() {
  Logs::LogError("[PoolManager] Cannot spawn a null object. Return value=null");
}

// ---------------------------------------------------------------- PoolExtensions

engine::SceneObject* PoolExtensions::Spawn(const PoolTemplate& prefab, engine::Transform* parent,
                                           engine::Vec3 position, engine::Vec3 scale, const engine::Quat& rotation,
                                           bool registerPoolIfNeed) {
  return PoolManager::Instance()->Spawn(prefab, parent, position, scale, rotation, registerPoolIfNeed);
}

engine::SceneObject* PoolExtensions::Spawn(const PoolTemplate& prefab, engine::Transform* parent,
                                           engine::Vec3 position, bool registerPoolIfNeed) {
  return Spawn(prefab, parent, position, engine::Vec3::one(), engine::Quat::identity(), registerPoolIfNeed);
}

engine::SceneObject* PoolExtensions::Spawn(const PoolTemplate& prefab, engine::Vec3 position,
                                           const engine::Quat& rotation, bool registerPoolIfNeed) {
  return Spawn(prefab, nullptr, position, engine::Vec3::one(), rotation, registerPoolIfNeed);
}

engine::SceneObject* PoolExtensions::Spawn(const PoolTemplate& prefab, engine::Vec3 position,
                                           bool registerPoolIfNeed) {
  return Spawn(prefab, nullptr, position, engine::Vec3::one(), engine::Quat::identity(), registerPoolIfNeed);
}

// The shorter overloads end in the full one, filling in no parent, zero position, unit scale and
// identity rotation for what the caller left out.
engine::SceneObject* PoolExtensions::Spawn(const PoolTemplate& prefab, bool registerPoolIfNeed) {
  return Spawn(prefab, nullptr, engine::Vec3::zero(), engine::Vec3::one(), engine::Quat::identity(),
               registerPoolIfNeed);
}

void PoolExtensions::RegisterPool(const PoolTemplate& prefab, int initialPoolSize) {
  PoolManager::Instance()->RegisterPool(prefab, initialPoolSize);
}

void PoolExtensions::UnRegisterPool(const PoolTemplate& prefab) { PoolManager::Instance()->UnRegisterPool(prefab); }

void PoolExtensions::Recycle(engine::SceneObject* copy) { PoolManager::Instance()->Recycle(copy); }

// ---------------------------------------------------------------- PoolRegister

void PoolRegister::Object::Reflect(engine::Fields<Object>& f) {
  f("prefab", &Object::prefab);
  f("size", &Object::size);
}

// Awake and Start each compare the mode with their own value, so the pools are filled from at most
// one of them; with None, RegisterPools has to be called by hand.
void PoolRegister::Awake() {
  if (startupPoolMode == StartupPoolMode::Awake) RegisterPools();
}

void PoolRegister::Start() {
  if (startupPoolMode == StartupPoolMode::Start) RegisterPools();
}

// Entries without a valid template are skipped. Calling this again only tops pools up to their
// size, since RegisterPool treats it as a target.
void PoolRegister::RegisterPools() {
  for (const Object& entry : pools)
    if (entry.prefab) PoolManager::Instance()->RegisterPool(entry.prefab, entry.size);
}

void PoolRegister::UnRegisterPools(bool destroyOnFinished) {
  for (const Object& entry : pools)
    if (entry.prefab) PoolManager::Instance()->UnRegisterPool(entry.prefab);
  // Destroys the whole scene object, other components included; with false only this component is
  // switched off.
  if (destroyOnFinished) engine::Destroy(&gameObject());
  else set_enabled(false);
}

// These objects are constructed during static initialisation and tie each component type to its
// quoted name; PoolRegister also lists the fields exposed under their names.
static engine::ComponentType<PoolManager> kPoolManager("PoolManager");
static engine::ComponentType<Poolable> kPoolable("Poolable");
static engine::ComponentType<PoolRegister> kPoolRegister("PoolRegister", [](auto& f) {
  f("startupPoolMode", &PoolRegister::startupPoolMode);
  f("pools", &PoolRegister::pools);
});

}  // namespace Zeph
