// The arrow trap: its record, what it sees (blockers, reach, first seconds), its one
// volley, where arrows stick, and a level in which it shoots the hero walking into sight.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/physics/Physics2D.h"
#include "game/level/LevelLayers.h"
#include "game/objects/ArrowTrap.h"
#include "tests/game/level/PlayKit.h"
#include "tests/game/objects/TrapStandIns.h"

namespace {

using leveltest::Record;
using traptest::Block;
using traptest::BodySpec;
using traptest::Harmed;
using Keys = std::vector<std::pair<std::string, std::string>>;

// Builds the trap's record fields as text, as every value in a record is stored. The defaults give
// a trap that looks right, shoots at speed 20 and does not patrol, since distanceMove is 0. The
// two layer fields are bit masks rather than layer numbers.
Keys TrapKeys(bool isRight = true, float speedArrow = 20, float distanceMove = 0) {
  return {{"boxSizeX", "0.1"},
          {"boxSizeY", "1"},
          {"firePer", "0.3"},
          {"isRight", isRight ? "True" : "False"},
          {"distanceMove", JsonNode::FormatFloat(distanceMove)},
          {"speedMove", "1"},
          {"speedArrow", JsonNode::FormatFloat(speedArrow)},
          {"layerBlock", std::to_string(LevelLayers::Mask(LevelLayers::Default))},
          {"layerFindTarget", std::to_string(LevelLayers::Mask(LevelLayers::Character))}};
}

class ArrowTrapTest : public leveltest::LevelTest {
 protected:
  // Returns null when the prefab cannot be spawned or carries no ArrowTrap, so each test asserts
  // the result before using it. The record is loaded before any frame runs.
  ArrowTrap* Make(float x, float y, const Keys& keys = TrapKeys()) {
    engine::SceneObject* o = Spawn("ObjectIngame/ArrowTrap");
    ArrowTrap* t = o ? o->GetComponent<ArrowTrap>() : nullptr;
    if (t) t->LoadData(Record("ArrowTrap", x, y, keys));
    return t;
  }
  // Empty slots in t->arrows are skipped, so the list can be shorter than the trap's own. An
  // object without an ArrowInTrap still adds a null entry.
  std::vector<ArrowInTrap*> Arrows(ArrowTrap* t) {
    std::vector<ArrowInTrap*> out;
    for (auto& a : t->arrows)
      if (a) out.push_back(a->GetComponent<ArrowInTrap>());
    return out;
  }
};

TEST_F(ArrowTrapTest, ARecordRoundTrips) {
  // The direction, speed and distance all differ from the TrapKeys defaults, so a field that was
  // not read would show up.
  Keys keys = TrapKeys(false, 150, 1.5f);
  ArrowTrap* t = Make(1, 2, keys);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->boxSize, engine::Vec2(0.1f, 1));
  EXPECT_FALSE(t->isRight);
  EXPECT_EQ(t->speedArrow, 150);
  EXPECT_EQ(t->distanceMove, 1.5f);
  EXPECT_EQ(t->layerFindTarget, 1 << LevelLayers::Character);
  // Compares the whole text, which also pins the order of the keys and the way numbers are
  // formatted.
  EXPECT_EQ(t->SaveData().ToString(), Record("ArrowTrap", 1, 2, keys));
  // Missing keys read 0, not the template's values.
  t->LoadData(Record("ArrowTrap", 0, 0));
  // The same trap held 150 a moment ago, so 0 also shows that a second load overwrites what the
  // first one set.
  EXPECT_EQ(t->speedArrow, 0);
  EXPECT_EQ(t->firePer, 0);
  EXPECT_EQ(t->boxSize, engine::Vec2(0, 0));
}

// The trap at the origin looks along +x; a target's near side at `targetAt`, a blocker
// (when set) with its near side at `blockAt`.
struct SightCase {
  const char* name;
  float targetAt;
  float blockAt;  // 0: none
  bool fires;
};

TEST_F(ArrowTrapTest, SeesTargetsUpToABlockerOrItsReach) {
  // Targets are centred 0.2 and walls 0.25 beyond the side given here. With a blocker at 2 the
  // wall covers 2 to 2.5, so a target at 3 is hidden, while one at 1.5 ends at 1.9, in front of
  // it.
  const SightCase cases[] = {
      {"in plain sight", 3, 0, true},
      {"behind a blocker", 3, 2, false},
      {"before a blocker", 1.5f, 2, true},
      {"just inside the reach (10 - half a box)", 9.9f, 0, true},
      {"beyond the reach", 10.1f, 0, false},
  };
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.name);
    ArrowTrap* t = Make(0, 0);
    ASSERT_TRUE(t);
    // Collects what the case creates so that it can be removed afterwards. A wall left at 2 would
    // hide the target at 9.9, and a target left in sight would set off the trap of the last case.
    std::vector<engine::SceneObject*> made = {&t->gameObject()};
    made.push_back(traptest::MakeBody({.name = "Target", .tag = "Player", .layer = LevelLayers::Character,
                                       .at = {c.targetAt + 0.2f, 0}, .gravity = 0}));
    if (c.blockAt > 0) made.push_back(traptest::MakeWall({c.blockAt + 0.25f, 0}, {0.5f, 3}));
    // Twice the firePer of 0.3, so the quiet time at the start is over and the trap has had time
    // to scan.
    rt().RunSeconds(0.6f);
    EXPECT_EQ(t->wasFire, c.fires);
    // Removal has to be immediate, because the next case builds its scene at the same place
    // without a frame in between.
    for (engine::SceneObject* o : made) engine::DestroyImmediate(o);
  }
}

TEST_F(ArrowTrapTest, NoScanInTheFirstSecondsAndOneVolleyOnly) {
  ArrowTrap* t = Make(0, 0);
  ASSERT_TRUE(t);
  Harmed* hero = traptest::MakeHero({2, 0});
  // Without gravity the hero stays level with the trap for the whole test.
  hero->GetComponent<engine::Rigidbody2D>()->set_gravityScale(0);
  rt().RunSeconds(0.2f);
  EXPECT_FALSE(t->wasFire) << "no scan within firePer of the start";
  // Brings the total to 0.5 s, past the 0.3 s in which the trap does not scan.
  rt().RunSeconds(0.3f);
  ASSERT_TRUE(t->wasFire);
  float firedAt = t->lastTimeFire;
  EXPECT_GT(firedAt, 0.3f);
  // More than three firePer periods, long enough for a second volley to show as a newer
  // lastTimeFire.
  rt().RunSeconds(1);
  EXPECT_EQ(t->lastTimeFire, firedAt) << "the target stays in sight, the trap stays quiet";
  // Every arrow struck the hero and stuck in it.
  EXPECT_EQ(hero->hits, 3);
  for (ArrowInTrap* a : Arrows(t)) {
    EXPECT_TRUE(a->dealDamage);
    // A stuck arrow has given up its rigidbody and moves as a child of what it struck.
    EXPECT_FALSE(a->rB2D);
    EXPECT_TRUE(a->transform().IsChildOf(&hero->transform()));
  }
}

TEST_F(ArrowTrapTest, ArrowsStickInWallsAndFlyPastOtherArrows) {
  ArrowTrap* t = Make(0, 0);
  ASSERT_TRUE(t);
  // Another arrow's body lies in the way: it is passed through, and the wall takes the arrows.
  engine::SceneObject* stray = traptest::MakeBody({.name = "Stray", .tag = "Arrow", .at = {1, 0}, .size = {0.3f, 1.2f},
                                                   .gravity = 0});
  // The wall's near face is at 2.8, behind the stray body, which covers 0.85 to 1.15 and is 1.2
  // high.
  engine::SceneObject* wall = traptest::MakeWall({3, 0}, {0.4f, 3});
  for (ArrowInTrap* a : Arrows(t)) ASSERT_TRUE(a);
  // Fired by hand, so no target is needed and the scan plays no part.
  t->Fire();
  // At speed 20 an arrow covers about 2 units in this time: enough to meet the stray body, too
  // little to reach the wall.
  rt().RunSeconds(0.1f);
  for (ArrowInTrap* a : Arrows(t)) {
    EXPECT_FALSE(a->dealDamage) << "another arrow does not stop it";
    EXPECT_TRUE(a->rB2D);
    EXPECT_GT(a->transform().position().x, 0.8f);
  }
  engine::DestroyImmediate(stray);
  rt().RunSeconds(0.5f);
  for (ArrowInTrap* a : Arrows(t)) {
    EXPECT_TRUE(a->dealDamage);
    EXPECT_TRUE(a->transform().IsChildOf(&wall->transform()));
    // The tolerance allows for the arrow's length, as its position is not its tip.
    EXPECT_NEAR(a->transform().position().x, 3, 0.6f);
  }
}

TEST_F(ArrowTrapTest, ARotatedTrapLooksAlongWorldXButShootsAlongItsOwnAxis) {
  ArrowTrap* t = Make(0, 0);
  ASSERT_TRUE(t);
  t->transform().set_localEulerAngles({0, 0, 90});
  // Lies on world +x, although the trap's own axis now points up.
  traptest::MakeBody({.name = "Target", .tag = "Player", .layer = LevelLayers::Character, .at = {2, 0}, .gravity = 0});
  rt().RunSeconds(0.5f);
  ASSERT_TRUE(t->wasFire);
  for (ArrowInTrap* a : Arrows(t)) {
    ASSERT_TRUE(a->rB2D);
    engine::Vec2 v = a->rB2D->velocity();
    EXPECT_NEAR(v.x, 0, 1e-3);
    // Turning (20, 0) by 90 degrees gives (0, 20). The arrows miss the target and are still
    // flying, so their bodies can be read.
    EXPECT_NEAR(v.y, 20, 1e-3);
  }
}

TEST_F(ArrowTrapTest, APatrolStopsAtTheShot) {
  ArrowTrap* t = Make(0, 0, TrapKeys(true, 20, 1));
  ASSERT_TRUE(t);
  rt().RunSeconds(0.5f);
  EXPECT_GT(t->transform().position().y, 0.2f) << "patrolling up";
  // The second of the three arrows sits at the trap's own height, which makes it the one to
  // compare.
  ArrowInTrap* middle = Arrows(t).at(1);
  EXPECT_NEAR(middle->transform().position().y, t->transform().position().y, 1e-3) << "the arrows ride along";
  // Four units high and centred on the trap's present height, so the patrol cannot carry the trap
  // out of line with it.
  traptest::MakeBody({.name = "Target", .tag = "Player", .layer = LevelLayers::Character,
                      .at = {2, t->transform().position().y}, .size = {0.4f, 4}, .gravity = 0});
  rt().RunSeconds(0.1f);
  ASSERT_TRUE(t->wasFire);
  float y = t->transform().position().y;
  rt().RunSeconds(1);
  // Exact equality is meant: even a slow drift would fail.
  EXPECT_EQ(t->transform().position().y, y);
}

// A level: the hero walks off a ledge into the trap's sight below and is shot.
class ArrowTrapLevelTest : public leveltest::PlayTest {};

TEST_F(ArrowTrapLevelTest, ShootsTheHeroWalkingIntoSight) {
  // The floor's top is at 0; the ledge runs from x -3 to -0.5 with its top at 2. The trap is the
  // third record, hence index 2 below, and looks left at height 0.4.
  ASSERT_TRUE(Play({Block(0, -0.25f, 12, 0.5f), Block(-1.75f, 1.75f, 2.5f, 0.5f),
                    Record("ArrowTrap", 2.6f, 0.4f, TrapKeys(false, 20))}));
  ArrowTrap* trap = Object<ArrowTrap>(2);
  ASSERT_TRUE(trap);
  Harmed* hero = traptest::MakeHero({-2.6f, 2.41f});
  hero->walkSpeed = 1.5f;
  // At 1.5 units a second the hero gets from -2.6 to about -1.4, still on the ledge.
  rt().RunSeconds(0.8f);
  EXPECT_FALSE(trap->wasFire) << "on the ledge the hero is above the trap's sight";
  rt().RunUntil([&] { return hero->dead(); }, 300);
  EXPECT_TRUE(trap->wasFire);
  EXPECT_GE(hero->hits, 1);
  // On the ledge the hero's centre is near 2.4, on the floor near 0.4, so 1 tells the two apart.
  EXPECT_LT(hero->transform().position().y, 1) << "shot after it came down";
  rt().RunSeconds(0.3f);
  traptest::Shot("ArrowTrap");
}

}  // namespace
