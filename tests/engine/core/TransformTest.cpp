/*
 * Checks how transforms combine through parents, and how angles, sibling order and change counts
 * behave. Tests build small parent and child trees, set local or world values on one side and read
 * the other back. World values are derived from the whole parent chain, so setting a world
 * position has to solve for the local one. The fixture adds nothing to its base class beyond a
 * name for the tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {
class TransformTest : public testsupport::RuntimeTest {
 protected:
};

// Compares each axis by itself, with a margin for the rounding that rotations bring.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(TransformTest, WorldFromParentChain) {
  SceneObject* p = SceneObject::Create("p");
  p->transform().set_localPosition({1, 2, 0});
  p->transform().set_localEulerAngles({0, 0, 90});
  p->transform().set_localScale({2, 2, 1});
  SceneObject* c = SceneObject::Create("c", &p->transform());
  c->transform().set_localPosition({1, 0, 0});
  // Scale comes first, then rotation, then the parent's position: (1, 0) doubles to (2, 0), turns
  // by 90 degrees to (0, 2), and adding (1, 2) gives (1, 4).
  ExpectNear(c->transform().position(), {1, 4, 0});
  EXPECT_NEAR(c->transform().eulerAngles().z, 90, 1e-3);
  c->transform().set_position({0, 0, 0});
  ExpectNear(c->transform().position(), {0, 0, 0});
  // The same steps backwards: (0, 0) minus (1, 2) is (-1, -2), turned by -90 degrees it is (-2,
  // 1), and halved it is (-1, 0.5).
  ExpectNear(c->transform().localPosition(), {-1, 0.5f, 0});
}

TEST_F(TransformTest, EulerReadBackInZeroTo360) {
  SceneObject* o = SceneObject::Create("o");
  struct Case {
    float set, expect;
  };
  // Angles read back from 0 up to 360: -30 becomes 330 and 370 becomes 10. An input of 360 must
  // come back as 0, and a result just under 360 would fail too.
  for (Case k : {Case{-30, 330}, Case{370, 10}, Case{0, 0}, Case{360, 0}, Case{-90, 270}}) {
    o->transform().set_localEulerAngles({0, 0, k.set});
    EXPECT_NEAR(o->transform().localEulerAngles().z, k.expect, 1e-3) << k.set;
    EXPECT_NEAR(o->transform().eulerAngles().z, k.expect, 1e-3) << k.set;
  }
}

TEST_F(TransformTest, YRotation180MirrorsChildren) {
  SceneObject* p = SceneObject::Create("p");
  p->transform().set_localEulerAngles({0, 180, 0});
  SceneObject* c = SceneObject::Create("c", &p->transform());
  c->transform().set_localPosition({2, 1, 0});
  // Half a turn about Y flips the sign of x and leaves y alone.
  ExpectNear(c->transform().position(), {-2, 1, 0});
  EXPECT_TRUE(c->transform().isMirrored());
  // The double negative demands that the parent counts as mirrored too, not only its child.
  EXPECT_FALSE(p->transform().isMirrored() == false);
  ExpectNear(c->transform().right(), {-1, 0, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldPlacement) {
  SceneObject* a = SceneObject::Create("a");
  a->transform().set_position({5, 5, 0});
  a->transform().set_localEulerAngles({0, 0, 45});
  SceneObject* b = SceneObject::Create("b");
  b->transform().set_position({1, 1, 0});
  // By default the world placement is kept, so the local values are recomputed: the world angle
  // stays 0 under a parent turned by 45 degrees.
  b->transform().SetParent(&a->transform());
  ExpectNear(b->transform().position(), {1, 1, 0});
  EXPECT_NEAR(b->transform().eulerAngles().z, 0, 1e-3);
  // Passing false keeps the local values instead, so the object may move in the world. With no
  // parent, as after the next call, local and world positions are the same.
  b->transform().SetParent(&a->transform(), false);
  b->transform().SetParent(nullptr, false);
  ExpectNear(b->transform().position(), b->transform().localPosition());
}

TEST_F(TransformTest, SiblingOrder) {
  SceneObject* p = SceneObject::Create("p");
  SceneObject* a = SceneObject::Create("a", &p->transform());
  SceneObject* b = SceneObject::Create("b", &p->transform());
  SceneObject* c = SceneObject::Create("c", &p->transform());
  // The order goes from a, b, c to b, c, a, and SetAsFirstSibling below turns that into c, b, a.
  a->transform().SetAsLastSibling();
  EXPECT_EQ(p->transform().GetChild(0), &b->transform());
  EXPECT_EQ(a->transform().GetSiblingIndex(), 2);
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(p->transform().GetChild(0), &c->transform());
  EXPECT_EQ(p->transform().Find("b"), &b->transform());
}

TEST_F(TransformTest, ChangeCountBumpsForDescendants) {
  SceneObject* p = SceneObject::Create("p");
  SceneObject* c = SceneObject::Create("c", &p->transform());
  auto before = c->transform().changeCount();
  // Only the parent is touched, yet the child's count has to rise, since its world placement
  // changed. The test asks for a larger count, not for a rise of exactly one.
  p->transform().set_localPosition({1, 0, 0});
  EXPECT_GT(c->transform().changeCount(), before);
}
