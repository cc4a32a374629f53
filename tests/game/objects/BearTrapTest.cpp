// The bear trap: what snaps it, the clamp at the moment of the snap, its jaws, and a level
// in which the hero walks into it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderSystem.h"
#include "game/level/LevelLayers.h"
#include "game/objects/BearTrap.h"
#include "tests/game/level/PlayKit.h"
#include "tests/game/objects/TrapStandIns.h"

namespace {

using leveltest::Record;
using traptest::Harmed;

class BearTrapTest : public leveltest::LevelTest {
 protected:
  BearTrap* Make(float x, float y) {
    engine::SceneObject* o = Spawn("ObjectIngame/BearTrap");
    BearTrap* t = o ? o->GetComponent<BearTrap>() : nullptr;
    if (t) t->LoadData(Record("BearTrap", x, y));
    return t;
  }
};

TEST_F(BearTrapTest, ItsRecordHasTheBaseKeysOnly) {
  BearTrap* t = Make(1, 2);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->SaveData().ToString(), Record("BearTrap", 1, 2));
}

TEST_F(BearTrapTest, WhatSnapsIt) {
  struct Case {
    const char* name;
    const char* tag;
    engine::RigidbodyType2D type;
    bool snaps;
  };
  const Case cases[] = {
      {"a dynamic body", "Untagged", engine::RigidbodyType2D::Dynamic, true},
      {"a kinematic body", "Player", engine::RigidbodyType2D::Kinematic, true},
      {"a shape without a body", "Untagged", engine::RigidbodyType2D::Static, true},
      {"a coin", "Coin", engine::RigidbodyType2D::Dynamic, false},
      {"a bar", "Bar", engine::RigidbodyType2D::Kinematic, false},
      {"water", "Water", engine::RigidbodyType2D::Dynamic, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BearTrap* t = Make(x, 0);
    ASSERT_TRUE(t);
    // Its floor lies in its box from the start and does not snap it.
    traptest::MakeWall({x, -0.1f}, {2, 0.3f});
    rt().RunSeconds(0.2f);
    EXPECT_FALSE(t->isActive);
    engine::SceneObject* o = traptest::MakeBody({.tag = c.tag, .at = {x - 2, 0.2f}, .type = c.type,
                                                 .size = {0.2f, 0.2f}, .gravity = 0});
    // Brought in as each kind is: by velocity, by a kinematic move, or by moving the shape.
    for (int i = 0; i < 30; ++i) {
      o->transform().set_position({x - 2 + 0.1f * static_cast<float>(i), 0.2f, 0});
      rt().Frame();
    }
    EXPECT_EQ(t->isActive, c.snaps);
    x += 10;
  }
}

TEST_F(BearTrapTest, ClampsWhatIsInItOnceAtTheSnap) {
  BearTrap* t = Make(0, 0);
  ASSERT_TRUE(t);
  Harmed* inside = traptest::MakeHero({0, 0.41f});
  inside->GetComponent<engine::Rigidbody2D>()->set_gravityScale(0);
  Harmed* beside = traptest::MakeHero({2, 0.41f});
  beside->GetComponent<engine::Rigidbody2D>()->set_gravityScale(0);
  rt().Frame();
  t->OnCollision();  // a rock touches it
  EXPECT_TRUE(t->isActive);
  EXPECT_EQ(inside->clamps, 1);
  EXPECT_EQ(beside->clamps, 0);
  EXPECT_TRUE(log.Contains("acive"));
  // The jaws close over the closing time, bouncing.
  rt().RunSeconds(t->durationActive + 0.1f);
  EXPECT_NEAR(t->left->eulerAngles().z, 360 - t->angleTrap, 0.5f);
  EXPECT_NEAR(t->right->eulerAngles().z, t->angleTrap, 0.5f);
  // Snapped once: what walks in later is not clamped.
  beside->transform().set_position({0, 0.41f, 0});
  rt().RunSeconds(0.2f);
  t->Active();
  EXPECT_EQ(beside->clamps, 0);
  EXPECT_EQ(inside->clamps, 1);
}

class BearTrapLevelTest : public leveltest::PlayTest {};

TEST_F(BearTrapLevelTest, ClampsTheHeroWalkingIntoItOnce) {
  std::string floor = Record("WallNonShadow", 0, -0.25f,
                             {{"elementCount", "4"}, {"pathPosX0", "3.5"}, {"pathPosY0", "0.25"}, {"pathPosX1", "3.5"},
                              {"pathPosY1", "-0.25"}, {"pathPosX2", "-3.5"}, {"pathPosY2", "-0.25"},
                              {"pathPosX3", "-3.5"}, {"pathPosY3", "0.25"}, {"spriteX", "7"}, {"spriteY", "0.5"}});
  ASSERT_TRUE(Play({floor, Record("BearTrap", 0.5f, 0)}));
  BearTrap* trap = Object<BearTrap>(1);
  ASSERT_TRUE(trap);
  Harmed* hero = traptest::MakeHero({-2, 0.41f});
  hero->walkSpeed = 1.2f;
  rt().RunUntil([&] { return trap->isActive; }, 300);
  ASSERT_TRUE(trap->isActive);
  rt().RunSeconds(0.6f);
  EXPECT_EQ(hero->clamps, 1);
  traptest::Shot("BearTrap");
}

}  // namespace
