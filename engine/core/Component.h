// Behaviour attached to a scene object, driven by the runtime's callbacks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
template <class T>
class Fields;
struct Collision2D;   // engine/physics
class Collider2D;     // engine/physics

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool isActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Frame routines, stopped when this component is disabled or destroyed.
  RoutineId StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(RoutineId id);
  void StopRoutine(const std::string& name);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineId id) const;

  // The registered type name ("" for unregistered types).
  std::string typeName() const;

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { Unheard(kUpdate); }
  virtual void FixedUpdate() { Unheard(kFixedUpdate); }
  virtual void LateUpdate() { Unheard(kLateUpdate); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Immediate-mode GUI pass (once per frame, after LateUpdate).
  virtual void OnGUI() { Unheard(kOnGUI); }

  // Physics contacts, delivered after each step.
  virtual void OnCollisionEnter2D(const Collision2D&) { Unheard(kCollisionEnter); }
  virtual void OnCollisionStay2D(const Collision2D&) { Unheard(kCollisionStay); }
  virtual void OnCollisionExit2D(const Collision2D&) { Unheard(kCollisionExit); }
  virtual void OnTriggerEnter2D(Collider2D&) { Unheard(kTriggerEnter); }
  virtual void OnTriggerStay2D(Collider2D&) { Unheard(kTriggerStay); }
  virtual void OnTriggerExit2D(Collider2D&) { Unheard(kTriggerExit); }

  // A press on this object's collider; the release reaches it wherever it happens.
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}

  // Frame and contact callbacks a component leaves as they are: each default above
  // marks itself when first called, and the runtime and the physics world then stop
  // calling it (hundreds of drops would otherwise cost a call each, every step). So an
  // override never calls Component's own default of these.
  enum Callback : uint16_t {
    kUpdate = 1 << 0,
    kFixedUpdate = 1 << 1,
    kLateUpdate = 1 << 2,
    kOnGUI = 1 << 3,
    kCollisionEnter = 1 << 4,
    kCollisionStay = 1 << 5,
    kCollisionExit = 1 << 6,
    kTriggerEnter = 1 << 7,
    kTriggerStay = 1 << 8,
    kTriggerExit = 1 << 9,
  };
  // False once the callback is known to do nothing here.
  bool Hears(Callback c) const { return (unheard_ & c) == 0; }

 private:
  friend class Runtime;
  friend class SceneObject;
  friend class TemplateBuilder;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;   // what the owner asked for
  bool live_ = false;     // OnEnable ran and OnDisable has not
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  uint16_t unheard_ = 0;
  void Unheard(Callback c) { unheard_ |= c; }
};

}  // namespace engine
