// The countdowns: tick and completion order, forced and unforced starts, the heart
// catch-up at creation and on return from the background, and the gacha on return.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "framework/EventKey.h"
#include "game/state/Constants.h"
#include "game/state/CountDownManager.h"
#include "tests/game/state/StateTest.h"

namespace statetest {
namespace {

// Writes what it hears, in order.
struct Recorder {
  std::vector<std::string> heard;
  // Cuts the time to whole seconds, so "tick 2" stands for two seconds left.
  void Tick(float t) { heard.push_back("tick " + std::to_string(static_cast<int>(t))); }
  void Done() { heard.push_back("done"); }
  void Other(float) { heard.push_back("other"); }
};

// Drives the one CountDownManager in simulated time. The first Manager() call creates it, and
// creation is when stored hearts and times are caught up, so a test that stores a state has to do
// so before that call.
class CountDownTest : public StateTest {
 protected:
  CountDownManager* Manager() { return CountDownManager::Instance(); }
  CountdownTimerUtility& Heart() { return Manager()->Timer(CountDownKey::Normal_Heart); }
  void Listen(CountDownKey key, Recorder& r) {
    Manager()->AssignCount(key, {&r, &Recorder::Tick}, {&r, &Recorder::Done});
  }
};

TEST_F(CountDownTest, TicksEverySecondThenCompletesOnce) {
  Recorder r;
  Listen(CountDownKey::Holiday_Pack, r);
  Manager()->PackCountDown(3, false);
  // The first tick comes a whole second after the start, so nothing is heard yet. Each tick
  // carries the time left after that second, which is why 3 is never reported. The five seconds
  // below outlast the countdown, so a second "done" would show.
  rt().RunSeconds(0.7f);
  EXPECT_TRUE(r.heard.empty());
  rt().RunSeconds(5);
  EXPECT_EQ(r.heard, (std::vector<std::string>{"tick 2", "tick 1", "tick 0", "done"}));
  EXPECT_FALSE(Manager()->Timer(CountDownKey::Holiday_Pack).StillCountDown());
}

TEST_F(CountDownTest, AnUnforcedStartWaitsForTheRunningOne) {
  auto& t = Manager()->Timer(CountDownKey::Holiday_Pack);
  Manager()->PackCountDown(10, false);
  rt().RunSeconds(1.1f);
  EXPECT_EQ(t.TimeRemain(), 9);
  // Without force, a start is ignored while the timer runs: 9 stays. With force, the new time
  // replaces it at once, before a tick.
  Manager()->PackCountDown(100, false);
  EXPECT_EQ(t.TimeRemain(), 9);
  Manager()->PackCountDown(100, true);
  EXPECT_EQ(t.TimeRemain(), 100);
  rt().RunSeconds(1);
  EXPECT_EQ(t.TimeRemain(), 99);
}

TEST_F(CountDownTest, ARestartWithNoTimeEndsWithoutTicking) {
  Recorder r;
  Listen(CountDownKey::Holiday_Pack, r);
  Manager()->PackCountDown(10, false);
  rt().RunSeconds(1.1f);
  // A forced start with 0 stops the running countdown without telling either listener. Both stay
  // assigned, as the start after it shows.
  Manager()->PackCountDown(0, true);
  rt().RunSeconds(3);
  EXPECT_EQ(r.heard, (std::vector<std::string>{"tick 9"}));
  Manager()->PackCountDown(2, false);  // the next start runs normally
  rt().RunSeconds(3);
  EXPECT_EQ(r.heard, (std::vector<std::string>{"tick 9", "tick 1", "tick 0", "done"}));
}

TEST_F(CountDownTest, UnassigningTouchesOnlyThatTimer) {
  Recorder r;
  Manager()->AssignCount(CountDownKey::Count_Down_Immune, {&r, &Recorder::Other}, nullptr);
  Manager()->AssignCount(CountDownKey::Holiday_Pack, {&r, &Recorder::Tick}, nullptr);
  // A listener is identified by its object and method, so the pair given here has to match the one
  // assigned.
  Manager()->UnAssignCount(CountDownKey::Count_Down_Immune, {&r, &Recorder::Other}, nullptr);
  // HeartImmuneCountDown() takes no seconds, so the time has to be stored before it is called.
  SaverData::set_TimeImmune(5);
  Manager()->HeartImmuneCountDown(true);
  Manager()->PackCountDown(5, true);
  rt().RunSeconds(1.1f);
  EXPECT_EQ(r.heard, (std::vector<std::string>{"tick 4"}));
  EXPECT_EQ(SaverData::TimeImmune(), 4);  // the manager's own listener stays
}

// A stored state and what creation has to make of it. The time away first finishes the running
// refill, then pays for whole periods, one heart each, up to five hearts; what is left over
// shortens the new period.
struct CatchUp {
  const char* what;
  int hearts;
  int64_t remain;     // TimeRemainHeart
  // The expected values count one second less than this, and never less than 0. In "partway", 51
  // counts as 50, and 100 - 50 leaves 50.
  int64_t sinceTick;  // now − UpdateHeartTime
  int pet;            // -1 none
  int expectHearts;
  int64_t expectTimer;  // -1: no timer
};

class HeartCatchUpTest : public CountDownTest, public ::testing::WithParamInterface<CatchUp> {};

TEST_P(HeartCatchUpTest, AtCreation) {
  const CatchUp& c = GetParam();
  StorePlayer([&](PlayerData& p) {
    p.set_Heart(c.hearts);
    p.set_RemainHeart(c.remain);
    p.set_UpdateHeartTime(kNow - c.sinceTick);
    if (c.pet >= 0) {
      p.Pets().BuySkin(c.pet, 0);
      p.Pets().SetCurrentSkin(c.pet, 0);
    }
  });
  Manager();
  EXPECT_EQ(SaverData::Heart(), c.expectHearts);
  if (c.expectTimer < 0) {
    EXPECT_FALSE(Heart().StreamIsLive());
    // A row filled by the catch-up stores -1 instead of a time. A timer still ticking would write
    // a new time, so the value is read again two seconds later.
    EXPECT_EQ(SaverData::UpdateHeartTime(), -1);
    rt().RunSeconds(2);
    EXPECT_EQ(SaverData::UpdateHeartTime(), -1);  // nothing keeps ticking
  } else {
    EXPECT_EQ(Manager()->TimeRemainCountHeart(), c.expectTimer);
    rt().RunSeconds(1.1f);
    EXPECT_TRUE(Heart().StillCountDown());
    EXPECT_EQ(Manager()->TimeRemainCountHeart(), c.expectTimer - 1);
  }
}

// In "two refills", 1201 counts as 1200: 300 finish the running heart and 900 a second one, so 2 +
// 2 = 4 and a fresh 900 begins. In "one period and a bit", 1100 = 100 + 900 + 100, which leaves
// 800. With pet 1 the period is 720, so 820 = 100 + 720 also makes two hearts.
INSTANTIATE_TEST_SUITE_P(
    Examples, HeartCatchUpTest,
    ::testing::Values(CatchUp{"two refills", 2, 300, 1201, -1, 4, 900},
                      CatchUp{"partway", 4, 100, 51, -1, 4, 50},
                      CatchUp{"capped at five", 3, 100, 5001, -1, 5, -1},
                      CatchUp{"one period and a bit", 2, 100, 1101, -1, 4, 800},
                      CatchUp{"no heart yet", 2, 100, 50, -1, 2, 51},
                      CatchUp{"long away", 4, 500, 3000, -1, 5, -1},
                      CatchUp{"fast pet", 2, 100, 821, 1, 4, 720},
                      CatchUp{"pet four", 1, 10, 776, 4, 3, 765},
                      // Back within a second of the last tick: the refill still runs.
                      CatchUp{"just ticked", 3, 200, 1, -1, 3, 200},
                      CatchUp{"same second", 3, 200, 0, -1, 3, 200},
                      CatchUp{"clock moved back", 3, 200, -600, -1, 3, 200},
                      CatchUp{"no time recorded", 3, 0, 0, -1, 3, 900}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "same second" becomes
      // same_second. The cast is needed because isalnum() is undefined for negative char values.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Stored times at the ends of their range read as "long ago" or "nothing left", never
// as an overflow.
struct LimitCase {
  const char* what;
  int hearts;
  int64_t updateHeartTime;
  int64_t remain;
  int expectHearts;
};
class HeartLimitTest : public CountDownTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HeartLimitTest, Saturate) {
  const LimitCase& c = GetParam();
  StorePlayer([&](PlayerData& p) {
    p.set_Heart(c.hearts);
    p.set_RemainHeart(c.remain);
    p.set_UpdateHeartTime(c.updateHeartTime);
  });
  Manager();
  EXPECT_EQ(SaverData::Heart(), c.expectHearts);
  // Whatever was stored, no more than one period may remain; a stored kHi has to be cut down to
  // it.
  EXPECT_LE(Manager()->TimeRemainCountHeart(), Constants::TimePerHeartAfterEffect());
  rt().RunSeconds(1.1f);
}

// The time since kLo does not fit into int64_t, so a plain subtraction would overflow. It has to
// count as a very long absence, which fills the row from 0 to 5, while a last tick at kHi lies in
// the future and adds nothing. A remaining time of kLo means that the running heart is done, so 2
// becomes 3.
constexpr int64_t kLo = std::numeric_limits<int64_t>::min(), kHi = std::numeric_limits<int64_t>::max();
INSTANTIATE_TEST_SUITE_P(Limits, HeartLimitTest,
                         ::testing::Values(LimitCase{"tick_at_the_minimum_no_hearts", 0, kLo, 0, 5},
                                           LimitCase{"remaining_at_the_minimum", 2, kNow - 10, kLo, 3},
                                           LimitCase{"remaining_at_the_maximum", 2, kNow - 10, kHi, 2},
                                           LimitCase{"both_at_the_minimum", 0, kLo, kLo, 5},
                                           LimitCase{"tick_at_the_maximum", 1, kHi, kHi, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(CountDownTest, FullHeartsAtCreationRecordTheInstant) {
  Manager();
  EXPECT_EQ(SaverData::Heart(), 5);
  // Hearts that are full from the start store the present time, whereas a row filled by the
  // catch-up stores -1.
  EXPECT_EQ(SaverData::UpdateHeartTime(), kNow);
  EXPECT_FALSE(Heart().StreamIsLive());
}

TEST_F(CountDownTest, ARefillAddsAHeartAndTheNextPeriodStarts) {
  StorePlayer([](PlayerData& p) {
    p.set_Heart(3);
    p.set_RemainHeart(2);
    // One second since the last tick credits nothing, so the timer starts with exactly the stored
    // 2 s and the refill falls within the 2.1 s run.
    p.set_UpdateHeartTime(kNow - 1);
  });
  Manager();
  rt().RunSeconds(2.1f);
  EXPECT_EQ(SaverData::Heart(), 4);
  EXPECT_EQ(Manager()->TimeRemainCountHeart(), 900);
  rt().RunSeconds(1);
  EXPECT_EQ(Manager()->TimeRemainCountHeart(), 899);
  EXPECT_EQ(SaverData::TimeRemainHeart(), 899);
}

TEST_F(CountDownTest, TheLastRefillStopsTheTimer) {
  StorePlayer([](PlayerData& p) {
    p.set_Heart(4);
    p.set_RemainHeart(2);
    p.set_UpdateHeartTime(kNow - 1);
  });
  Manager();
  rt().RunSeconds(2.1f);
  EXPECT_EQ(SaverData::Heart(), 5);
  // -1 stands for no refill running. The three seconds that follow would overwrite it if the timer
  // went on.
  EXPECT_EQ(SaverData::UpdateHeartTime(), -1);
  rt().RunSeconds(3);
  EXPECT_FALSE(Heart().StillCountDown());
  EXPECT_EQ(SaverData::UpdateHeartTime(), -1);
}

TEST_F(CountDownTest, ARewardedHeartThatFillsTheRowStopsTheTimer) {
  StorePlayer([](PlayerData& p) {
    p.set_Heart(4);
    p.set_RemainHeart(600);
    p.set_UpdateHeartTime(kNow - 1);
  });
  Manager();
  rt().RunSeconds(1.1f);
  ASSERT_TRUE(Heart().StillCountDown());
  // Only the saved number is changed; the manager has to notice by itself that the row is full and
  // stop its timer.
  SaverData::set_Heart(SaverData::Heart() + 1);
  EXPECT_EQ(SaverData::Heart(), 5);
  EXPECT_FALSE(Heart().StillCountDown());
  int64_t remain = SaverData::TimeRemainHeart();
  rt().RunSeconds(3);
  EXPECT_EQ(SaverData::UpdateHeartTime(), -1);
  EXPECT_EQ(SaverData::TimeRemainHeart(), remain);
  // Losing a heart again starts a whole new period.
  SaverData::set_Heart(4);
  // What was left of the interrupted period is not carried over.
  EXPECT_EQ(Manager()->TimeRemainCountHeart(), 900);
}

// Stands in for the level manager: saves when the app leaves, reads back when it returns.
class RecordKeeper : public engine::Component {
 public:
  // Loading on return puts back the hearts as they were on leaving. The refill earned while away
  // has to survive this, although the keeper acts after the manager.
  void OnApplicationPause(bool paused) override {
    if (paused) {
      SaverData::SavePlayerInfo();
    } else {
      SaverData::LoadPlayerInfo();
    }
  }
};

TEST_F(CountDownTest, HeartsRefillWhileTheAppIsInTheBackground) {
  StorePlayer([](PlayerData& p) {
    p.set_Heart(2);
    p.set_RemainHeart(100);
    p.set_UpdateHeartTime(kNow - 1);
  });
  Manager();
  // Created after the manager, so it hears the return after it.
  engine::SceneObject::Create("Keeper")->AddComponent<RecordKeeper>();
  rt().RunSeconds(2.1f);
  ASSERT_EQ(Manager()->TimeRemainCountHeart(), 98);

  rt().SetPaused(true);
  rt().RunSeconds(5);  // no step counts while away
  EXPECT_EQ(Manager()->TimeRemainCountHeart(), 98);
  // Moves the clock on without running a frame, as when the app is suspended, so the refill can
  // come only from comparing times on return.
  clock().Advance(1000);
  rt().SetPaused(false);
  rt().Frame();
  // 999 s since the last tick: 98 s finish the running heart, 900 the next, 1 s into a third.
  EXPECT_EQ(SaverData::Heart(), 4);
  EXPECT_EQ(Manager()->TimeRemainCountHeart(), 899);

  // A quick trip away and back credits nothing twice.
  rt().SetPaused(true);
  rt().SetPaused(false);
  // Crediting must also move the stored time on; otherwise this second return would count the same
  // 1000 s again.
  rt().Frame();
  EXPECT_EQ(SaverData::Heart(), 4);
  EXPECT_EQ(Manager()->TimeRemainCountHeart(), 899);
}

TEST_F(CountDownTest, GachaReadyOnReturnWhenNoTimeIsLeft) {
  // Counts the GachaNoti events: one for the start, one for each of the two resumes with nothing
  // left and one for the resume with 180 s, 4 in all.
  int noti = 0;
  Zeph::EventDispatcher::Instance()->AddListener<EventKey::GachaNoti>(Zeph::Observer::CallbackId::Keyed("g"),
                                                                      [&] { ++noti; });
  auto& gacha = Manager()->Timer(CountDownKey::Gacha);
  SaverData::set_TimeGacha(300);
  Manager()->StartCountDownGacha(0);  // 0: the stored time
  EXPECT_EQ(gacha.TimeRemain(), 300);
  EXPECT_EQ(noti, 1);

  // Zero and a negative rest are treated alike: the stored time becomes 0, not -40, and the
  // countdown of 300 s started above is stopped.
  for (int64_t left : {int64_t{0}, int64_t{-40}}) {
    Manager()->ResumeCountDownGacha(left);
    EXPECT_EQ(SaverData::TimeGacha(), 0);
    rt().RunSeconds(2);
    EXPECT_FALSE(gacha.StreamIsLive());
  }
  EXPECT_EQ(noti, 3);

  Manager()->ResumeCountDownGacha(180);
  EXPECT_EQ(SaverData::TimeGacha(), 180);
  rt().RunSeconds(1.1f);
  EXPECT_EQ(gacha.TimeRemain(), 179);
  EXPECT_EQ(noti, 4);
}

TEST_F(CountDownTest, GachaStartWithNothingStoredEndsAtOnce) {
  int noti = 0;
  Zeph::EventDispatcher::Instance()->AddListener<EventKey::GachaNoti>(Zeph::Observer::CallbackId::Keyed("g"),
                                                                      [&] { ++noti; });
  Recorder r;
  Listen(CountDownKey::Gacha, r);
  // With -1 stored and 0 passed there is no time to count. The event is still sent, but the
  // listeners hear neither a tick nor the end.
  SaverData::set_TimeGacha(-1);
  Manager()->StartCountDownGacha(0);
  rt().RunSeconds(2);
  EXPECT_EQ(noti, 1);
  EXPECT_TRUE(r.heard.empty());
  // A positive argument is used as it is, whatever is stored.
  Manager()->StartCountDownGacha(2);
  rt().RunSeconds(3);
  EXPECT_EQ(r.heard, (std::vector<std::string>{"tick 1", "tick 0", "done"}));
}

TEST_F(CountDownTest, ImmunityResumesFromTheStoredSeconds) {
  // Stored before the manager exists, because creation resumes the countdown from it. Each tick
  // writes the rest back: 5 becomes 3 after two seconds, and at 0 the timer stops.
  StoreConfig([](OtherConfigIngame& c) { c.set_TimeHeartImmune(5); });
  Manager();
  EXPECT_EQ(Manager()->TimeImmune(), 5);
  rt().RunSeconds(2.1f);
  EXPECT_EQ(SaverData::TimeImmune(), 3);
  rt().RunSeconds(4);
  EXPECT_EQ(SaverData::TimeImmune(), 0);
  EXPECT_FALSE(Manager()->Timer(CountDownKey::Count_Down_Immune).StreamIsLive());
}

TEST_F(CountDownTest, PetChangeAppliesToTheNextPeriod) {
  StorePlayer([](PlayerData& p) {
    p.Pets().BuySkin(1, 0);
    p.Pets().SetCurrentSkin(1, 0);
  });
  EXPECT_EQ(Constants::TimePerHeartAfterEffect(), 720);
  SaverData::set_Heart(4);
  EXPECT_EQ(Manager()->TimeRemainCountHeart(), 720);
  SaverData::BuyPetSkin(3, 0);
  SaverData::SetCurrentPetSkin(3, 0);
  EXPECT_EQ(Constants::TimePerHeartAfterEffect(), 900);
  // Filling the row ends the period begun at 720 s, and losing a heart begins another, which takes
  // its length from the pet worn now. Pet 3 has no bonus, hence 900.
  SaverData::set_Heart(5);
  SaverData::set_Heart(4);
  EXPECT_EQ(Manager()->TimeRemainCountHeart(), 900);
}

}  // namespace
}  // namespace statetest
