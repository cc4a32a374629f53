/*
 * Checks ray, box and circle casts, overlap tests and collider geometry against positions worked
 * out by hand. Many tests share one row of three boxes, so the expected distances are gaps between
 * known faces. Queries follow directly on scene changes without a frame between them, so they have
 * to see fresh transforms and shapes. Global query settings changed partway through a test stay in
 * force for the calls after it, so the order of those checks matters.
 */
#include <array>

#include "PhysicsTestUtil.h"
#include "engine/core/Template.h"

using namespace physics_test;

namespace {
class QueryTest : public PhysicsTest {
 protected:
  // Three unit boxes along x at 0, 3 and 6 (the middle one a trigger on layer 8).
  void Row() {
    // The boxes span -0.5 to 0.5, 2.5 to 3.5 and 5.5 to 6.5 on x. The distances expected in the
    // tests follow from these faces.
    for (int i = 0; i < 3; ++i) {
      SceneObject* o = Make("box" + std::to_string(i), {3.0f * i, 0});
      o->AddComponent<BoxCollider2D>();
      if (i == 1) {
        o->GetComponent<Collider2D>()->set_isTrigger(true);
        o->set_layer(8);
      }
    }
  }
  static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider ? h.collider->gameObject().name() : "?");
    return out;
  }
};
using NameList = std::vector<std::string>;
}  // namespace

TEST_F(QueryTest, RaysHitNearestFirst) {
  Row();
  auto hits = Physics2D::RaycastAll({-5, 0}, {1, 0});
  EXPECT_EQ(Names(hits), (NameList{"box0", "box1", "box2"}));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_NEAR(hits[0].distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hits[2].distance, 10.5f, 1e-4f);
  ExpectNear(hits[0].point, {-0.5f, 0});
  ExpectNear(hits[0].normal, {-1, 0});
  // With no distance given, the fraction is taken of a length of 1e5, so it is tiny here: 4.5 /
  // 1e5 = 0.000045.
  EXPECT_NEAR(hits[0].fraction, 4.5f / 1e5f, 1e-6f);

  // Going left from 10, the first face is box2's right one at 6.5, hence 3.5. The cast of length 3
  // below stops at 7 and misses.
  RaycastHit2D first = Physics2D::Raycast({10, 0}, {-1, 0}, 20);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.collider->gameObject().name(), "box2");
  EXPECT_NEAR(first.distance, 3.5f, 1e-4f);
  EXPECT_NEAR(first.fraction, 3.5f / 20, 1e-5f);
  EXPECT_FALSE(Physics2D::Raycast({10, 0}, {-1, 0}, 3));  // too short
  EXPECT_FALSE(Physics2D::Raycast({10, 0}, {0, 0}));       // no direction

  // Masks and triggers.
  EXPECT_EQ(Names(Physics2D::RaycastAll({-5, 0}, {1, 0}, 100, ~(1 << 8))), (NameList{"box0", "box2"}));
  // Stays off for the rest of this test and affects the plain calls. The filter overload below
  // goes by its own filter, so it still finds all three boxes.
  Physics2D::set_queriesHitTriggers(false);
  EXPECT_EQ(Names(Physics2D::RaycastAll({-5, 0}, {1, 0})), (NameList{"box0", "box2"}));
  ContactFilter2D withTriggers;
  std::vector<RaycastHit2D> found;
  EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, withTriggers, found, 100), 3);

  // A ray that starts inside a collider hits it at distance 0.
  RaycastHit2D inside = Physics2D::Raycast({0.2f, 0}, {1, 0});
  EXPECT_EQ(inside.collider->gameObject().name(), "box0");
  EXPECT_FLOAT_EQ(inside.distance, 0);
  Physics2D::set_queriesStartInColliders(false);
  // box0 is skipped because the ray starts in it, and box1 because triggers are still switched
  // off, so box2 is the first one left.
  EXPECT_EQ(Physics2D::Raycast({0.2f, 0}, {1, 0}).collider->gameObject().name(), "box2");

  // Ends at x = -1, half a unit short of box0. The longer line after it reaches into box1 as well,
  // but that is a trigger, so one hit remains.
  RaycastHit2D line = Physics2D::Linecast({-2, 0}, {-1, 0});
  EXPECT_FALSE(line);
  EXPECT_EQ(Physics2D::LinecastAll({-2, 0}, {3, 0}).size(), 1u);
}

TEST_F(QueryTest, BoxCastCountsStartOverlapAtZeroAndSortsHits) {
  Row();
  // The cast box spans -0.1 to 0.9 and so already overlaps box0. Its front face at 0.9 has 2.5 -
  // 0.9 = 1.6 to go to box1 and 5.5 - 0.9 = 4.6 to box2.
  auto hits = Physics2D::BoxCastAll({0.4f, 0}, {1, 1}, 0, {1, 0}, 10);
  EXPECT_EQ(Names(hits), (NameList{"box0", "box1", "box2"}));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_FLOAT_EQ(hits[0].distance, 0);
  EXPECT_NEAR(hits[1].distance, 1.6f, 0.02f);  // box edges meet after 1.6
  EXPECT_NEAR(hits[2].distance, 4.6f, 0.02f);
  ExpectNear(hits[1].normal, {-1, 0}, 1e-3f);
  EXPECT_NEAR(hits[1].point.x, 2.5f, 0.02f);
  // The centroid is the centre of the cast box at the moment of contact, whereas point lies on the
  // surface that was hit.
  ExpectNear(hits[1].centroid, {0.4f + hits[1].distance, 0});

  RaycastHit2D first = Physics2D::BoxCast({0.4f, 0}, {1, 1}, 0, {1, 0}, 10);
  EXPECT_EQ(first.collider->gameObject().name(), "box0");
  EXPECT_FLOAT_EQ(first.distance, 0);

  // Turned 45 degrees the box reaches further by half its diagonal.
  RaycastHit2D turned = Physics2D::BoxCast({-5, 0}, {1, 1}, 45, {1, 0}, 10);
  // Half the diagonal of a unit box is about 0.707, so the corner meets the face at -0.5 after 4.5
  // - 0.707 = 3.793.
  EXPECT_NEAR(turned.distance, 4.5f - std::sqrt(0.5f), 0.02f);

  // Distance 0 is a pure overlap test.
  EXPECT_EQ(Physics2D::BoxCastAll({3, 0}, {1, 1}, 0, {1, 0}, 0).size(), 1u);
  // At 1.5 the box spans 1 to 2, clear of both neighbours.
  EXPECT_TRUE(Physics2D::BoxCastAll({1.5f, 0}, {1, 1}, 0, {1, 0}, 0).empty());
}

TEST_F(QueryTest, CircleCastWithAndWithoutDistance) {
  Row();
  // With distance 0 the direction has no effect. The circle covers -0.5 to 3.5 on x, and box2
  // begins only at 5.5.
  auto around = Physics2D::CircleCastAll({1.5f, 0}, 2.0f, {1, 1}, 0, Physics2D::AllLayers);
  EXPECT_EQ(around.size(), 2u);  // box0 and box1, both within reach
  RaycastHit2D hit = Physics2D::CircleCast({3, 5}, 0.5f, {0, -1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "box1");
  // From y = 5 down to the box top at 0.5 is 4.5, less the radius of 0.5.
  EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
  ExpectNear(hit.normal, {0, 1}, 1e-3f);
}

TEST_F(QueryTest, HitsNameTheBodyAndItsTransform) {
  SceneObject* cart = Make("cart", {0, 0});
  auto* rb = cart->AddComponent<Rigidbody2D>();
  rb->set_bodyType(RigidbodyType2D::Kinematic);
  // The child has a collider but no body of its own, so its shape belongs to the cart's body.
  SceneObject* side = Make("side", {2, 0}, &cart->transform());
  side->AddComponent<BoxCollider2D>();
  RaycastHit2D hit = Physics2D::Raycast({5, 0}, {-1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "side");
  EXPECT_EQ(hit.rigidbody.get(), rb);
  // The hit's transform is that of the body, not of the collider's own object, so it differs from
  // hit.collider here.
  EXPECT_EQ(hit.transform.get(), &cart->transform());
  // A kept hit reads as empty once its collider is gone.
  DestroyImmediate(side);
  EXPECT_FALSE(hit);
}

TEST_F(QueryTest, OverlapsWithFilters) {
  Row();
  // Gives box2 a depth inside the -5 to -1 range of the depth filter below, while the other two
  // stay at 0. The overlap tests without a depth range are not affected.
  Find("box2")->transform().set_localPosition({6, 0, -3});
  EXPECT_EQ(Physics2D::OverlapPoint({3.2f, 0.2f})->gameObject().name(), "box1");
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapBoxAll({3, 0}, {7, 0.5f}, 0).size(), 3u);
  // Spans 0.55 to 2.45, just inside the gap from 0.5 to 2.5. Turned by 45 degrees it reaches only
  // about 0.85 to either side, so it still touches nothing.
  EXPECT_EQ(Physics2D::OverlapBoxAll({1.5f, 0}, {1.9f, 0.5f}, 0).size(), 0u);
  EXPECT_EQ(Physics2D::OverlapBoxAll({1.5f, 0}, {1.9f, 0.5f}, 45).size(), 0u);
  // Reaches from 0.4 to 2.6, just past the facing sides of box0 and box1.
  EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 1.1f).size(), 2u);

  struct Case {
    const char* what;
    ContactFilter2D filter;
    size_t count;
  };
  ContactFilter2D noTriggers;
  noTriggers.useTriggers = false;
  ContactFilter2D layer8;
  layer8.SetLayerMask(1 << 8);
  ContactFilter2D deep;
  deep.SetDepth(-5, -1);
  for (const Case& k : {Case{"all", ContactFilter2D::NoFilter(), 3}, Case{"no triggers", noTriggers, 2},
                        Case{"layer 8", layer8, 1}, Case{"depth", deep, 1}}) {
    SCOPED_TRACE(k.what);
    std::vector<Collider2D*> out;
    EXPECT_EQ(static_cast<size_t>(Physics2D::OverlapBox({3, 0}, {7, 0.5f}, 0, k.filter, out)), k.count);
    EXPECT_EQ(out.size(), k.count);
  }
}

TEST_F(QueryTest, OverlapColliderIntoAFixedBuffer) {
  SceneObject* zone = Make("zone", {0, 0});
  auto* box = zone->AddComponent<BoxCollider2D>();
  box->set_size({4, 4});
  box->set_isTrigger(true);
  // The centres run from -1.5 to 1.5 in steps of 0.75, so with radius 0.2 all five lie within the
  // zone's half-width of 2.
  for (int i = 0; i < 5; ++i) Make("drop" + std::to_string(i), {-1.5f + 0.75f * i, 0})->AddComponent<CircleCollider2D>()
                                  ->set_radius(0.2f);
  Make("outside", {5, 0})->AddComponent<CircleCollider2D>();
  std::vector<Collider2D*> all;
  EXPECT_EQ(Physics2D::OverlapCollider(*box, ContactFilter2D{}, all), 5);
  std::array<Collider2D*, 3> buffer{};
  // The return value is the number written, capped by the buffer's size, not the five that
  // overlap.
  EXPECT_EQ(Physics2D::OverlapCollider(*box, ContactFilter2D{}, std::span<Collider2D*>(buffer)), 3);
  EXPECT_NE(buffer[2], nullptr);
  EXPECT_EQ(box->OverlapCollider(ContactFilter2D{}, all), 5);
  // A disabled collider overlaps nothing.
  box->set_enabled(false);
  EXPECT_EQ(Physics2D::OverlapCollider(*box, ContactFilter2D{}, all), 0);
}

TEST_F(QueryTest, ColliderGeometryReadsBack) {
  SceneObject* o = Make("o", {2, 1});
  o->transform().set_localScale({2, 1, 1});
  auto* box = o->AddComponent<BoxCollider2D>();
  box->set_size({1, 2});
  box->set_offset({0.5f, 0});
  // Scale applies to size and offset alike: the centre is 2 + 0.5 * 2 = 3 on x and the width 1 * 2
  // = 2. The box thus covers 2 to 4 by 0 to 2.
  Bounds2D b = box->bounds();
  ExpectNear(b.center, {3, 1});
  ExpectNear(b.size, {2, 2});
  ExpectNear(box->ClosestPoint({10, 1}), {4, 1});
  // A point inside the collider is its own closest point; it is not pushed out to the edge.
  ExpectNear(box->ClosestPoint({3, 1}), {3, 1});
  EXPECT_TRUE(box->OverlapPoint({3.9f, 1.9f}));
}
