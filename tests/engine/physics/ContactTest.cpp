/*
 * Checks which contact and trigger messages reach which object, how often, and with what data.
 * Recorder components count the enters, stays and exits delivered to their object and can run a
 * callback on enter, while the tests build a scene, run it and read the counts. Much of it is
 * about changes in the middle of a contact: objects destroyed, switched off, resized, moved to
 * another layer or stripped of their body. Counts are mostly exact, because a lost or doubled
 * message is the error being looked for.
 */
#include <cmath>

#include "PhysicsTestUtil.h"
#include "engine/core/Template.h"

using namespace physics_test;

namespace {
class ContactTest : public PhysicsTest {};
}  // namespace

TEST_F(ContactTest, BallLandsOnceWithOtherMinusSelfVelocity) {
  SceneObject* ground = Ground();
  auto* groundRec = ground->AddComponent<Recorder>();
  SceneObject* ball = Ball({0, 4});
  auto* ballRec = ball->AddComponent<Recorder>();
  Runtime::Get().RunSeconds(2);

  EXPECT_EQ(ballRec->enters, 1);
  EXPECT_EQ(groundRec->enters, 1);
  EXPECT_EQ(ballRec->exits, 0);
  // Falling ball, still ground: other minus self points up for the ball.
  EXPECT_GT(ballRec->enterVelocity.y, 4.0f);
  EXPECT_LT(groundRec->enterVelocity.y, -4.0f);
  // Both sides report the same relative velocity with opposite signs. A drop of 3 units gives
  // about 7.7, well above the limit of 4.
  EXPECT_NEAR(ballRec->enterVelocity.y, -groundRec->enterVelocity.y, 1e-4f);
  // Normals point from the other collider towards the receiver.
  ExpectNear(ballRec->enterNormal, {0, 1});
  ExpectNear(groundRec->enterNormal, {0, -1});
  EXPECT_NEAR(ballRec->enterPoint.y, 0.5f, 0.05f);
  EXPECT_EQ(ballRec->lastOther.get(), ground->GetComponent<Collider2D>());
  EXPECT_EQ(ballRec->lastOtherBody.get(), nullptr);  // static ground has no body
  EXPECT_EQ(groundRec->lastOtherBody.get(), ball->GetComponent<Rigidbody2D>());
  EXPECT_GT(ballRec->stays, 10);
  // It rests on the ground and the transform shows it.
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);
}

TEST_F(ContactTest, HandlersMayChangeAnythingDuringDelivery) {
  // Each handler does something drastic to one side while contacts are delivered.
  struct Case {
    const char* what;
    // Receives the ball as self and the base as other.
    std::function<void(SceneObject* self, SceneObject* other)> act;
  };
  const Case cases[] = {
      {"destroy other now", [](SceneObject*, SceneObject* o) { DestroyImmediate(o); }},
      {"destroy self now", [](SceneObject* s, SceneObject*) { DestroyImmediate(s); }},
      {"destroy other later", [](SceneObject*, SceneObject* o) { Destroy(o); }},
      {"remove other's body", [](SceneObject*, SceneObject* o) { DestroyImmediate(o->GetComponent<Rigidbody2D>()); }},
      {"disable other's collider", [](SceneObject*, SceneObject* o) { o->GetComponent<Collider2D>()->set_enabled(false); }},
      {"deactivate self", [](SceneObject* s, SceneObject*) { s->SetActive(false); }},
      {"make other static", [](SceneObject*, SceneObject* o) {
         o->GetComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Static);
       }},
      {"teleport other", [](SceneObject*, SceneObject* o) { o->transform().set_position({5, 5, 0}); }},
      {"spawn a crate", [](SceneObject*, SceneObject*) { Crate({0, 6}); }},
      {"destroy both", [](SceneObject* s, SceneObject* o) {
         DestroyImmediate(o);
         DestroyImmediate(s);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case starts from an empty world, since the previous one may have left it in any state.
    // The frame length is then set again so that one frame is one step of 0.02 seconds.
    Runtime::Reset();
    Runtime::Get().SetFrameDelta(1.0f / 50.0f);
    // Kinematic, so the base hangs still without support yet owns a body, which some cases remove
    // or switch to another type.
    Crate({0, 0.5f}, {2, 1}, "base")->GetComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Kinematic);
    Ground({0, -1});
    SceneObject* base = Find("base");
    SceneObject* ball = Ball({0, 3});
    auto* rec = ball->AddComponent<Recorder>();
    auto* baseRec = base->AddComponent<Recorder>();
    int fired = 0;
    // The actions may destroy either object, so the test holds references that turn null instead
    // of bare pointers. The check of baseRef below relies on that.
    Ref<SceneObject> baseRef = base, ballRef = ball;
    rec->onEnter = [&](Recorder&, const Collision2D& c) {
      // Acts on the first contact only. The ball may later land on something else, such as the
      // ground below, and must not run the action on objects that may be gone.
      if (fired++) return;
      // The base's top is at 1, above the ground, so it is what the ball meets first.
      ASSERT_EQ(c.gameObject.get(), baseRef.get());
      k.act(ballRef.get(), baseRef.get());
    };
    Runtime::Get().RunSeconds(2);
    EXPECT_GE(fired, 1);
    if (baseRef) {
      EXPECT_LE(baseRec->enters, 1);
    }
    // Keeps the world running after the change, so that anything still referring to a removed
    // object gets used.
    Runtime::Get().RunSeconds(0.5f);
  }
}

TEST_F(ContactTest, DestroyingTheOtherInItsOwnEnterReachesBothSidesSafely) {
  // Both sides hear about the contact; the first handler destroys the other body.
  Ground();
  SceneObject* ball = Ball({0, 3});
  SceneObject* ground = Find("ground");
  auto* groundRec = ground->AddComponent<Recorder>();
  ball->AddComponent<Recorder>();
  groundRec->onEnter = [](Recorder&, const Collision2D& c) { DestroyImmediate(c.gameObject.get()); };
  Runtime::Get().RunSeconds(2);
  EXPECT_EQ(groundRec->enters, 1);
  EXPECT_EQ(groundRec->exits, 1);  // the destroyed ball's contact ended
  // The ball's recorder went with it, so its counts cannot be read here; the ground's must tell
  // the story.
  EXPECT_EQ(Find("ball"), nullptr);
}

TEST_F(ContactTest, TriggerEnterAndExit) {
  SceneObject* zone = Make("zone", {0, 0});
  auto* box = zone->AddComponent<BoxCollider2D>();
  box->set_size({2, 2});
  // The zone then covers -1 to 1 in height, and nothing lies below it to stop the ball.
  box->set_isTrigger(true);
  auto* zoneRec = zone->AddComponent<Recorder>();
  SceneObject* ball = Ball({0, 4}, 0.25f);
  auto* ballRec = ball->AddComponent<Recorder>();
  Runtime::Get().RunSeconds(3);  // falls through the zone
  EXPECT_EQ(zoneRec->triggerEnters, 1);
  EXPECT_EQ(zoneRec->triggerExits, 1);
  EXPECT_EQ(ballRec->triggerEnters, 1);
  EXPECT_EQ(ballRec->triggerExits, 1);
  EXPECT_EQ(ballRec->enters, 0);  // no collision with a trigger
  EXPECT_GT(zoneRec->triggerStays, 0);
  // The ball is below the zone's lower edge, so the trigger reported it without holding it up.
  EXPECT_LT(ball->transform().position().y, -1.5f);
}

TEST_F(ContactTest, DisablingOrDestroyingAColliderEndsItsContacts) {
  struct Case {
    const char* what;
    // Ends the overlap from the zone's side; the ball is left alone and has to hear about it.
    std::function<void(SceneObject*)> end;
  };
  const Case cases[] = {
      {"disable", [](SceneObject* z) { z->GetComponent<Collider2D>()->set_enabled(false); }},
      {"deactivate", [](SceneObject* z) { z->SetActive(false); }},
      {"destroy now", [](SceneObject* z) { DestroyImmediate(z); }},
      {"destroy at frame end", [](SceneObject* z) { Destroy(z); }},
      {"destroy the collider", [](SceneObject* z) { Destroy(z->GetComponent<Collider2D>()); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Runtime::Reset();
    Runtime::Get().SetFrameDelta(1.0f / 50.0f);
    SceneObject* zone = Make("zone", {0, 0});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->set_size({4, 4});
    box->set_isTrigger(true);
    SceneObject* ball = Ball({0, 0}, 0.25f);
    // Without gravity the ball hovers inside the zone, so nothing but the case's own action can
    // end the contact.
    ball->GetComponent<Rigidbody2D>()->set_gravityScale(0);
    auto* ballRec = ball->AddComponent<Recorder>();
    Frames(3);
    ASSERT_EQ(ballRec->triggerEnters, 1);
    ASSERT_EQ(ballRec->triggerExits, 0);
    k.end(zone);
    // Two of the cases use Destroy, which takes effect at the end of a frame, so the exit may need
    // a second one to arrive.
    Frames(2);
    EXPECT_EQ(ballRec->triggerExits, 1);
    // The message still names the zone, even in the cases where the zone no longer exists.
    EXPECT_EQ(ballRec->log.back(), "trigger exit zone");
  }
}

TEST_F(ContactTest, ResizingAColliderKeepsItsContact) {
  // A door's collider shrinks a little each step while a crate rests on it.
  SceneObject* door = Make("door", {0, 0});
  auto* box = door->AddComponent<BoxCollider2D>();
  box->set_size({6, 1});
  auto* doorRec = door->AddComponent<Recorder>();
  Crate({0, 1.2f});
  Runtime::Get().RunSeconds(1);
  ASSERT_EQ(doorRec->enters, 1);
  for (int i = 0; i < 30; ++i) {
    // The width goes from 6 down to 3.1, so the crate, one unit wide at the centre, stays fully
    // supported. The contact has to carry over each change of size without a new enter or an exit.
    box->set_size({6 - i * 0.1f, 1});
    Frames(1);
  }
  EXPECT_EQ(doorRec->enters, 1);
  EXPECT_EQ(doorRec->exits, 0);
  // Shrunk away from under the crate: now it ends.
  box->set_size({0, 1});
  Frames(2);
  EXPECT_EQ(doorRec->exits, 1);
}

TEST_F(ContactTest, LayerMatrixFilters) {
  Layers::Set(8, "Ghost");
  int ghost = Layers::NameToLayer("Ghost");
  ASSERT_EQ(ghost, 8);
  Physics2D::IgnoreLayerCollision(0, ghost);
  // Asked with the layers swapped: the rule holds for the pair, whichever comes first.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(ghost, 0));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(ghost, ghost));
  // Bit n of the mask stands for layer n, so bit 0 being clear means no contact with layer 0.
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(ghost) & 1, 0);

  Ground();
  SceneObject* ghostBall = Ball({-2, 2}, 0.5f, "ghost");
  // The two balls start at the same height over the same ground, so the layer is what separates
  // their fates.
  ghostBall->set_layer(ghost);
  SceneObject* ball = Ball({2, 2});
  Runtime::Get().RunSeconds(1.5f);
  EXPECT_LT(ghostBall->transform().position().y, -2.0f);  // fell through the ground
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);

  // Back on: a layer change at run time applies on the next step.
  Physics2D::IgnoreLayerCollision(0, ghost, false);
  // The first ghost has already dropped below the ground, so a new ball is needed to show that the
  // rule is lifted.
  SceneObject* second = Ball({-4, 2}, 0.5f, "second ghost");
  second->set_layer(ghost);
  Runtime::Get().RunSeconds(1.5f);
  EXPECT_NEAR(second->transform().position().y, 1.0f, 0.05f);

  // A single pair can be told to ignore each other.
  SceneObject* third = Ball({4, 3}, 0.5f, "third");
  // This ball keeps the layer of the one that landed, so the pair rule alone lets it through.
  Physics2D::IgnoreCollision(*third->GetComponent<Collider2D>(), *Find("ground")->GetComponent<Collider2D>());
  Runtime::Get().RunSeconds(1.5f);
  EXPECT_LT(third->transform().position().y, -2.0f);
}

TEST_F(ContactTest, ChildCollidersReportToTheirObjectAndTheBodyObject) {
  Ground();
  SceneObject* parent = Make("cart", {0, 3});
  // The cart has a body but no collider of its own; its shape comes from the two wheels below it.
  parent->AddComponent<Rigidbody2D>();
  auto* parentRec = parent->AddComponent<Recorder>();
  SceneObject* wheel = Make("wheel", {0.5f, -0.5f}, &parent->transform());
  wheel->AddComponent<CircleCollider2D>()->set_radius(0.3f);
  auto* wheelRec = wheel->AddComponent<Recorder>();
  SceneObject* other = Make("other wheel", {-0.5f, -0.5f}, &parent->transform());
  other->AddComponent<CircleCollider2D>()->set_radius(0.3f);
  Runtime::Get().RunSeconds(2);
  EXPECT_EQ(wheel->GetComponent<Collider2D>()->attachedRigidbody(), parent->GetComponent<Rigidbody2D>());
  // A wheel hears about its own collider only, while the object with the body hears about both.
  EXPECT_EQ(wheelRec->enters, 1);
  EXPECT_EQ(parentRec->enters, 2);  // one per wheel
  // The ground's top is at 0.5. The wheels' centres sit 0.5 below the cart and their radius is
  // 0.3, which puts the cart at 1.3.
  EXPECT_NEAR(parent->transform().position().y, 0.5f + 0.8f, 0.05f);
}

TEST_F(ContactTest, MultiPieceColliderGivesOneEnterPerPair) {
  Ground();
  SceneObject* pill = Make("pill", {0, 3});
  // Keeps the capsule level, so it touches along its length and rests at a height that can be
  // worked out: 0.5 + 0.6 / 2 = 0.8.
  pill->AddComponent<Rigidbody2D>()->set_freezeRotation(true);
  auto* cap = pill->AddComponent<CapsuleCollider2D>();
  cap->set_size({2, 0.6f});
  cap->set_direction(CapsuleDirection2D::Horizontal);
  EXPECT_EQ(cap->shapeCount(), 0);  // built on the next sync
  auto* rec = pill->AddComponent<Recorder>();
  Runtime::Get().RunSeconds(2);
  EXPECT_EQ(cap->shapeCount(), 3);
  // Contacts are counted per pair of colliders, not per shape, so three shapes on the ground still
  // make one enter.
  EXPECT_EQ(rec->enters, 1);
  EXPECT_EQ(rec->exits, 0);
  EXPECT_NEAR(pill->transform().position().y, 0.8f, 0.05f);
}

TEST_F(ContactTest, ACollidersStaysCanBeLeftUnreportedWhileTheOtherSideKeepsThem) {
  SceneObject* ground = Ground();
  auto* groundRec = ground->AddComponent<Recorder>();
  SceneObject* ball = Ball({0, 2});
  auto* ballRec = ball->AddComponent<Recorder>();
  auto* circle = ball->GetComponent<Collider2D>();
  // The setting belongs to this collider and silences its side of the contact; the ground goes on
  // receiving stays for the same pair.
  Physics2D::SetStaysReported(*circle, false);
  EXPECT_FALSE(Physics2D::StaysReported(*circle));
  // Kept while the collider is switched off and on.
  ball->SetActive(false);
  ball->SetActive(true);
  EXPECT_FALSE(Physics2D::StaysReported(*circle));
  Runtime::Get().RunSeconds(2);
  EXPECT_EQ(ballRec->enters, 1);
  EXPECT_EQ(ballRec->stays, 0);
  EXPECT_GT(groundRec->stays, 10);
  Physics2D::SetStaysReported(*circle, true);
  // Half a second is 25 steps. The ball has been lying there all along, so its stays must resume
  // without a new enter.
  Runtime::Get().RunSeconds(0.5f);
  EXPECT_GT(ballRec->stays, 10);
}

TEST_F(ContactTest, RemovingTheBodyLeavesCollidersStatic) {
  Ground();
  SceneObject* crate = Crate({0, 3});
  auto* crateRec = crate->AddComponent<Recorder>();
  Runtime::Get().RunSeconds(1.5f);
  ASSERT_EQ(crateRec->enters, 1);
  // A body removed at run time: the crate stays where it is, a static shape.
  SceneObject* ball = Ball({0.2f, 5}, 0.3f);
  // Removes the body alone; the collider stays and has to go on working without it.
  DestroyImmediate(crate->GetComponent<Rigidbody2D>());
  Vec3 before = crate->transform().position();
  Runtime::Get().RunSeconds(1.5f);
  EXPECT_EQ(crate->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
  EXPECT_NEAR(crate->transform().position().y, before.y, 1e-5f);
  // The ball comes down 0.2 to the right of the crate's centre, still on its flat top, so it rests
  // half a crate plus its own radius above that centre.
  EXPECT_NEAR(ball->transform().position().y, before.y + 0.5f + 0.3f, 0.05f);  // lands on the crate
  EXPECT_EQ(crateRec->exits, 1);  // static against static ground: that contact is over
}
