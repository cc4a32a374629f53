// Colliders: the shapes of a scene object in the physics world. A collider
// joins the nearest enabled Rigidbody2D on its object or an ancestor; with
// none it stands still as a static shape of its own.
//
// Shapes are built from the collider's world matrix relative to its body, so
// scale, a mirrored parent (a y rotation of 180°) and offsets on child objects
// are baked into the Box2D geometry. They are rebuilt, lazily before the next
// step or query, when the transform changes relative to the body or a shape
// setter runs; a rebuild keeps contacts going (no exit/enter pair) when the
// new shape still touches.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/physics/Affine2.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class ShapeBuilder;

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// Read by name ("Vertical", "Horizontal") or number in templates.
template <>
struct FieldCodec<CapsuleDirection2D> {
  static bool Read(const json& j, CapsuleDirection2D& v, ReadContext& ctx);
  static json Write(CapsuleDirection2D v, const WriteContext&);
};

class Collider2D : public PhysicsComponent {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool trigger);
  Vec2 offset() const { return offset_; }
  void set_offset(Vec2 offset);
  // Used for the body's mass when it computes mass from its colliders.
  float density() const { return density_; }
  void set_density(float density);
  // Own material; without one the body's material applies, else the default.
  const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void set_sharedMaterial(std::optional<PhysicsMaterial2D> material);
  float friction() const;
  float bounciness() const;

  // The body this collider moves with (null when static).
  Rigidbody2D* attachedRigidbody() const;
  // World-space box around the built shapes (zero size when there are none).
  Bounds2D bounds() const;
  bool OverlapPoint(Vec2 worldPoint) const;
  // The point of the shapes nearest to worldPoint (worldPoint itself when inside).
  Vec2 ClosestPoint(Vec2 worldPoint) const;
  bool IsTouching(const Collider2D& other) const;
  bool IsTouchingLayers(int layerMask = -1) const;
  int OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const;

  // The Box2D pieces built for this collider (none while disabled or degenerate), for reading.
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  int shapeCount() const { return static_cast<int>(fixtures_.size()); }

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Fields<Collider2D>& f);

 protected:
  // Adds the shapes in the collider's own local units, offset included.
  virtual void BuildShapes(ShapeBuilder& b) const = 0;
  // The geometry changed: rebuilt before the next step or query.
  void MarkShapeDirty();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  friend class Physics2D;
  friend class ColliderPointer;
  friend class QueryRunner;

  // One other collider this one touches: contacts are counted per collider
  // pair, so multi-piece shapes still give one enter and one exit.
  struct Touch {
    Collider2D* other = nullptr;
    int count = 0;             // touching Box2D contacts between the two
    unsigned beganStep = 0;
    bool trigger = false;
    bool pendingEnd = false;   // lost while rebuilding; ends unless the next step finds it again
  };
  Touch* FindTouch(const Collider2D* other);
  void RemoveTouch(const Collider2D* other);
  bool HasContactListeners();
  bool Registered() const { return world_ != nullptr; }
  void Flush() const;

  bool isTrigger_ = false;
  Vec2 offset_{};
  float density_ = 1;
  std::optional<PhysicsMaterial2D> material_;

  PhysicsWorld* world_ = nullptr;
  Transform* tf_ = nullptr;
  Rigidbody2D* body_ = nullptr;     // the body detaches us before it goes
  b2Body* b2body_ = nullptr;        // body_'s Box2D body, or ownStatic_
  b2Body* ownStatic_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  std::vector<Touch> touches_;
  Affine2 rel_{};                   // collider local → body local, as built
  unsigned long long syncedChange_ = 0;
  int layer_ = 0;
  int index_ = -1;                  // in the world's collider list
  bool pendingAttach_ = false;
  bool shapeDirty_ = false;
  bool triggerDirty_ = false;
  bool materialDirty_ = false;
  bool pendingEndListed_ = false;
  mutable unsigned queryStamp_ = 0;
  unsigned listenStep_ = 0;
  bool listensNow_ = false;
  uint8_t staysHeard_ = 0;  // this step: 1 = some component hears collision stays, 2 = trigger stays
  struct ListenerCache {
    const void* ownLast = nullptr;
    const void* bodyLast = nullptr;
    const SceneObject* bodyObject = nullptr;
    size_t ownCount = static_cast<size_t>(-1);
    size_t bodyCount = 0;
    bool any = false;
  } listeners_;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void set_size(Vec2 size);
  static void Reflect(Fields<BoxCollider2D>& f);

 protected:
  void BuildShapes(ShapeBuilder& b) const override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void set_radius(float radius);
  static void Reflect(Fields<CircleCollider2D>& f);

 protected:
  void BuildShapes(ShapeBuilder& b) const override;

 private:
  float radius_ = 0.5f;
};

// A box with round ends, built from a box and two circles.
class CapsuleCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void set_size(Vec2 size);
  CapsuleDirection2D direction() const { return direction_; }
  void set_direction(CapsuleDirection2D d);
  static void Reflect(Fields<CapsuleCollider2D>& f);

 protected:
  void BuildShapes(ShapeBuilder& b) const override;

 private:
  Vec2 size_{0.5f, 1};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

// One or more closed paths; concave paths are split into convex pieces.
class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D();  // a unit square
  int pathCount() const { return static_cast<int>(paths_.size()); }
  void set_pathCount(int count);
  // Points of one path in the collider's own units (empty when out of range).
  const std::vector<Vec2>& GetPath(int index) const;
  void SetPath(int index, std::vector<Vec2> points);
  const std::vector<Vec2>& points() const { return GetPath(0); }
  void set_points(std::vector<Vec2> points) { SetPath(0, std::move(points)); }
  int GetTotalPointCount() const;
  static void Reflect(Fields<PolygonCollider2D>& f);

 protected:
  void BuildShapes(ShapeBuilder& b) const override;

 private:
  std::vector<std::vector<Vec2>> paths_;
};

// An open chain of two-sided segments.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void set_points(std::vector<Vec2> points);
  int pointCount() const { return static_cast<int>(points_.size()); }
  int edgeCount() const { return points_.size() > 1 ? static_cast<int>(points_.size()) - 1 : 0; }
  float edgeRadius() const { return edgeRadius_; }
  void set_edgeRadius(float r);
  static void Reflect(Fields<EdgeCollider2D>& f);

 protected:
  void BuildShapes(ShapeBuilder& b) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
  float edgeRadius_ = 0;
};

}  // namespace engine
