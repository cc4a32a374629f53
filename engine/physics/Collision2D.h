// What a contact handler is told. Delivered after the physics step to the
// components of the collider's object and of its body's object.
#pragma once

#include <span>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;  // from the other collider towards ours
  float separation = 0;
};

struct Collision2D {
  Ref<Collider2D> collider;         // the other collider
  Ref<Collider2D> otherCollider;    // ours, on the object that gets the event
  Ref<Rigidbody2D> rigidbody;       // the other collider's body (null when static)
  Ref<Rigidbody2D> otherRigidbody;  // our body
  Ref<SceneObject> gameObject;      // the other collider's object
  Ref<Transform> transform;
  // Other minus ours; on enter taken before the step's solve, so a falling
  // stone sees a positive y against the ground.
  Vec2 relativeVelocity;
  bool enabled = true;
  int contactCount = 0;
  ContactPoint2D points[2];  // Box2D gives at most two

  const ContactPoint2D& GetContact(int i) const { return points[i < 0 ? 0 : (i > 1 ? 1 : i)]; }
  std::span<const ContactPoint2D> contacts() const {
    return {points, static_cast<size_t>(contactCount)};
  }
};

}  // namespace engine
