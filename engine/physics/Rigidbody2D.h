// A physics body: what moves a scene object (and the colliders under it) in
// the physics world.
//
// The body follows its Transform: when game code moves the transform (its
// change count moved since the last sync) the body is teleported there before
// the next step or query, keeping its velocity. After each step the body's
// position and z rotation are written back to the transform; the stored Euler
// angles stay readable (x and y kept, z in [0, 360), a y-180 mirror turns the
// other way).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };

// Flags for Rigidbody2D::constraints.
struct RigidbodyConstraints2D {
  enum : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
  };
};

class Rigidbody2D : public PhysicsComponent {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void set_bodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void set_isKinematic(bool k) { set_bodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
  // Off: the body and its colliders leave the world (contacts end) but keep their settings.
  bool simulated() const { return simulated_; }
  void set_simulated(bool on);

  // With automatic mass off (the default) the body weighs `mass` whatever its colliders.
  float mass() const;
  void set_mass(float mass);
  bool useAutoMass() const { return useAutoMass_; }
  void set_useAutoMass(bool on);
  float inertia() const;          // about the centre of mass
  Vec2 centerOfMass() const;      // body local
  Vec2 worldCenterOfMass() const;

  float gravityScale() const { return gravityScale_; }
  void set_gravityScale(float s);
  float drag() const { return drag_; }  // linear damping
  void set_drag(float d);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float d);
  // RigidbodyConstraints2D flags. Box2D has no frozen x or y, so those are held
  // by a correction around each step.
  int constraints() const { return constraints_; }
  void set_constraints(int flags);
  bool freezeRotation() const { return (constraints_ & RigidbodyConstraints2D::FreezeRotation) != 0; }
  void set_freezeRotation(bool on);
  CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
  void set_collisionDetectionMode(CollisionDetectionMode2D m);
  RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
  void set_sleepMode(RigidbodySleepMode2D m);
  // Used by the body's colliders that have no material of their own.
  const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void set_sharedMaterial(std::optional<PhysicsMaterial2D> m);

  Vec2 velocity() const;
  void set_velocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void set_angularVelocity(float degPerSecond);
  Vec2 GetPointVelocity(Vec2 worldPoint) const;

  // Body pose. Setting it teleports the body (and its transform) at once.
  Vec2 position() const;
  void set_position(Vec2 p);
  float rotation() const;  // degrees
  void set_rotation(float degrees);
  // Moves through the next step (for kinematic bodies: pushes what is in the way).
  void MovePosition(Vec2 target);
  void MoveRotation(float degrees);

  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(Vec2 localForce, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();

  int attachedColliderCount() const { return static_cast<int>(colliders_.size()); }
  int GetAttachedColliders(std::vector<Collider2D*>& out) const;
  bool IsTouching(const Collider2D& other) const;
  bool IsTouchingLayers(int layerMask = -1) const;

  // The Box2D body (null while disabled), for reading: change it through this component.
  b2Body* body() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Fields<Rigidbody2D>& f);

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  friend class Joint2D;

  void ApplyDesign();
  void MarkMassDirty();
  void Flush() const;

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  bool useAutoMass_ = false;
  float mass_ = 1;
  float gravityScale_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  int constraints_ = 0;
  CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
  RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
  std::optional<PhysicsMaterial2D> material_;
  Vec2 velocity_{};         // kept while there is no Box2D body
  float angularVelocity_ = 0;

  PhysicsWorld* world_ = nullptr;
  Transform* tf_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  unsigned long long syncedChange_ = 0;
  Vec2 lastPos_{};
  float lastAngle_ = 0;     // radians, as Box2D keeps it
  Vec2 frozenAt_{};
  int index_ = -1;
  bool massDirty_ = false;
  bool movePending_ = false, rotatePending_ = false;
  Vec2 moveTarget_{};
  float rotateTarget_ = 0;  // radians
  Vec2 savedVelocity_{};
  float savedAngularVelocity_ = 0;
};

// Body types and constraint flags read by name or number in templates.
template <>
struct FieldCodec<RigidbodyType2D> {
  static bool Read(const json& j, RigidbodyType2D& v, ReadContext& ctx);
  static json Write(RigidbodyType2D v, const WriteContext&);
};

}  // namespace engine
