// The physics world as game code asks it: settings, stepping, the layer
// collision matrix and queries (rays, box and circle casts, overlaps).
//
// Queries see the current transforms: pending moves and shape changes are
// synced first. Casts report hits nearest first; a collider that already
// overlaps the shape (or holds the ray's origin) at the start is a hit at
// distance 0 (unless queriesStartInColliders is off). Each collider is reported
// once, whatever the number of Box2D pieces it is made of.
#pragma once

#include <limits>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct RaycastHit2D {
  Ref<Collider2D> collider;
  Ref<Rigidbody2D> rigidbody;
  Ref<Transform> transform;  // the body's transform, else the collider's
  Vec2 point;
  Vec2 normal;
  Vec2 centroid;             // where the cast shape's centre is at the hit
  float distance = 0;
  float fraction = 0;        // of the cast's length
  explicit operator bool() const { return collider.get() != nullptr; }
};

class Physics2D {
 public:
  static constexpr int AllLayers = -1;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Settings of the running runtime's world.
  static Vec2 gravity();
  static void set_gravity(Vec2 g);
  static bool autoSimulation();  // step on every fixed step (on by default)
  static void set_autoSimulation(bool on);
  static bool queriesHitTriggers();  // for queries without a filter (on by default)
  static void set_queriesHitTriggers(bool on);
  static bool queriesStartInColliders();
  static void set_queriesStartInColliders(bool on);
  static int velocityIterations();
  static void set_velocityIterations(int n);
  static int positionIterations();
  static void set_positionIterations(int n);

  // One step by hand (only while autoSimulation is off); contacts are delivered
  // before it returns.
  static bool Simulate(float step);
  // Applies transform and designer changes to the world now.
  static void SyncTransforms();

  // Layer collision matrix (layers 0–31; everything collides by default).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static int GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, int mask);
  // One pair of colliders.
  static void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);

  // Whether the objects of this collider are told of contacts that go on (stay callbacks);
  // on by default, kept while the collider is switched off and on. A pile of bodies that
  // only cares how contacts begin and end saves reporting every touching pair each step.
  static void SetStaysReported(Collider2D& c, bool reported);
  static bool StaysReported(const Collider2D& c);

  static bool IsTouching(const Collider2D& a, const Collider2D& b);
  static bool IsTouchingLayers(const Collider2D& c, int layerMask = AllLayers);

  // Rays.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers);
  static int Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                     float distance = Infinity);
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
  static RaycastHit2D Linecast(Vec2 start, Vec2 end, int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> LinecastAll(Vec2 start, Vec2 end, int layerMask = DefaultRaycastLayers);

  // Box casts (angle in degrees).
  static RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                              float distance = Infinity, int layerMask = DefaultRaycastLayers);
  static int BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, const ContactFilter2D& filter,
                     std::vector<RaycastHit2D>& results, float distance = Infinity);

  // Circle casts.
  static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = Infinity,
                                 int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                 float distance = Infinity, int layerMask = DefaultRaycastLayers);
  static int CircleCast(Vec2 origin, float radius, Vec2 direction, const ContactFilter2D& filter,
                        std::vector<RaycastHit2D>& results, float distance = Infinity);

  // Overlaps. The single forms return one of the overlapping colliders.
  static Collider2D* OverlapPoint(Vec2 point, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = DefaultRaycastLayers);
  static int OverlapPoint(Vec2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results);
  static Collider2D* OverlapBox(Vec2 point, Vec2 size, float angle, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angle,
                                                int layerMask = DefaultRaycastLayers);
  static int OverlapBox(Vec2 point, Vec2 size, float angle, const ContactFilter2D& filter,
                        std::vector<Collider2D*>& results);
  static Collider2D* OverlapCircle(Vec2 point, float radius, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, int layerMask = DefaultRaycastLayers);
  static int OverlapCircle(Vec2 point, float radius, const ContactFilter2D& filter, std::vector<Collider2D*>& results);
  // Colliders overlapping `collider` (itself left out).
  static int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                             std::vector<Collider2D*>& results);
  // Into a fixed buffer: at most results.size() colliders; returns how many.
  static int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                             std::span<Collider2D*> results);
};

}  // namespace engine
