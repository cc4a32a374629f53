// Contact bookkeeping and delivery (see PhysicsWorld.h for the rules).
#include <box2d/box2d.h>

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
// The fixture's user data holds its collider's address. It may be null, which the begin and end
// callbacks check for.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Linear velocity only, so spin adds nothing; a missing body counts as standing still.
Vec2 VelocityOf(const b2Body* b) {
  if (!b) return {};
  b2Vec2 v = b->GetLinearVelocity();
  return {v.x, v.y};
}

// kind indexes the columns, so ContactRecord's Enter, Stay and Exit must have the values 0, 1 and
// 2. The table in Callback relies on the same order.
const char* CallbackName(int kind, bool trigger) {
  static const char* names[2][3] = {{"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"},
                                    {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"}};
  return names[trigger ? 1 : 0][kind];
}

Component::Callback Callback(int kind, bool trigger) {
  static const Component::Callback callbacks[2][3] = {
      {Component::kCollisionEnter, Component::kCollisionStay, Component::kCollisionExit},
      {Component::kTriggerEnter, Component::kTriggerStay, Component::kTriggerExit}};
  return callbacks[trigger ? 1 : 0][kind];
}

void LogHandlerFailure(const char* what, const Component* c, const char* message) {
  std::string type = c->typeName();
  if (type.empty()) type = "component";
  Log::Exception(std::string("Exception in ") + what + " of " + type + " on '" + c->gameObject().name() + "': " +
                 message);
}
}  // namespace

// Box2D reports each pair of fixtures, while events are per pair of colliders. The first contact
// creates a Touch on both sides and one Enter; later ones only raise the count. A three-piece
// capsule lying on a box may reach count 3 but still gives one Enter.
void PhysicsWorld::OnBegin(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  if (Collider2D::Touch* ta = a->FindTouch(b)) {
    Collider2D::Touch* tb = b->FindTouch(a);
    if (!(ta->pendingEnd && ta->trigger != trigger)) {
      ++ta->count;
      if (tb) ++tb->count;
      ta->pendingEnd = false;  // a rebuilt shape still touches: no exit, no enter
      if (tb) tb->pendingEnd = false;
      return;
    }
    // It came back as the other kind of contact: end the old one for real.
    bool old = ta->trigger;
    // Removing the entries invalidates ta and tb, which is why the old kind was copied first. The
    // Exit is recorded before the new Enter, so handlers get them in that order.
    a->RemoveTouch(b);
    b->RemoveTouch(a);
    EmitEnd(a, b, old);
  }
  // Touches are stored even when nobody listens, because IsTouching reads them. The step number
  // keeps CollectStays from adding a Stay in the step of the Enter.
  a->touches_.push_back({b, 1, stepSerial_, trigger, false});
  b->touches_.push_back({a, 1, stepSerial_, trigger, false});
  if (!a->HasContactListeners() && !b->HasContactListeners()) return;
  ContactRecord r;
  r.kind = ContactRecord::Enter;
  r.trigger = trigger;
  r.a = a;
  r.b = b;
  // Before the solve: what the bodies brought into the contact.
  r.relVel = VelocityOf(b->b2body_) - VelocityOf(a->b2body_);
  // Sensor contacts have no manifold, so trigger records carry no points.
  if (!trigger) FillPoints(r, contact);
  records_.push_back(r);
}

void PhysicsWorld::OnEnd(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  Collider2D::Touch* ta = a->FindTouch(b);
  if (!ta) return;
  Collider2D::Touch* tb = b->FindTouch(a);
  if (ta->count > 0) --ta->count;
  if (tb && tb->count > 0) --tb->count;
  if (ta->count > 0) return;  // other pieces of the pair still touch
  // While ends are suppressed, the touch stays listed with count 0. OnBegin clears the mark if
  // contact returns; otherwise ResolvePendingEnds finishes it.
  if (suppressEnds_ > 0) {
    ta->pendingEnd = true;
    if (tb) tb->pendingEnd = true;
    ListPendingEnd(a);
    ListPendingEnd(b);
    return;
  }
  bool trigger = ta->trigger;
  a->RemoveTouch(b);
  b->RemoveTouch(a);
  EmitEnd(a, b, trigger);
}

void PhysicsWorld::EmitEnd(Collider2D* a, Collider2D* b, bool trigger) {
  // Only the event is dropped: the callers have already removed the touch from both sides.
  if (silent_) return;
  if (!a->HasContactListeners() && !b->HasContactListeners()) return;
  ContactRecord r;
  r.kind = ContactRecord::Exit;
  r.trigger = trigger;
  r.a = a;
  r.b = b;
  r.relVel = VelocityOf(b->b2body_) - VelocityOf(a->b2body_);
  records_.push_back(r);
}

// Each touch is copied and taken off both colliders before its Exit is recorded, so the loop
// shrinks the list until it is empty.
void PhysicsWorld::EndAllTouches(Collider2D* c) {
  while (!c->touches_.empty()) {
    Collider2D::Touch t = c->touches_.back();
    c->touches_.pop_back();
    t.other->RemoveTouch(c);
    EmitEnd(c, t.other, t.trigger);
  }
}

void PhysicsWorld::ListPendingEnd(Collider2D* c) {
  // The flag keeps a collider from being listed twice, however many of its touches are pending.
  if (c->pendingEndListed_) return;
  c->pendingEndListed_ = true;
  pendingEnds_.push_back(c);
}

void PhysicsWorld::ResolvePendingEnds() {
  for (size_t i = 0; i < pendingEnds_.size(); ++i) {
    Collider2D* c = pendingEnds_[i];
    c->pendingEndListed_ = false;
    for (size_t k = 0; k < c->touches_.size();) {
      Collider2D::Touch& t = c->touches_[k];
      if (!t.pendingEnd || t.count > 0) {
        ++k;
        continue;
      }
      Collider2D* other = t.other;
      bool trigger = t.trigger;
      // The last touch moves into slot k, so k does not advance. other and trigger were copied
      // beforehand because t now refers to that moved entry.
      c->touches_[k] = c->touches_.back();
      c->touches_.pop_back();
      // Clearing the partner's entry here means its own turn in the list finds nothing, so each
      // pair gives one Exit.
      other->RemoveTouch(c);
      EmitEnd(c, other, trigger);
    }
  }
  pendingEnds_.clear();
}

// Returns bit 1 for collision stays and bit 2 for trigger stays, gathered over the collider's
// object and, if different, its live body's object.
uint8_t PhysicsWorld::StaysHeard(const Collider2D* c) {
  uint8_t heard = 0;
  auto scan = [&heard](const SceneObject& o) {
    const auto& comps = o.components();
    for (size_t i = 1; i < comps.size(); ++i) {
      if (comps[i]->Hears(Component::kCollisionStay)) heard |= 1;
      if (comps[i]->Hears(Component::kTriggerStay)) heard |= 2;
    }
  };
  scan(c->gameObject());
  const Rigidbody2D* rb = c->body_;
  if (rb && rb->IsAlive() && &rb->gameObject() != &c->gameObject()) scan(rb->gameObject());
  return heard;
}

bool PhysicsWorld::ListensThisStep(Collider2D* c) const {
  // No game code runs while stays are collected, so one look per step will do.
  if (c->listenStep_ != stepSerial_) {
    c->listenStep_ = stepSerial_;
    c->listensNow_ = c->HasContactListeners();
    c->staysHeard_ = c->listensNow_ ? StaysHeard(c) : 0;
  }
  return c->listensNow_;
}

bool PhysicsWorld::StaysWanted(const Collider2D* c) const {
  return quietStays_.empty() || quietStays_.count(c->GetInstanceID()) == 0;
}

// Records one Stay per pair that was already touching before this step, provided a listening
// component wants that kind.
void PhysicsWorld::CollectStays() {
  // Walked from the side that listens, so silent piles cost one look per collider.
  for (Collider2D* c : colliders_) {
    if (c->touches_.empty() || !ListensThisStep(c) || !StaysWanted(c)) continue;
    for (const Collider2D::Touch& t : c->touches_) {
      if (t.pendingEnd || t.count <= 0 || t.beganStep == stepSerial_) continue;
      // Both listen: the one made first reports the pair.
      const bool otherListens = ListensThisStep(t.other) && StaysWanted(t.other);
      // Such a pair is met from both colliders. With ids 4 and 9 the walk from 9 skips it and the
      // walk from 4 records it; if 4 does not listen, 9 records it.
      if (t.other->GetInstanceID() < c->GetInstanceID() && otherListens) continue;
      // Nobody on either side does anything with a stay of this kind.
      const uint8_t kind = t.trigger ? 2 : 1;
      // The partner's staysHeard_ is current only after ListensThisStep has run on it, so
      // otherListens must be tested first.
      if (!(c->staysHeard_ & kind) && !(otherListens && (t.other->staysHeard_ & kind))) continue;
      ContactRecord r;
      r.kind = ContactRecord::Stay;
      r.trigger = t.trigger;
      r.a = c;
      r.b = t.other;
      r.relVel = VelocityOf(t.other->b2body_) - VelocityOf(c->b2body_);
      if (!t.trigger && c->b2body_) {
        // The search stops at the first touching contact of the pair, so a Stay between
        // multi-piece colliders carries the points of one piece pair.
        for (b2ContactEdge* e = c->b2body_->GetContactList(); e; e = e->next) {
          b2Contact* k = e->contact;
          if (!k->IsTouching()) continue;
          Collider2D* ka = ColliderOf(k->GetFixtureA());
          Collider2D* kb = ColliderOf(k->GetFixtureB());
          if ((ka == c && kb == t.other) || (ka == t.other && kb == c)) {
            FillPoints(r, k);
            // Box2D's normal runs from fixture A to fixture B, while a record's must run from r.a
            // to r.b. It is flipped when c is fixture B.
            if (ka != c) r.normal = -r.normal;
            break;
          }
        }
      }
      records_.push_back(r);
    }
  }
}

void PhysicsWorld::FillPoints(ContactRecord& r, b2Contact* contact) const {
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  int n = std::min(contact->GetManifold()->pointCount, 2);
  r.pointCount = n;
  r.normal = {wm.normal.x, wm.normal.y};
  for (int i = 0; i < n; ++i) {
    r.points[i] = {wm.points[i].x, wm.points[i].y};
    r.separations[i] = wm.separations[i];
  }
}

void PhysicsWorld::DispatchIfIdle() {
  // Records wait while the world is busy. A call made from inside a handler returns here, leaving
  // new records to the loop already running.
  if (busy_ > 0 || dispatching_ || records_.empty()) return;
  dispatching_ = true;
  struct Reset {
    PhysicsWorld* w;
    // A destructor does the cleanup, so the flag and the list are reset even if an exception
    // leaves the loop.
    ~Reset() {
      w->records_.clear();
      w->dispatching_ = false;
    }
  } reset{this};
  // Handlers may add records (exits of what they disable or destroy): they join this loop.
  for (size_t i = 0; i < records_.size(); ++i) {
    // Copied because a handler may add records, and the growing vector could move the original.
    ContactRecord r = records_[i];
    Deliver(r);
  }
}

void PhysicsWorld::Deliver(const ContactRecord& r) {
  DeliverSide(r, false);
  DeliverSide(r, true);
}

void PhysicsWorld::DeliverSide(const ContactRecord& r, bool sideB) {
  // A record never outlives the frame it was made in, and destroyed objects
  // keep their memory until the frame ends, so these pointers stay readable.
  Collider2D* self = sideB ? r.b : r.a;
  Collider2D* other = sideB ? r.a : r.b;
  bool exit = r.kind == ContactRecord::Exit;
  if (!self->IsAlive()) return;
  // An Exit is still delivered when the other collider has been destroyed; Enter and Stay need
  // both alive.
  if (!exit && !other->IsAlive()) return;
  if (!self->HasContactListeners()) return;  // only physics components there: nobody to tell
  if (r.kind == ContactRecord::Stay && !StaysWanted(self)) return;

  SceneObject* own = &self->gameObject();
  Rigidbody2D* rb = self->body_;
  SceneObject* bodyObject = rb && rb->IsAlive() ? &rb->gameObject() : nullptr;
  if (bodyObject == own) bodyObject = nullptr;

  // Built when the first component that hears this callback turns up.
  Collision2D collision;
  bool built = false;
  auto build = [&] {
    // Trigger handlers receive just the other collider, so no Collision2D is filled for them.
    if (built || r.trigger) return;
    built = true;
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = other->IsAlive() ? other->body_ : nullptr;
    collision.otherRigidbody = rb;
    collision.gameObject = &other->gameObject();
    collision.transform = &other->gameObject().transform();
    // relVel is b minus a. A stone a falling at (0, -5) onto resting ground b gives (0, 5), which
    // the stone sees as is and the ground as (0, -5). The normal needs the opposite rule because
    // the record's points from a to b.
    collision.relativeVelocity = sideB ? -r.relVel : r.relVel;
    Vec2 normal = sideB ? r.normal : -r.normal;  // from the other collider towards ours
    collision.contactCount = r.pointCount;
    for (int i = 0; i < r.pointCount; ++i) collision.points[i] = {r.points[i], normal, r.separations[i]};
  };
  const char* what = CallbackName(r.kind, r.trigger);
  const Component::Callback callback = Callback(r.kind, r.trigger);

  for (SceneObject* o : {own, bodyObject}) {
    if (!o || !o->IsAlive() || !o->activeInHierarchy()) continue;
    if (static_cast<size_t>(deliverDepth_) >= snapshots_.size()) snapshots_.emplace_back();
    // There is one list per delivery depth, so a delivery nested in a handler would not overwrite
    // the list being walked. Walking a snapshot also lets handlers add or remove components.
    std::vector<Component*>& snap = snapshots_[static_cast<size_t>(deliverDepth_)];
    snap.clear();
    const auto& comps = o->components();
    // A component that does not hear the callback now never will: it is left out.
    for (size_t i = 1; i < comps.size(); ++i)
      if (comps[i]->Hears(callback)) snap.push_back(comps[i].get());
    if (snap.empty()) continue;
    build();
    ++deliverDepth_;
    for (Component* c : snap) {
      // Checked again because an earlier handler in this loop may have destroyed this component.
      if (!c->IsAlive() || !c->Hears(callback)) continue;
      if (!self->IsAlive() || (!exit && !other->IsAlive())) break;  // an earlier handler destroyed one side
      try {
        switch (r.kind) {
          case ContactRecord::Enter:
            if (r.trigger) c->OnTriggerEnter2D(*other);
            else c->OnCollisionEnter2D(collision);
            break;
          case ContactRecord::Stay:
            if (r.trigger) c->OnTriggerStay2D(*other);
            else c->OnCollisionStay2D(collision);
            break;
          case ContactRecord::Exit:
            if (r.trigger) c->OnTriggerExit2D(*other);
            else c->OnCollisionExit2D(collision);
            break;
        }
      } catch (const std::exception& e) {
        // Failures are logged and swallowed, so the remaining components still get the event and
        // deliverDepth_ is lowered again.
        LogHandlerFailure(what, c, e.what());
      } catch (...) {
        LogHandlerFailure(what, c, "unknown exception");
      }
    }
    --deliverDepth_;
  }
}

}  // namespace engine
