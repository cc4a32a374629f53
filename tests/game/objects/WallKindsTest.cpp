// Box walls, shadow strips and wall sets: their sizes and colliders from the record, the
// location's colours, the touch a wall passes on, and wall sets whose record asks for
// fewer or more blocks than the template has.
#include <gtest/gtest.h>

#include "game/level/Backdrops.h"
#include "game/objects/Wall.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "tests/game/level/StandIns.h"
#include "tests/game/objects/ObjectPlay.h"

namespace {

using objecttest::Keys;
using objecttest::Record;

// Spawns the real wall templates and compares what LoadData sets on their components with the
// record and the location's colours.
class WallKindsTest : public leveltest::LevelTest {
 protected:
  // Gives null both when the template can't be spawned and when it lacks a T, so a test can assert
  // on the one pointer.
  template <class T>
  T* Make(const std::string& kind) {
    engine::SceneObject* o = Spawn("ObjectIngame/" + kind);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Picks the location indirectly, by saving the first of levels 0 to 399 that maps to it. If none
  // does, the saved level stays as it was. Tests call this before LoadData, which colours the
  // object.
  static void At(LocationBG where) {
    for (int l = 0; l < 400; ++l)
      if (TowerBackground::LocationFor(l) == where) {
        SaverData::set_Level(l);
        return;
      }
  }
  LocationEnvironment& Env() { return *ResourcesData::Instance()->Location(); }
};

TEST_F(WallKindsTest, AWallTakesItsSizesAndTheLocationsColour) {
  const Keys keys = {{"offsetY", "0.25"}, {"offsetX", "-0.5"}, {"colliderSizeX", "3"}, {"colliderSizeY", "0.5"},
                     {"spriteX", "3.5"},  {"spriteY", "0.75"}, {"isFloor", "True"}};
  struct {
    LocationBG where;
    // A pointer to member lets each row name its expected colour field, which is read from the
    // live environment only at the comparison.
    engine::Color LocationEnvironment::*colour;
  } cases[] = {{LocationBG::Bank, &LocationEnvironment::colorWallBank},
               {LocationBG::Museum, &LocationEnvironment::colorWallMuseum},
               {LocationBG::Castle, &LocationEnvironment::colorWallCastle}};
  for (const auto& c : cases) {
    At(c.where);
    // A fresh wall for each location, so a colour left by the previous load can't satisfy the
    // check.
    Wall* w = Make<Wall>("Wall");
    ASSERT_TRUE(w);
    w->LoadData(Record("Wall", 0, 0, keys));
    EXPECT_EQ(w->renderer->size, engine::Vec2(3.5f, 0.75f));
    EXPECT_EQ(w->box->size(), engine::Vec2(3, 0.5f));
    EXPECT_EQ(w->box->offset(), engine::Vec2(-0.5f, 0.25f));
    EXPECT_TRUE(w->IsFloor());
    EXPECT_EQ(w->renderer->color, Env().*c.colour);
  }
}

TEST_F(WallKindsTest, UpdateScaleFollowsTheSpriteOnlyWithABox) {
  Wall* w = Make<Wall>("Wall");
  w->renderer->size = {4, 1};
  w->UpdateScale();
  EXPECT_EQ(w->box->size(), engine::Vec2(4, 1));
  engine::Vec2 before = w->box->size();
  // This drops only the wall's reference. The collider stays on the object, so the test can fetch
  // it with GetComponent and see that it kept its 4 by 1 size.
  w->box = nullptr;
  w->renderer->size = {1, 1};
  w->UpdateScale();
  EXPECT_EQ(w->GetComponent<engine::BoxCollider2D>()->size(), before);
  // Authoring: stretched between two points, upright between (0, 0) and (0, 2).
  w->box = w->GetComponent<engine::BoxCollider2D>();
  // The wall is centred on the midpoint, (0, 1), and the distance of 2 between the points becomes
  // the sprite's height.
  w->UpdateSize({0, 0}, {0, 2});
  EXPECT_EQ(engine::Vec2(w->transform().position()), engine::Vec2(0, 1));
  EXPECT_NEAR(w->renderer->size.y, 2, 1e-5);
  EXPECT_NEAR(w->transform().localEulerAngles().z, 180, 1e-3);
}

TEST_F(WallKindsTest, AShadowStripTakesTheShadowOrHighlightColour) {
  At(LocationBG::Museum);
  WallShadow* s = Make<WallShadow>("WallShadow");
  s->LoadData(Record("WallShadow", 0, 0, {{"SizeX", "4"}, {"SizeY", "0.25"}}));
  auto* sprite = s->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(sprite->size, engine::Vec2(4, 0.25f));
  EXPECT_EQ(sprite->color, Env().colorShadowMuseum);
  // The flag is read when the colour is next applied, so the test calls ChangeColorLocation itself
  // instead of loading the record again.
  s->colorHighlight = true;
  s->ChangeColorLocation();
  EXPECT_EQ(sprite->color, Env().colorHighlightMuseum);
}

TEST_F(WallKindsTest, AWallSetLaysOutTheBlocksItsRecordNames) {
  At(LocationBG::Bank);
  WayMove* set = Make<WayMove>("WayMove");
  ASSERT_TRUE(set);
  // The record below names only blocks 0 and 1. The third block's place is noted first to show
  // that a block beyond the count is not moved.
  engine::Vec3 thirdBefore = set->transform().GetChild(2)->localPosition();
  Keys k;
  // Each key carries its block's index, as in posX0 and posX1. The blocks go to (5, 0) and (5, 1),
  // both turned by 90 degrees.
  for (int i = 0; i < 2; ++i) {
    std::string s = std::to_string(i);
    k.insert(k.end(), {{"posX" + s, "5"}, {"posY" + s, std::to_string(i)}, {"rotationZ" + s, "90"}, {"rotationY" + s, "0"},
                       {"scaleX" + s, "1"}, {"scaleY" + s, "1"}, {"offsetY" + s, "0"}, {"offsetX" + s, "0"},
                       {"colliderSizeX" + s, "1"}, {"colliderSizeY" + s, "0.25"}, {"spriteX" + s, "1"}, {"spriteY" + s, "0.25"}});
  }
  // Must stay the last key, because the second half of the test changes the count through
  // k.back().
  k.emplace_back("numberChild", "2");
  set->LoadData(Record("WayMove", 0, 0, k));
  engine::Transform* first = set->transform().GetChild(0);
  EXPECT_EQ(first->localPosition(), engine::Vec3(5, 0, 0));
  EXPECT_NEAR(first->localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(first->gameObject().GetComponent<engine::BoxCollider2D>()->size(), engine::Vec2(1, 0.25f));
  EXPECT_EQ(first->gameObject().GetComponent<engine::SpriteRenderer>()->color, Env().colorWallBank);
  EXPECT_EQ(set->transform().GetChild(2)->localPosition(), thirdBefore);

  // More blocks than the template has: the ones there are, and a line.
  k.back().second = "9";
  // Only the count changes: there are still keys for just two blocks, and the load must report the
  // mismatch and carry on.
  set->LoadData(Record("WayMove", 0, 0, k));
  EXPECT_TRUE(log.Contains("asks for 9 blocks"));
}

// Walls join neighbouring points, so three points give two walls. The container is the aid's own
// object, which puts markers and walls under one parent.
TEST_F(WallKindsTest, TheWallBuildingAidLaysAWallAlongEachPairOfPoints) {
  engine::SceneObject* o = engine::SceneObject::Create("WallCreation");
  engine::SceneObject::Create("Marker0", &o->transform());
  engine::SceneObject* marker = engine::SceneObject::Create("Marker1", &o->transform());
  auto* aid = o->AddComponent<WallCreation>();
  aid->Wall = {"ObjectIngame/Wall"};
  aid->container = &o->transform();
  aid->UpdatePoint();
  // With two markers present, UpdatePoint picks the later one, Marker1.
  EXPECT_EQ(aid->pointChild.get(), &marker->transform());
  for (engine::Vec3 p : {engine::Vec3{0, 0, 0}, engine::Vec3{0, 2, 0}, engine::Vec3{2, 2, 0}}) {
    // AddPoint takes no argument and works from the marker, so the marker has to be moved before
    // each call.
    marker->transform().set_localPosition(p);
    aid->AddPoint();
  }
  ASSERT_EQ(aid->Vector2s.size(), 3u);
  aid->Creation();
  std::vector<Wall*> walls = o->GetComponentsInChildren<Wall>();
  ASSERT_EQ(walls.size(), 2u);
  // Each wall sits at the midpoint of its pair: (0, 0) to (0, 2) gives (0, 1), and (0, 2) to (2,
  // 2) gives (1, 2).
  EXPECT_EQ(engine::Vec2(walls[0]->transform().position()), engine::Vec2(0, 1));
  EXPECT_EQ(engine::Vec2(walls[1]->transform().position()), engine::Vec2(1, 2));
  aid->ClearOldPoint();
  EXPECT_TRUE(aid->Vector2s.empty());
  aid->ClearAll();
  // ClearAll removes the markers along with the walls, hence no children at all.
  EXPECT_EQ(o->transform().childCount(), 0);
}

class WallPlayTest : public objecttest::ObjectPlayTest {};

TEST_F(WallPlayTest, AWallTellsWhatMeetsItThatItMetAWall) {
  // The collider is 0.5 high and centred at y -3, so its top is at -2.75, below the target's start
  // at -2. A second of play must bring exactly one touch and no hit.
  ASSERT_TRUE(Play({Record("Wall", 0, -3, {{"offsetY", "0"}, {"offsetX", "0"}, {"colliderSizeX", "6"},
                                           {"colliderSizeY", "0.5"}, {"spriteX", "6"}, {"spriteY", "0.5"},
                                           {"isFloor", "True"}}),
                    Record("TestGoblinTarget", 0, -2)},
                   2));
  rt().RunSeconds(1);
  auto* goblin = Find<TestTarget>();
  EXPECT_EQ(goblin->touches, 1);
  EXPECT_EQ(goblin->hits, 0);
}

}  // namespace
