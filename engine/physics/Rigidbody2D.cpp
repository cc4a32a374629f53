/*
 * Keeps a body's settings in plain fields and copies them to the Box2D body while there is one, so
 * most setters work either way. Work that goes beyond a single Box2D call, such as adding,
 * teleporting, retyping or weighing the body, goes to the world held in world_ from enable to
 * disable. Code that depends on the pose calls Flush first, so a transform moved by game code
 * counts. Angles are degrees in the public calls and radians in Box2D and rotateTarget_.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PropertyField.h"

namespace engine {
namespace {
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Negative, NaN and infinite values all become 0; 0.3 passes through unchanged.
float NonNegative(float v) { return std::isfinite(v) ? std::max(0.0f, v) : 0.0f; }
}  // namespace

Rigidbody2D::~Rigidbody2D() {
  // The stored world may be gone by now, so it is used only if it is still the one Find returns.
  // After OnDisable world_ is null and nothing is removed twice.
  if (world_ && PhysicsWorld::Find() == world_) world_->RemoveBody(this);
}

void Rigidbody2D::OnEnable() {
  world_ = &PhysicsWorld::Get();
  tf_ = &transform();
  // world_ and tf_ are set first so that they are valid while the world adds the body.
  world_->AddBody(this);
}

void Rigidbody2D::OnDisable() {
  if (!world_) return;
  world_->RemoveBody(this);
  world_ = nullptr;
}

void Rigidbody2D::Flush() const {
  // Syncing changes the component, yet const getters such as position() need it, hence the cast.
  // Code here relies on world_ being set whenever body_ is.
  if (body_) world_->SyncBody(const_cast<Rigidbody2D*>(this));
}

// Only raises a flag. The mass is worked out when mass(), inertia() or a centre of mass is next
// read, so several collider changes can share one computation.
void Rigidbody2D::MarkMassDirty() { massDirty_ = true; }

// ---------------------------------------------------------------- settings

void Rigidbody2D::set_bodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (body_) world_->ChangeBodyType(this);
}

void Rigidbody2D::set_simulated(bool on) {
  if (on == simulated_) return;
  simulated_ = on;
  if (body_) world_->ChangeSimulated(this);
}

float Rigidbody2D::mass() const {
  // The set mass is the answer unless automatic mass is on and a body exists; only then does
  // Box2D's figure count, after any pending recomputation.
  if (!useAutoMass_) return mass_;
  if (!body_) return mass_;
  if (massDirty_) world_->ApplyMass(const_cast<Rigidbody2D*>(this));
  return body_->GetMass();
}

void Rigidbody2D::set_mass(float mass) {
  // Zero, negative, NaN and infinite masses are refused and the old one stays.
  if (!std::isfinite(mass) || mass <= 0) {
    Log::Warning("Rigidbody2D on '" + gameObject().name() + "': mass " + std::to_string(mass) +
                 " is not a positive number; kept " + std::to_string(mass_));
    return;
  }
  // Box2D works with the inverse of the mass, so tiny values are raised: 0.00001 is stored as
  // 0.0001.
  mass_ = std::max(mass, 1e-4f);
  if (body_) world_->ApplyMass(this);
}

void Rigidbody2D::set_useAutoMass(bool on) {
  useAutoMass_ = on;
  if (body_) world_->ApplyMass(this);
}

float Rigidbody2D::inertia() const {
  if (!body_) return 0;
  if (massDirty_) world_->ApplyMass(const_cast<Rigidbody2D*>(this));
  b2Vec2 c = body_->GetLocalCenter();
  // Box2D gives the inertia about the body's origin; the parallel axis theorem moves it to the
  // centre of mass. With mass 2, centre (3, 0) and 20 about the origin, the result is 20 - 2 * 9 =
  // 2.
  return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

Vec2 Rigidbody2D::centerOfMass() const {
  if (!body_) return {};
  if (massDirty_) world_->ApplyMass(const_cast<Rigidbody2D*>(this));
  return FromB2(body_->GetLocalCenter());
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  if (!body_) return position();
  // The world centre needs both parts current: the mass data fixes the local centre and Flush
  // fixes the pose that carries it into the world.
  if (massDirty_) world_->ApplyMass(const_cast<Rigidbody2D*>(this));
  Flush();
  return FromB2(body_->GetWorldCenter());
}

void Rigidbody2D::set_gravityScale(float s) {
  // A non-finite scale becomes 1, not the previous value. Negative scales are kept and make the
  // body rise.
  gravityScale_ = std::isfinite(s) ? s : 1.0f;
  if (!body_) return;
  body_->SetGravityScale(gravityScale_);
  // A sleeping body is not simulated, so without this it would ignore the new gravity until
  // something else woke it.
  if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
}

void Rigidbody2D::set_drag(float d) {
  drag_ = NonNegative(d);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::set_angularDrag(float d) {
  angularDrag_ = NonNegative(d);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::set_constraints(int flags) {
  // Drops bits outside the known flags: 12 & 7 leaves 4, rotation only.
  constraints_ = flags & RigidbodyConstraints2D::FreezeAll;
  if (!body_) return;
  // Must come before frozenAt_ is read, or the recorded point would miss a transform move that has
  // not been synced yet.
  Flush();
  frozenAt_ = FromB2(body_->GetPosition());
  // When this changes the flag, Box2D also sets the spin to zero.
  body_->SetFixedRotation(freezeRotation());
  if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
  world_->ApplyMass(this);  // Box2D resets the mass when rotation is frozen or freed
}

void Rigidbody2D::set_freezeRotation(bool on) {
  // Touches the rotation bit alone, so frozen axes survive: 3 becomes 7 when turned on and 7 goes
  // back to 3 when turned off.
  set_constraints(on ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                     : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::set_collisionDetectionMode(CollisionDetectionMode2D m) {
  detection_ = m;
  // A bullet is also swept against other moving bodies; Box2D sweeps ordinary dynamic bodies
  // against static ones anyway.
  if (body_) body_->SetBullet(m == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::set_sleepMode(RigidbodySleepMode2D m) {
  sleepMode_ = m;
  // Both Start modes allow sleep and differ in nothing here. Forbidding sleep also wakes a
  // sleeping body.
  if (body_) body_->SetSleepingAllowed(m != RigidbodySleepMode2D::NeverSleep);
}

void Rigidbody2D::set_sharedMaterial(std::optional<PhysicsMaterial2D> m) {
  material_ = std::move(m);
  if (!world_) return;
  // A collider's own material wins, so only those without one are refreshed.
  for (Collider2D* c : colliders_)
    if (!c->material_) world_->UpdateMaterial(c);
}

// ---------------------------------------------------------------- motion

Vec2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::set_velocity(Vec2 v) {
  // A NaN let into Box2D would spread to the position, so bad input leaves the velocity as it was.
  if (!Finite(v)) return;
  if (body_) body_->SetLinearVelocity(ToB2(v));
  else velocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::set_angularVelocity(float degPerSecond) {
  if (!std::isfinite(degPerSecond)) return;
  if (body_) body_->SetAngularVelocity(degPerSecond * kDeg2Rad);
  else angularVelocity_ = degPerSecond;
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
  // Without a body the answer is zero, even if a velocity is stored.
  if (!body_) return {};
  Flush();
  // Adds the part due to spin: at 1 radian per second, a point 2 to the right of the centre of
  // mass gains (0, 2).
  return FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
}

Vec2 Rigidbody2D::position() const {
  if (!body_) {
    Vec3 p = transform().position();
    return {p.x, p.y};
  }
  Flush();
  return FromB2(body_->GetPosition());
}

void Rigidbody2D::set_position(Vec2 p) {
  if (!body_) {
    Vec3 cur = transform().position();
    // Keeps the transform's z, which 2D physics does not use.
    transform().set_position({p.x, p.y, cur.z});
    return;
  }
  // Brings in a pending transform rotation first; otherwise Teleport would be handed the old
  // angle.
  Flush();
  world_->Teleport(this, p, body_->GetAngle());
}

float Rigidbody2D::rotation() const {
  if (!body_) return transform().eulerAngles().z;
  Flush();
  return body_->GetAngle() * kRad2Deg;
}

void Rigidbody2D::set_rotation(float degrees) {
  if (!body_) {
    Vec3 e = transform().localEulerAngles();
    transform().set_localEulerAngles({e.x, e.y, degrees});
    return;
  }
  // As in set_position, but here it is the position that must be current before it is passed on.
  Flush();
  world_->Teleport(this, FromB2(body_->GetPosition()), degrees * kDeg2Rad);
}

void Rigidbody2D::MovePosition(Vec2 target) {
  if (!Finite(target)) return;
  if (!body_) {
    set_position(target);
    return;
  }
  // Only records the target; nothing moves yet, and a second call before it is used replaces the
  // first.
  movePending_ = true;
  moveTarget_ = target;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  if (!body_) {
    set_rotation(degrees);
    return;
  }
  // The turn is measured from the current angle, so a pending transform change must be in it.
  Flush();
  // The nearest turn to the requested angle, so the body does not spin round.
  float cur = body_->GetAngle();
  // From 350 degrees to a requested 10 the difference is -340; the remainder by a full turn is 20,
  // so the target is 370 and the body turns 20 forward.
  rotateTarget_ = cur + std::remainder(degrees * kDeg2Rad - cur, 2.0f * kPi);
  rotatePending_ = true;
}

// A force acts over the next step, an impulse at once: on mass 2, a force of 10 over 0.02 s adds
// 0.1 to the speed, an impulse of 10 adds 5. Without a body the call is dropped, not kept for
// later.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!body_ || !Finite(force)) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  else body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vec2 localForce, ForceMode2D mode) {
  if (!body_) return;
  Flush();
  // Only the direction is turned: at 90 degrees a local (1, 0) pushes along world (0, 1). AddForce
  // does the finite check.
  AddForce(FromB2(body_->GetWorldVector(ToB2(localForce))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (!body_ || !Finite(force) || !Finite(worldPoint)) return;
  // The lever arm runs from the centre of mass to the point, so an outdated pose would give the
  // wrong torque.
  Flush();
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
  else body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || !std::isfinite(torque)) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
  else body_->ApplyTorque(torque, true);
}

// False without a body, so IsSleeping() is true for a disabled one.
bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }
void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}
void Rigidbody2D::Sleep() {
  // Box2D clears velocities and forces on sleep, so the body starts from rest when woken.
  if (body_) body_->SetAwake(false);
}

int Rigidbody2D::GetAttachedColliders(std::vector<Collider2D*>& out) const {
  // Colliders still waiting to be attached would otherwise be missing from the list.
  if (world_) world_->FlushPendingAttach();
  out.assign(colliders_.begin(), colliders_.end());
  return static_cast<int>(out.size());
}

bool Rigidbody2D::IsTouching(const Collider2D& other) const {
  for (Collider2D* c : colliders_)
    if (c->IsTouching(other)) return true;
  return false;
}

bool Rigidbody2D::IsTouchingLayers(int layerMask) const {
  for (Collider2D* c : colliders_)
    if (c->IsTouchingLayers(layerMask)) return true;
  return false;
}

// ---------------------------------------------------------------- templates

bool FieldCodec<RigidbodyType2D>::Read(const json& j, RigidbodyType2D& v, ReadContext&) {
  // Takes 0 to 2 or an exact, case-sensitive name; 3, 1.0 and "dynamic" all fail and leave v
  // unchanged.
  if (j.is_number_integer()) {
    int n = j.get<int>();
    if (n < 0 || n > 2) return false;
    v = static_cast<RigidbodyType2D>(n);
    return true;
  }
  if (!j.is_string()) return false;
  const std::string s = j.get<std::string>();
  if (s == "Dynamic") v = RigidbodyType2D::Dynamic;
  else if (s == "Kinematic") v = RigidbodyType2D::Kinematic;
  else if (s == "Static") v = RigidbodyType2D::Static;
  else return false;
  return true;
}

json FieldCodec<RigidbodyType2D>::Write(RigidbodyType2D v, const WriteContext&) {
  switch (v) {
    case RigidbodyType2D::Kinematic: return "Kinematic";
    case RigidbodyType2D::Static: return "Static";
    default: return "Dynamic";
  }
}

void Rigidbody2D::Reflect(Fields<Rigidbody2D>& f) {
  using R = Rigidbody2D;
  // Values go in through the setters, so template data gets the same checks as game code.
  detail::PropertyField<RigidbodyType2D>(f, "bodyType", &R::bodyType, &R::set_bodyType);
  // Only turns a kinematic body dynamic when cleared, so it never undoes "Static".
  f.template Property<bool>(
      "isKinematic", [](const R& r) { return r.isKinematic(); },
      [](R& r, const bool& k) {
        if (k) r.set_bodyType(RigidbodyType2D::Kinematic);
        else if (r.isKinematic()) r.set_bodyType(RigidbodyType2D::Dynamic);
      });
  detail::PropertyField<bool>(f, "simulated", &R::simulated, &R::set_simulated);
  detail::PropertyField<bool>(f, "useAutoMass", &R::useAutoMass, &R::set_useAutoMass);
  // Reads mass_ and not mass(), which under automatic mass would give the computed weight in place
  // of the setting.
  f.template Property<float>(
      "mass", [](const R& r) { return r.mass_; }, [](R& r, const float& m) { r.set_mass(m); });
  detail::PropertyField<float>(f, "gravityScale", &R::gravityScale, &R::set_gravityScale);
  detail::PropertyField<float>(f, "drag", &R::drag, &R::set_drag);
  detail::PropertyField<float>(f, "angularDrag", &R::angularDrag, &R::set_angularDrag);
  detail::PropertyField<int>(f, "constraints", &R::constraints, &R::set_constraints);
  // Shares a bit with constraints: constraints 3 followed by freezeRotation true ends as 7.
  detail::PropertyField<bool>(f, "freezeRotation", &R::freezeRotation, &R::set_freezeRotation);
  detail::PropertyField<CollisionDetectionMode2D>(f, "collisionDetectionMode", &R::collisionDetectionMode,
                                                  &R::set_collisionDetectionMode);
  detail::PropertyField<RigidbodySleepMode2D>(f, "sleepMode", &R::sleepMode, &R::set_sleepMode);
  detail::PropertyField<std::optional<PhysicsMaterial2D>>(f, "sharedMaterial", &R::sharedMaterial,
                                                          &R::set_sharedMaterial);
  detail::PropertyField<Vec2>(f, "velocity", &R::velocity, &R::set_velocity);
  detail::PropertyField<float>(f, "angularVelocity", &R::angularVelocity, &R::set_angularVelocity);
}

namespace {
ComponentType<Rigidbody2D> kRigidbody2D("Rigidbody2D", &Rigidbody2D::Reflect);
}  // namespace

}  // namespace engine
