// The dragon head: its record, the flame's length against walls and the particles that
// follow it, what it burns, its rest and breath cycle, and a level in which its fire,
// let through by a pin, burns a pile of gold.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderSystem.h"
#include "game/level/LevelLayers.h"
#include "game/objects/DragonHead.h"
#include "tests/game/level/PlayKit.h"
#include "tests/game/objects/TrapStandIns.h"

namespace {

using leveltest::Record;
using traptest::Harmed;
using Keys = std::vector<std::pair<std::string, std::string>>;

constexpr int kBlock = (1 << LevelLayers::Default) | (1 << LevelLayers::Ground);
constexpr int kBurn = (1 << LevelLayers::Character) | (1 << LevelLayers::Stone);

Keys HeadKeys(float timeStay = 3, float timeRest = 2) {
  return {{"boxSizeX", "0.1"},
          {"boxSizeY", "0.6"},
          {"timeStay", JsonNode::FormatFloat(timeStay)},
          {"timeRest", JsonNode::FormatFloat(timeRest)},
          {"isRight", "False"},
          {"layerBlock", std::to_string(kBlock)},
          {"layerBlockCheck", std::to_string(kBurn)}};
}

class DragonHeadTest : public leveltest::LevelTest {
 protected:
  DragonHead* Make(float x, float y, const Keys& keys = HeadKeys()) {
    engine::SceneObject* o = Spawn("ObjectIngame/DragonHead");
    DragonHead* d = o ? o->GetComponent<DragonHead>() : nullptr;
    if (d) d->LoadData(Record("DragonHead", x, y, keys));
    return d;
  }
  Harmed* Burnable(engine::Vec2 at, int layer = LevelLayers::Stone) {
    engine::SceneObject* o = traptest::MakeBody({.name = "Gold", .tag = "Coin", .layer = layer, .at = at,
                                                 .size = {0.3f, 0.3f}, .gravity = 0});
    return o->AddComponent<Harmed>();
  }
};

TEST_F(DragonHeadTest, ARecordRoundTripsAndMissingKeysReadZero) {
  DragonHead* d = Make(1, 2);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->SaveData().ToString(), Record("DragonHead", 1, 2, HeadKeys()));
  EXPECT_EQ(d->layerBlockCheck, kBurn);
  d->LoadData(Record("DragonHead", 0, 0));
  EXPECT_EQ(d->timeStay, 0);
  EXPECT_EQ(d->timeRest, 0);
  EXPECT_EQ(d->boxSize, engine::Vec2(0, 0));
  EXPECT_EQ(d->maxSize, 3.5f) << "not part of the record";
}

// The head at the origin breathes toward −x; a wall's near side at `wallAt` (0: none).
TEST_F(DragonHeadTest, TheFlameStopsAtWallsAndItsParticlesFollow) {
  struct Case {
    const char* name;
    float wallAt;
    float length;
  };
  const Case cases[] = {{"no wall", 0, 3.5f}, {"a wall at 1.75", 1.755f, 1.75f}, {"inside a wall", -0.5f, 0}};
  float y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DragonHead* d = Make(0, y);
    ASSERT_TRUE(d);
    if (c.wallAt > 0) traptest::MakeWall({-c.wallAt - 0.5f, y}, {1, 0.5f});
    if (c.wallAt < 0) traptest::MakeWall({0, y}, {2, 0.5f});
    // Burnables just before the flame's end and just past it.
    Harmed* near = Burnable({-(c.length - 0.25f), y});
    Harmed* far = Burnable({-(c.length + 0.4f), y});
    rt().Frame();
    d->Check();
    // Box2D keeps a skin of 0.01 around polygons: hits come that much early.
    EXPECT_NEAR(d->flameLength, c.length, 0.015f);
    ASSERT_EQ(d->pars.size(), 2u);
    // The flame's and its core's start speeds at start, 7 and between 5 and 6, scaled to the length.
    EXPECT_NEAR(d->pars[0]->main.startSpeed.constant(), 7 * d->flameLength / 3.5f, 1e-3);
    EXPECT_NEAR(d->pars[1]->main.startSpeed.constant(), 6 * d->flameLength / 3.5f, 1e-3);
    EXPECT_EQ(d->pars[1]->main.startSpeed.mode, engine::MinMaxCurve::Mode::Constant);
    if (c.length > 0.5f) {
      EXPECT_EQ(near->burns, 1);
    }
    EXPECT_EQ(far->burns, 0);
    y += 5;
  }
}

TEST_F(DragonHeadTest, BurnsOnlyBodiesOnItsLayersThatCanBurn) {
  DragonHead* d = Make(0, 0);
  ASSERT_TRUE(d);
  Harmed* gold = Burnable({-1, 0});
  Harmed* elsewhere = Burnable({-1.5f, 0}, LevelLayers::Gas);
  traptest::MakeBody({.name = "Plain", .layer = LevelLayers::Stone, .at = {-2, 0}, .size = {0.3f, 0.3f}, .gravity = 0});
  rt().Frame();
  d->Check();
  d->Check();
  EXPECT_EQ(gold->burns, 2) << "once per pass";
  EXPECT_EQ(elsewhere->burns, 0);
}

TEST_F(DragonHeadTest, RestsAndBreathesInACycle) {
  DragonHead* d = Make(0, 0, HeadKeys(0, 0));
  ASSERT_TRUE(d);
  rt().Frame();  // first frame: the timer starts
  EXPECT_FALSE(d->isActive);
  rt().Frame();
  EXPECT_TRUE(d->isActive) << "with no rest it breathes on its second frame";
  EXPECT_TRUE(d->particleFlame->isPlaying());
  rt().Frame();
  EXPECT_FALSE(d->isActive) << "and with no stay it stops on the next";
  EXPECT_FALSE(d->particleFlame->isEmitting());

  DragonHead* slow = Make(5, 0, HeadKeys(1, 0.5f));
  rt().RunSeconds(0.4f);
  EXPECT_FALSE(slow->isActive);
  rt().RunSeconds(0.2f);
  EXPECT_TRUE(slow->isActive);
  rt().RunSeconds(0.9f);
  EXPECT_TRUE(slow->isActive);
  rt().RunSeconds(0.2f);
  EXPECT_FALSE(slow->isActive);
}

// A level: a pin stands between the head and a pile of gold; pulled, it lets the fire through.
class DragonHeadLevelTest : public leveltest::PlayTest {};

TEST_F(DragonHeadLevelTest, ItsFireBurnsGoldOnceThePinIsOut) {
  std::string floor = Record("WallNonShadow", 0, -0.25f,
                             {{"elementCount", "4"}, {"pathPosX0", "3.5"}, {"pathPosY0", "0.25"}, {"pathPosX1", "3.5"},
                              {"pathPosY1", "-0.25"}, {"pathPosX2", "-3.5"}, {"pathPosY2", "-0.25"},
                              {"pathPosX3", "-3.5"}, {"pathPosY3", "0.25"}, {"spriteX", "7"}, {"spriteY", "0.5"}});
  std::string pin = Record("PullBar", 0.6f, 0.1f,
                           {{"rotationZ", "90"}, {"activeRequired", "True"}, {"sizeBarX", "1.6"}, {"sizeBarY", "0.3"},
                            {"isThick", "False"}, {"immuneActive", "False"}});
  ASSERT_TRUE(Play({floor, Record("DragonHead", 2.4f, 0.5f, HeadKeys(3, 0.2f)), pin}));
  DragonHead* head = Object<DragonHead>(1);
  ASSERT_TRUE(head);
  engine::SceneObject* goldObject = traptest::MakeBody({.name = "Gold", .tag = "Coin", .layer = LevelLayers::Stone,
                                                        .at = {-0.6f, 0.2f}, .size = {0.6f, 0.4f},
                                                        .look = traptest::GoldLook()});
  Harmed* gold = goldObject->AddComponent<Harmed>();
  rt().RunUntil([&] { return head->isActive; }, 100);
  rt().RunSeconds(0.5f);
  EXPECT_EQ(gold->burns, 0) << "the pin stops the fire";
  EXPECT_LT(head->flameLength, 2);
  Tap({0.6f, 0.9f});
  rt().RunSeconds(0.6f);
  EXPECT_GT(gold->burns, 0);
  traptest::Shot("DragonHead");
}

}  // namespace
