// Mines and red bricks: their records, arming, what sets a mine off, the blast's push and
// its shield test, and a level in which a blast throws a rock onto a goblin.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/physics/Collision2D.h"
#include "engine/render/RenderSystem.h"
#include "game/level/LevelLayers.h"
#include "game/level/SliderBar.h"
#include "game/objects/Mine.h"
#include "game/level/Rope.h"
#include "game/objects/RopeObjects.h"
#include "tests/game/level/PlayKit.h"
#include "tests/game/objects/ObjectPlay.h"
#include "tests/game/objects/TrapStandIns.h"

namespace {

using leveltest::Record;
using traptest::Block;
using traptest::Harmed;
using Keys = std::vector<std::pair<std::string, std::string>>;

Keys MineKeys(float x, float y, float radius = 2, float force = 8) {
  return {{"mineBlastRadius", JsonNode::FormatFloat(radius)},
          {"mineBlastForce", JsonNode::FormatFloat(force)},
          {"layerBlock", std::to_string(LevelLayers::Mask(LevelLayers::Default))},
          {"posXmine", JsonNode::FormatFloat(x)},
          {"posYmine", JsonNode::FormatFloat(y)},
          {"rotationrMine", "0"},
          {"scaleXmine", "1"},
          {"scaleYmine", "1"}};
}

// A rock: a body that strikes what it runs into fast.
class StandInRock : public engine::Component {
 public:
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    if (c.relativeVelocity.magnitude() < 1) return;
    if (IHit* hit = Contact::Find<IHit>(c)) hit->OnHit();
  }
};

class MineTest : public leveltest::LevelTest {
 protected:
  Mine* Make(float x, float y, float gravity = 0) {
    engine::SceneObject* o = Spawn("ObjectIngame/Mine");
    Mine* m = o ? o->GetComponent<Mine>() : nullptr;
    if (!m) return nullptr;
    m->LoadData(Record("Mine", x, y, MineKeys(x, y)));
    m->rb2d->set_gravityScale(gravity);
    return m;
  }
  // A small target on the Character layer (its own collider never shields it).
  Harmed* Target(engine::Vec2 at) {
    engine::SceneObject* o = traptest::MakeBody({.name = "Target", .layer = LevelLayers::Character, .at = at,
                                                 .size = {0.2f, 0.2f}, .gravity = 0, .circle = true});
    return o->AddComponent<Harmed>();
  }
};

TEST_F(MineTest, ARecordRoundTripsAndItsOwnPlacementWins) {
  Mine* m = Make(0, 0);
  ASSERT_TRUE(m);
  Keys keys = MineKeys(1.5f, -2, 3, 5);
  keys[5] = {"rotationrMine", "30"};
  m->LoadData(Record("Mine", 1.5f, -2, keys));
  EXPECT_EQ(m->blastRadius, 3);
  EXPECT_EQ(m->blastForce, 5);
  EXPECT_NEAR(m->transform().localEulerAngles().z, 30, 1e-4) << "the mine's angle overrides the base one";
  std::string saved = m->SaveData().ToString();
  JsonNode r = JsonNode::Parse(saved);
  EXPECT_EQ(r["rotationrMine"].Value(), "30");
  EXPECT_EQ(r["posXmine"].Value(), "1.5");
  EXPECT_EQ(r["layerBlock"].AsInt(), 1);
  m->LoadData(saved);
  EXPECT_EQ(m->SaveData().ToString(), saved);
}

TEST_F(MineTest, ArmsAfterASecondAndForgetsNothingItTouchedBefore) {
  Mine* m = Make(0, 0);
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->canExplosive);
  m->OnHit();
  EXPECT_FALSE(m->isExplosive) << "disarmed: a blow does nothing";
  // A body that rests against it from the start never sets it off.
  engine::SceneObject* leaning = traptest::MakeBody({.name = "Leaning", .at = {0.45f, 0}, .size = {0.3f, 0.3f},
                                                     .gravity = 0});
  rt().RunSeconds(0.5f);
  EXPECT_FALSE(m->canExplosive);
  rt().RunSeconds(0.6f);
  EXPECT_TRUE(m->canExplosive);
  ASSERT_EQ(m->rigids.size(), 1u);
  leaning->GetComponent<engine::Rigidbody2D>()->set_velocity({-6, 0});
  rt().RunSeconds(0.3f);
  EXPECT_FALSE(m->isExplosive) << "a body it touched while disarmed never sets it off";
}

TEST_F(MineTest, WhatSetsAnArmedMineOff) {
  struct Case {
    const char* name;
    float speed;  // of a body thrown at it; 0: a blow instead
    bool explodes;
  };
  const Case cases[] = {{"a blow", 0, true}, {"a touch at 2.5", 2.5f, false}, {"a hit at 5", 5, true}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mine* m = Make(x, 0);
    ASSERT_TRUE(m);
    rt().RunSeconds(1.1f);
    Harmed* toucher = nullptr;
    if (c.speed == 0) {
      m->OnHit();
    } else {
      engine::SceneObject* o = traptest::MakeBody({.name = "Thrown", .at = {x - 1, 0}, .size = {0.3f, 0.3f},
                                                   .gravity = 0});
      toucher = o->AddComponent<Harmed>();
      o->GetComponent<engine::Rigidbody2D>()->set_velocity({c.speed, 0});
      rt().RunSeconds(0.6f);
    }
    EXPECT_EQ(m->isExplosive, c.explodes);
    EXPECT_EQ(m->gameObject().activeSelf(), !c.explodes);
    // Whatever the speed, the touching body was told: a touch, as the mine was not falling.
    if (toucher) {
      EXPECT_EQ(toucher->touches, 1);
    }
    x += 20;
  }
}

// The blast reaches a body unless a blocker lies within the first three quarters of the way.
TEST_F(MineTest, ShieldedOnlyByABlockerInTheFirstThreeQuarters) {
  struct Case {
    const char* name;
    float blockerShare;  // of the way from the mine to the body; 0: none
    bool reached;
  };
  const Case cases[] = {{"open", 0, true}, {"blocker at 0.7", 0.7f, false}, {"blocker at 0.8", 0.8f, true}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mine* m = Make(x, 0);
    ASSERT_TRUE(m);
    const float away = 1.8f;
    Harmed* target = Target({x + away, 0});
    if (c.blockerShare > 0) traptest::MakeWall({x + away * c.blockerShare + 0.01f, 0}, {0.02f, 1});
    rt().RunSeconds(1.1f);
    m->OnHit();
    EXPECT_EQ(target->blasts, c.reached ? 1 : 0);
    if (c.reached) {
      EXPECT_EQ(target->blastCentres.at(0), engine::Vec2(x, 0));
    }
    // Flung away from the centre at the blast's speed, shielded or not.
    engine::Vec2 v = target->GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, 8, 1e-3);
    EXPECT_NEAR(v.y, 0, 1e-3);
    x += 20;
  }
}

TEST_F(MineTest, ASlowTouchBetweenArmedMinesSetsOneOff) {
  Mine* a = Make(0, 0);
  Mine* b = Make(-1, 0);
  ASSERT_TRUE(a && b);
  rt().RunSeconds(1.1f);
  b->rb2d->set_velocity({2, 0});  // too slow to explode by itself
  rt().RunSeconds(0.6f);
  // The first mine told of the touch explodes; switched off at once, it tells the other nothing.
  EXPECT_TRUE(a->isExplosive != b->isExplosive);
}

TEST_F(MineTest, GoneBeforeItArmsOrWhileItsEffectShows) {
  Mine* m = Make(0, 0);
  ASSERT_TRUE(m);
  engine::Destroy(&m->gameObject());
  rt().RunSeconds(1.2f);  // the arming step finds nothing to arm
  Mine* n = Make(5, 0);
  rt().RunSeconds(1.1f);
  n->OnHit();
  engine::Destroy(&n->gameObject());
  rt().RunSeconds(2);  // the effect still goes back to its pool
  EXPECT_TRUE(Zeph::PoolManager::Initialized());
}

TEST_F(MineTest, WithoutAnEffectItLogsAndStillBlasts) {
  Mine* m = Make(0, 0);
  ASSERT_TRUE(m);
  m->explosivePrefab = Zeph::PoolTemplate();
  Harmed* target = Target({1, 0});
  rt().RunSeconds(1.1f);
  m->CreateMine();
  EXPECT_TRUE(log.Contains("Thiếu hiệu ứng boom"));
  EXPECT_EQ(target->blasts, 1);
}

TEST_F(MineTest, RedBricksVanishInABlastAndUnlockTheirSlider) {
  engine::SceneObject* o = Spawn("ObjectIngame/RedBrick");
  ASSERT_TRUE(o);
  RedBrick* brick = o->GetComponent<RedBrick>();
  engine::SceneObject* sliderObject = engine::SceneObject::Create("Slider");
  SliderBar* slider = sliderObject->AddComponent<SliderBar>();
  slider->isLock = true;
  brick->sliderBar = slider;
  brick->LoadData(Record("RedBrick", 1.2f, 0, {{"sizeX", "1.5"}}));
  EXPECT_EQ(brick->renderer->size.x, 1.5f);
  EXPECT_EQ(brick->box->size(), brick->renderer->size);
  EXPECT_EQ(brick->SaveData().ToString(), Record("RedBrick", 1.2f, 0, {{"sizeX", "1.5"}}));
  rt().Frame();
  EXPECT_FALSE(slider->isLock);
  Mine* m = Make(0, 0);
  rt().RunSeconds(1.1f);
  m->OnHit();
  EXPECT_FALSE(o->activeSelf());
}

// A level: a stone held by a pin falls on the mine when the pin is pulled; the blast sends
// the rock beside it into the goblin, out of the blast's own reach.
class MineLevelTest : public leveltest::PlayTest {};

TEST_F(MineLevelTest, ABlastThrowsARockOntoAGoblin) {
  std::string pin = Record("PullBar", -0.6f, 2.4f,
                           {{"rotationZ", "0"}, {"activeRequired", "True"}, {"sizeBarX", "1.2"}, {"sizeBarY", "0.3"},
                            {"isThick", "False"}, {"immuneActive", "False"}});
  ASSERT_TRUE(Play({Block(0, -0.25f, 12, 0.5f), Record("Mine", -0.5f, 0.3f, MineKeys(-0.5f, 0.3f, 2, 9)), pin}));
  Mine* mine = Object<Mine>(1);
  ASSERT_TRUE(mine);
  engine::SceneObject* stone = traptest::MakeBody({.name = "Stone", .tag = "Stone", .at = {0, 2.8f},
                                                   .size = {0.45f, 0.45f},
                                                   .look = {"WhiteSquare", 0.45f, {}, {0.42f, 0.42f, 0.42f, 1}}});
  stone->GetComponent<engine::Rigidbody2D>()->set_mass(2);
  engine::SceneObject* rock = traptest::MakeBody({.name = "Rock", .tag = "Stone", .layer = LevelLayers::Rock,
                                                  .at = {0.05f, 0.2f}, .size = {0.4f, 0.4f}, .circle = true,
                                                  .look = traptest::StoneLook({0.4f, 0.4f})});
  rock->AddComponent<StandInRock>();
  engine::SceneObject* goblinObject = traptest::MakeBody({.name = "Goblin", .tag = "Golbin",
                                                          .layer = LevelLayers::Character, .at = {2.6f, 0.41f},
                                                          .look = traptest::GoblinLook()});
  Harmed* goblin = goblinObject->AddComponent<Harmed>();
  rt().RunSeconds(1.2f);
  ASSERT_FALSE(mine->isExplosive);
  Tap({0, 2.4f});
  rt().RunUntil([&] { return mine->isExplosive; }, 200);
  ASSERT_TRUE(mine->isExplosive);
  rt().RunSeconds(0.1f);
  traptest::Shot("Mine");
  rt().RunUntil([&] { return goblin->hits > 0; }, 200);
  EXPECT_EQ(goblin->hits, 1);
  EXPECT_EQ(goblin->blasts, 0) << "the goblin stood out of the blast's reach";
}

// A mine hung on a rope: the record's blast values reach the hung mine; cut, it falls on
// the goblin below and explodes there.
class MineRopeLevelTest : public objecttest::ObjectPlayTest {
 protected:
  Harmed* Target(engine::Vec2 at) {
    engine::SceneObject* o = traptest::MakeBody({.name = "Target", .layer = LevelLayers::Character, .at = at,
                                                 .size = {0.2f, 0.2f}, .gravity = 0, .circle = true});
    return o->AddComponent<Harmed>();
  }
};

TEST_F(MineRopeLevelTest, ACutRopeDropsTheMineWhichExplodesOnWhatItHits) {
  Keys keys = {{"posXr1", "0"},           {"posYr1", "2.5"},         {"rotationr1", "0"},
               {"scaleXr1", "1"},         {"scaleYr1", "1"},         {"numberRope", "1"},
               {"posXobject", "0"},       {"posYobject", "0.8"},     {"rotationrobject", "0"},
               {"scaleXobject", "1"},     {"scaleYobject", "1"},     {"mineBlastRadius", "1.8"},
               {"mineBlastForce", "6"},   {"layerBlock", std::to_string(LevelLayers::Mask(LevelLayers::Default))}};
  ASSERT_TRUE(Play({Floor(), Record("MineRope", 0, 0.8f, keys)}));
  auto* rope = Find<MineRope>();
  ASSERT_TRUE(rope);
  auto* mine = dynamic_cast<Mine*>(rope->GetObjectArchon());
  ASSERT_TRUE(mine) << "the rope hangs a real mine";
  EXPECT_EQ(mine->blastRadius, 1.8f);
  EXPECT_EQ(mine->blastForce, 6);
  EXPECT_EQ(mine->layerBlock, 1);
  EXPECT_EQ(rope->SaveData()["mineBlastForce"].Value(), "6");
  Harmed* goblin = traptest::MakeBody({.name = "Goblin", .tag = "Golbin", .layer = LevelLayers::Character,
                                       .at = {0, -2.35f}, .look = traptest::GoblinLook()})
                       ->AddComponent<Harmed>();
  Harmed* near = Target({1.2f, -2.6f});
  Harmed* far = Target({3.5f, -2.6f});
  rt().RunSeconds(1.2f);
  ASSERT_TRUE(mine->canExplosive);
  EXPECT_FALSE(mine->isExplosive) << "hanging, it touches nothing";
  Swipe({{-1, 1.8f}, {1, 1.9f}});
  ASSERT_TRUE(rope->Ropes().at(0)->isCut);
  rt().RunUntil([&] { return mine->isExplosive; }, 150);
  ASSERT_TRUE(mine->isExplosive);
  EXPECT_NEAR(mine->transform().position().y, -1.95f + 0.36f, 0.25f) << "it exploded on the goblin's head";
  EXPECT_EQ(goblin->blasts, 1);
  EXPECT_EQ(near->blasts, 1);
  EXPECT_EQ(far->blasts, 0);
  rt().RunSeconds(0.1f);
  traptest::Shot("MineRope");
}

}  // namespace
