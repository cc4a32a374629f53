// How level objects act on each other: the collider switch, the hint step and the
// contact interfaces. A hazard looks an interface up on the body it touched (the
// components of that rigid body's object) and calls at most one operation per contact.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

// Switches an object's colliders on or off.
class ICollision2D {
 public:
  virtual ~ICollision2D() = default;
  virtual void EnableCollision2D() = 0;
  virtual void DisableCollision2D() = 0;
};

// An object that plays one step of the hint replay itself (a pin slides out, a slider
// moves, a rope object cuts its next rope, a fan switches).
class HintObject {
 public:
  virtual ~HintObject() = default;
  virtual void OnActiveHint() = 0;
};

// A blow: struck by a falling or fast thing, an arrow, a blade, spikes, a weapon.
class IHit {
 public:
  virtual ~IHit() = default;
  virtual void OnHit() = 0;
};

// A touch without a blow.
class ICollision {
 public:
  virtual ~ICollision() = default;
  virtual void OnCollision() = 0;
};

// Burnt by magma or fire.
class IBurn {
 public:
  virtual ~IBurn() = default;
  virtual void OnBurn() = 0;
};

// Magma cooled by water.
class ICool {
 public:
  virtual ~ICool() = default;
  virtual void OnCool() = 0;
};

// Water that a stone falls into turns to stone.
class IInstantiate {
 public:
  virtual ~IInstantiate() = default;
  virtual void OnInstantiate() = 0;
};

// Frozen by frost.
class IFreeze {
 public:
  virtual ~IFreeze() = default;
  virtual void OnFreeze() = 0;
};

// Poisoned by gas.
class IPoison {
 public:
  virtual ~IPoison() = default;
  virtual void OnPoison() = 0;
};

// Caught by a bear trap.
class IClamp {
 public:
  virtual ~IClamp() = default;
  virtual void OnClamp() = 0;
};

// Reached by a blast centred at `posBlast`.
class IExplosion {
 public:
  virtual ~IExplosion() = default;
  virtual void OnExplosion(engine::Vec2 posBlast) = 0;
};

// Lookups on the touched object: the touched body's object, or the collider's own
// object when it has no body.
namespace Contact {

template <class I>
I* Find(const engine::Rigidbody2D* body) {
  if (!body || !body->IsAlive()) return nullptr;
  return body->gameObject().GetComponent<I>();
}

// The body the touched collider is attached to; a collider without a body (a wall)
// answers for itself.
template <class I>
I* Find(const engine::Collider2D* collider) {
  if (!collider || !collider->IsAlive()) return nullptr;
  if (const engine::Rigidbody2D* body = collider->attachedRigidbody()) return Find<I>(body);
  return collider->gameObject().GetComponent<I>();
}

// The other side of a collision.
template <class I>
I* Find(const engine::Collision2D& collision) {
  if (collision.rigidbody) return Find<I>(collision.rigidbody.get());
  return Find<I>(collision.collider.get());
}

// The touched object: the other body's object, or the other collider's when it has no body.
inline engine::Transform* Touched(const engine::Collision2D& c) {
  if (engine::Rigidbody2D* body = c.rigidbody.get()) return &body->transform();
  return c.transform.get();
}

}  // namespace Contact
