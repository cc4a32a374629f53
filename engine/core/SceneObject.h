// A named object in the scene: a transform, components in order, children.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layer.h"
#include "engine/core/Transform.h"

namespace engine {

// Owns its components, while the tree links live in Transform. The constructor is private, so
// objects are made through Create or by the friend classes. The object's own active flag is kept
// apart from its state in the hierarchy, and lookups test the latter.
class SceneObject : public Object {
 public:
  // Creates an active object at the origin, under `parent` when given.
  static SceneObject* Create(std::string name = "New Object", Transform* parent = nullptr);
  ~SceneObject() override;

  Transform& transform() const { return *transform_; }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Survives scene loads (applies to the object's root).
  void DontDestroyOnLoad();
  bool keptAlive() const;

  // The constructor of T runs before the object is linked, so it must not use owner_ or the
  // accessors built on it. Ownership passes to this object, and the returned pointer is only a
  // view of the component.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      // A component can stay in the list after it stops being alive, so each lookup has to skip
      // those.
      if (!c->IsAlive()) continue;
      // dynamic_cast also matches base classes, so asking for a base type returns the first
      // component derived from it, in the order they were added.
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object ends the search of its whole subtree unless includeInactive is set.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    // The recursion appends to this one vector, so no lists are merged on the way up.
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    // Starts with this object itself, then climbs to the root.
    for (const Transform* t = transform_; t; t = t->parent()) {
      const SceneObject& o = t->gameObject();
      // Moves on to the next ancestor instead of ending the search, unlike the downward lookups.
      if (!includeInactive && !o.activeInHierarchy_) continue;
      if (T* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
  }

  // May include components that are no longer alive; check IsAlive() when walking it.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Built by a template and not yet activated: creation hooks wait.
  bool underConstruction() const { return constructing_; }

 private:
  friend class Runtime;
  friend class Transform;
  // Needs access to write activeSelf_, keepAlive_ and constructing_ without the notices the public
  // setters send.
  friend class TemplateBuilder;
  SceneObject() = default;
  void AttachComponent(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_->children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  // A plain pointer that transform() dereferences unchecked, so it must be set before the object
  // is used.
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  // The object's own switch. It can be true while activeInHierarchy_ is false.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  // Only the flag on the root counts, as keptAlive() reads no other.
  bool keepAlive_ = false;
  bool constructing_ = false;
  // Once set, SetActive does nothing.
  bool dead_ = false;
  size_t ownedIndex_ = 0;
};

// These bodies sit here because they need the full SceneObject type; code that calls them must
// include this header.
template <class T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}

// Object lifetime and lookups, on the running runtime.
void Destroy(Object* obj, float delaySeconds = 0);
void DestroyImmediate(Object* obj);
SceneObject* Find(const std::string& name);  // an active object by name or path
SceneObject* FindWithTag(const std::string& tag);
std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag);
std::vector<SceneObject*> RootObjects();

// Searches root by root, so the first root with a match wins even if a later root holds one nearer
// its top. Returns null when nothing matches.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (SceneObject* r : RootObjects())
    if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (SceneObject* r : RootObjects()) {
    auto v = r->GetComponentsInChildren<T>(includeInactive);
    // Keeps root order, and depth-first order within each root.
    out.insert(out.end(), v.begin(), v.end());
  }
  return out;
}

}  // namespace engine
