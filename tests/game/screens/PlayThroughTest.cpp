// One whole round of the game, headless, as a player makes it: the home scene's play
// button tapped, the level list starting level 1 by itself, the entrance, the gate pin
// tapped, the hero walking to the princess, the level won, the result screen, its next
// button tapped, level 2 started, and the saved record.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/io/Prefs.h"
#include "engine/core/Camera.h"
#include "engine/physics/WorldPointer.h"
#include "engine/render/RenderSystem.h"
#include "game/characters/HeroBase.h"
#include "game/level/HeroCamera.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/IngamePanel.h"
#include "game/level/screens/ProcessLevelsPopup.h"
#include "game/level/screens/ResultPanel.h"
#include "game/screens/HomePanel.h"
#include "game/state/SaverData.h"
#include "game/state/Scenes.h"
#include "game/state/StoredRecords.h"
#include "tests/game/screens/ScreensTestKit.h"

namespace {

using leveltest::Recorder;

class PlayThroughTest : public screenstest::ScreensTest {
 protected:
  // Saves what the player sees when PINWORKS_SHOT_DIR names a folder.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("PINWORKS_SHOT_DIR");
    if (!dir) return;
    engine::RenderSystem::Get().RenderNow();
    EXPECT_TRUE(engine::RenderSystem::Get().WritePng(std::string(dir) + "/" + name + ".png"));
  }
};

TEST_F(PlayThroughTest, FromThePlayButtonThroughLevelOneToTheNextLevel) {
  Scenes::Register(rt());
  rt().LoadSceneNow(static_cast<int>(SceneDefined::Index::Home));
  rt().RunFrames(2);
  HomePanel* home = Loaded<HomePanel>();
  ASSERT_TRUE(home);
  ASSERT_EQ(ui()->Top(), home);
  EXPECT_EQ(home->levelText->text, "Level 1");
  ASSERT_TRUE(LevelManager::Initialized());
  LevelManager* m = LevelManager::Instance();
  // The level camera is the scene's camera: taps on pins go through it.
  ASSERT_TRUE(HeroCamera::Instance());
  EXPECT_EQ(engine::Camera::main(), HeroCamera::Instance()->defaultCamera.get());
  int coins = SaverData::Coin();

  Recorder<EventKey::StartNewLevel> started;
  Recorder<EventKey::StopIntro> entered;
  Recorder<EventKey::ShowResult> asked;
  Tap(home->startGameButton.get());
  ProcessLevelsPopup* list = Loaded<ProcessLevelsPopup>();
  ASSERT_TRUE(list);
  EXPECT_EQ(ui()->Top(), list);
  EXPECT_FALSE(home->gameObject().activeSelf());

  // The list starts the level to play by itself.
  ASSERT_TRUE(rt().RunUntil([&] { return !started.empty(); }, 120));
  EXPECT_EQ(started.last().Level, 0);
  ASSERT_TRUE(m->CurLvlGO());
  EXPECT_EQ(m->LevelGo()->name(), "Lv_001");
  IngamePanel* bars = Loaded<IngamePanel>();
  ASSERT_EQ(ui()->Top(), bars);
  EXPECT_EQ(bars->topPanel->txtLevel->text, "Level 1");

  // The hero walks in and the camera settles; the player pulls the gate pin, which
  // sends the hero on; the hero reaches the (stand-in) princess.
  Recorder<EventKey::MovePlayer> sent;
  Recorder<EventKey::EffectToObject> outcomes;
  ASSERT_TRUE(rt().RunUntil([&] { return !entered.empty(); }, 600));
  rt().RunSeconds(1.5f);
  Shot("level1-entered");
  engine::SceneObject* hero = engine::FindWithTag("Player");
  ASSERT_TRUE(hero && hero->GetComponent<HeroBase>());
  EXPECT_NEAR(hero->transform().position().x, -1.5f, 0.1f);
  ASSERT_EQ(m->ActiveRequired(), 1);
  engine::WorldPointer::QueueTap({0.25f, -2});
  rt().Frame();
  ASSERT_EQ(sent.size(), 1u);
  rt().RunSeconds(0.8f);
  Shot("level1-walking");
  ASSERT_TRUE(rt().RunUntil([&] { return !outcomes.empty(); }, 600));
  Shot("level1-rescue");
  EXPECT_EQ(outcomes.last().Type, Condition::Princess);
  EXPECT_EQ(outcomes.last().Interactive, Interactive::Rescure);
  EXPECT_TRUE(UIManagerSystem::IsLock());
  EXPECT_FALSE(bars->topPanel->homeButton->gameObject().activeSelf());

  // The hero's exit asks for the result; the screen follows half a second later.
  ASSERT_TRUE(rt().RunUntil([&] { return !asked.empty(); }, 1200));
  EXPECT_TRUE(asked.last().isWin);
  double t0 = asked.entries[0].at;
  RunTo(t0, 0.55);
  Shot("level1-result");
  ResultPanel* result = Loaded<ResultPanel>();
  ASSERT_TRUE(result);
  ASSERT_EQ(ui()->Top(), result);
  EXPECT_FALSE(UIManagerSystem::IsLock());
  EXPECT_EQ(SaverData::LevelUnlocked(), 1);

  // Next answers from 3 s on; the tap starts level 2.
  RunTo(t0, 0.5 + 3.05);
  EXPECT_EQ(SaverData::Coin(), coins + 50);
  EXPECT_EQ(result->currencyInfor->valueText->text, std::to_string(coins + 50));
  Tap(result->nextLevelButton.get());
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started.last().Level, 1);
  EXPECT_EQ(m->LevelGo()->name(), "Lv_002");
  EXPECT_EQ(ui()->Top(), bars);
  EXPECT_EQ(bars->topPanel->txtLevel->text, "Level 2");
  EXPECT_FALSE(result->gameObject().activeSelf());

  // The app goes to the background: the record on disk holds the round.
  rt().SetPaused(true);
  auto stored = PlayerData::FromJson(engine::Prefs::GetString(SaverData::PlayerKey));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Level(), 1);
  EXPECT_EQ(stored->LevelUnlocked(), 1);
  EXPECT_EQ(stored->Coin(), coins + 50);
}

}  // namespace
