// Fill shapes: the grid inside boxes, circles and polygons, the drops placed on it, the
// trigger that counts tagged bodies, and the spawner's fill check.
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "game/fluids/ColliderFiller.h"
#include "tests/game/fluids/FluidKit.h"

namespace {

using namespace fluidtest;
using engine::Vec2;

class FillTest : public FluidTest {
 protected:
  // Builds a trigger box of the given size with a filler on it and hands the box back through `c`.
  // No spawner is set, so the filler works from the radius given here.
  Hydrel::ColliderFiller* Filler(engine::Collider2D*& c, Vec2 boxSize) {
    auto* o = engine::SceneObject::Create("Shape");
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->set_isTrigger(true);
    box->set_size(boxSize);
    c = box;
    auto* f = o->AddComponent<Hydrel::ColliderFiller>();
    f->radius = 0.675f;  // a drop of scale 0.45 with a collider of 1.5
    f->collider = box;
    return f;
  }
};

TEST_F(FillTest, BoxGridPoints) {
  struct Case {
    Vec2 size;
    size_t inside;
  } cases[] = {{{2, 1}, 0}, {{3, 3}, 4}, {{1.4f, 1.4f}, 1}};
  // Points sit one radius in from the low edges, a diameter (1.35) apart. A side of 3 takes two,
  // one of 1.4 takes one, and a side of 1 takes none, which empties the whole 2 x 1 box.
  for (const Case& c : cases) {
    engine::Collider2D* col = nullptr;
    Hydrel::ColliderFiller* f = Filler(col, c.size);
    f->Refresh();
    EXPECT_EQ(f->PointsInside().size(), c.inside) << c.size.x << "x" << c.size.y;
    if (c.inside == 4) {
      Vec2 lo = -c.size * 0.5f;
      // Index 1 is the next column and index 2 starts the next row, so the order runs along x
      // first. Both lie 0.675 + 1.35 = 2.025 from the low edge.
      EXPECT_NEAR(f->PointsInside()[1].x - lo.x, 2.025f, 1e-4f);
      EXPECT_NEAR(f->PointsInside()[2].y - lo.y, 2.025f, 1e-4f);
    }
    f->Masked = true;
    f->Refresh();
    EXPECT_EQ(f->PointsOutside().size(), c.inside) << "masked swaps the sides";
  }
}

TEST_F(FillTest, EvenOddPolygonAndDecagon) {
  // A U shape: the notch is outside.
  std::vector<Vec2> u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  EXPECT_TRUE(Hydrel::ColliderFiller::IsPointInPolygon({0.5f, 2}, u));
  // A ray to the right from (1.5, 2) crosses the edges at x = 2 and x = 3, an even count, so the
  // point is outside. From (0.5, 2) it crosses three and is inside.
  EXPECT_FALSE(Hydrel::ColliderFiller::IsPointInPolygon({1.5f, 2}, u));
  // The third argument turns the answer round. The empty outline below gives false.
  EXPECT_TRUE(Hydrel::ColliderFiller::IsPointInPolygon({1.5f, 2}, u, true));
  EXPECT_FALSE(Hydrel::ColliderFiller::IsPointInPolygon({1, 1}, {}));
  auto* o = engine::SceneObject::Create("Round");
  auto* circle = o->AddComponent<engine::CircleCollider2D>();
  circle->set_radius(1);
  auto pts = Hydrel::ColliderFiller::GetCirclePoints(*circle, 10);
  ASSERT_EQ(pts.size(), 10u);
  EXPECT_NEAR(pts[0].x, 1, 1e-5f);
  // Near the rim between two outline points: inside the circle, outside the decagon.
  float a = 3.14159265f / 10;
  // At 18 degrees, midway between outline points at 0 and 36, the decagon's edge is cos(18°) =
  // 0.951 from the centre. A distance of 0.97 falls between that edge and the circle.
  Vec2 rim{0.97f * std::cos(a), 0.97f * std::sin(a)};
  EXPECT_FALSE(Hydrel::ColliderFiller::IsPointInPolygon(rim, pts));
}

TEST_F(FillTest, FillPlacesDropsAndTellsWhenTheShapeHasMorePoints) {
  ASSERT_TRUE(Play({Spawner("Water", 0, 3, 10, 2)}));
  Hydrel::Hydrel_Spawner* s = All<Hydrel::Hydrel_Spawner>().front();
  // Ends the emission the level began, so the drops counted below are those that Fill places.
  s->Restore();
  engine::Collider2D* col = nullptr;
  Hydrel::ColliderFiller* f = Filler(col, {1.6f, 1.6f});
  f->hydrel_Spawner = s;
  f->Refresh();
  size_t points = f->PointsInside().size();
  // At the helper's radius a 1.6 box would hold a single point, so passing ten needs Refresh to
  // use a smaller spacing once a spawner is assigned.
  ASSERT_GT(points, 10u);
  // Refresh writes the number of points into the spawner, even beyond its pool of ten.
  EXPECT_EQ(s->DropsUsed, static_cast<int>(points));
  f->Fill();
  EXPECT_TRUE(log.Contains("Points in the shape exceed the number of drops. You should increment to " +
                           std::to_string(points) + " drops in the spawner"));
  // Fill stops at the pool's size and logs the shortfall; the points left over get no drop.
  EXPECT_EQ(ActiveDrops(s), 10);
  // Drop i goes to point i, so the order of the grid is also the order of the drops.
  EXPECT_NEAR(s->Drop(3)->transform().position().x, f->PointsInside()[3].x, 1e-4f);
  f->hydrel_Spawner = nullptr;
  f->Fill();
  EXPECT_TRUE(log.Contains("Hydrel Spawner is NULL!"));
  f->collider = nullptr;
  std::vector<engine::Vec3> in, out;
  EXPECT_FALSE(f->GetPointsInCollider(nullptr, 1, in, out));
  EXPECT_TRUE(log.Contains("Collider is NULL!"));
}

TEST_F(FillTest, TheTriggerCountsItsTagOncePerBodyAndOnlyWhenChecking) {
  auto* o = engine::SceneObject::Create("Trigger");
  auto* box = o->AddComponent<engine::BoxCollider2D>();
  box->set_isTrigger(true);
  box->set_size({1, 1});
  auto* filler = o->AddComponent<Hydrel::ColliderFiller>();
  // Spacing is 0.5, so the unit box holds 2 x 2 = 4 points and one body is far from filling it.
  filler->radius = 0.25f;
  filler->collider = box;
  auto* t = o->AddComponent<Hydrel::Extentions::ColliderTrigger>();
  t->colliderFiller = filler;
  t->tags = {"Water"};
  int trues = 0, falses = 0;
  t->onTrue.AddListener([&] { ++trues; });
  t->onFalse.AddListener([&] { ++falses; });
  rt().Frame();
  EXPECT_EQ(falses, 1);  // at start
  ASSERT_EQ(filler->InsidePointsCount(), 4);
  auto* water = engine::SceneObject::Create("Drop");
  water->set_tag("Water");
  auto* col = water->AddComponent<engine::CircleCollider2D>();
  t->OnTriggerEnter2D(*col);
  // Still the one event from the start: with `check` off an enter raises neither.
  EXPECT_EQ(falses + trues, 1) << "check off";
  t->check = true;
  t->OnTriggerEnter2D(*col);
  // The same collider entering again adds nothing to `inArea` and raises no event, so `falses`
  // goes up by one for the two calls.
  t->OnTriggerEnter2D(*col);
  EXPECT_EQ(falses, 2);
  EXPECT_EQ(t->inArea.size(), 1u);
  t->OnTriggerExit2D(*col);
  EXPECT_EQ(falses, 3);
  filler->pointsInside.clear();  // no points: full at every change
  t->OnTriggerEnter2D(*col);
  EXPECT_EQ(trues, 1);
}

TEST_F(FillTest, TheFillCheckRaisesOnceAtItsThreshold) {
  std::vector<std::string> records = Cup(-1.5f, 1.5f, -3, 0);
  records.push_back(Spawner("Water", 0, 2, 40, 3));
  ASSERT_TRUE(Play(records, 1));
  Hydrel::Hydrel_Spawner* s = All<Hydrel::Hydrel_Spawner>().front();
  auto* shape = engine::SceneObject::Create("Shape");
  // The 3 x 2 box centred here spans y from -3 to -1, the lower part of the cup, where the water
  // collects.
  shape->transform().set_position({0, -2, 0});
  auto* box = shape->AddComponent<engine::BoxCollider2D>();
  box->set_isTrigger(true);
  box->set_size({3, 2});
  s->ShapeFillCollider2D = box;
  s->ShapeFillAccuracy = 0.8f;
  int fills = 0;
  s->OnValidateShapeFill.AddListener([&](engine::SceneObject* o, engine::SceneObject*) {
    ++fills;
    EXPECT_EQ(o, &Hydrel::Hydrel_Spawner::instance->gameObject());
  });
  rt().RunSeconds(0.5f);  // past the set-up's pending stop request
  s->StartCheckingFillShape();
  rt().Frame();
  EXPECT_FALSE(s->_checkOnFillRunning) << "the pending stop ends the first check at once";
  // The request was used up by the first check, so this one keeps running until the shape is full
  // enough.
  s->StartCheckingFillShape();
  rt().RunSeconds(6);
  // The water stays in the shape for the rest of the six seconds, yet the event is raised a single
  // time.
  EXPECT_EQ(fills, 1);
  EXPECT_TRUE(s->_checkOnFillComplete);
  EXPECT_TRUE(log.Contains("Fill Event sucessful Complete! : droplives:"));
}

}  // namespace
