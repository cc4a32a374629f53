// The result screen on its timelines under the virtual clock, headless: a level played
// to a win or a loss, the screen's delay, its buttons coming to life, the coin reward,
// the x4 video through the ad network stand-in and the loss countdown.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/services/AdNetwork.h"
#include "game/level/screens/IngamePanel.h"
#include "game/level/screens/ResultPanel.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"
#include "game/state/Tracking.h"
#include "tests/game/level/screens/ScreenTestKit.h"

namespace {

using leveltest::Recorder;

class ResultTest : public screentest::ScreenTest {
 protected:
  // The screen once the panel stack made it (asking for it would make it).
  ResultPanel* result() {
    for (Panel* p : ui()->Panels())
      if (auto* r = dynamic_cast<ResultPanel*>(p)) return r;
    return nullptr;
  }
  bool Showing() {
    ResultPanel* r = result();
    return r && r->gameObject().activeSelf();
  }
  void Outcome(Condition type, Interactive what) {
    EventKey::EffectToObject e;
    e.Type = type;
    e.Interactive = what;
    Zeph::EventDispatcher::Instance()->Dispatch(e);
  }
  // Level 1 played to the hero's exit; returns when the result was asked for.
  double Win() {
    StartLevel(0);
    Recorder<EventKey::ShowResult> asked;
    for (int i = 0; i < manager()->ActiveRequired(); ++i) {
      EventKey::ActiveObject a;
      a.Active = true;
      Zeph::EventDispatcher::Instance()->Dispatch(a);
    }
    Outcome(Condition::Princess, Interactive::Rescure);
    EXPECT_TRUE(rt().RunUntil([&] { return !asked.empty(); }, 1800));
    return asked.empty() ? Now() : asked.entries[0].at;
  }
  // Level 1 lost: the result is asked for at once.
  double Lose() {
    StartLevel(0);
    Recorder<EventKey::ShowResult> asked;
    Outcome(Condition::Princess, Interactive::Destroy);
    EXPECT_EQ(asked.size(), 1u);
    return Now();
  }
  screentest::TestGiftMeter* AttachMeter() {
    auto* meter = result()->gameObject().AddComponent<screentest::TestGiftMeter>();
    result()->itemGiftPercent = meter;
    return meter;
  }
};

TEST_F(ResultTest, WinShowsAfterHalfASecondPaysAtOneAndOpensItsButtonsAtThree) {
  int coins = SaverData::Coin();
  double t0 = Win();
  EXPECT_TRUE(UIManagerSystem::IsLock());

  RunTo(t0, 0.45);
  EXPECT_FALSE(Showing());
  RunTo(t0, 0.52);
  ASSERT_TRUE(Showing());
  double shown = t0 + 0.5;
  screentest::TestGiftMeter* meter = AttachMeter();
  EXPECT_FALSE(UIManagerSystem::IsLock());
  EXPECT_FALSE(manager()->CurLvlGO());  // the finished level is gone
  EXPECT_EQ(Played("LevelPassPrincess"), 1);
  EXPECT_EQ(result()->bonusCoin->text, "+50");
  EXPECT_EQ(result()->nextLeveltxt->text, "Next level");
  EXPECT_TRUE(result()->WinGameBottom->activeSelf());
  EXPECT_FALSE(result()->LoseGameBottom->activeSelf());

  RunTo(shown, 0.95);
  EXPECT_EQ(SaverData::Coin(), coins);
  RunTo(shown, 1.05);
  EXPECT_EQ(SaverData::Coin(), coins + 50);
  ASSERT_EQ(meter->updates.size(), 1u);
  EXPECT_NEAR(meter->updates[0] - shown, 1.0, 0.04);

  // Until 3 s the next, replay and home buttons are seen but dead; the video one answers.
  Recorder<EventKey::StartNewLevel> started;
  RunTo(shown, 2.85);
  for (RippleButton* b : {result()->nextLevelButton.get(), result()->replayButton.get(), result()->homeButton.get()})
    EXPECT_FALSE(Answers(b)) << b->gameObject().name();
  EXPECT_TRUE(Answers(result()->x4RewardButton.get()));
  Tap(result()->nextLevelButton.get());
  EXPECT_TRUE(started.empty());

  RunTo(shown, 3.05);
  for (RippleButton* b : {result()->nextLevelButton.get(), result()->replayButton.get(), result()->homeButton.get()})
    EXPECT_TRUE(Answers(b)) << b->gameObject().name();
  Tap(result()->nextLevelButton.get());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.last().Level, 1);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(ui()->Top(), ui()->GetPanel<IngamePanel>());
  EXPECT_EQ(Pressed("result_screen", "next_btn"), 1);
  EXPECT_EQ(SaverData::Coin(), coins + 50);
}

TEST_F(ResultTest, LossShowsAfterOneAndAHalfSecondsPaysNothingAndReplaysAfterNine) {
  SoundManager* sound = SoundManager::Instance();
  sound->PlayBackgroundIngameMusic(false, 0);
  int coins = SaverData::Coin();
  double t0 = Lose();

  RunTo(t0, 1.45);
  EXPECT_FALSE(Showing());
  RunTo(t0, 1.52);
  ASSERT_TRUE(Showing());
  double shown = t0 + 1.5;
  EXPECT_EQ(Played("LevelFail"), 1);
  EXPECT_FALSE(sound->backgroundIngame->isPlaying());
  EXPECT_TRUE(result()->LoseGameBottom->activeSelf());
  EXPECT_FALSE(result()->WinGameBottom->activeSelf());
  EXPECT_EQ(result()->loseMessage->text, "My queen");
  // Nothing is granted, so nothing is promised and no coin flies.
  EXPECT_EQ(result()->bonusCoin->text, "");

  RunTo(shown, 1.9);
  EXPECT_FALSE(Answers(result()->replayOnLoseButton.get()));
  EXPECT_FALSE(Answers(result()->homeButton.get()));
  EXPECT_TRUE(Answers(result()->hintAdsButton.get()));
  RunTo(shown, 2.05);
  EXPECT_TRUE(Answers(result()->replayOnLoseButton.get()));
  EXPECT_TRUE(Answers(result()->homeButton.get()));
  for (auto& coin : result()->effectCoin) EXPECT_FALSE(coin->gameObject().activeSelf());

  Recorder<EventKey::StartNewLevel> started;
  RunTo(shown, 8.9);
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(result()->countTimeLoseTxt->text, "0");
  RunTo(shown, 9.05);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.last().Level, 0);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(Pressed("result_screen", "replay_btn"), 1);
  EXPECT_EQ(SaverData::Coin(), coins);
}

TEST_F(ResultTest, TheLevelRewardIsGrantedOncePerShowingAndAgainForTheNextShowing) {
  int coins = SaverData::Coin();
  double t0 = Win();
  RunTo(t0, 0.52);
  ASSERT_TRUE(Showing());
  // The entrance played again on the same showing pays nothing more.
  result()->DOEffect(true);
  rt().RunSeconds(3);
  EXPECT_EQ(SaverData::Coin(), coins + 50);

  // Hidden and shown for the next result: the reward is computed afresh.
  result()->HidePanel();
  ASSERT_FALSE(result()->wasCalculate);
  ui()->Show<ResultPanel>(UIManagerSystem::ShowType::DissmissCurrent)->InitData(true);
  rt().RunSeconds(1.2f);
  EXPECT_EQ(SaverData::Coin(), coins + 100);
}

TEST_F(ResultTest, TheX4VideoPaysTwoHundredOnceThroughTheAdNetwork) {
  LoadAds();
  int coins = SaverData::Coin();
  double t0 = Win();
  RunTo(t0, 0.52);
  ASSERT_TRUE(Showing());
  RunTo(t0, 2.0);
  ASSERT_EQ(SaverData::Coin(), coins + 50);

  Tap(result()->x4RewardButton.get());
  ASSERT_TRUE(engine::AdNetwork::Get().placeholder());
  ASSERT_TRUE(rt().RunUntil([] { return !engine::AdNetwork::Get().placeholder(); }, 300));
  double closed = Now();
  RunTo(closed, 0.55);
  // The reward: the button goes dead, the video coins fly, the coins land 1.1 s later.
  EXPECT_FALSE(result()->x4RewardButton->interactable);
  EXPECT_TRUE(result()->effectCoinVideo[0]->gameObject().activeSelf());
  RunTo(closed, 0.5 + 1.05);
  EXPECT_EQ(SaverData::Coin(), coins + 50);
  RunTo(closed, 0.5 + 1.15);
  EXPECT_EQ(SaverData::Coin(), coins + 250);
  EXPECT_EQ(Pressed("result_screen", "x4_btn"), 1);

  // A dead button starts no second video.
  Tap(result()->x4RewardButton.get());
  EXPECT_FALSE(engine::AdNetwork::Get().placeholder());
  rt().RunSeconds(3);
  EXPECT_EQ(SaverData::Coin(), coins + 250);
}

TEST_F(ResultTest, AnX4VideoClosedEarlyPaysNothingAndLeavesTheButtonOn) {
  LoadAds();
  int coins = SaverData::Coin();
  double t0 = Win();
  RunTo(t0, 2.0);
  Tap(result()->x4RewardButton.get());
  ASSERT_TRUE(engine::AdNetwork::Get().placeholder());
  engine::AdNetwork::Get().Close();
  rt().RunSeconds(3);
  EXPECT_EQ(SaverData::Coin(), coins + 50);
  EXPECT_TRUE(result()->x4RewardButton->interactable);
}

struct HintCase {
  const char* name;
  bool completed;   // the video was watched to the end
  bool replaysAt9;  // the automatic replay still comes
};

class HintDuringCountdownTest : public ResultTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintDuringCountdownTest, OnlyABoughtHintCancelsTheAutomaticReplay) {
  LoadAds();
  double t0 = Lose();
  RunTo(t0, 1.7);
  ASSERT_TRUE(Showing());
  double shown = t0 + 1.5;
  Recorder<EventKey::StartNewLevel> started;
  Tap(result()->hintAdsButton.get());
  ASSERT_TRUE(engine::AdNetwork::Get().placeholder());
  if (!GetParam().completed) engine::AdNetwork::Get().Close();
  RunTo(shown, 8.8);
  EXPECT_EQ(started.size(), GetParam().completed ? 1u : 0u);  // the hint replay
  EXPECT_EQ(Pressed("result_screen", "hint_btn"), GetParam().completed ? 1 : 0);
  RunTo(shown, 9.3);
  EXPECT_EQ(Pressed("result_screen", "replay_btn"), GetParam().replaysAt9 ? 1 : 0);
  EXPECT_EQ(started.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Video, HintDuringCountdownTest,
                         ::testing::Values(HintCase{"Watched", true, false}, HintCase{"ClosedEarly", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LabelCase {
  const char* name;
  int level;
  Condition condition;
  const char* nextText;
  bool nextOn;
  const char* loseText;
};

class ResultLabelTest : public ResultTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ResultLabelTest, NextLevelAndLossMessageFollowTheLevel) {
  StartLevel(0);
  manager()->currentLevel = GetParam().level;
  manager()->CurLvlGO()->condition = GetParam().condition;
  ResultPanel* r = ui()->Show<ResultPanel>(UIManagerSystem::ShowType::DissmissCurrent);
  ASSERT_TRUE(r);
  r->InitData(false);
  EXPECT_EQ(r->nextLeveltxt->text, GetParam().nextText);
  EXPECT_EQ(r->nextLevelButton->interactable, GetParam().nextOn);
  EXPECT_EQ(r->loseMessage->text, GetParam().loseText);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ResultLabelTest,
    ::testing::Values(LabelCase{"First", 0, Condition::Princess, "Next level", true, "My queen"},
                      LabelCase{"BeforeLast", 188, Condition::Enemy, "Next level", true, "Too stronk"},
                      LabelCase{"Last", 189, Condition::Chest, "Coming soon", false, "My gold"},
                      LabelCase{"Gold", 3, Condition::Coin, "Next level", true, "My gold"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The result screen's home button: the level is cleared, the screen closes, the covering
// screen's TurnOff goes out and home shows its backdrop again.
TEST_F(ResultTest, HomeLeavesTheLevelAndBringsTheHomeBackdropBack) {
  double t0 = Win();
  RunTo(t0, 0.52);
  ASSERT_TRUE(Showing());
  RunTo(t0, 3.6);
  ASSERT_TRUE(Answers(result()->homeButton.get()));
  Recorder<EventKey::TurnOff> off;
  Tap(result()->homeButton.get());
  ASSERT_TRUE(rt().RunUntil([&] { return !off.empty(); }, 600));
  EXPECT_EQ(off.size(), 1u);
  EXPECT_FALSE(manager()->CurLvlGO());
  EXPECT_FALSE(Showing());
  EXPECT_EQ(Pressed("result_screen", "home_btn"), 1);
  InGameBackGround* city = manager()->TopBackGround();
  ASSERT_TRUE(city);
  EXPECT_TRUE(city->newyorkBG->activeSelf()) << "the skyline the home starts with";
  EXPECT_TRUE(manager()->Bg()->Container->activeSelf()) << "the wall the home starts with";
  // No automatic replay follows once home.
  Recorder<EventKey::StartNewLevel> started;
  rt().RunSeconds(10);
  EXPECT_TRUE(started.empty());
}

}  // namespace
