/*
 * Stores layer, active and enabled changes on scene objects and their components, and hands
 * routines, destruction and change notices to the running Runtime. A component reaches its object
 * through owner_, which AttachComponent sets before the runtime hears of the component. Lookups by
 * plain name or by tag walk the tree depth first from the root list and leave out inactive
 * subtrees.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/internal/RuntimeHooks.h"

namespace engine {

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
  return Runtime::Get().CreateObject(std::move(name), parent, false);
}

SceneObject::~SceneObject() {
  // Components go first, while the object they point at still exists.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) it->reset();
  components_.clear();
}

// Shared by set_layer and the Layers functions; `where` names the caller in the warning.
// kLayerCount itself is already out of range.
bool ValidLayer(int layer, const char* where) {
  if (layer >= 0 && layer < kLayerCount) return true;
  Log::Warning(std::string(where) + ": layer " + std::to_string(layer) + " is out of range (0-" +
               std::to_string(kLayerCount - 1) + ")");
  return false;
}

void SceneObject::set_layer(int layer) {
  if (!ValidLayer(layer, "SceneObject::set_layer")) return;
  layer_ = layer;
  transform_->MarkDirty();  // filters are rebuilt with the shape
}

void SceneObject::SetActive(bool active) {
  if (dead_ || activeSelf_ == active) return;
  // Stored before the runtime is told, so the handler sees the new value. activeInHierarchy_ is
  // not touched here.
  activeSelf_ = active;
  Runtime::Get().OnActiveChanged(this);
}

void SceneObject::DontDestroyOnLoad() {
  SceneObject* root = &transform_->root()->gameObject();
  root->keepAlive_ = true;
}

// Asks the root the object has now, so moving it under another root can change the answer.
bool SceneObject::keptAlive() const {
  const SceneObject* root = &transform_->root()->gameObject();
  return root->keepAlive_;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Must come before OnComponentAttached: transform(), name() and tag() dereference owner_ without
  // a check.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  Runtime::Get().OnComponentAttached(raw);
}

// Component

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(const std::string& t) const { return owner_->CompareTag(t); }

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Runtime::Get().OnEnabledChanged(this);
}

RoutineId Component::StartRoutine(Routine routine, std::string name) {
  return Runtime::Get().StartRoutine(this, std::move(routine), std::move(name));
}
void Component::StopRoutine(RoutineId id) { Runtime::Get().StopRoutine(this, id); }
void Component::StopRoutine(const std::string& name) { Runtime::Get().StopRoutines(this, &name); }
// The null name pointer is what separates "stop all" from "stop those with this name".
void Component::StopAllRoutines() { Runtime::Get().StopRoutines(this, nullptr); }
bool Component::IsRoutineRunning(RoutineId id) const { return Runtime::Get().IsRoutineRunning(id); }

// typeid on *this gives the most derived type, so a call through a Component pointer still finds
// the real one. A type that is not registered gives an empty string.
std::string Component::typeName() const {
  const TypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*this)));
  return info ? info->name : std::string();
}

// Free functions.

void Destroy(Object* obj, float delay) {
  if (obj) internal::RuntimeHooks::Destroy(obj, delay);
}
void DestroyImmediate(Object* obj) {
  if (obj) internal::RuntimeHooks::DestroyImmediate(obj);
}

// Returns the list by value, so callers can loop over it while objects are created or destroyed.
std::vector<SceneObject*> RootObjects() { return Runtime::Get().roots(); }

SceneObject* Find(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    size_t slash = name.find('/');
    // "A/B/C" splits into the root name "A" and the path "B/C", which Transform::Find resolves.
    // Several active roots may share the name; each is tried until one has an active object at
    // that path.
    std::string head = name.substr(0, slash);
    for (SceneObject* r : RootObjects())
      if (r->activeInHierarchy() && r->name() == head)
        if (Transform* t = r->transform().Find(name.substr(slash + 1)))
          if (t->gameObject().activeInHierarchy()) return &t->gameObject();
    return nullptr;
  }
  std::function<SceneObject*(SceneObject*)> walk = [&](SceneObject* o) -> SceneObject* {
    // Stops the whole branch, not just this object.
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name() == name) return o;
    for (Transform* c : o->transform().children())
      if (SceneObject* f = walk(&c->gameObject())) return f;
    return nullptr;
  };
  for (SceneObject* r : RootObjects())
    if (SceneObject* f = walk(r)) return f;
  return nullptr;
}

std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag) {
  std::vector<SceneObject*> out;
  std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
    if (!o->activeInHierarchy()) return;
    if (o->CompareTag(tag)) out.push_back(o);
    for (Transform* c : o->transform().children()) walk(&c->gameObject());
  };
  for (SceneObject* r : RootObjects()) walk(r);
  return out;
}

// Collects all the matches first, then takes the first in depth-first order.
SceneObject* FindWithTag(const std::string& tag) {
  auto v = FindObjectsWithTag(tag);
  return v.empty() ? nullptr : v.front();
}

}  // namespace engine
