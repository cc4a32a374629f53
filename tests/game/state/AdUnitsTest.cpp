// Ad units against the ad network stand-in: load retries and their pauses, offline
// requests, and how a rewarded video or an interstitial ends for the caller.
#include <memory>

#include "framework/Excutor.h"
#include "game/state/AdUnits.h"
#include "tests/game/state/ServicesTest.h"

namespace {

using Zeph::API::Ads::Admob;
using Zeph::API::Ads::InterstitialAdmob;
using Zeph::API::Ads::RewardedAdmob;

class AdUnitsTest : public statetest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    network().settings.loadDelay = 0.1f;
    // A show lasts one second before the network ends it by itself. RewardedEndTest relies on
    // this: closing after 0.3 seconds counts as closed early, while its watched cases wait for the
    // placeholder to go.
    network().settings.showSeconds = 1.0f;
  }
  // A test that has already shut the runtime down itself, as RetryPauseByFailedLoads does, reaches
  // this call a second time, so Shutdown has to bear being repeated.
  void TearDown() override {
    // Units are let go once the runtime whose client they subscribed to has gone.
    engine::Runtime::Shutdown();
    interstitial.reset();
    rewarded.reset();
    ServicesTest::TearDown();
  }
  static engine::AdNetwork& network() { return engine::AdNetwork::Get(); }

  // Unscaled times at which the network started a load and answered one as failed.
  struct Timeline {
    std::vector<double> loads, failures;
  };
  // Steps frames until the given seconds have passed and compares the network's history counts
  // after each one. Entries made before the call are left out, because both counters start at the
  // current counts. A time is read after the frame that made the entry, so it can be late by up to
  // one frame, which the callers' tolerances allow for.
  Timeline Watch(const std::string& kind, double seconds) {
    Timeline t;
    int loads = History(kind + " load "), failures = History(kind + " failed ");
    double end = Now() + seconds;
    while (Now() < end) {
      rt().Frame();
      int l = History(kind + " load "), f = History(kind + " failed ");
      // Looping rather than testing once gives two entries from one frame two times, so the
      // indexes of loads and failures still pair up.
      for (; loads < l; ++loads) t.loads.push_back(Now());
      for (; failures < f; ++failures) t.failures.push_back(Now());
    }
    return t;
  }

  std::unique_ptr<InterstitialAdmob> interstitial;
  std::unique_ptr<RewardedAdmob> rewarded;
};

// The table maps a number of failed loads to a pause in seconds. From 12 on the pause stays at
// 600, checked as far as 40, and a negative count gets that longest pause too instead of a short
// one.
TEST_F(AdUnitsTest, RetryPauseByFailedLoads) {
  InterstitialAdmob unit("unit", Admob::Type::Interstitial);
  const std::vector<std::pair<int, double>> table = {{0, 2},    {1, 5},    {2, 10},   {3, 20},  {4, 60},
                                                     {5, 60},   {6, 120},  {7, 120},  {8, 240}, {9, 240},
                                                     {10, 400}, {11, 400}, {12, 600}, {13, 600}, {40, 600},
                                                     {-1, 600}};
  for (auto [retries, pause] : table) EXPECT_EQ(unit.GetRetryTime(retries), pause) << "after " << retries;
  // The unit is a local and dies at the closing brace, before TearDown runs, so the runtime has to
  // be shut down by hand ahead of it.
  engine::Runtime::Shutdown();  // the unit goes first here
}

TEST_F(AdUnitsTest, FailedLoadsWaitLongerEachTimeAndSettleAtTenMinutes) {
  rt().SetFrameDelta(0.25f);
  network().settings.failLoads = true;
  double made = Now();
  interstitial = std::make_unique<InterstitialAdmob>("unit", Admob::Type::Interstitial);
  // The pauses up to the fourteenth load add up to 2877 seconds: 2 before the first load and 2875
  // from the table below. The window of 2960 seconds leaves about 80 for load delays and frame
  // rounding, too little for another pause of 600.
  Timeline t = Watch("Interstitial", 2300 + 600 + 60);
  ASSERT_GE(t.loads.size(), 14u);
  ASSERT_GE(t.failures.size(), 13u);
  EXPECT_NEAR(t.loads[0] - made, 2, 1.1);
  // Entry i is the pause after failure i + 1, measured from that failure to the next load. The
  // list starts at 5 because the 2 seconds for a count of zero are spent before the first load,
  // checked just above.
  const double pauses[] = {5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600, 600};
  for (size_t i = 0; i < 13; ++i)
    EXPECT_NEAR(t.loads[i + 1] - t.failures[i], pauses[i], 1.1) << "after " << (i + 1) << " failed loads";
  // The count goes on rising after the pause has reached its limit at 12.
  EXPECT_GE(interstitial->retry.load(), 13);
  EXPECT_TRUE(log.Contains("[ADS] FailedToLoad Interstitial: No fill")) << log.Problems();
}

TEST_F(AdUnitsTest, SuccessResetsTheRetryCountSoTheNextLoadWaitsTwoSeconds) {
  rt().SetFrameDelta(0.05f);
  // Two failures make the waits 2, 5 and 10 seconds, so the third load is the one that succeeds
  // and has to bring the count from 2 back to 0.
  network().settings.failNextLoads = 2;
  interstitial = std::make_unique<InterstitialAdmob>("unit", Admob::Type::Interstitial);
  ASSERT_TRUE(rt().RunUntil([&] { return interstitial->IsLoaded(); }, 20000));
  EXPECT_EQ(interstitial->retry.load(), 0);
  EXPECT_FALSE(interstitial->requesting.load());

  int completed = 0;
  interstitial->Show([&] { ++completed; }, nullptr);
  network().Close();
  double closed = Now();
  // The close alone leads to the next load; nothing here asks for one. With a count still at 2 the
  // pause would be 10 seconds and this window of 3 would see no load.
  Timeline t = Watch("Interstitial", 3);
  EXPECT_EQ(completed, 1);
  ASSERT_EQ(t.loads.size(), 1u);
  EXPECT_NEAR(t.loads[0] - closed, 2, 0.25);
}

TEST_F(AdUnitsTest, OfflineRequestLeavesNoTimerBehind) {
  engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  interstitial = std::make_unique<InterstitialAdmob>("unit", Admob::Type::Interstitial);
  // Ten seconds is well past the first pause of 2, so a timer left running would have shown up as
  // a load.
  rt().RunSeconds(10);
  EXPECT_EQ(History("Interstitial load "), 0);
  EXPECT_FALSE(interstitial->requesting.load());
  EXPECT_EQ(Zeph::Excutor::PendingRoutines(), 0u);
  EXPECT_FALSE(interstitial->IsLoaded());  // asks again...
  engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_FALSE(interstitial->IsLoaded());  // ...and now one is under way
  // Enough for the pause of 2 seconds and the load delay of 0.1. The return of the connection did
  // not start the request; the IsLoaded call above did, although it still answered false.
  rt().RunSeconds(3);
  EXPECT_TRUE(interstitial->IsLoaded());
}

// A throw ends the attempt for good, unlike a failed load. Were it counted as a failure, another
// load would follow 5 seconds later, well within the 30 seconds run here. The requesting flag must
// be down again afterwards, as no answer will arrive to clear it.
TEST_F(AdUnitsTest, AClientThatThrowsStopsRetryingUntilAskedAgain) {
  network().settings.throwOnLoad = true;
  interstitial = std::make_unique<InterstitialAdmob>("unit", Admob::Type::Interstitial);
  rt().RunSeconds(30);
  EXPECT_EQ(History("Interstitial load "), 1);
  EXPECT_FALSE(interstitial->requesting.load());
  EXPECT_TRUE(log.Contains("[ADS] Request Interstitial failed: the ad client could not start a load")) << log.Problems();
}

// One way for a rewarded video to end. The name becomes the suffix of the test name, so it may
// hold only letters, digits and underscores; otherThread makes the network deliver its callbacks
// away from the main thread.
struct VideoEnd {
  const char* name;
  bool watchToEnd;
  bool otherThread;
};

class RewardedEndTest : public AdUnitsTest, public ::testing::WithParamInterface<VideoEnd> {};

TEST_P(RewardedEndTest, RunsOneCallbackAfterTheCloseOnTheMainThread) {
  network().settings.callbackFromOtherThread = GetParam().otherThread;
  rewarded = std::make_unique<RewardedAdmob>("video", Admob::Type::Rewarded);
  ASSERT_TRUE(rt().RunUntil([&] { return rewarded->IsLoaded(); }, 600));

  std::vector<std::string> calls;
  // Each callback can only turn this false, and it would stay true if none ran, so it means
  // something only together with the check that exactly one call was made.
  bool onMain = true;
  rewarded->Show([&] { calls.push_back("complete"); onMain = onMain && Zeph::Excutor::IsMainThread(); },
                 [&] { calls.push_back("fail"); onMain = onMain && Zeph::Excutor::IsMainThread(); });
  ASSERT_TRUE(network().placeholder());
  if (GetParam().watchToEnd) {
    rt().RunUntil([&] { return !network().placeholder(); }, 600);
  } else {
    rt().RunSeconds(0.3f);
    network().Close();
  }
  EXPECT_TRUE(calls.empty()) << "nothing runs inside the close";
  rt().RunFrames(2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], GetParam().watchToEnd ? "complete" : "fail");
  EXPECT_TRUE(onMain);
  // The flag that tells a watched video from an abandoned one must be down after either ending, or
  // it would decide the next video as well.
  EXPECT_FALSE(rewarded->getRewarded.load());
}

INSTANTIATE_TEST_SUITE_P(Ends, RewardedEndTest,
                         ::testing::Values(VideoEnd{"Watched", true, false}, VideoEnd{"ClosedEarly", false, false},
                                           VideoEnd{"WatchedOtherThread", true, true},
                                           VideoEnd{"ClosedEarlyOtherThread", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdUnitsTest, ARewardDoesNotCarryOverIntoTheNextVideo) {
  rewarded = std::make_unique<RewardedAdmob>("video", Admob::Type::Rewarded);
  std::vector<std::string> calls;
  auto watch = [&](bool toEnd) {
    // A failed ASSERT leaves only this lambda, not the test. The comparison of calls at the end
    // still fails then, because an entry is missing.
    ASSERT_TRUE(rt().RunUntil([&] { return rewarded->IsLoaded(); }, 600));
    rewarded->Show([&] { calls.push_back("complete"); }, [&] { calls.push_back("fail"); });
    if (toEnd) rt().RunUntil([&] { return !network().placeholder(); }, 600);
    else network().Close();
    rt().RunFrames(2);
  };
  watch(true);
  // A reward left over in the flag would turn the next early close into a reward.
  rewarded->OnAdRewarded();
  watch(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"complete", "fail"}));
}

TEST_F(AdUnitsTest, AnInterstitialCloseRunsOnCompleteOnceAndForgetsIt) {
  interstitial = std::make_unique<InterstitialAdmob>("unit", Admob::Type::Interstitial);
  ASSERT_TRUE(rt().RunUntil([&] { return interstitial->IsLoaded(); }, 600));
  int completed = 0, failed = 0;
  interstitial->Show([&] { ++completed; }, [&] { ++failed; });
  network().Close();
  rt().RunFrames(2);
  // The unit has dropped its callback after the first close, so this report finds nothing to run
  // and completed stays at 1. Closing an interstitial counts as completion, whereas a rewarded
  // video closed early fails.
  interstitial->OnAdClosed();  // a second close report
  rt().RunFrames(2);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 0);
}

// The close comes before the video has ended, so the absent failure callback is the one that would
// have been due. An empty problem log shows that nothing tried to call it.
TEST_F(AdUnitsTest, AbsentCallbacksAreFine) {
  rewarded = std::make_unique<RewardedAdmob>("video", Admob::Type::Rewarded);
  ASSERT_TRUE(rt().RunUntil([&] { return rewarded->IsLoaded(); }, 600));
  rewarded->Show(nullptr, nullptr);
  network().Close();
  rt().RunFrames(3);
  EXPECT_EQ(log.Problems(), "");
}

TEST_F(AdUnitsTest, RequestsCarryBothTestDevices) {
  interstitial = std::make_unique<InterstitialAdmob>("unit", Admob::Type::Interstitial);
  engine::AdRequest request = interstitial->GetAdRequest();
  EXPECT_EQ(request.testDevices, (std::vector<std::string>{"SIMULATOR", "pinworks-desktop"}));
}

}  // namespace
