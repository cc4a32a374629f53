/*
 * Keeps a Box2D world in agreement with the scene's components. Bodies, colliders and joints sit
 * in lists; additions and edits mostly just queue work or raise a dirty flag, and Sync applies
 * them in a fixed order: attach, bodies, colliders, joints, masses. Step wraps Sync, the solver,
 * the pose write-back and the gathering of contact records. Change counts saved beside the last
 * pose tell game code's transform edits from the world's own writes. Entry points that may lose
 * contacts raise busy_ while they work and call DispatchIfIdle last, so records wait until the
 * state is whole again; suppressEnds_ marks losses caused by a rebuild.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/physics/WorldPointer.h"

namespace engine {

// Box2D callbacks; the world does the work.
class PhysicsWorld::Listener final : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& w) : w_(w) {}
  void BeginContact(b2Contact* c) override { w_.OnBegin(c); }
  void EndContact(b2Contact* c) override { w_.OnEnd(c); }

 private:
  PhysicsWorld& w_;
};

// Replaces Box2D's default category and group test with the layer matrix and the ignored pairs. It
// reads the cached layer_, not the object's current layer, so a layer change counts once
// SyncCollider or Attach has copied it.
class PhysicsWorld::Filter final : public b2ContactFilter {
 public:
  explicit Filter(PhysicsWorld& w) : w_(w) {}
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    // Fixtures without a collider in their user data are not subject to layers and collide with
    // everything.
    if (!a || !b) return true;
    if (!w_.LayersCollide(a->layer_, b->layer_)) return false;
    // The empty test spares the key and hash lookup for each candidate pair when nothing is
    // ignored.
    return w_.ignoredPairs_.empty() || !w_.IsIgnored(*a, *b);
  }

 private:
  PhysicsWorld& w_;
};

// Box2D calls this for joints that die along with a body, not for joints destroyed directly.
// Without it a Joint2D would keep a dangling joint_ after RemoveBody.
class PhysicsWorld::Goodbye final : public b2DestructionListener {
 public:
  explicit Goodbye(PhysicsWorld& w) : w_(w) {}
  // A body went and took its joints with it.
  void SayGoodbye(b2Joint* joint) override {
    // The null joint_ together with the dirty flag makes the next SyncJoints try to create the
    // joint again.
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
    w_.jointsDirty_ = true;
  }
  void SayGoodbye(b2Fixture*) override {}

 private:
  PhysicsWorld& w_;
};

namespace {
constexpr float kTwoPi = 2.0f * kPi;

// The target angle nearest the current one, so the Box2D angle stays continuous
// (hinge angles depend on it).
float ContinuousAngle(float current, float target) { return current + std::remainder(target - current, kTwoPi); }

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// Cleans damping, friction and restitution before Box2D gets them: NaN, both infinities and
// negatives become 0, so -0.5 gives 0 while 1.5 stays 1.5.
float NonNegative(float v) { return std::isfinite(v) ? std::max(0.0f, v) : 0.0f; }
}  // namespace

// Removes in constant time by moving the last element into the gap, so list order is not kept. It
// relies on index_ matching the item's slot; a stale or foreign index leaves the list alone.
template <class T>
void PhysicsWorld::SwapRemove(std::vector<T*>& v, T* item) {
  int index = item->index_;
  if (index >= 0 && index < static_cast<int>(v.size()) && v[static_cast<size_t>(index)] == item) {
    v[static_cast<size_t>(index)] = v.back();
    v[static_cast<size_t>(index)]->index_ = index;
    v.pop_back();
  }
  // Must come last: when the item is itself the last element, the move above writes its old index
  // back into it.
  item->index_ = -1;
}

// ---------------------------------------------------------------- lifetime

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>(*this)),
      goodbye_(std::make_unique<Goodbye>(*this)),
      scratch_(std::make_unique<ShapeScratch>()),
      pointer_(std::make_unique<ColliderPointer>()) {
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
  world_->SetDestructionListener(goodbye_.get());
  b2BodyDef def;
  // A default body definition is static and sits at the origin; this body carries no user data.
  ground_ = world_->CreateBody(&def);
  // Every bit set means that all layers collide with each other at the start.
  matrix_.fill(0xFFFFFFFFu);
  records_.reserve(256);
  Input::AddPointerTarget(pointer_.get(), WorldPointer::kPriority);
}

PhysicsWorld::~PhysicsWorld() {
  // Unregister first, while pointer_ is still alive; the member is freed only after this body
  // ends.
  Input::RemovePointerTarget(pointer_.get());
  // Objects are destroyed before extensions; anything still listed lost its world.
  for (Collider2D* c : colliders_) {
    // Only the components' pointers are cleared. The Box2D objects behind them are not destroyed
    // one by one, because they go with world_.
    c->world_ = nullptr;
    c->fixtures_.clear();
    c->b2body_ = c->ownStatic_ = nullptr;
    c->body_ = nullptr;
    c->touches_.clear();
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
    rb->colliders_.clear();
  }
  for (Joint2D* j : joints_) {
    j->world_ = nullptr;
    j->joint_ = nullptr;
  }
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Get() { return Runtime::Get().Extension<PhysicsWorld>(); }

// Unlike Get, this neither needs a runtime nor creates the world, so callers must handle null.
PhysicsWorld* PhysicsWorld::Find() { return Runtime::Exists() ? Runtime::Get().FindExtension<PhysicsWorld>() : nullptr; }

Vec2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::set_gravity(Vec2 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
  world_->SetGravity(ToB2(g));
  // Sleeping bodies are not integrated, so without waking them a resting pile would ignore the new
  // gravity.
  for (Rigidbody2D* rb : bodies_)
    if (rb->body_->GetType() == b2_dynamicBody) rb->body_->SetAwake(true);
}

void PhysicsWorld::OnFixedStep() {
  if (autoSimulation) Step(Runtime::Get().time().fixedDeltaTime);
}

// ---------------------------------------------------------------- layers

int PhysicsWorld::LayerMask(int layer) const {
  if (!ValidLayer(layer, "Physics: LayerMask")) return 0;
  return static_cast<int>(matrix_[static_cast<size_t>(layer)]);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  // Only ever asked about colliders' layers, which SceneObject::set_layer keeps valid.
  return (matrix_[static_cast<size_t>(a & (kLayerCount - 1))] >> (b & (kLayerCount - 1))) & 1u;
}

// Writes the whole row for the layer, then mirrors it into that layer's column. With layer 3 and
// mask 5 (bits 0 and 2), rows 0 and 2 gain bit 3 and the other rows lose it, apart from row 3,
// whose own bit just repeats the mask.
void PhysicsWorld::SetLayerMask(int layer, int mask) {
  if (!ValidLayer(layer, "Physics: SetLayerMask")) return;
  auto m = static_cast<uint32_t>(mask);
  matrix_[static_cast<size_t>(layer)] = m;
  // Keep the matrix symmetric: the pair (i, j) is one switch.
  for (int j = 0; j < kLayerCount; ++j) {
    uint32_t bit = 1u << layer;
    if ((m >> j) & 1u) matrix_[static_cast<size_t>(j)] |= bit;
    else matrix_[static_cast<size_t>(j)] &= ~bit;
  }
  for (Collider2D* c : colliders_) Refilter(c);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a, "Physics: IgnoreLayerCollision") || !ValidLayer(b, "Physics: IgnoreLayerCollision")) return;
  auto set = [this, ignore](int i, int j) {
    if (ignore) matrix_[static_cast<size_t>(i)] &= ~(1u << j);
    else matrix_[static_cast<size_t>(i)] |= 1u << j;
  };
  set(a, b);
  set(b, a);
  // Colliders on other layers keep their answers from the filter, so they need no refiltering.
  for (Collider2D* c : colliders_)
    if (c->layer_ == a || c->layer_ == b) Refilter(c);
}

namespace {
// The key is the same for both argument orders: ids 7 and 3 are swapped to 3 and 7, giving 3 in
// the high half and 7 in the low half.
uint64_t PairKey(const Collider2D& a, const Collider2D& b) {
  auto x = static_cast<uint32_t>(a.GetInstanceID()), y = static_cast<uint32_t>(b.GetInstanceID());
  if (x > y) std::swap(x, y);
  return (static_cast<uint64_t>(x) << 32) | y;
}
}  // namespace

void PhysicsWorld::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
  if (ignore) ignoredPairs_.insert(PairKey(a, b));
  else ignoredPairs_.erase(PairKey(a, b));
  Refilter(&a);
  Refilter(&b);
}

bool PhysicsWorld::IsIgnored(const Collider2D& a, const Collider2D& b) const {
  return ignoredPairs_.count(PairKey(a, b)) > 0;
}

// Flags the fixtures' contacts so that Box2D asks the filter again at the next step, and wakes the
// surroundings so that whatever rested on the collider can react. A collider still waiting to
// attach has no body, hence the null test.
void PhysicsWorld::Refilter(Collider2D* c) {
  for (b2Fixture* f : c->fixtures_) f->Refilter();
  if (c->b2body_) WakeAround(c->b2body_);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Sync() {
  ++busy_;
  // Attaching comes first, so the loops below see colliders on their current body. Masses come
  // last, since both attaching and reshaping can set massDirty_.
  FlushPendingAttach();
  for (Rigidbody2D* rb : bodies_) SyncBody(rb);
  for (Collider2D* c : colliders_) SyncCollider(c);
  if (jointsDirty_) SyncJoints();
  for (Rigidbody2D* rb : bodies_)
    if (rb->massDirty_) ApplyMass(rb);
  --busy_;
  DispatchIfIdle();
}

void PhysicsWorld::Step(float dt) {
  // Written as !(dt > 0) so that NaN is refused along with zero and negatives. A nested call
  // during a running step returns at once.
  if (stepping_ || !(dt > 0) || !std::isfinite(dt)) return;
  stepping_ = true;
  ++busy_;
  ++stepSerial_;
  stepDt_ = dt;
  // Sync's own DispatchIfIdle finds busy_ still raised by this function, so its records wait for
  // the end of the step.
  Sync();

  // Moves by hand and frozen axes, around the Box2D step.
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->movePending_ && !rb->rotatePending_ && !(rb->constraints_ & RigidbodyConstraints2D::FreezePosition))
      continue;
    b2Body* b = rb->body_;
    if (rb->movePending_) {
      rb->savedVelocity_ = FromB2(b->GetLinearVelocity());
      Vec2 p = FromB2(b->GetPosition());
      // A requested move becomes the velocity that covers the distance in one step: from x = 1 to
      // x = 1.5 with dt 0.02 is 25 units per second. The solver can then collide along the way,
      // and the saved velocity returns after the step.
      b->SetLinearVelocity(ToB2((rb->moveTarget_ - p) / dt));
      b->SetAwake(true);
    }
    if (rb->rotatePending_) {
      rb->savedAngularVelocity_ = b->GetAngularVelocity();
      b->SetAngularVelocity((rb->rotateTarget_ - b->GetAngle()) / dt);
      b->SetAwake(true);
    }
    // Runs after the move is set up, so a frozen axis wins over a requested move along it.
    if (rb->constraints_ & RigidbodyConstraints2D::FreezePosition) {
      b2Vec2 v = b->GetLinearVelocity();
      if (rb->constraints_ & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
      if (rb->constraints_ & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
      b->SetLinearVelocity(v);
    }
  }

  world_->Step(dt, std::max(1, velocityIterations), std::max(1, positionIterations));

  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (rb->movePending_) {
      rb->movePending_ = false;
      b->SetLinearVelocity(ToB2(rb->savedVelocity_));
    }
    if (rb->rotatePending_) {
      rb->rotatePending_ = false;
      b->SetAngularVelocity(rb->savedAngularVelocity_);
    }
    // Zero velocity going in is not enough, since contacts and joints can still push the body
    // during the solve. The frozen coordinate is put back to frozenAt_ and the speed gained along
    // it is dropped.
    if ((rb->constraints_ & RigidbodyConstraints2D::FreezePosition) && b->GetType() != b2_staticBody) {
      b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
      bool moved = false;
      if (rb->constraints_ & RigidbodyConstraints2D::FreezePositionX) {
        moved |= p.x != rb->frozenAt_.x;
        p.x = rb->frozenAt_.x;
        v.x = 0;
      }
      if (rb->constraints_ & RigidbodyConstraints2D::FreezePositionY) {
        moved |= p.y != rb->frozenAt_.y;
        p.y = rb->frozenAt_.y;
        v.y = 0;
      }
      if (moved) b->SetTransform(p, b->GetAngle());
      b->SetLinearVelocity(v);
    }
    WriteBack(rb);
  }

  // Contacts are gathered after the write-back, so handlers see transforms that already hold this
  // step's poses.
  ResolvePendingEnds();
  CollectStays();
  --busy_;
  stepping_ = false;
  DispatchIfIdle();
}

// ---------------------------------------------------------------- bodies

Affine2 PhysicsWorld::BodyPose(const Transform& t) {
  Affine2 m = Affine2::FromMatrix(t.localToWorldMatrix());
  return Affine2::Rigid({m.tx, m.ty}, m.Angle());
}

// Creates the Box2D body from the component's stored settings and the transform's position and
// angle. Scale is left out here; it reaches the shapes through RelativeMatrix.
void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  Affine2 m = Affine2::FromMatrix(rb->tf_->localToWorldMatrix());
  Vec2 p{m.tx, m.ty};
  float angle = m.Angle();
  if (!m.IsFinite()) {
    Log::Warning("Rigidbody2D on '" + rb->gameObject().name() + "': its transform is not finite; placed at the origin");
    p = {};
    angle = 0;
  }
  b2BodyDef def;
  def.type = ToB2(rb->bodyType_);
  def.position = ToB2(p);
  def.angle = angle;
  def.linearVelocity = ToB2(rb->velocity_);
  def.angularVelocity = rb->angularVelocity_ * kDeg2Rad;
  def.linearDamping = NonNegative(rb->drag_);
  def.angularDamping = NonNegative(rb->angularDrag_);
  def.gravityScale = std::isfinite(rb->gravityScale_) ? rb->gravityScale_ : 1.0f;
  def.fixedRotation = rb->freezeRotation();
  def.bullet = rb->detection_ == CollisionDetectionMode2D::Continuous;
  def.allowSleep = rb->sleepMode_ != RigidbodySleepMode2D::NeverSleep;
  def.awake = rb->sleepMode_ != RigidbodySleepMode2D::StartAsleep;
  def.enabled = rb->simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->body_ = world_->CreateBody(&def);
  // Marks the current transform as already seen, so the next SyncBody does not take it for a move
  // by game code.
  rb->syncedChange_ = rb->tf_->changeCount();
  rb->lastPos_ = FromB2(rb->body_->GetPosition());
  rb->lastAngle_ = rb->body_->GetAngle();
  rb->frozenAt_ = rb->lastPos_;
  rb->massDirty_ = true;
  rb->index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(rb);
  // Colliders below may now belong to this body.
  for (Collider2D* c : rb->gameObject().GetComponentsInChildren<Collider2D>())
    if (c->world_ == this) QueueAttach(c);
  jointsDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  if (!rb->body_) return;
  ++busy_;
  // Saves the live velocity in the component, in degrees per second for the turn, so a later
  // AddBody starts from it.
  rb->velocity_ = FromB2(rb->body_->GetLinearVelocity());
  rb->angularVelocity_ = rb->body_->GetAngularVelocity() * kRad2Deg;
  // Its colliders stay where they are, as static shapes (or join a body further up).
  for (Collider2D* c : rb->colliders_) {
    // Fixtures must go while b2body_ still points to their body. Passing true keeps contacts that
    // may return once the collider attaches elsewhere.
    DestroyFixtures(c, true);
    c->body_ = nullptr;
    c->b2body_ = nullptr;
    QueueAttach(c);
  }
  rb->colliders_.clear();
  world_->DestroyBody(rb->body_);
  rb->body_ = nullptr;
  SwapRemove(bodies_, rb);
  jointsDirty_ = true;
  --busy_;
  DispatchIfIdle();
}

void PhysicsWorld::SyncBody(Rigidbody2D* rb) {
  unsigned long long cc = rb->tf_->changeCount();
  if (cc == rb->syncedChange_) return;
  // Recorded before the finite test, so a broken transform is skipped until it changes again and
  // the body stays where it was.
  rb->syncedChange_ = cc;
  Affine2 m = Affine2::FromMatrix(rb->tf_->localToWorldMatrix());
  if (!m.IsFinite()) return;
  b2Body* b = rb->body_;
  Vec2 p{m.tx, m.ty};
  float cur = b->GetAngle();
  // A body that has turned to 370 degrees under a transform reading 15 gets 375, not 15, so no
  // false full turn appears.
  float a = ContinuousAngle(cur, m.Angle());
  Vec2 bp = FromB2(b->GetPosition());
  if ((p - bp).sqrMagnitude() > 1e-12f || std::fabs(a - cur) > 1e-6f) {
    b->SetTransform(ToB2(p), a);
    WakeAround(b);
    // The freeze point follows a move by hand; otherwise the next step would pull the body back to
    // the old place.
    rb->frozenAt_ = p;
  }
  rb->lastPos_ = FromB2(b->GetPosition());
  rb->lastAngle_ = b->GetAngle();
}

void PhysicsWorld::Teleport(Rigidbody2D* rb, Vec2 p, float radians) {
  if (!rb->body_ || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(radians)) return;
  // Takes in pending transform edits first, because WriteBack turns the transform by the
  // difference from lastAngle_. If game code turned it from 0 to 90 and the target is 120, the
  // sync makes that difference 30; without it 120 would be added to 90.
  SyncBody(rb);
  b2Body* b = rb->body_;
  b->SetTransform(ToB2(p), radians);
  WakeAround(b);
  rb->frozenAt_ = p;
  WriteBack(rb);
}

void PhysicsWorld::WriteBack(Rigidbody2D* rb) {
  b2Body* b = rb->body_;
  b2Vec2 bp = b->GetPosition();
  float a = b->GetAngle();
  // An exact comparison is intended: a sleeping body keeps its pose bit for bit and leaves the
  // transform untouched.
  if (bp.x == rb->lastPos_.x && bp.y == rb->lastPos_.y && a == rb->lastAngle_) return;
  Transform& t = *rb->tf_;
  Transform* parent = t.parent();
  Affine2 pm;
  if (parent) {
    pm = Affine2::FromMatrix(parent->localToWorldMatrix());
    // Box2D poses are in world space, so a child's position goes through the parent's inverse. The
    // local z is kept, as physics does not know it.
    Vec2 local = pm.Inverse().Apply({bp.x, bp.y});
    t.set_localPosition({local.x, local.y, t.localPosition().z});
  } else {
    t.set_localPosition({bp.x, bp.y, t.localPosition().z});
  }
  rb->lastPos_ = {bp.x, bp.y};
  // Turns too small to see wait until they add up: rebuilding the rotation is
  // the dearest part of following a pile of rolling drops.
  float dz = (a - rb->lastAngle_) * kRad2Deg;
  // lastAngle_ moves on only when the turn is applied, so skipped turns stay in the next
  // difference. Four steps of 0.00003 degrees add up to 0.00012 and are then written.
  if (std::fabs(dz) >= 1e-4f) {
    Vec3 e = t.localEulerAngles();
    // A local z turn shows as a world turn of the same or the opposite sense.
    float sense = std::cos(e.x * kDeg2Rad) * std::cos(e.y * kDeg2Rad) < 0 ? -1.0f : 1.0f;
    // A mirrored parent reverses turning: a world turn of +10 degrees needs a local turn of -10.
    if (parent && pm.Determinant() < 0) sense = -sense;
    t.set_localEulerAngles({e.x, e.y, Mathf::Repeat360(e.z + sense * dz)});
    rb->lastAngle_ = a;
  }
  // Records the world's own writes as seen; otherwise the next SyncBody would read them as edits
  // by game code.
  rb->syncedChange_ = t.changeCount();
  // Colliders below moved with the body, not relative to it.
  for (Collider2D* c : rb->colliders_) c->syncedChange_ = c->tf_->changeCount();
}

void PhysicsWorld::ChangeBodyType(Rigidbody2D* rb) {
  if (!rb->body_) return;
  ++busy_;
  ++suppressEnds_;  // Box2D drops the contacts; the ones that still touch come back next step
  rb->body_->SetType(ToB2(rb->bodyType_));
  // Box2D pairs the touched proxies only at the end of the next step; a
  // same-place teleport makes it look for them before that step collides.
  rb->body_->SetTransform(rb->body_->GetPosition(), rb->body_->GetAngle());
  --suppressEnds_;
  if (rb->bodyType_ != RigidbodyType2D::Static) rb->body_->SetAwake(true);
  // SetType recalculates mass from fixture densities, which are 0 here, so the real mass has to be
  // set again. It also covers a body turned dynamic, since ApplyMass does nothing for other types.
  ApplyMass(rb);
  --busy_;
  DispatchIfIdle();
}

void PhysicsWorld::ChangeSimulated(Rigidbody2D* rb) {
  if (!rb->body_) return;
  ++busy_;
  // suppressEnds_ is left alone here, unlike in ChangeBodyType: contacts lost by switching
  // simulation off count as ended.
  rb->body_->SetEnabled(rb->simulated_);
  --busy_;
  DispatchIfIdle();
}

namespace {
// Collects the mass of a body's shapes in double precision. Pieces are kept because their inertia
// can be moved to the common centre only once that centre is known.
struct MassSum {
  double mass = 0, cx = 0, cy = 0, inertia = 0;  // inertia about each piece's own centroid, summed later
  struct Piece {
    double m, x, y, i;
  };
  std::vector<Piece> pieces;
  void Add(double m, double x, double y, double i) {
    if (!(m > 0)) return;
    pieces.push_back({m, x, y, i});
    mass += m;
    cx += m * x;
    cy += m * y;
  }
};

// Adds one shape's mass, centroid and inertia about that centroid. Circles and polygons count;
// other shape types, and densities that are zero, negative or NaN, add nothing.
void AddShapeMass(MassSum& sum, const b2Shape* s, double density) {
  if (!(density > 0)) return;
  if (s->GetType() == b2Shape::e_circle) {
    auto* c = static_cast<const b2CircleShape*>(s);
    double r = c->m_radius, m = density * kPi * r * r;
    sum.Add(m, c->m_p.x, c->m_p.y, 0.5 * m * r * r);
  } else if (s->GetType() == b2Shape::e_polygon) {
    auto* p = static_cast<const b2PolygonShape*>(s);
    // Relative to the first vertex, so far-away pieces keep their precision.
    double sx = p->m_vertices[0].x, sy = p->m_vertices[0].y;
    double area = 0, cx = 0, cy = 0, ii = 0;
    for (int i = 0; i < p->m_count; ++i) {
      double x1 = p->m_vertices[i].x - sx, y1 = p->m_vertices[i].y - sy;
      const b2Vec2& n = p->m_vertices[(i + 1) % p->m_count];
      double x2 = n.x - sx, y2 = n.y - sy;
      // Each edge forms a triangle with the first vertex, and d is twice its signed area. For a
      // unit square of density 2 the areas sum to 1 and ii to 2/3.
      double d = x1 * y2 - y1 * x2;
      double a = 0.5 * d;
      area += a;
      cx += a * (x1 + x2) / 3.0;
      cy += a * (y1 + y2) / 3.0;
      double intx2 = x1 * x1 + x2 * x1 + x2 * x2, inty2 = y1 * y1 + y2 * y1 + y2 * y2;
      ii += (0.25 / 3.0 * d) * (intx2 + inty2);
    }
    if (!(area > 0)) return;
    cx /= area;
    cy /= area;
    double m = density * area;
    // Moves inertia from the first vertex to the centroid. For that unit square of density 2: 2 *
    // 2/3 - 2 * (0.25 + 0.25) = 1/3.
    double iCentroid = density * ii - m * (cx * cx + cy * cy);
    sum.Add(m, cx + sx, cy + sy, std::max(0.0, iCentroid));
  }
}
}  // namespace

// Computes mass, centre and inertia from the attached colliders and hands them to Box2D, which the
// zero fixture densities keep from doing so itself. Non-dynamic bodies are skipped with the flag
// cleared.
void PhysicsWorld::ApplyMass(Rigidbody2D* rb) {
  rb->massDirty_ = false;
  b2Body* b = rb->body_;
  if (!b || b->GetType() != b2_dynamicBody) return;
  MassSum sum;
  for (Collider2D* c : rb->colliders_)
    for (b2Fixture* f : c->fixtures_) AddShapeMass(sum, f->GetShape(), c->density_);
  double cx = 0, cy = 0, ic = 0;
  if (sum.mass > 0) {
    cx = sum.cx / sum.mass;
    cy = sum.cy / sum.mass;
    // Parallel axis theorem: masses 1 at x = 0 and 3 at x = 4 have their centre at 3, which adds 1
    // * 9 + 3 * 1 = 12 to the pieces' own inertia.
    for (auto& p : sum.pieces) ic += p.i + p.m * ((p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy));
  }
  double mass;
  if (rb->useAutoMass_) {
    mass = sum.mass > 0 ? sum.mass : 1.0;
  } else {
    mass = rb->mass_;
    // A mass set by hand keeps the shapes' distribution and scales it: shapes weighing 2 under a
    // set mass of 4 double their inertia. Without shapes, a tenth of the mass stands in.
    ic = sum.mass > 0 ? ic * mass / sum.mass : 0.1 * mass;
  }
  b2MassData md;
  md.mass = static_cast<float>(mass);
  md.center = {static_cast<float>(cx), static_cast<float>(cy)};
  // Box2D takes inertia about the body origin and checks it stays above the
  // shift to the centre in float; keep that true or give up turning.
  float shift = md.mass * b2Dot(md.center, md.center);
  float inertia = shift + static_cast<float>(ic);
  if (!(ic > 0) || !(inertia - shift > 0)) {
    // The added margin grows with the shift so that it survives float rounding. Mass 2 centred at
    // (3, 0) has shift 18 and gets at least 0.000181 on top.
    inertia = shift + std::max(static_cast<float>(ic), std::fabs(shift) * 1e-5f + 1e-6f);
    if (!(inertia - shift > 0)) inertia = 0;
  }
  md.I = inertia;
  b->SetMassData(&md);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider2D* c) {
  c->index_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
  QueueAttach(c);
}

// The flag keeps a collider from being listed twice, for instance when a body is added above one
// that is already waiting.
void PhysicsWorld::QueueAttach(Collider2D* c) {
  if (c->pendingAttach_) return;
  c->pendingAttach_ = true;
  pendingAttach_.push_back(c);
}

void PhysicsWorld::FlushPendingAttach() {
  if (pendingAttach_.empty()) return;
  ++busy_;
  // Loops by index and clears the flag before attaching, so an entry queued during Attach is still
  // handled in this pass.
  for (size_t i = 0; i < pendingAttach_.size(); ++i) {
    Collider2D* c = pendingAttach_[i];
    c->pendingAttach_ = false;
    Attach(c);
  }
  pendingAttach_.clear();
  --busy_;
}

void PhysicsWorld::RemoveCollider(Collider2D* c, bool tell) {
  ++busy_;
  bool wasSilent = silent_;
  // Silence can only be added here, not lifted: inside an already silent removal, tell = true
  // stays silent. The earlier value is restored below.
  silent_ = silent_ || !tell;
  DestroyFixtures(c, false);
  EndAllTouches(c);
  if (Rigidbody2D* rb = c->body_) {
    std::erase(rb->colliders_, c);
    rb->massDirty_ = true;
  }
  c->body_ = nullptr;
  if (c->ownStatic_) world_->DestroyBody(c->ownStatic_);
  c->ownStatic_ = nullptr;
  c->b2body_ = nullptr;
  // The collider must leave both waiting lists, or a later flush would follow a pointer to a dead
  // object.
  if (c->pendingAttach_) std::erase(pendingAttach_, c);
  c->pendingAttach_ = false;
  if (c->pendingEndListed_) std::erase(pendingEnds_, c);
  c->pendingEndListed_ = false;
  SwapRemove(colliders_, c);
  silent_ = wasSilent;
  --busy_;
  DispatchIfIdle();
}

// Finds the nearest body on the collider's own object or further up. A Rigidbody2D without a Box2D
// body in this world is passed over, so a removed one lets the search go on to its ancestors.
Rigidbody2D* PhysicsWorld::ResolveBody(const Collider2D* c) const {
  for (const Transform* t = c->tf_; t; t = t->parent())
    for (auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->body_ && rb->world_ == this) return rb;
  return nullptr;
}

// Gives the transform from the body's pose to the collider, scale included, since body poses are
// rigid. For a body at x = 1 with scale 2 and a child at local x = 3, the child is at world x = 7
// and the result is offset 6 with scale 2. Without a body only scale and skew remain.
Affine2 PhysicsWorld::RelativeMatrix(const Collider2D* c) const {
  Affine2 m = Affine2::FromMatrix(c->tf_->localToWorldMatrix());
  Affine2 pose = c->body_ ? BodyPose(*c->body_->tf_) : Affine2::Rigid({m.tx, m.ty}, m.Angle());
  return pose.Inverse() * m;
}

void PhysicsWorld::Attach(Collider2D* c) {
  Rigidbody2D* rb = ResolveBody(c);
  // Has to run before b2body_ changes, because fixtures are destroyed through the body that owns
  // them. After RemoveBody the list is empty and the null b2body_ is not touched.
  DestroyFixtures(c, true);
  if (c->body_ && c->body_ != rb) {
    std::erase(c->body_->colliders_, c);
    c->body_->massDirty_ = true;
  }
  if (rb) {
    if (c->ownStatic_) world_->DestroyBody(c->ownStatic_);
    c->ownStatic_ = nullptr;
    if (c->body_ != rb) rb->colliders_.push_back(c);
    c->body_ = rb;
    c->b2body_ = rb->body_;
    rb->massDirty_ = true;
  } else {
    c->body_ = nullptr;
    Affine2 m = Affine2::FromMatrix(c->tf_->localToWorldMatrix());
    b2Vec2 p = m.IsFinite() ? b2Vec2(m.tx, m.ty) : b2Vec2(0, 0);
    float angle = m.IsFinite() ? m.Angle() : 0.0f;
    if (!c->ownStatic_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = p;
      def.angle = angle;
      c->ownStatic_ = world_->CreateBody(&def);
    } else {
      // The collider's own static body is reused when it attaches again without a Rigidbody2D.
      c->ownStatic_->SetTransform(p, angle);
    }
    c->b2body_ = c->ownStatic_;
  }
  c->layer_ = c->gameObject().layer();
  c->rel_ = RelativeMatrix(c);
  c->syncedChange_ = c->tf_->changeCount();
  c->shapeDirty_ = c->triggerDirty_ = c->materialDirty_ = false;
  BuildFixtures(c);
}

// Turns the collider's shapes into fixtures on b2body_. The scratch list is shared by all
// colliders and may be cleared afterwards because CreateFixture clones the shape. A non-finite
// matrix leaves the collider with no fixtures.
void PhysicsWorld::BuildFixtures(Collider2D* c) {
  auto& shapes = scratch_->shapes;
  shapes.clear();
  if (!c->rel_.IsFinite()) {
    Log::Warning(c->typeName() + " on '" + c->gameObject().name() + "': its transform is not finite; no shape");
  } else {
    ShapeBuilder builder(c->rel_, shapes, *c);
    c->BuildShapes(builder);
  }
  b2FixtureDef def;
  def.density = 0;  // the world computes masses itself (see ApplyMass)
  def.friction = NonNegative(c->friction());
  def.restitution = NonNegative(c->bounciness());
  def.isSensor = c->isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(c);
  for (BuiltShape& s : shapes) {
    def.shape = std::visit([](auto& shape) -> const b2Shape* { return &shape; }, s);
    c->fixtures_.push_back(c->b2body_->CreateFixture(&def));
  }
  shapes.clear();
  if (c->body_) c->body_->massDirty_ = true;
  WakeAround(c->b2body_);
}

void PhysicsWorld::DestroyFixtures(Collider2D* c, bool keepContacts) {
  if (c->fixtures_.empty()) return;
  if (keepContacts) ++suppressEnds_;
  for (b2Fixture* f : c->fixtures_) c->b2body_->DestroyFixture(f);
  c->fixtures_.clear();
  if (keepContacts) --suppressEnds_;
  if (c->body_) c->body_->massDirty_ = true;
}

void PhysicsWorld::SyncCollider(Collider2D* c) {
  unsigned long long cc = c->tf_->changeCount();
  // The usual way out for an unchanged collider, which keeps Sync cheap in scenes with many of
  // them.
  if (cc == c->syncedChange_ && !c->shapeDirty_ && !c->triggerDirty_ && !c->materialDirty_) return;
  // Returns without touching the flags or the change count; Attach reads everything afresh.
  if (!c->b2body_) return;  // waiting to attach
  if (cc != c->syncedChange_) {
    c->syncedChange_ = cc;
    if (ResolveBody(c) != c->body_) {  // moved under another body (or away from one)
      Attach(c);
      return;
    }
    int layer = c->gameObject().layer();
    if (layer != c->layer_) {
      c->layer_ = layer;
      Refilter(c);
    }
    if (!c->body_) {
      Affine2 m = Affine2::FromMatrix(c->tf_->localToWorldMatrix());
      if (m.IsFinite()) {
        b2Body* b = c->ownStatic_;
        b2Vec2 p(m.tx, m.ty);
        float cur = b->GetAngle();
        float a = ContinuousAngle(cur, m.Angle());
        // The limit is on squared distance, so moves up to about 0.000001 units are ignored and
        // tiny rounding does not wake the neighbours.
        if ((p - b->GetPosition()).LengthSquared() > 1e-12f || std::fabs(a - cur) > 1e-6f) {
          b->SetTransform(p, a);
          WakeTouching(b);
        }
      }
    }
    Affine2 rel = RelativeMatrix(c);
    // Moving with the body leaves this matrix the same within the tolerance, so only a real change
    // of offset, turn or scale costs a rebuild.
    if (!rel.NearlyEquals(c->rel_, 1e-5f)) {
      c->rel_ = rel;
      c->shapeDirty_ = true;
    }
  }
  if (c->triggerDirty_ || c->shapeDirty_) {
    // A trigger switch ends the old contacts for real; a reshape keeps those that still touch.
    DestroyFixtures(c, !c->triggerDirty_);
    c->triggerDirty_ = c->shapeDirty_ = false;
    c->materialDirty_ = false;
    BuildFixtures(c);
    return;
  }
  if (c->materialDirty_) UpdateMaterial(c);
}

// Applies friction and bounciness without rebuilding fixtures, so contacts go on undisturbed.
void PhysicsWorld::UpdateMaterial(Collider2D* c) {
  c->materialDirty_ = false;
  float friction = NonNegative(c->friction()), bounce = NonNegative(c->bounciness());
  for (b2Fixture* f : c->fixtures_) {
    f->SetFriction(friction);
    f->SetRestitution(bounce);
  }
  if (!c->b2body_) return;
  // Running contacts mixed the old values when they began.
  for (b2ContactEdge* e = c->b2body_->GetContactList(); e; e = e->next) {
    b2Contact* k = e->contact;
    auto* a = reinterpret_cast<Collider2D*>(k->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(k->GetFixtureB()->GetUserData().pointer);
    // The contact list belongs to the whole body, so contacts of its other colliders are passed
    // over.
    if (a == c || b == c) {
      k->ResetFriction();
      k->ResetRestitution();
    }
  }
}

namespace {
// Wakes sleeping dynamic bodies whose fixtures the box query reports; returning true keeps the
// query going.
class WakeQuery final : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* f) override {
    b2Body* b = f->GetBody();
    if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
    return true;
  }
};
}  // namespace

void PhysicsWorld::WakeAround(b2Body* body) {
  // A static body never sleeps or wakes; what rests on it must.
  if (body->GetType() != b2_staticBody) body->SetAwake(true);
  else WakeTouching(body);
}

void PhysicsWorld::WakeTouching(b2Body* body) {
  // Box2D leaves sleeping bodies asleep when a static shape moves or changes under them.
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  WakeQuery q;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
      world_->QueryAABB(&q, box);
    }
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::AddJoint(Joint2D* j) {
  j->index_ = static_cast<int>(joints_.size());
  joints_.push_back(j);
  // Nothing is created yet: the next Sync does it, after bodies and colliders are up to date.
  j->dirty_ = true;
  jointsDirty_ = true;
}

void PhysicsWorld::RemoveJoint(Joint2D* j) {
  j->DestroyJoint();
  SwapRemove(joints_, j);
}

void PhysicsWorld::SyncJoints() {
  // Lowered before the loop, so a flag raised while joints are created lasts until the next sync.
  // Joints that still have no joint_ are tried again whenever the flag is next raised.
  jointsDirty_ = false;
  for (Joint2D* j : joints_)
    if (j->dirty_ || !j->joint_) j->TryCreate();
}

}  // namespace engine
