/*
 * Ties a scene object's Rigidbody2D to another body, or to the world's ground body, through a
 * Box2D joint. Components register with the PhysicsWorld while enabled, and setters either change
 * the live joint in place or mark it dirty for TryCreate to rebuild. TryCreate finds both bodies,
 * turns the anchors into world points and hands them to the subclass's Create. Settings live in
 * the component's own fields, so they outlast the Box2D joint, which is null while no joint could
 * be built.
 */
#include "engine/physics/Joint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Affine2.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PropertyField.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Affine2 WorldOf(const Component& c) { return Affine2::FromMatrix(c.transform().localToWorldMatrix()); }
}  // namespace

Joint2D::~Joint2D() {
  // OnDisable clears world_, so this matters only for a joint destroyed while still registered.
  // Comparing with Find() avoids calling into a world that has already gone.
  if (world_ && PhysicsWorld::Find() == world_) world_->RemoveJoint(this);
}

void Joint2D::OnEnable() {
  // Reflect fills connectedBody_ without the setter. Without this line, a body destroyed later
  // would look like "never set" and TryCreate would pin the joint to the ground instead.
  if (connectedBody_) connectedSet_ = true;  // set by a template
  world_ = &PhysicsWorld::Get();
  world_->AddJoint(this);
}

void Joint2D::OnDisable() {
  if (!world_) return;
  world_->RemoveJoint(this);
  world_ = nullptr;
}

// Flags both this joint and the world's list. With no world yet, dirty_ alone records the change.
void Joint2D::MarkDirty() {
  dirty_ = true;
  if (world_) world_->jointsDirty_ = true;
}

void Joint2D::set_connectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  // A null reference alone can't tell a destroyed body from none chosen; this flag keeps the two
  // apart.
  connectedSet_ = body != nullptr;
  MarkDirty();
}

void Joint2D::set_enableCollision(bool on) {
  enableCollision_ = on;
  MarkDirty();
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
  for (auto& c : gameObject().components())
    if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->IsAlive() && rb->enabled()) return rb;
  return nullptr;
}

Vec2 Joint2D::reactionForce() const {
  if (!joint_) return {};
  float dt = Runtime::Get().time().fixedDeltaTime;
  // Box2D takes the inverse time step to turn its impulse into a force: a step of 0.02 gives 50,
  // which is also the fallback for a zero step.
  b2Vec2 f = joint_->GetReactionForce(dt > 0 ? 1.0f / dt : 50.0f);
  return {f.x, f.y};
}

void Joint2D::DestroyJoint() {
  if (joint_ && world_) world_->world().DestroyJoint(joint_);
  joint_ = nullptr;
}

Vec2 Joint2D::ConnectedAnchor(const Ends& ends) { return ends.ownAnchor; }

// The old joint goes before any check, so every false return leaves joint() null. Needs world_, so
// it may run only while the component is enabled.
bool Joint2D::TryCreate() {
  dirty_ = false;
  DestroyJoint();
  Rigidbody2D* own = attachedRigidbody();
  if (!own || !own->body()) {
    if (!warned_) Log::Warning(typeName() + " on '" + gameObject().name() + "' needs an enabled Rigidbody2D on its object");
    // Warns once; the flag resets only after both bodies pass the checks, so repeated attempts
    // don't flood the log.
    warned_ = true;
    return false;
  }
  Rigidbody2D* other = connectedBody_.get();
  if (connectedSet_ && !other) return false;  // the connected body was destroyed: broken until set again
  if (other && !other->body()) return false;  // waits for it to come back
  if (other == own) {
    if (!warned_) Log::Warning(typeName() + " on '" + gameObject().name() + "' is connected to its own body");
    warned_ = true;
    return false;
  }
  warned_ = false;
  Ends ends;
  ends.own = own->body();
  ends.other = other ? other->body() : world_->ground();
  // Must come before ConnectedAnchor, which reads ends.ownAnchor.
  ends.ownAnchor = WorldOf(*this).Apply(OwnAnchorLocal());
  ends.otherAnchor = ConnectedAnchor(ends);
  if (!std::isfinite(ends.ownAnchor.x) || !std::isfinite(ends.ownAnchor.y) || !std::isfinite(ends.otherAnchor.x) ||
      !std::isfinite(ends.otherAnchor.y))
    return false;
  joint_ = Create(world_->world(), ends);
  return joint_ != nullptr;
}

void Joint2D::Reflect(Fields<Joint2D>& f) {
  // Read straight into the members: templates are read before the joint exists.
  f("connectedBody", &Joint2D::connectedBody_);
  f("enableCollision", &Joint2D::enableCollision_);
}

// ---------------------------------------------------------------- anchored

void AnchoredJoint2D::set_anchor(Vec2 a) {
  anchor_ = a;
  MarkDirty();
}

void AnchoredJoint2D::set_connectedAnchor(Vec2 a) {
  connectedAnchor_ = a;
  // Otherwise the next rebuild would overwrite the value just given.
  autoConnectedAnchor_ = false;
  MarkDirty();
}

void AnchoredJoint2D::set_autoConfigureConnectedAnchor(bool on) {
  autoConnectedAnchor_ = on;
  MarkDirty();
}

// In automatic mode the result is stored, so connectedAnchor() reports it and it remains when the
// mode is turned off. With the own anchor at world (3,2) and an unrotated, unscaled connected body
// at (1,2), it stores (2,0), which maps back to (3,2).
Vec2 AnchoredJoint2D::ConnectedAnchor(const Ends& ends) {
  Rigidbody2D* other = connectedBody_.get();
  if (autoConnectedAnchor_)
    connectedAnchor_ = other ? WorldOf(*other).Inverse().Apply(ends.ownAnchor) : ends.ownAnchor;
  return other ? WorldOf(*other).Apply(connectedAnchor_) : connectedAnchor_;
}

void AnchoredJoint2D::Reflect(Fields<AnchoredJoint2D>& f) {
  f.template Base<Joint2D>();
  f("anchor", &AnchoredJoint2D::anchor_);
  f("connectedAnchor", &AnchoredJoint2D::connectedAnchor_);
  f("autoConfigureConnectedAnchor", &AnchoredJoint2D::autoConnectedAnchor_);
}

// ---------------------------------------------------------------- distance

void DistanceJoint2D::set_distance(float d) {
  // Infinity would pass the max below; a rejected value leaves automatic mode as it was.
  if (!std::isfinite(d)) return;
  distance_ = std::max(0.0f, d);
  autoDistance_ = false;
  ApplyLengths();
}

void DistanceJoint2D::set_autoConfigureDistance(bool on) {
  autoDistance_ = on;
  // Turning it off needs no rebuild, since distance_ already holds the last measured length.
  if (on) MarkDirty();
}

void DistanceJoint2D::set_maxDistanceOnly(bool on) {
  maxDistanceOnly_ = on;
  ApplyLengths();
}

void DistanceJoint2D::ApplyLengths() {
  auto* j = static_cast<b2DistanceJoint*>(joint());
  if (!j) return;
  float len = std::max(distance_, b2_linearSlop);
  float lo = maxDistanceOnly_ ? 0.0f : len;
  // Box2D clamps each bound against the other: widen first, then narrow.
  if (len > j->GetMaxLength()) {
    // Going from 2 to 5, setting the minimum first would clamp it to the old maximum of 2.
    j->SetMaxLength(len);
    j->SetMinLength(lo);
  } else {
    // Going from 5 to 2, setting the maximum first would leave it at the old minimum of 5.
    j->SetMinLength(lo);
    j->SetMaxLength(len);
  }
  j->SetLength(len);
  j->GetBodyA()->SetAwake(true);
  j->GetBodyB()->SetAwake(true);
}

b2Joint* DistanceJoint2D::Create(b2World& world, const Ends& e) {
  // Anchors at (0,0) and (3,4) store 5, which later in-place changes then use.
  if (autoDistance_) distance_ = (e.ownAnchor - e.otherAnchor).magnitude();
  float len = std::max(distance_, b2_linearSlop);
  b2DistanceJointDef def;
  def.bodyA = e.own;
  def.bodyB = e.other;
  def.localAnchorA = e.own->GetLocalPoint(ToB2(e.ownAnchor));
  def.localAnchorB = e.other->GetLocalPoint(ToB2(e.otherAnchor));
  def.length = len;
  def.minLength = maxDistanceOnly_ ? 0.0f : len;
  def.maxLength = len;
  def.collideConnected = enableCollision_;
  // Cast to Joint2D* first, so the integer converts back to that same base type whatever the
  // subclass.
  def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Joint2D*>(this));
  return world.CreateJoint(&def);
}

void DistanceJoint2D::Reflect(Fields<DistanceJoint2D>& f) {
  f.template Base<AnchoredJoint2D>();
  f("distance", &DistanceJoint2D::distance_);
  f("autoConfigureDistance", &DistanceJoint2D::autoDistance_);
  f("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly_);
}

// ---------------------------------------------------------------- hinge

void HingeJoint2D::set_useLimits(bool on) {
  useLimits_ = on;
  if (auto* j = static_cast<b2RevoluteJoint*>(joint())) {
    j->EnableLimit(on);
    // Body B is this object's own body, as Create sets it.
    j->GetBodyB()->SetAwake(true);
  }
}

void HingeJoint2D::set_limits(JointAngleLimits2D l) {
  if (!std::isfinite(l.min) || !std::isfinite(l.max)) return;
  limits_ = l;
  ApplyLimits();
}

void HingeJoint2D::ApplyLimits() {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  if (!j) return;
  // Sorted because Box2D requires lower <= upper: limits of 90 and -45 become about -0.785 and
  // 1.571 radians.
  float lo = std::min(limits_.min, limits_.max) * kDeg2Rad, hi = std::max(limits_.min, limits_.max) * kDeg2Rad;
  j->SetLimits(lo, hi);
  j->GetBodyA()->SetAwake(true);
  j->GetBodyB()->SetAwake(true);
}

void HingeJoint2D::set_useMotor(bool on) {
  useMotor_ = on;
  if (auto* j = static_cast<b2RevoluteJoint*>(joint())) {
    j->EnableMotor(on);
    j->GetBodyB()->SetAwake(true);
  }
}

void HingeJoint2D::set_motor(JointMotor2D m) {
  motor_ = m;
  if (auto* j = static_cast<b2RevoluteJoint*>(joint())) {
    j->SetMotorSpeed(m.motorSpeed * kDeg2Rad);
    j->SetMaxMotorTorque(std::max(0.0f, m.maxMotorTorque));
    j->GetBodyB()->SetAwake(true);
  }
}

float HingeJoint2D::jointAngle() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  return j ? j->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  return j ? j->GetJointSpeed() * kRad2Deg : 0.0f;
}

float HingeJoint2D::referenceAngle() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  return j ? j->GetReferenceAngle() * kRad2Deg : 0.0f;
}

b2Joint* HingeJoint2D::Create(b2World& world, const Ends& e) {
  // Box2D measures body B against body A: B is ours, so the angle is ours.
  b2RevoluteJointDef def;
  def.bodyA = e.other;
  def.bodyB = e.own;
  def.localAnchorA = e.other->GetLocalPoint(ToB2(e.otherAnchor));
  def.localAnchorB = e.own->GetLocalPoint(ToB2(e.ownAnchor));
  // With own at 30 degrees and the other at 10, the reference is 20 and the joint angle starts at
  // 0; turning own to 50 reads 20. Each rebuild takes the current pose as the new zero, and the
  // limits count from there.
  def.referenceAngle = e.own->GetAngle() - e.other->GetAngle();
  def.enableLimit = useLimits_;
  def.lowerAngle = std::min(limits_.min, limits_.max) * kDeg2Rad;
  def.upperAngle = std::max(limits_.min, limits_.max) * kDeg2Rad;
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * kDeg2Rad;
  def.maxMotorTorque = std::max(0.0f, motor_.maxMotorTorque);
  def.collideConnected = enableCollision_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Joint2D*>(this));
  return world.CreateJoint(&def);
}

void HingeJoint2D::Reflect(Fields<HingeJoint2D>& f) {
  f.template Base<AnchoredJoint2D>();
  f("useLimits", &HingeJoint2D::useLimits_);
  f("limits", &HingeJoint2D::limits_);
  f("useMotor", &HingeJoint2D::useMotor_);
  f("motor", &HingeJoint2D::motor_);
}

namespace {
// Namespace-scope objects, so registration happens in their constructors during static
// initialization.
ComponentType<Joint2D> kJoint2D("Joint2D", &Joint2D::Reflect);
ComponentType<AnchoredJoint2D> kAnchoredJoint2D("AnchoredJoint2D", &AnchoredJoint2D::Reflect);
ComponentType<DistanceJoint2D> kDistanceJoint2D("DistanceJoint2D", &DistanceJoint2D::Reflect);
ComponentType<HingeJoint2D> kHingeJoint2D("HingeJoint2D", &HingeJoint2D::Reflect);
}  // namespace

}  // namespace engine
