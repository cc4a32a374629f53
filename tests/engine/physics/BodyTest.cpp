/*
 * Drives 2D rigid bodies through runtime frames and checks that body, transform and colliders stay
 * in step. Tests build small scenes from the shared helpers, advance them with Frames or
 * RunSeconds, and compare poses, velocities and overlap queries with values worked out by hand.
 * Poses travel both ways: a step writes the body's pose to the transform, and a transform moved by
 * code moves the body. Several tests switch gravity off first so that nothing but the motion under
 * test remains.
 */
#include <cmath>

#include "PhysicsTestUtil.h"

using namespace physics_test;

namespace {
class BodyTest : public PhysicsTest {};

// The angle of the transform's world y axis from "up", in degrees: what the body turns.
float WorldTurn(const Transform& t) {
  // Elements 4 and 5 are the x and y of the matrix's second column, the turned up vector. A turn
  // by a sends up to (-sin a, cos a), so 30 degrees gives (-0.5, 0.866) and atan2(0.5, 0.866) is
  // 30 again. The y axis serves because a half turn about y would flip the x axis. Results lie
  // between -180 and 180.
  const Mat4& m = t.localToWorldMatrix();
  return std::atan2(-m.m[4], m.m[5]) * kRad2Deg;
}
}  // namespace

TEST_F(BodyTest, FallsUnderGravityAndWritesBackPose) {
  SceneObject* crate = Crate({0, 10});
  crate->transform().set_localPosition({0, 10, -2});  // depth is kept
  auto* rb = crate->GetComponent<Rigidbody2D>();
  Runtime::Get().RunSeconds(1);
  // 50 steps of semi-implicit Euler: y = 10 - g dt^2 n(n+1)/2.
  float dt = 0.02f, g = 9.81f;
  // 9.81 * 0.0004 * 1275 is about 5.003, so the crate ends near 4.997. The continuous formula
  // would give 5.095, which is outside the tolerance.
  float expected = 10 - g * dt * dt * 50 * 51 / 2;
  EXPECT_NEAR(crate->transform().position().y, expected, 1e-3f);
  EXPECT_NEAR(crate->transform().position().z, -2, 1e-6f);
  EXPECT_NEAR(rb->velocity().y, -g * 1.0f, 1e-3f);
  ExpectNear(rb->position(), {0, expected});
}

TEST_F(BodyTest, SpinningBodyKeepsEulerReadableAndMirroredTurnsBack) {
  Physics2D::set_gravity({0, 0});
  struct Case {
    const char* what;
    Vec3 euler;
    float sense;  // how the stored z moves for a counter-clockwise world turn
  };
  for (Case k : {Case{"plain", {0, 0, 30}, 1}, Case{"mirrored", {0, 180, 30}, -1}}) {
    SCOPED_TRACE(k.what);
    SceneObject* o = Crate({0, 0});
    o->transform().set_localEulerAngles(k.euler);
    auto* rb = o->GetComponent<Rigidbody2D>();
    // With drag the speed would decay and the turn would fall short of 450 degrees.
    rb->set_angularDrag(0);
    // Lets the body take over the pose just set before the starting angle is read.
    Frames(1);
    float startTurn = WorldTurn(o->transform());
    rb->set_angularVelocity(90);  // a quarter turn per second
    Runtime::Get().RunSeconds(5);   // 450 degrees
    Vec3 e = o->transform().localEulerAngles();
    EXPECT_NEAR(e.x, k.euler.x, 1e-4f);
    EXPECT_NEAR(e.y, k.euler.y, 1e-4f);
    EXPECT_GE(e.z, 0);
    EXPECT_LT(e.z, 360);
    // Plain: 30 + 450 = 480, which wraps to 120. Mirrored: 30 - 450 = -420, which wraps to 300.
    EXPECT_NEAR(e.z, Mathf::Repeat360(k.euler.z + k.sense * 450), 0.05f);
    // Seen in the world both cases turn the same way. DeltaAngle ignores whole turns, which
    // WorldTurn cannot tell apart.
    EXPECT_NEAR(Mathf::DeltaAngle(startTurn + 450, WorldTurn(o->transform())), 0, 0.05f);
    // The next case places its crate at the same spot, so this one must be gone at once.
    DestroyImmediate(o);
  }
}

TEST_F(BodyTest, TransformMovedByGameCodeTeleportsTheBody) {
  Ground();
  SceneObject* crate = Crate({0, 0.99f});
  auto* rb = crate->GetComponent<Rigidbody2D>();
  Runtime::Get().RunSeconds(3);
  // The sleep matters here: the move below has to wake the body as well as place it.
  ASSERT_FALSE(rb->IsAwake());  // resting bodies fall asleep
  crate->transform().set_position({3, 5, 0});
  Frames(1);
  EXPECT_TRUE(rb->IsAwake());
  EXPECT_NEAR(rb->position().x, 3, 1e-5f);
  EXPECT_LT(crate->transform().position().y, 5.0f);  // and falls from there
  Runtime::Get().RunSeconds(2);
  // The ground's top is at 0.5 and the crate's centre half a unit above that.
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f);
  // Reading the body right after moving the transform already sees the move.
  crate->transform().set_position({-2, 4, 0});
  ExpectNear(rb->position(), {-2, 4});
  // Setting the body's pose moves the transform at once.
  rb->set_position({1, 7});
  ExpectNear(Vec2(crate->transform().position()), {1, 7});
  rb->set_rotation(90);
  EXPECT_NEAR(crate->transform().eulerAngles().z, 90, 1e-3f);
}

TEST_F(BodyTest, KinematicMovePositionArrivesInOneStepAndPushes) {
  Physics2D::set_gravity({0, 0});
  SceneObject* pusher = Crate({0, 0}, {1, 1}, "pusher");
  auto* rb = pusher->GetComponent<Rigidbody2D>();
  rb->set_bodyType(RigidbodyType2D::Kinematic);
  // Both crates are one unit wide, so the gap between them is 0.5.
  SceneObject* crate = Crate({1.5f, 0});
  rb->MovePosition({0.25f, 0});
  Frames(1);
  ExpectNear(Vec2(pusher->transform().position()), {0.25f, 0}, 1e-4f);
  ExpectNear(rb->velocity(), {0, 0});  // only for that step
  for (int i = 0; i < 50; ++i) {
    // The target is relative to the body's present position, so a step that fell short would add
    // up. 50 moves of 0.05 from 0.25 end at 2.75.
    rb->MovePosition(rb->position() + Vec2{0.05f, 0});
    Frames(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 2.75f, 1e-3f);
  // The pusher's right edge ends at 3.25, well past the crate's start at 1.5, so the crate must
  // have been pushed and not passed through.
  EXPECT_GT(crate->transform().position().x, 3.2f);  // shoved along
  rb->MoveRotation(-30);
  Frames(1);
  // Euler angles are read in the range 0 to 360, so -30 comes back as 330.
  EXPECT_NEAR(pusher->transform().eulerAngles().z, 330, 0.01f);
}

TEST_F(BodyTest, FrozenAxesHold) {
  // A slope the crate would slide down.
  SceneObject* slope = Ground({0, 0}, {20, 1}, "slope");
  slope->transform().set_localEulerAngles({0, 0, -30});
  struct Case {
    int constraints;
    bool xHeld, yHeld;
  };
  for (Case k : {Case{RigidbodyConstraints2D::FreezePositionX, true, false},
                 Case{RigidbodyConstraints2D::FreezePositionY, false, true},
                 Case{RigidbodyConstraints2D::None, false, false}}) {
    SCOPED_TRACE(k.constraints);
    SceneObject* crate = Crate({0, 3});
    auto* rb = crate->GetComponent<Rigidbody2D>();
    // Constraints are flags that combine. Rotation is frozen in all three cases, so the crate must
    // stay upright even on the slope.
    rb->set_constraints(k.constraints | RigidbodyConstraints2D::FreezeRotation);
    // Both axes get a speed, so a frozen axis has to discard it as well as resist gravity and the
    // slope.
    rb->set_velocity({2, -2});
    Runtime::Get().RunSeconds(2);
    Vec3 p = crate->transform().position();
    if (k.xHeld) EXPECT_NEAR(p.x, 0, 1e-5f);
    else EXPECT_GT(std::fabs(p.x), 0.3f);
    if (k.yHeld) EXPECT_NEAR(p.y, 3, 1e-5f);
    else EXPECT_LT(p.y, 2.0f);
    EXPECT_NEAR(crate->transform().eulerAngles().z, 0, 1e-4f);
    DestroyImmediate(crate);
  }
}

TEST_F(BodyTest, BodyTypeSwitchesAtRunTime) {
  SceneObject* crate = Crate({0, 5});
  auto* rb = crate->GetComponent<Rigidbody2D>();
  rb->set_bodyType(RigidbodyType2D::Static);
  Runtime::Get().RunSeconds(0.5f);
  EXPECT_NEAR(crate->transform().position().y, 5, 1e-6f);
  rb->set_bodyType(RigidbodyType2D::Dynamic);
  Runtime::Get().RunSeconds(0.5f);
  // 25 steps of free fall cover 9.81 * 0.0004 * 25 * 26 / 2, about 1.28, which puts the crate near
  // 3.72.
  EXPECT_LT(crate->transform().position().y, 4.0f);
  // Taken before the switch, to compare with the speed half a second later. Had gravity still
  // applied, it would differ by about 4.9.
  float vy = rb->velocity().y;
  rb->set_isKinematic(true);  // keeps its velocity, leaves gravity
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
  Runtime::Get().RunSeconds(0.5f);
  EXPECT_NEAR(rb->velocity().y, vy, 1e-4f);
}

TEST_F(BodyTest, MassByHandOrFromColliders) {
  Physics2D::set_gravity({0, 0});
  SceneObject* big = Crate({0, 0}, {2, 2});
  auto* rb = big->GetComponent<Rigidbody2D>();
  Frames(1);
  EXPECT_FLOAT_EQ(rb->mass(), 1);  // automatic mass is off by default
  rb->AddForce({3, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 3, 1e-4f);
  rb->set_mass(4);
  // Back to rest, so the second impulse alone sets the speed: 4 / 4 = 1, where the first gave 3 /
  // 1 = 3.
  rb->set_velocity({});
  rb->AddForce({4, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);

  rb->set_useAutoMass(true);
  big->GetComponent<Collider2D>()->set_density(2);
  Frames(1);
  EXPECT_NEAR(rb->mass(), 8, 1e-3f);  // 2 x 2 at density 2
  // A solid box has the inertia m (w^2 + h^2) / 12 about its centre, here 8 * 8 / 12, about 5.33.
  EXPECT_NEAR(rb->inertia(), 8 * (4 + 4) / 12.0f, 1e-3f);

  // A tiny piece far from the body's origin still gets a usable inertia.
  SceneObject* far = Make("far", {0, 0});
  auto* farBody = far->AddComponent<Rigidbody2D>();
  // The circle's own inertia is about 0.00005 times its mass, while the term for a distance of
  // 5000 is 25 million times the mass. In float the small part is lost beside the large one.
  far->AddComponent<CircleCollider2D>()->set_radius(0.01f);
  far->GetComponent<Collider2D>()->set_offset({5000, 0});
  farBody->set_useAutoMass(true);
  Frames(2);
  EXPECT_GT(farBody->mass(), 0);
}

TEST_F(BodyTest, MirroredAndScaledObjectsBuildTheirShapesInPlace) {
  struct Case {
    const char* what;
    Vec3 euler, scale;
    Vec2 inside, outside;
  };
  // The child sits at (1, 0) in its parent, so the parent's pose decides where the circle lands.
  // At double size its centre is at 2 and its radius 0.6, covering 1.4 to 2.6. The outside point
  // 1.2 would be hit if the scale were ignored.
  const Case cases[] = {
      {"plain", {0, 0, 0}, {1, 1, 1}, {1, 0}, {-1, 0}},
      {"y 180", {0, 180, 0}, {1, 1, 1}, {-1, 0}, {1, 0}},
      {"negative x scale", {0, 0, 0}, {-1, 1, 1}, {-1, 0}, {1, 0}},
      {"double size", {0, 0, 0}, {2, 2, 1}, {2, 0}, {1.2f, 0}},
      {"quarter turn", {0, 0, 90}, {1, 1, 1}, {0, 1}, {1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SceneObject* parent = Make("parent", {0, 0});
    parent->transform().set_localEulerAngles(k.euler);
    parent->transform().set_localScale(k.scale);
    SceneObject* child = Make("child", {1, 0}, &parent->transform());
    auto* circle = child->AddComponent<CircleCollider2D>();
    circle->set_radius(0.3f);
    EXPECT_TRUE(circle->OverlapPoint(k.inside) || Physics2D::OverlapPoint(k.inside) == circle);
    EXPECT_EQ(Physics2D::OverlapPoint(k.inside), circle);
    EXPECT_EQ(Physics2D::OverlapPoint(k.outside), nullptr);
    // Takes the child along, so its circle cannot answer the next case's queries.
    DestroyImmediate(parent);
  }
}

TEST_F(BodyTest, MirroringABodyAtRunTimeRebuildsItsChildColliders) {
  Physics2D::set_gravity({0, 0});
  SceneObject* hero = Make("hero", {0, 0});
  hero->AddComponent<Rigidbody2D>();
  SceneObject* hand = Make("hand", {1, 0}, &hero->transform());
  auto* box = hand->AddComponent<BoxCollider2D>();
  box->set_size({0.5f, 0.5f});
  Frames(1);
  EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), box);
  hero->transform().set_localEulerAngles({0, 180, 0});  // turns to face left
  // No frame has run since the turn, so the query itself has to bring the colliders up to date.
  EXPECT_EQ(Physics2D::OverlapPoint({-1, 0}), box);
  EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
  EXPECT_EQ(box->attachedRigidbody(), hero->GetComponent<Rigidbody2D>());
}

TEST_F(BodyTest, CollidersFollowBodiesAddedRemovedAndReparented) {
  Physics2D::set_gravity({0, 0});
  SceneObject* rock = Make("rock", {0, 0});
  auto* circle = rock->AddComponent<CircleCollider2D>();
  Frames(1);
  EXPECT_EQ(circle->attachedRigidbody(), nullptr);
  auto* rb = rock->AddComponent<Rigidbody2D>();  // a body added at run time
  // The collider belongs to the new body at once, without a frame in between.
  EXPECT_EQ(circle->attachedRigidbody(), rb);
  rb->set_velocity({1, 0});
  Runtime::Get().RunSeconds(1);
  EXPECT_NEAR(rock->transform().position().x, 1, 1e-3f);
  EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), circle);

  SceneObject* cart = Make("cart", {5, 0});
  auto* cartBody = cart->AddComponent<Rigidbody2D>();
  SceneObject* load = Make("load", {0, 0});
  auto* loadBox = load->AddComponent<BoxCollider2D>();
  load->transform().SetParent(&cart->transform());
  // Set after the parent, so this is relative to the cart: the load is now at (5, 1) in the world.
  // One second at speed 2 takes it to (5, 3).
  load->transform().set_localPosition({0, 1, 0});
  EXPECT_EQ(loadBox->attachedRigidbody(), cartBody);
  cartBody->set_velocity({0, 2});
  Runtime::Get().RunSeconds(1);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 3}), loadBox);

  cartBody->set_enabled(false);  // the load stays where it is
  Frames(1);
  EXPECT_EQ(loadBox->attachedRigidbody(), nullptr);
  // Losing its body does not take the collider out of the world; it stays hittable where the cart
  // left it.
  EXPECT_EQ(Physics2D::OverlapPoint({5, 3}), loadBox);
}

TEST_F(BodyTest, SimulatedOffLeavesTheWorld) {
  Ground();
  SceneObject* crate = Crate({0, 0.99f});
  auto* rec = crate->AddComponent<Recorder>();
  // At 0.99 the crate starts 0.01 inside the ground, so contact begins without a fall.
  Runtime::Get().RunSeconds(0.5f);
  ASSERT_EQ(rec->enters, 1);
  auto* rb = crate->GetComponent<Rigidbody2D>();
  rb->set_simulated(false);
  // No frame has run since the switch, so the exit is delivered from within set_simulated.
  EXPECT_EQ(rec->exits, 1);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), nullptr);
  crate->transform().set_position({0, 4, 0});
  Runtime::Get().RunSeconds(0.5f);
  // Out of the world the body neither falls nor pulls the transform back to its old pose.
  EXPECT_NEAR(crate->transform().position().y, 4, 1e-6f);
  rb->set_simulated(true);
  Runtime::Get().RunSeconds(2);
  EXPECT_NEAR(crate->transform().position().y, 1, 0.05f);
  // The first contact had ended, so landing again counts as a new one.
  EXPECT_EQ(rec->enters, 2);
}

namespace {
// Records the body's height each time a fixed step has finished, three times in all, and then its
// routine ends. The test must set rb before the first wait is over, because Watch uses it without
// a null check.
struct StepWaiter : Component {
  std::vector<float> seen;
  Rigidbody2D* rb = nullptr;
  void Start() override { StartRoutine(Watch()); }
  Routine Watch() {
    for (int i = 0; i < 3; ++i) {
      co_await WaitFixedStep{};
      seen.push_back(rb->position().y);
    }
  }
};
}  // namespace

TEST_F(BodyTest, ManualSteppingAndWaitingForTheFixedStep) {
  SceneObject* crate = Crate({0, 10});
  auto* rb = crate->GetComponent<Rigidbody2D>();
  auto* waiter = crate->AddComponent<StepWaiter>();
  waiter->rb = rb;
  Frames(3);
  ASSERT_EQ(waiter->seen.size(), 3u);
  EXPECT_LT(waiter->seen[1], waiter->seen[0]);  // each resume comes after a step

  // From here on frames no longer advance the physics; Simulate does, and the transform follows
  // before it returns.
  Physics2D::set_autoSimulation(false);
  float y = crate->transform().position().y;
  Frames(5);
  EXPECT_FLOAT_EQ(crate->transform().position().y, y);
  EXPECT_TRUE(Physics2D::Simulate(0.1f));
  EXPECT_LT(crate->transform().position().y, y);
  Physics2D::set_autoSimulation(true);
  // Stepping by hand is refused while the runtime steps, and a warning is logged.
  EXPECT_FALSE(Physics2D::Simulate(0.1f));  // the runtime steps now
  EXPECT_TRUE(Warned("Simulate"));
}

TEST_F(BodyTest, BadValuesAreRefusedWithALogLine) {
  SceneObject* crate = Crate({0, 0});
  auto* rb = crate->GetComponent<Rigidbody2D>();
  rb->set_mass(-3);
  // A refused value leaves the previous one in place rather than being clamped to some limit.
  EXPECT_FLOAT_EQ(rb->mass(), 1);
  EXPECT_TRUE(Warned("mass"));
  rb->set_drag(-1);
  EXPECT_FLOAT_EQ(rb->drag(), 0);
  // If a NaN or an infinity got into the velocity, the steps below would carry it into the
  // position, which is what the finite check looks for.
  rb->set_velocity({NAN, 0});
  rb->AddForce({INFINITY, 0});
  crate->transform().set_localScale({0, 0, 0});  // shapes vanish, nothing breaks
  Runtime::Get().RunSeconds(0.2f);
  EXPECT_TRUE(std::isfinite(rb->position().x));
  EXPECT_EQ(crate->GetComponent<Collider2D>()->shapeCount(), 0);
}

TEST_F(BodyTest, MaterialsGripAndBounce) {
  SceneObject* slope = Ground({0, 0}, {30, 1}, "slope");
  slope->transform().set_localEulerAngles({0, 0, -20});
  struct Case {
    float friction;
    bool slides;
  };
  for (Case k : {Case{0, true}, Case{2, false}}) {
    SCOPED_TRACE(k.friction);
    // A crate lying flat on this slope has its centre 1 unit from the slope's middle line, or 1 /
    // cos 20 = 1.064 straight up. At 1.1 it starts just above the surface.
    SceneObject* crate = Crate({0, 1.1f});
    crate->transform().set_localEulerAngles({0, 0, -20});
    auto* box = crate->GetComponent<Collider2D>();
    box->set_sharedMaterial(PhysicsMaterial2D{"", k.friction, 0});
    EXPECT_FLOAT_EQ(box->friction(), k.friction);
    Runtime::Get().RunSeconds(1.5f);
    float moved = std::fabs(crate->transform().position().x);
    // Holding on 20 degrees takes a friction of tan 20, about 0.36. Without any, the crate gains
    // 3.36 units per second squared and covers about 3.5 along x in 1.5 seconds.
    if (k.slides) EXPECT_GT(moved, 2.0f);
    else EXPECT_LT(moved, 0.05f);
    DestroyImmediate(crate);
  }
  // Bounciness from the body's material reaches its colliders, also at run time.
  Ground({20, 0}, {4, 1}, "floor");
  SceneObject* ball = Ball({20, 3}, 0.5f);
  ball->GetComponent<Rigidbody2D>()->set_sharedMaterial(PhysicsMaterial2D{"rubber", 0.4f, 1});
  // The centre falls 2 units, from 3 to 1, which takes about 0.64 seconds, so the run stops
  // shortly before the hit and the loop below sees the whole bounce.
  Runtime::Get().RunSeconds(0.6f);  // hits the floor at about 0.6 s
  float peak = 0;
  // Keeps the highest point, since the frame of the peak is not known exactly. 60 frames are 1.2
  // seconds, enough for the hit and the way back up.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    peak = std::max(peak, ball->transform().position().y);
  }
  EXPECT_GT(peak, 2.5f);
}

TEST_F(BodyTest, MovingAStaticShapeWakesSleepersItReaches) {
  Ground();
  SceneObject* crate = Crate({0, 0.99f});
  auto* rb = crate->GetComponent<Rigidbody2D>();
  SceneObject* pusher = Make("pusher", {-3, 1});
  // It has a collider but no body, so it counts as static and moves only through its transform.
  pusher->AddComponent<BoxCollider2D>();
  Runtime::Get().RunSeconds(3);
  // The crate must really be asleep, or the test would say nothing about waking.
  ASSERT_FALSE(rb->IsAwake());
  for (int i = 0; i < 80; ++i) {  // slides in from the left, as a tween would
    pusher->transform().Translate({0.05f, 0, 0});
    Frames(1);
  }
  // The pusher covers 80 * 0.05 = 4 units, from -3 to 1, passing the place where the crate slept.
  // A crate left asleep would still be at 0.
  EXPECT_GT(crate->transform().position().x, 1.2f);
}
