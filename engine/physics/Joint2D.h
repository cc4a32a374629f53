// Joints between the body on this object and a connected body (or a fixed
// point in the world when there is none). Box2D joints cannot be re-aimed, so
// changing the connected body or an anchor recreates the joint before the next
// step; lengths and limits change in place.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct JointAngleLimits2D {
  float min = 0;  // degrees
  float max = 0;
  static void Reflect(Fields<JointAngleLimits2D>& f) {
    f("min", &JointAngleLimits2D::min);
    f("max", &JointAngleLimits2D::max);
  }
};

struct JointMotor2D {
  float motorSpeed = 0;  // degrees per second
  float maxMotorTorque = 10000;
  static void Reflect(Fields<JointMotor2D>& f) {
    f("motorSpeed", &JointMotor2D::motorSpeed);
    f("maxMotorTorque", &JointMotor2D::maxMotorTorque);
  }
};

class Joint2D : public PhysicsComponent {
 public:
  ~Joint2D() override;

  // Null: the joint holds to a fixed point in the world. A connected body that
  // is destroyed breaks the joint until another one is set.
  Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
  void set_connectedBody(Rigidbody2D* body);
  bool enableCollision() const { return enableCollision_; }
  void set_enableCollision(bool on);
  // The Rigidbody2D on this object the joint needs.
  Rigidbody2D* attachedRigidbody() const;
  // The Box2D joint (null until the next sync after a change, or while broken).
  b2Joint* joint() const { return joint_; }
  Vec2 reactionForce() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Fields<Joint2D>& f);

 protected:
  void MarkDirty();
  // World anchors, given the current poses.
  struct Ends {
    b2Body* own = nullptr;
    b2Body* other = nullptr;  // connected body or the world's ground
    Vec2 ownAnchor;           // world
    Vec2 otherAnchor;         // world
  };
  virtual b2Joint* Create(b2World& world, const Ends& ends) = 0;
  virtual Vec2 OwnAnchorLocal() const { return {}; }
  virtual Vec2 ConnectedAnchor(const Ends& ends);

  Ref<Rigidbody2D> connectedBody_;
  bool connectedSet_ = false;
  bool enableCollision_ = false;

 private:
  friend class PhysicsWorld;
  bool TryCreate();
  void DestroyJoint();

  PhysicsWorld* world_ = nullptr;
  b2Joint* joint_ = nullptr;
  int index_ = -1;
  bool dirty_ = true;
  bool warned_ = false;
};

class AnchoredJoint2D : public Joint2D {
 public:
  // On this object, in its local units.
  Vec2 anchor() const { return anchor_; }
  void set_anchor(Vec2 a);
  // On the connected body in its local units, or a world point without one.
  // Setting it turns automatic configuration off.
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void set_connectedAnchor(Vec2 a);
  bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  void set_autoConfigureConnectedAnchor(bool on);

  static void Reflect(Fields<AnchoredJoint2D>& f);

 protected:
  Vec2 OwnAnchorLocal() const override { return anchor_; }
  Vec2 ConnectedAnchor(const Ends& ends) override;

  Vec2 anchor_{};
  Vec2 connectedAnchor_{};
  bool autoConnectedAnchor_ = false;
};

// Keeps the two anchors at `distance`, or at most that far apart (a rope).
class DistanceJoint2D : public AnchoredJoint2D {
 public:
  float distance() const { return distance_; }
  // Setting it turns automatic distance off.
  void set_distance(float d);
  bool autoConfigureDistance() const { return autoDistance_; }
  void set_autoConfigureDistance(bool on);
  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void set_maxDistanceOnly(bool on);

  static void Reflect(Fields<DistanceJoint2D>& f);

 protected:
  b2Joint* Create(b2World& world, const Ends& ends) override;

 private:
  void ApplyLengths();
  float distance_ = 1;
  bool autoDistance_ = true;
  bool maxDistanceOnly_ = false;
};

// Lets this body turn about the anchor; the angle is this body's relative to
// the connected one, zero at creation.
class HingeJoint2D : public AnchoredJoint2D {
 public:
  HingeJoint2D() { autoConnectedAnchor_ = true; }
  bool useLimits() const { return useLimits_; }
  void set_useLimits(bool on);
  JointAngleLimits2D limits() const { return limits_; }
  void set_limits(JointAngleLimits2D l);
  bool useMotor() const { return useMotor_; }
  void set_useMotor(bool on);
  JointMotor2D motor() const { return motor_; }
  void set_motor(JointMotor2D m);
  float jointAngle() const;  // degrees
  float jointSpeed() const;  // degrees per second
  float referenceAngle() const;

  static void Reflect(Fields<HingeJoint2D>& f);

 protected:
  b2Joint* Create(b2World& world, const Ends& ends) override;

 private:
  void ApplyLimits();
  bool useLimits_ = false;
  JointAngleLimits2D limits_{};
  bool useMotor_ = false;
  JointMotor2D motor_{};
};

}  // namespace engine
