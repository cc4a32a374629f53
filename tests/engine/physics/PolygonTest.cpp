/*
 * Checks how polygon paths become convex pieces and how colliders built from them behave. The
 * first tests call the decomposition directly with sound and degenerate paths, with no scene. The
 * later ones go through PolygonCollider2D and EdgeCollider2D in a running scene, where a rejected
 * path shows up as a log line and a missing shape. The last two feed random paths and odd query
 * arguments, and mostly check that the answers stay sane.
 */
#include <cmath>

#include "PhysicsTestUtil.h"
#include "engine/core/Clock.h"
#include "engine/physics/PolygonDecomposition.h"

using namespace physics_test;

namespace {
// Alternates outer and inner radius over 2 * points vertices, counter-clockwise from (outer, 0).
// Star(5, 2, 0.8f) gives ten vertices 36 degrees apart, with the odd ones being the notches.
std::vector<Vec2> Star(int points, float outer, float inner) {
  std::vector<Vec2> p;
  for (int i = 0; i < 2 * points; ++i) {
    float a = kPi * i / points;
    float r = i % 2 ? inner : outer;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

std::vector<Vec2> Circle(int n, float r) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) p.push_back({r * std::cos(2 * kPi * i / n), r * std::sin(2 * kPi * i / n)});
  return p;
}

class PolygonTest : public PhysicsTest {};
}  // namespace

TEST(PolygonDecompositionTest, SplitsIntoConvexPiecesThatCoverThePath) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;
    // A range, because a path can be cut in several valid ways; the test does not pin down one
    // particular cut.
    size_t minPieces, maxPieces;
  };
  const std::vector<Case> cases = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
      {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2, 3},
      {"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 3, 4},
      {"twelve-sided", Circle(12, 1), 2, 3},
      {"star", Star(5, 2, 0.8f), 5, 8},
      {"repeats and straight runs", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.0001f}}, 1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    polygon::Pieces p = polygon::Decompose(k.path);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_GE(p.convex.size(), k.minPieces);
    EXPECT_LE(p.convex.size(), k.maxPieces);
    float area = 0;
    for (auto& piece : p.convex) {
      // Box2D takes at most 8 vertices per polygon by default. That is why the convex twelve-sided
      // path still needs at least two pieces.
      EXPECT_LE(piece.size(), 8u);
      EXPECT_TRUE(polygon::IsConvex(piece));
      EXPECT_TRUE(polygon::Acceptable(piece));
      EXPECT_GT(polygon::SignedArea(piece), 0);  // counter-clockwise
      area += polygon::SignedArea(piece);
    }
    // Together with the positive area of each piece, an equal sum guards against lost or doubly
    // covered parts. The L, for instance, must add up to 3. A clockwise path has a negative signed
    // area, hence the fabs.
    EXPECT_NEAR(area, std::fabs(polygon::SignedArea(k.path)), 1e-3f);
  }
}

TEST(PolygonDecompositionTest, RejectsDegeneratePaths) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;
    const char* reason;
  };
  // Points are counted after near repeats and straight runs are dropped. The four points on a line
  // thus fail as too few, and so do three points that lie within 0.001 of each other.
  const std::vector<Case> cases = {
      {"empty", {}, "fewer than three"},
      {"two points", {{0, 0}, {1, 1}}, "fewer than three"},
      {"same point", {{1, 1}, {1, 1}, {1, 1.001f}}, "fewer than three"},
      {"a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "fewer than three"},
      {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, "cross"},
      {"hairline", {{0, 0}, {10, 0}, {10, 0.000001f}}, ""},
      {"not a number", {{0, 0}, {NAN, 0}, {1, 1}}, "fewer than three"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    polygon::Pieces p = polygon::Decompose(k.path);
    EXPECT_FALSE(p.ok());
    // A rejected path yields no pieces at all, so a caller never gets part of a shape.
    EXPECT_TRUE(p.convex.empty());
    EXPECT_NE(p.error.find(k.reason), std::string::npos) << p.error;
  }
}

TEST_F(PolygonTest, ConcaveColliderHoldsABallInItsCup) {
  SceneObject* cup = Make("cup", {0, 0});
  auto* poly = cup->AddComponent<PolygonCollider2D>();
  // A floor 0.5 thick with a wall 0.5 wide at either side. That takes at least three convex
  // pieces, and the ball's centre comes to rest at 0.5 + 0.4 = 0.9.
  poly->SetPath(0, {{-2, 0}, {2, 0}, {2, 3}, {1.5f, 3}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 3}, {-2, 3}});
  SceneObject* ball = Ball({0.5f, 5}, 0.4f);
  Runtime::Get().RunSeconds(4);
  EXPECT_GE(poly->shapeCount(), 3);
  Vec3 p = ball->transform().position();
  EXPECT_NEAR(p.y, 0.9f, 0.05f);  // rests on the floor of the cup
  EXPECT_LT(std::fabs(p.x), 1.5f);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PolygonTest, BadPathIsLeftOutWithALogLine) {
  SceneObject* wall = Make("wall", {0, 0});
  auto* poly = wall->AddComponent<PolygonCollider2D>();
  // The edges (0, 0)-(1, 1) and (1, 0)-(0, 1) cross at (0.5, 0.5), which is what the log line
  // below reports.
  poly->SetPath(0, {{0, 0}, {1, 1}, {1, 0}, {0, 1}});
  poly->SetPath(1, {{3, 0}, {4, 0}, {4, 1}});
  Frames(1);
  EXPECT_EQ(poly->shapeCount(), 1);  // the good path still builds
  EXPECT_TRUE(Warned("PolygonCollider2D on 'wall': path 0 is left out (edges cross each other)"));
  EXPECT_EQ(Physics2D::OverlapPoint({3.9f, 0.5f}), poly);
  // Set back to something sound at run time.
  poly->SetPath(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // No frame runs after SetPath, so the query itself must see the new shape.
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), poly);
  // Counts path points, not pieces: 4 in path 0 plus 3 in path 1.
  EXPECT_EQ(poly->GetTotalPointCount(), 7);
  // An index past the last path reads as an empty path.
  EXPECT_EQ(poly->GetPath(5).size(), 0u);
}

TEST_F(PolygonTest, EdgeColliderIsTwoSided) {
  SceneObject* line = Make("line", {0, 0});
  auto* edge = line->AddComponent<EdgeCollider2D>();
  edge->set_points({{-3, 0}, {0, 0}, {3, 0}});
  SceneObject* above = Ball({-1, 2}, 0.3f, "above");
  SceneObject* below = Ball({1, -2}, 0.3f, "below");
  // Negative gravity makes this ball fall upwards, so it meets the line from below.
  below->GetComponent<Rigidbody2D>()->set_gravityScale(-1);
  Runtime::Get().RunSeconds(2);
  EXPECT_EQ(edge->edgeCount(), 2);
  EXPECT_NEAR(above->transform().position().y, 0.3f, 0.03f);
  EXPECT_NEAR(below->transform().position().y, -0.3f, 0.03f);
}

TEST_F(PolygonTest, OddPathsNeverUpsetBox2D) {
  // Box2D aborts on shapes it cannot take; whatever a level file holds must not reach it.
  Random rng(7);
  SceneObject* o = Make("odd", {0, 0});
  // Mass then comes from the shapes, so tiny or missing ones also put the mass calculation to the
  // test.
  o->AddComponent<Rigidbody2D>()->set_useAutoMass(true);
  auto* poly = o->AddComponent<PolygonCollider2D>();
  for (int i = 0; i < 300; ++i) {
    int n = rng.Range(1, 14);
    // Cycles through tiny, ordinary and huge paths, so that both ends of the size range come up in
    // a third of the rounds each.
    float scale = i % 3 == 0 ? 0.004f : (i % 3 == 1 ? 1.0f : 300.0f);
    std::vector<Vec2> path;
    for (int k = 0; k < n; ++k) {
      Vec2 p{rng.Range(-1.0f, 1.0f) * scale, rng.Range(-1.0f, 1.0f) * scale};
      if (k > 0 && rng.Range(0, 4) == 0) p = path.back() + Vec2{1e-4f, 0};  // near repeats
      path.push_back(p);
    }
    poly->SetPath(0, path);
    // The range spans zero, so shapes get mirrored as well as squashed almost flat.
    o->transform().set_localScale({rng.Range(-2.0f, 2.0f), rng.Range(-2.0f, 2.0f), 1});
    // Applies the new path and scale now; otherwise the 300 rounds would pass without a step in
    // between.
    Physics2D::SyncTransforms();
    EXPECT_GE(poly->shapeCount(), 0);
  }
  Frames(5);
  // A bad mass or shape would tend to show up as a NaN or infinite position once the body has
  // moved.
  EXPECT_TRUE(std::isfinite(o->transform().position().y));
}

TEST_F(PolygonTest, OddQueriesAnswerSafely) {
  Ground();
  Ball({0, 1}, 0.5f);
  Frames(1);
  // A box of zero size still hits what lies below it, much as a ray would.
  EXPECT_TRUE(Physics2D::BoxCastAll({0, 3}, {0, 0}, 0, {0, -1}, 10).size() >= 1);
  EXPECT_FALSE(Physics2D::CircleCast({NAN, 0}, 1, {0, -1}));
  EXPECT_FALSE(Physics2D::Raycast({0, 3}, {NAN, 1}));
  EXPECT_TRUE(Physics2D::CircleCastAll({0, 3}, -1, {0, -1}, Physics2D::Infinity).size() >= 1);
  // Exactly the ground and the ball: a huge radius neither loses colliders nor reports one twice.
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1e9f).size() == 2);
  EXPECT_TRUE(Physics2D::BoxCastAll({0, 3}, {1, 1}, NAN, {0, 0}, 5).empty());
}
