// The in-level panel: opened for every level with its number and hearts, its buttons
// hidden once the level is decided, the house locked below level 5, the hint button's
// attention after a loss or a win, replay and home.
#include <gtest/gtest.h>

#include "engine/anim/ClipAnimation.h"
#include "engine/services/AdNetwork.h"
#include "game/level/screens/IngamePanel.h"
#include "game/state/Mediation.h"
#include "game/state/NotifyPopup.h"
#include "game/state/SaverData.h"
#include "tests/game/level/screens/ScreenTestKit.h"

namespace {

using leveltest::Recorder;

class InLevelBarsTest : public screentest::ScreenTest {
 protected:
  IngamePanel* panel() { return ui()->GetPanel<IngamePanel>(); }
  IngameTopPanel* top() { return panel()->topPanel.get(); }
  engine::ClipAnimation* HintClip() { return top()->btnHint->GetComponent<engine::ClipAnimation>(); }
  // The decision as the bar hears it (without the result screen that follows it).
  void Decide(bool win) {
    EventKey::EndGame e;
    e.isWin = win;
    Zeph::EventDispatcher::Instance()->Dispatch(e);
  }
};

TEST_F(InLevelBarsTest, EachLevelOpensThePanelWithItsNumberAndHearts) {
  SaverData::set_Heart(3);
  StartLevel(0);
  ASSERT_EQ(ui()->Top(), panel());
  EXPECT_EQ(top()->txtLevel->text, "Level 1");
  auto& hearts = panel()->bottomPanel->hearts;
  ASSERT_EQ(hearts.size(), 5u);
  for (size_t i = 0; i < hearts.size(); ++i)
    EXPECT_EQ(hearts[i]->sprite, i < 3 ? "icon_heart" : "icon_heart_empty") << i;

  // Decided: the top bar's buttons go; the next level brings them back.
  Decide(false);
  for (RippleButton* b : {top()->replayButton.get(), top()->homeButton.get(), top()->btnHint.get(),
                          top()->myHouseButton.get()})
    EXPECT_FALSE(b->gameObject().activeSelf()) << b->gameObject().name();
  manager()->NextLevel();
  EXPECT_EQ(top()->txtLevel->text, "Level 2");
  for (RippleButton* b : {top()->replayButton.get(), top()->homeButton.get(), top()->btnHint.get(),
                          top()->myHouseButton.get()})
    EXPECT_TRUE(b->gameObject().activeSelf()) << b->gameObject().name();
}

TEST_F(InLevelBarsTest, TheHouseBelowLevelFiveOnlySaysWhyAndLeavesTheLevelAlone) {
  SaverData::set_LevelUnlocked(4);
  StartLevel(0);
  Tap(top()->myHouseButton.get());
  NotifyPopup* toast = ui()->GetPanel<NotifyPopup>();
  ASSERT_TRUE(toast);
  EXPECT_TRUE(toast->isShowing);
  EXPECT_EQ(toast->notifyText->text, "COMPLETE LEVEL 5 TO UNLOCK!");
  EXPECT_TRUE(manager()->LevelGo()->activeSelf());
  EXPECT_EQ(Pressed("ingame_screen", "open_myhouse_btn"), 0);
}

TEST_F(InLevelBarsTest, FromLevelFiveTheHouseTakesTheLevelsPlace) {
  SaverData::set_LevelUnlocked(5);
  StartLevel(0);
  Recorder<EventKey::TurnOn> on;
  Tap(top()->myHouseButton.get());
  EXPECT_FALSE(manager()->LevelGo()->activeSelf());
  ASSERT_EQ(on.size(), 1u);
  EXPECT_FALSE(on.last().ignoreScale);
  EXPECT_EQ(Pressed("ingame_screen", "open_myhouse_btn"), 1);
}

TEST_F(InLevelBarsTest, AfterALossTheHintCallsAtOnceAfterAWinTwentySecondsIn) {
  LoadAds();
  StartLevel(0);
  ASSERT_TRUE(HintClip());
  rt().Frame();  // the bar has run once and listens
  Decide(false);
  manager()->LoadLevel(-1, true, false, false, true);
  EXPECT_TRUE(HintClip()->isPlaying());

  HintClip()->Stop();
  Decide(true);
  manager()->NextLevel();
  double t0 = Now();
  EXPECT_FALSE(HintClip()->isPlaying());
  RunTo(t0, 19.9);
  EXPECT_FALSE(HintClip()->isPlaying());
  RunTo(t0, 20.05);
  EXPECT_TRUE(HintClip()->isPlaying());
}

TEST_F(InLevelBarsTest, ReplayRestartsTheLevelAndHomeClearsIt) {
  StartLevel(0);
  Recorder<EventKey::StartNewLevel> started;
  Tap(top()->replayButton.get());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.last().Level, 0);
  EXPECT_EQ(Pressed("ingame_screen", "replay_btn"), 1);
  EXPECT_TRUE(log.Contains("Replay"));

  Recorder<EventKey::TurnOff> off;
  Tap(top()->homeButton.get());
  EXPECT_FALSE(manager()->CurLvlGO());
  EXPECT_EQ(off.size(), 1u);
  EXPECT_EQ(Pressed("ingame_screen", "home_btn"), 1);
  EXPECT_FALSE(panel()->gameObject().activeSelf());
}

}  // namespace

namespace {

// Skipping by video: the next level starts half a second after the watched video.
TEST_F(InLevelBarsTest, SkipByVideoStartsTheNextLevelHalfASecondAfterTheVideo) {
  LoadAds();
  StartLevel(0);
  Recorder<EventKey::StartNewLevel> started;
  Tap(panel()->bottomPanel->skipButton.get());
  ASSERT_TRUE(engine::AdNetwork::Get().placeholder());
  ASSERT_TRUE(rt().RunUntil([] { return !engine::AdNetwork::Get().placeholder(); }, 300));
  double closed = Now();
  RunTo(closed, 0.4);
  EXPECT_TRUE(started.empty());
  RunTo(closed, 0.6);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.last().Level, 1);
  EXPECT_EQ(manager()->CurrentLevel(), 1);
  rt().RunSeconds(2);
  EXPECT_EQ(started.size(), 1u) << "one skip, one level";
}

}  // namespace
