#include <cmath>

#include "PhysicsTestUtil.h"
#include "engine/physics/Joint2D.h"

using namespace physics_test;

namespace {
class JointTest : public PhysicsTest {
 protected:
  // A fixed hook at (0, 5) with a distance joint on it.
  DistanceJoint2D* Hook() {
    SceneObject* hook = Make("hook", {0, 5});
    hook->AddComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Static);
    return hook->AddComponent<DistanceJoint2D>();
  }
  static float Gap(const SceneObject* a, Vec2 b) { return (Vec2(a->transform().position()) - b).magnitude(); }
};
}  // namespace

TEST_F(JointTest, DistanceJointCanBeRetargeted) {
  DistanceJoint2D* joint = Hook();
  SceneObject* a = Ball({0, 3}, 0.25f, "a");
  SceneObject* b = Ball({3, 3}, 0.25f, "b");
  b->GetComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Static);
  joint->set_connectedBody(a->GetComponent<Rigidbody2D>());
  a->GetComponent<Rigidbody2D>()->set_velocity({4, 0});  // swings, held at 2
  Runtime::Get().RunSeconds(1);
  ASSERT_NE(joint->joint(), nullptr);
  EXPECT_NEAR(joint->distance(), 2, 1e-4f);
  EXPECT_NEAR(Gap(a, {0, 5}), 2, 0.02f);

  // Another body: the first one falls free, the new one is held where it is.
  b->GetComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Dynamic);
  joint->set_connectedBody(b->GetComponent<Rigidbody2D>());
  Runtime::Get().RunSeconds(1);
  EXPECT_LT(a->transform().position().y, 0);
  EXPECT_NEAR(joint->distance(), std::sqrt(13.0f), 1e-3f);
  EXPECT_NEAR(Gap(b, {0, 5}), std::sqrt(13.0f), 0.03f);

  // A new length pulls it up; a connected anchor hangs it by another point.
  joint->set_distance(1);
  EXPECT_FALSE(joint->autoConfigureDistance());
  Runtime::Get().RunSeconds(2);
  EXPECT_NEAR(Gap(b, {0, 5}), 1, 0.03f);
  joint->set_connectedAnchor({0, 0.5f});  // the ball's top
  Runtime::Get().RunSeconds(2);
  EXPECT_NEAR(Gap(b, {0, 5}), 1.5f, 0.05f);
}

TEST_F(JointTest, CuttingARopeHandsTheJointToANewPoint) {
  // Done the way a rope cut does it: new body at the cut, distance from the old anchor.
  DistanceJoint2D* rope = Hook();
  SceneObject* weight = Ball({0, 2}, 0.3f, "weight");
  rope->set_connectedBody(weight->GetComponent<Rigidbody2D>());
  rope->set_maxDistanceOnly(true);
  Runtime::Get().RunSeconds(0.5f);
  Vec2 cut{0, 3.5f};
  SceneObject* end = Make("rope end", {0, 0});
  auto* endBody = end->AddComponent<Rigidbody2D>();
  endBody->set_freezeRotation(true);
  rope->set_connectedBody(endBody);
  rope->set_distance((cut - Vec2(rope->transform().position()) + rope->connectedAnchor()).magnitude());
  end->transform().set_position({cut.x, cut.y, 0});
  rope->set_connectedAnchor({0, 0});
  Runtime::Get().RunSeconds(2);
  EXPECT_LT(weight->transform().position().y, -5);  // falls away
  EXPECT_NEAR(Gap(end, {0, 5}), 1.5f, 0.03f);
  EXPECT_NEAR(end->transform().position().x, 0, 1e-3f);
}

TEST_F(JointTest, RopeOnlyPullsAndBrokenJointsLetGo) {
  DistanceJoint2D* rope = Hook();
  rope->set_maxDistanceOnly(true);
  rope->set_autoConfigureDistance(false);
  rope->set_distance(3);
  SceneObject* ball = Ball({0, 4}, 0.25f);
  Ground({0, 0});
  rope->set_connectedBody(ball->GetComponent<Rigidbody2D>());
  Runtime::Get().RunSeconds(2);
  EXPECT_NEAR(ball->transform().position().y, 2, 0.03f);  // slack, then taut at 3

  DestroyImmediate(ball);  // the joint is broken, nothing else happens
  Runtime::Get().RunSeconds(0.2f);
  EXPECT_EQ(rope->joint(), nullptr);
  EXPECT_EQ(rope->connectedBody(), nullptr);

  // Without a connected body the joint holds to a world point.
  SceneObject* free = Ball({2, 5}, 0.25f, "free");
  auto* pin = free->AddComponent<DistanceJoint2D>();
  pin->set_connectedAnchor({2, 6});
  Runtime::Get().RunSeconds(1);
  EXPECT_NEAR(Gap(free, {2, 6}), 1, 0.02f);
}

TEST_F(JointTest, HingeLimitsReadAndSetAtRunTime) {
  SceneObject* plank = Make("plank", {1, 0});
  plank->AddComponent<Rigidbody2D>();
  plank->AddComponent<BoxCollider2D>()->set_size({2, 0.2f});
  auto* hinge = plank->AddComponent<HingeJoint2D>();
  hinge->set_anchor({-1, 0});  // the left end, held in the world
  hinge->set_useLimits(true);
  hinge->set_limits({-30, 30});
  Runtime::Get().RunSeconds(2);
  EXPECT_NEAR(hinge->jointAngle(), -30, 1.0f);
  EXPECT_NEAR(plank->transform().eulerAngles().z, 330, 1.0f);
  JointAngleLimits2D l = hinge->limits();
  l.min = -70;
  hinge->set_limits(l);
  Runtime::Get().RunSeconds(2);
  EXPECT_NEAR(hinge->jointAngle(), -70, 1.0f);
  EXPECT_FLOAT_EQ(hinge->limits().max, 30);
  // The end stays on the pin.
  Vec2 pinned = plank->transform().TransformPoint({-1, 0, 0});
  ExpectNear(pinned, {0, 0}, 0.02f);
}

TEST_F(JointTest, JointWithoutABodyLogsOnce) {
  SceneObject* lonely = Make("lonely", {0, 0});
  lonely->AddComponent<DistanceJoint2D>();
  Runtime::Get().RunSeconds(0.2f);
  EXPECT_TRUE(Warned("DistanceJoint2D on 'lonely' needs an enabled Rigidbody2D"));
  EXPECT_EQ(warnings.size(), 1u);
}
