// Small types shared by the physics components and queries.
#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;
class b2Joint;
class b2World;

namespace engine {

class Collider2D;
class Rigidbody2D;
class PhysicsWorld;
class SceneObject;

// Base of the physics module's own components. Contact delivery skips them
// when it decides whether anyone on an object listens.
class PhysicsComponent : public Component {};

// An axis-aligned box in world units.
struct Bounds2D {
  Vec2 center;
  Vec2 size;
  Vec2 extents() const { return size * 0.5f; }
  Vec2 min() const { return center - extents(); }
  Vec2 max() const { return center + extents(); }
  bool Contains(Vec2 p) const {
    Vec2 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
  }
};

// Which colliders a query or an overlap test accepts.
struct ContactFilter2D {
  bool useTriggers = true;  // queries see triggers unless told otherwise
  bool useLayerMask = false;
  int layerMask = -1;
  bool useDepth = false;  // depth is the world z of the collider's object
  float minDepth = -std::numeric_limits<float>::infinity();
  float maxDepth = std::numeric_limits<float>::infinity();

  static ContactFilter2D NoFilter() { return {}; }
  ContactFilter2D& SetLayerMask(int mask) {
    layerMask = mask;
    useLayerMask = true;
    return *this;
  }
  ContactFilter2D& ClearLayerMask() {
    useLayerMask = false;
    return *this;
  }
  ContactFilter2D& SetDepth(float lo, float hi) {
    minDepth = lo;
    maxDepth = hi;
    useDepth = true;
    return *this;
  }
  ContactFilter2D& ClearDepth() {
    useDepth = false;
    return *this;
  }
  // True when the collider is filtered out (left out of results).
  bool IsFilteringTrigger(const Collider2D& c) const;
  bool IsFilteringLayerMask(const SceneObject& o) const;
  bool IsFilteringDepth(const SceneObject& o) const;
  bool Accepts(const Collider2D& c) const;
};

}  // namespace engine
