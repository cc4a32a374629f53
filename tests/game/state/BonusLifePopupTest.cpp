// The out-of-hearts popup on its shipped template, with rewarded videos from the stand-in.
#include "game/state/BonusLifePopup.h"
#include "engine/core/Input.h"
#include "game/state/Constants.h"
#include "game/state/CountDownManager.h"
#include "game/state/GameUIHooks.h"
#include "tests/game/state/ServicesTest.h"

namespace {

class BonusLifePopupTest : public statetest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    GameUIHooks::Install();
    engine::AdNetwork::Get().settings.loadDelay = 0.1f;
    engine::AdNetwork::Get().settings.showSeconds = 1.0f;
    // Called for its side effect: the manager has to exist before a test changes the hearts,
    // because HeartTimerRuns() reads the timer that those changes start and stop.
    CountDownManager::Instance();
  }
  void VideoReady() {
    // ASSERT_ macros need a function returning void, so the helper reports through the test result
    // instead of returning a bool.
    ASSERT_TRUE(rt().RunUntil([] { return Mediation::Instance()->HasRewardVideo(); }, 600));
  }
  BonusLifePopup* Open() { return UIManagerSystem::Instance()->ShowBonusLifePopup(); }
  // Watches the whole video; returns when it has closed.
  void WatchToTheEnd(BonusLifePopup* popup) {
    popup->WatchAds();
    // A placeholder exists as long as a video is on screen: its presence shows that WatchAds()
    // started one, and its disappearance ends the wait below.
    ASSERT_TRUE(engine::AdNetwork::Get().placeholder());
    rt().RunUntil([] { return !engine::AdNetwork::Get().placeholder(); }, 600);
  }
  int FullSlots(BonusLifePopup* popup) {
    int n = 0;
    // Counts the sprites on show rather than liveCount, so it checks what the player sees. Each
    // comparison adds 1 or 0.
    for (auto& slot : popup->remain->hearts) n += slot->overrideSprite == "Heart";
    return n;
  }
  bool HeartTimerRuns() {
    return CountDownManager::Instance()->Timer(CountDownKey::Normal_Heart).StillCountDown();
  }
};

TEST_F(BonusLifePopupTest, OpensOnTheOfferWithTheStoredHearts) {
  SaverData::set_Heart(2);
  BonusLifePopup* popup = Open();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->header->text, "Out of life");
  EXPECT_TRUE(popup->content->activeSelf());
  EXPECT_FALSE(popup->thanks->activeSelf());
  ASSERT_EQ(popup->remain->hearts.size(), 5u);
  EXPECT_EQ(FullSlots(popup), 2);
  EXPECT_EQ(popup->remain->liveCount, 2);
}

TEST_F(BonusLifePopupTest, TheWatchButtonFollowsTheVideoOnlyWhenThePopupIsMade) {
  Mediation::Instance();  // nothing loaded yet
  BonusLifePopup* popup = Open();
  EXPECT_FALSE(popup->watchAds->interactable);
  VideoReady();
  // Hide() keeps the popup object, so the next Open() shows the same one and the button keeps the
  // state it got while no video was loaded.
  popup->Hide({});
  Open();
  EXPECT_FALSE(popup->watchAds->interactable) << "set once, at creation";
}

// One video watched with heartsBefore in store. name becomes the end of the test's name, so it may
// hold only letters, digits and underscores.
struct Reward {
  const char* name;
  int heartsBefore;
  int heartsAfter;
  bool timerAfter;
};

class RewardTest : public BonusLifePopupTest, public ::testing::WithParamInterface<Reward> {};

TEST_P(RewardTest, AddsOneHeartHalfASecondAfterTheVideoAndThanksThePlayer) {
  SaverData::set_Heart(GetParam().heartsBefore);
  // The video has to be loaded before Open(), since the watch button is set when the popup is
  // made.
  VideoReady();
  BonusLifePopup* popup = Open();
  EXPECT_TRUE(popup->watchAds->interactable);
  WatchToTheEnd(popup);
  // The two checks stand 0.15 s either side of the delay, at 0.35 s and 0.35 + 0.3 = 0.65 s, which
  // leaves room for the length of a frame.
  rt().RunSeconds(0.35f);
  EXPECT_EQ(SaverData::Heart(), GetParam().heartsBefore) << "not before half a second";
  rt().RunSeconds(0.3f);
  EXPECT_EQ(SaverData::Heart(), GetParam().heartsAfter);
  EXPECT_EQ(HeartTimerRuns(), GetParam().timerAfter);
  EXPECT_FALSE(popup->content->activeSelf());
  EXPECT_TRUE(popup->thanks->activeSelf());
  EXPECT_EQ(popup->header->text, "Message");
  EXPECT_EQ(popup->message->text, "You receive a heart, let's play now.");

  // Shown again: back to the offer.
  popup->Hide({});
  Open();
  EXPECT_TRUE(popup->content->activeSelf());
  EXPECT_EQ(popup->header->text, "Out of life");
  EXPECT_EQ(FullSlots(popup), GetParam().heartsAfter);
}

// Five hearts are the limit: 5 + 1 stays 5, 4 + 1 reaches it and ends the refill, and 0 + 1 leaves
// four to refill.
INSTANTIATE_TEST_SUITE_P(Hearts, RewardTest,
                         ::testing::Values(Reward{"FullRowStaysFull", 5, 5, false},
                                           Reward{"LastHeartFillsTheRowAndStopsTheTimer", 4, 5, false},
                                           Reward{"OneMoreHeartKeepsTheTimer", 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BonusLifePopupTest, ClosingRightAfterTheVideoStillAddsTheHeart) {
  SaverData::set_Heart(1);
  VideoReady();
  BonusLifePopup* popup = Open();
  WatchToTheEnd(popup);
  // This falls inside the half-second wait, so the popup is closed with the reward still pending.
  // The heart has to arrive although the popup's object is inactive by then.
  rt().RunSeconds(0.1f);
  popup->close->onClick.Invoke();
  EXPECT_FALSE(popup->gameObject().activeSelf());
  rt().RunSeconds(0.6f);
  EXPECT_EQ(SaverData::Heart(), 2);
}

TEST_F(BonusLifePopupTest, AVideoClosedEarlyGivesNothing) {
  SaverData::set_Heart(1);
  VideoReady();
  BonusLifePopup* popup = Open();
  popup->WatchAds();
  engine::AdNetwork::Get().Close();
  // Runs past the half-second delay, so a heart given late would be seen too.
  rt().RunSeconds(1);
  EXPECT_EQ(SaverData::Heart(), 1);
  EXPECT_TRUE(popup->content->activeSelf());
}

TEST_F(BonusLifePopupTest, BackAndCloseHideThePopup) {
  for (const char* which : {"back", "close"}) {
    BonusLifePopup* popup = Open();
    (std::string(which) == "back" ? popup->back : popup->close)->onClick.Invoke();
    EXPECT_FALSE(popup->gameObject().activeSelf()) << which;
    // Hiding must also take the popup off the stack of open ones, not just deactivate its object.
    EXPECT_TRUE(UIManagerSystem::Instance()->ActivingStack().empty()) << which;
  }
}

TEST_F(BonusLifePopupTest, TheHeartsRowCountsDownToTheNextHeart) {
  SaverData::set_Heart(0);
  BonusLifePopup* popup = Open();
  LifeRemainInfor* row = popup->remain.get();
  // OnTick() takes seconds and is called directly, which avoids waiting: 600 s is 00:10:00, and
  // 3725 = 3600 + 2 * 60 + 5 is 01:02:05. A negative time clears the text.
  row->OnTick(600);
  EXPECT_EQ(row->timeRemainText->text, "+1 <sprite=0> in: 00:10:00");
  row->OnTick(3725);
  EXPECT_EQ(row->timeRemainText->text, "+1 <sprite=0> in: 01:02:05");
  row->OnTick(-1);
  EXPECT_EQ(row->timeRemainText->text, "");
  EXPECT_EQ(FullSlots(popup), 0);

  // It follows the heart timer while it is shown.
  rt().RunSeconds(1.1f);
  EXPECT_FALSE(row->timeRemainText->text.empty());
  SaverData::set_Heart(5);
  row->UpdateUI();
  EXPECT_EQ(FullSlots(popup), 5);
  EXPECT_EQ(row->timeRemainText->text, "");
}

}  // namespace

namespace {
// Gives the press and the release a frame each, so the key is up again at the end and the next
// call counts as a new press.
void PressEscape() {
  engine::Input::QueueKey(engine::Key::Escape, true);
  engine::Runtime::Get().Frame();
  engine::Input::QueueKey(engine::Key::Escape, false);
  engine::Runtime::Get().Frame();
}
}  // namespace

// Escape is the back key: the popup in front closes, but not while input is locked.
TEST_F(BonusLifePopupTest, EscapeClosesThePopupInFront) {
  BonusLifePopup* popup = Open();
  ASSERT_TRUE(popup);
  rt().RunSeconds(0.5f);
  // The same key press is tried with the lock on and then off, so the lock is the only difference
  // between the two results.
  UIManagerSystem::set_IsLock(true);
  PressEscape();
  EXPECT_TRUE(popup->gameObject().activeSelf());
  UIManagerSystem::set_IsLock(false);
  PressEscape();
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(UIManagerSystem::Instance()->Top(), nullptr);
}
