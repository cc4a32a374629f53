// Whole levels, headless: the level scene, a start as the level list makes it, the
// entrance answered by the stand-in hero, the activations, a scripted outcome, the exit
// and the result, and the saved record afterwards.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/physics/WorldPointer.h"
#include "game/level/HeroCamera.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelInputMask.h"
#include "game/level/LevelManager.h"
#include "game/state/SaverData.h"
#include "game/state/StoredRecords.h"
#include "tests/game/level/LevelTestKit.h"
#include "tests/game/level/StandIns.h"

namespace {

using leveltest::Recorder;

class LevelRunTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    BuildLevelScene();
    rt().Frame();
    m = LevelManager::Instance();
    camera = HeroCamera::Instance();
  }
  void Dispatch(Condition type, Interactive what) {
    EventKey::EffectToObject e;
    e.Type = type;
    e.Interactive = what;
    Zeph::EventDispatcher::Instance()->Dispatch(e);
  }
  StandInHero* Hero() {
    engine::SceneObject* o = engine::FindWithTag("Player");
    return o ? o->GetComponent<StandInHero>() : nullptr;
  }
  LevelManager* m = nullptr;
  HeroCamera* camera = nullptr;
};

TEST_F(LevelRunTest, LevelOneFromPlayToTheSavedRecord) {
  Recorder<EventKey::StartNewLevel> start;
  Recorder<EventKey::StopIntro> stop;
  Recorder<EventKey::MovePlayer> move;
  Recorder<EventKey::EndGame> end;
  Recorder<EventKey::MoveOutro> outro;
  Recorder<EventKey::ShowResult> result;
  Recorder<EventKey::IQChanged> iq;
  ASSERT_TRUE(m->Bg());
  ASSERT_TRUE(m->TopBackGround());
  ASSERT_TRUE(camera);
  int iqBefore = SaverData::IQ();

  // The level list's automatic start.
  m->LoadLevel(SaverData::LevelUnlocked(), false, true, false, true);
  ASSERT_TRUE(m->CurLvlGO());
  EXPECT_EQ(m->LevelGo()->name(), "Lv_001");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start.last().Level, 0);
  EXPECT_EQ(hooks.storyChecks.size(), 1u);
  EXPECT_EQ(m->TopBackGround()->BgTop(), m->TopBackGround()->newyorkBG.get());
  EXPECT_EQ(m->Location(), LocationBG::Bank);
  EXPECT_EQ(m->CurLvlGO()->ObjectInGames().size(), 7u);  // hero, princess, floor, gate, tutorial text, two perch bricks
  ASSERT_TRUE(Hero());
  EXPECT_EQ(Hero()->transform().position(), engine::Vec3(-4.5f, -3.5f, 1));
  EXPECT_TRUE(LevelInputMask::Blocking());
  engine::Camera* cam = camera->defaultCamera.get();
  EXPECT_EQ(cam->transform().position(), engine::Vec3(-4.5f, -2.5f, -10));
  EXPECT_FALSE(camera->panel->activeSelf());

  // The entrance: the hero walks 3 units at 1.5 a second.
  ASSERT_TRUE(rt().RunUntil([&] { return !stop.empty(); }, 600));
  EXPECT_NEAR(stop.entries[0].at - start.entries[0].at, 2.0, 0.05);
  EXPECT_FALSE(LevelInputMask::Blocking());
  EXPECT_NEAR(Hero()->transform().position().x, -1.5f, 1e-4f);
  // The camera's pan takes distance / speed.
  rt().RunSeconds(1.5f);
  EXPECT_EQ(cam->transform().position(), engine::Vec3(0, 0, -10));
  EXPECT_TRUE(camera->panel->activeSelf());

  // The player pulls the gate: the level's one activation sends the hero on.
  ASSERT_EQ(m->ActiveRequired(), 1);
  EXPECT_TRUE(move.empty());
  engine::WorldPointer::QueueTap({0.25f, -2});
  rt().Frame();
  ASSERT_EQ(move.size(), 1u);
  EXPECT_EQ(Hero()->movePlayerCount, 1);
  EXPECT_EQ(Hero()->lastDirection, 1);

  // The hero reaches the princess.
  Dispatch(Condition::Princess, Interactive::Rescure);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end.last().isWin);
  EXPECT_TRUE(hooks.locked);
  EXPECT_TRUE(LevelInputMask::Blocking());
  ASSERT_EQ(outro.size(), 1u);
  EXPECT_EQ(outro.last().outroPosEnd, engine::Vec3(4.5f, -3.5f, 1));
  EXPECT_EQ(cam->transform().position(), engine::Vec3(0, 0, -10));
  EXPECT_FALSE(camera->panel->activeSelf());

  ASSERT_TRUE(rt().RunUntil([&] { return !result.empty(); }, 1200));
  EXPECT_TRUE(result.last().isWin);
  ASSERT_EQ(iq.size(), 1u);
  // Progress moved before the result was asked for, as the gift meter relies on.
  EXPECT_LT(iq.entries[0].at, result.entries[0].at);
  EXPECT_NEAR(iq.entries[0].at - end.entries[0].at, 0.5, 0.05);
  EXPECT_EQ(hooks.winSound, 1);
  EXPECT_EQ(SaverData::IQ(), iqBefore + 5);
  EXPECT_EQ(SaverData::LevelUnlocked(), 1);
  EXPECT_FALSE(m->LastTimePlayIsOld());

  // The app goes to the background: the records are stored.
  rt().SetPaused(true);
  auto stored = PlayerData::FromJson(engine::Prefs::GetString(SaverData::PlayerKey));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Level(), 0);
  EXPECT_EQ(stored->LevelUnlocked(), 1);
  EXPECT_EQ(stored->IQ(), iqBefore + 5);
}

TEST_F(LevelRunTest, NextLevelIsBuiltInTheSameFrameAfterTheClear) {
  m->LoadLevel(0, false, true, false, true);
  engine::Ref<StandInHero> first = Hero();
  m->NextLevel();
  EXPECT_FALSE(first);
  ASSERT_TRUE(m->CurLvlGO());
  EXPECT_EQ(m->LevelGo()->name(), "Lv_002");
  EXPECT_EQ(engine::FindObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(SaverData::Level(), 1);
}

struct ShippedLevel {
  int index;
  // Where the player taps, in order, to reach the level's activations.
  std::vector<engine::Vec2> taps;
  std::vector<std::pair<Condition, Interactive>> win;
};

class ShippedLevels : public LevelRunTest, public ::testing::WithParamInterface<ShippedLevel> {};

TEST_P(ShippedLevels, LoadEnterAndWinByScript) {
  const ShippedLevel& c = GetParam();
  Recorder<EventKey::StopIntro> stop;
  Recorder<EventKey::EndGame> end;
  Recorder<EventKey::ShowResult> result;
  m->LoadLevel(c.index, false, true, false, true);
  ASSERT_TRUE(m->CurLvlGO()) << c.index;
  EXPECT_EQ(m->LevelGo()->name(), LevelHardData::LevelName(c.index));
  ASSERT_TRUE(Hero());
  ASSERT_TRUE(rt().RunUntil([&] { return !stop.empty(); }, 900)) << c.index;
  EXPECT_FALSE(LevelInputMask::Blocking());
  Recorder<EventKey::MovePlayer> move;
  for (engine::Vec2 at : c.taps) {
    EXPECT_TRUE(move.empty()) << c.index;
    engine::WorldPointer::QueueTap(at);
    rt().RunSeconds(0.6f);
  }
  EXPECT_EQ(move.size(), 1u) << c.index;
  for (auto [type, what] : c.win) Dispatch(type, what);
  ASSERT_EQ(end.size(), 1u) << c.index;
  EXPECT_TRUE(end.last().isWin);
  ASSERT_TRUE(rt().RunUntil([&] { return !result.empty(); }, 1200)) << c.index;
  EXPECT_TRUE(result.last().isWin);
  EXPECT_EQ(SaverData::LevelUnlocked(), c.index + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ShippedLevels,
                         ::testing::Values(
                             // The gate pin.
                             ShippedLevel{0, {{0.25f, -2}}, {{Condition::Princess, Interactive::Rescure}}},
                             // The sliding gate's rail.
                             ShippedLevel{1, {{0.5f, 0}}, {{Condition::Princess, Interactive::Rescure}}},
                             // The gate beside the spiked slider.
                             ShippedLevel{2, {{0, -2}}, {{Condition::Princess, Interactive::Rescure}}},
                             // The standing pin, then the shelf it blocked.
                             ShippedLevel{3, {{1.25f, 1.8f}, {-1, 1.1f}}, {{Condition::Princess, Interactive::Rescure}}},
                             // The shelf the princess stands on.
                             ShippedLevel{4, {{1.0f, -1.5f}}, {{Condition::Princess, Interactive::Rescure}}}));

TEST_F(LevelRunTest, ShippedLevelsSaveBackToTheirOwnRecords) {
  for (int index = 0; index < 5; ++index) {
    SaverData::set_LevelUnlocked(index);
    m->LoadLevel(index, false, true, false, true);
    LevelData* level = m->CurLvlGO();
    ASSERT_TRUE(level) << index;
    std::string file = level->asset->OutputData();
    EXPECT_EQ(LevelFile::SaveLevel(*level).ToString(), file) << index;
    EXPECT_EQ(LevelFile::SaveLevel(*level).ToString(), file) << index;  // and again: nothing moved
  }
}

TEST_F(LevelRunTest, ABoughtHintOnTheShelfLevelPullsTheStandingPinAndPointsAtTheShelf) {
  Recorder<EventKey::StopIntro> stop;
  Recorder<EventKey::ActiveObject> active;
  m->LoadLevel(3, false, true, false, true);
  ASSERT_TRUE(rt().RunUntil([&] { return !stop.empty(); }, 300));
  m->ShowHint();
  LevelData* level = m->CurLvlGO();
  ASSERT_TRUE(level);
  ASSERT_EQ(level->hint_Data.size(), 2u);
  ASSERT_TRUE(rt().RunUntil([&] { return level->finger; }, 300));
  // The first step pulled the standing pin; the finger waits on the shelf.
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active.last().ObjActived.get(), &level->hint_Data[0].obj->gameObject());
  EXPECT_EQ(level->finger->transform().parent(), &level->hint_Data[1].obj->transform());
  EXPECT_FALSE(LevelInputMask::Blocking());
  // The player finishes it.
  rt().RunSeconds(0.6f);
  engine::WorldPointer::QueueTap({-1, 1.1f});
  rt().Frame();
  EXPECT_EQ(active.size(), 2u);
}

TEST_F(LevelRunTest, ALossShowsTheResultAtOnceAndCostsIQLater) {
  Recorder<EventKey::ShowResult> result;
  Recorder<EventKey::MoveOutro> outro;
  int iqBefore = SaverData::IQ();
  m->LoadLevel(0, false, true, false, true);
  rt().RunSeconds(2.2f);
  Dispatch(Condition::Hero, Interactive::Destroy);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_FALSE(result.last().isWin);
  EXPECT_TRUE(outro.empty());
  EXPECT_TRUE(LevelInputMask::Blocking());
  rt().RunSeconds(0.6f);
  EXPECT_EQ(SaverData::IQ(), iqBefore - 3);
  EXPECT_EQ(SaverData::NumberTimePlay(), 1);
  EXPECT_EQ(SaverData::LevelUnlocked(), 0);
}

}  // namespace
