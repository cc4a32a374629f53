// The physics world of the running runtime: one b2World held as a runtime
// extension, stepped on every fixed step after the components' FixedUpdate.
//
// A step:
//   1. sync: colliders waiting to join a body are attached; bodies whose
//      transform game code moved are teleported there; shapes whose transform
//      changed relative to their body, or whose settings changed, are rebuilt;
//      joints are (re)created; masses are recomputed;
//   2. kinematic moves and frozen axes are set up, Box2D steps;
//   3. frozen axes are corrected and bodies that moved write their pose back
//      to their transforms;
//   4. contacts are delivered.
//
// Contacts: during the step a b2ContactListener counts touching Box2D contacts
// per collider pair and records a begin when the first one starts (with the
// relative velocity, taken before the solve, and the contact points) and an
// end when the last one stops; after the step every pair still touching gets
// one stay. The records are then delivered, in order, to the components of
// each collider's object and of its body's object (once when they are the
// same object), also to disabled components (so they can wake themselves up).
// Everything is safe in a handler: destroying, disabling, moving, changing body
// types, creating. A collider that is disabled or destroyed ends its contacts at
// once; records raised while a delivery runs join its queue, so each side still
// hears enter before exit. An exit whose other side was destroyed meanwhile
// still arrives: OnTriggerExit2D gets the (no longer alive) collider, and the
// Collision2D handles read as null. Reshaping a collider, moving it to another
// body or switching a body's type keeps the contacts that still touch after
// the next step (no exit/enter pair). Pairs in which neither side has a
// component other than the physics ones are neither recorded nor delivered,
// which keeps large piles of drops cheap.
//
// Box2D only makes contacts where one side is dynamic: kinematic and static
// shapes never touch each other, triggers included.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Affine2.h"
#include "engine/physics/PhysicsTypes.h"

class b2Contact;

namespace engine {

class Joint2D;
class ColliderPointer;
struct ShapeScratch;

class PhysicsWorld final : public RuntimeExtension {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The running runtime's world (created on first use) / without creating it.
  static PhysicsWorld& Get();
  static PhysicsWorld* Find();

  // Box2D itself, for reading: change bodies and shapes through the components.
  b2World& world() { return *world_; }
  b2Body* ground() const { return ground_; }

  Vec2 gravity() const;
  void set_gravity(Vec2 g);
  bool autoSimulation = true;
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;
  int velocityIterations = 8;
  int positionIterations = 3;

  // A whole step (sync, Box2D, write-back, contacts).
  void Step(float dt);
  // Brings the world up to date with transforms and settings.
  void Sync();
  unsigned stepCount() const { return stepSerial_; }
  size_t bodyCount() const { return bodies_.size(); }
  size_t colliderCount() const { return colliders_.size(); }

  // Layer collision matrix: bit j of mask(i) says whether layers i and j collide.
  int LayerMask(int layer) const;
  void SetLayerMask(int layer, int mask);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const;
  void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore);
  bool IsIgnored(const Collider2D& a, const Collider2D& b) const;

  void OnFixedStep() override;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  friend class Joint2D;
  friend class DistanceJoint2D;
  friend class HingeJoint2D;
  friend class Physics2D;
  friend class ColliderPointer;
  friend class QueryRunner;
  class Listener;
  class Filter;
  class Goodbye;

  struct ContactRecord {
    enum Kind : uint8_t { Enter, Stay, Exit };
    Kind kind = Enter;
    bool trigger = false;
    int pointCount = 0;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    Vec2 relVel;    // b's velocity minus a's
    Vec2 normal;    // from a towards b
    Vec2 points[2];
    float separations[2] = {0, 0};
  };

  template <class T>
  static void SwapRemove(std::vector<T*>& v, T* item);

  // Bodies.
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void SyncBody(Rigidbody2D* rb);
  void WriteBack(Rigidbody2D* rb);
  void ApplyMass(Rigidbody2D* rb);
  void ChangeBodyType(Rigidbody2D* rb);
  void ChangeSimulated(Rigidbody2D* rb);
  void Teleport(Rigidbody2D* rb, Vec2 p, float radians);
  static Affine2 BodyPose(const Transform& t);

  // Colliders.
  void AddCollider(Collider2D* c);
  // tell = false: no exit events (the collider is being torn down).
  void RemoveCollider(Collider2D* c, bool tell = true);
  void QueueAttach(Collider2D* c);
  void Attach(Collider2D* c);
  void BuildFixtures(Collider2D* c);
  void DestroyFixtures(Collider2D* c, bool keepContacts);
  void SyncCollider(Collider2D* c);
  void UpdateMaterial(Collider2D* c);
  void Refilter(Collider2D* c);
  Rigidbody2D* ResolveBody(const Collider2D* c) const;
  Affine2 RelativeMatrix(const Collider2D* c) const;
  void WakeTouching(b2Body* body);
  // Wakes the body, or for a static body what touches it: after anything that moves
  // or reshapes it.
  void WakeAround(b2Body* body);
  void FlushPendingAttach();

  // Joints.
  void AddJoint(Joint2D* j);
  void RemoveJoint(Joint2D* j);
  void SyncJoints();

  // Contacts.
  void OnBegin(b2Contact* contact);
  void OnEnd(b2Contact* contact);
  void EmitEnd(Collider2D* a, Collider2D* b, bool trigger);
  void EndAllTouches(Collider2D* c);
  void ListPendingEnd(Collider2D* c);
  void ResolvePendingEnds();
  void CollectStays();
  bool ListensThisStep(Collider2D* c) const;
  // Which stays anyone on the collider's object or its body's object would hear (1: collisions, 2: triggers).
  static uint8_t StaysHeard(const Collider2D* c);
  // False for a collider whose objects are not told of contacts that go on.
  bool StaysWanted(const Collider2D* c) const;
  void FillPoints(ContactRecord& r, b2Contact* contact) const;
  void DispatchIfIdle();
  void Deliver(const ContactRecord& r);
  void DeliverSide(const ContactRecord& r, bool sideB);

  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Filter> filter_;
  std::unique_ptr<Goodbye> goodbye_;
  std::unique_ptr<ShapeScratch> scratch_;
  std::unique_ptr<ColliderPointer> pointer_;

  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Collider2D*> pendingAttach_;
  std::vector<Joint2D*> joints_;
  std::vector<Collider2D*> pendingEnds_;
  std::vector<ContactRecord> records_;
  std::deque<std::vector<Component*>> snapshots_;
  int deliverDepth_ = 0;

  std::array<uint32_t, kLayerCount> matrix_{};
  std::unordered_set<uint64_t> ignoredPairs_;
  std::unordered_set<int> quietStays_;  // collider ids
  unsigned stepSerial_ = 0;
  unsigned queryStamp_ = 0;
  int busy_ = 0;           // inside sync or a step: records wait
  bool dispatching_ = false;
  int suppressEnds_ = 0;   // rebuilding: lost contacts may come back next step
  bool jointsDirty_ = false;
  bool stepping_ = false;
  bool silent_ = false;
  float stepDt_ = 0.02f;
};

}  // namespace engine
