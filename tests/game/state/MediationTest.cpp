// The mediation with the shipped configuration over the ad network stand-in.
#include "engine/core/Time.h"
#include "game/state/NotifyPopup.h"
#include "tests/game/state/ServicesTest.h"

namespace {

// Runs the mediation against a fake ad network and checks which callback ends a request, and when.
// LoadBoth waits until both kinds of ad are ready, while tests of the refusals skip it and ask
// straight away. Results are delivered during later frames, so the tests step the runtime before
// they look at the counters.
class MediationTest : public statetest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // A short load keeps the waits brief. A video lasts one second, so closing it after 0.2
    // seconds counts as early and 1.5 seconds is enough for it to end by itself.
    engine::AdNetwork::Get().settings.loadDelay = 0.1f;
    engine::AdNetwork::Get().settings.showSeconds = 1.0f;
  }
  Mediation& ads() { return *Mediation::Instance(); }
  void LoadBoth() {
    ads();
    // A failed ASSERT leaves just this helper, not the test that called it. The limit of 600 stops
    // the wait if an ad does not load.
    ASSERT_TRUE(rt().RunUntil([&] { return ads().HasRewardVideo() && ads().HasInterstitial(); }, 600));
  }
  // May be null as long as no toast has been built, so callers test the pointer before reading it.
  NotifyPopup* Toast() { return UIManagerSystem::Instance()->GetPanel<NotifyPopup>(); }
};

TEST_F(MediationTest, InitialisesTheNetworkWithTheConfiguredApplication) {
  ads();
  EXPECT_TRUE(ads().adsAvailable());
  // Both pointers are checked with ASSERT because the next lines read through them.
  ASSERT_TRUE(ads().adsInterstitial && ads().adsRewarded);
  EXPECT_EQ(ads().adsInterstitial->AdUnitId, "pinworks-interstitial");
  EXPECT_EQ(ads().adsRewarded->AdUnitId, "pinworks-rewarded");
  EXPECT_EQ(engine::AdNetwork::Get().appId(), "pinworks-app");
  EXPECT_EQ(Mediation::AppId(), "pinworks-app");
}

// One case: the suffix of the test name, the connection to set and the toast text expected for it.
struct Reachability {
  const char* name;
  engine::NetworkReachability reach;
  const char* toast;
};

class RewardNotReadyTest : public MediationTest, public ::testing::WithParamInterface<Reachability> {};

TEST_P(RewardNotReadyTest, ShowsWhyInsteadOfTheVideo) {
  ads();  // nothing has loaded yet
  engine::Device::SetInternetReachability(GetParam().reach);
  int rewarded = 0;
  ads().ShowReward("DoubleReward", [&] { ++rewarded; });
  ASSERT_TRUE(Toast());
  EXPECT_TRUE(Toast()->isShowing);
  EXPECT_EQ(Toast()->notifyText->text, GetParam().toast);
  EXPECT_FALSE(engine::AdNetwork::Get().placeholder());
  // Three seconds is well beyond the half-second reward delay, so a reward that was merely late
  // would still be caught.
  rt().RunSeconds(3);
  EXPECT_EQ(rewarded, 0);
}

// GoogleTest builds the test names from the last argument, so the names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Network, RewardNotReadyTest,
    ::testing::Values(Reachability{"Online", engine::NetworkReachability::ReachableViaLocalAreaNetwork,
                                   "THE AD IS NOT READY YET!"},
                      Reachability{"Carrier", engine::NetworkReachability::ReachableViaCarrierDataNetwork,
                                   "THE AD IS NOT READY YET!"},
                      Reachability{"Offline", engine::NetworkReachability::NotReachable,
                                   "INTERNET CONECTION LOST, PLEASE CHECK IT OUT AND TRY AGAIN!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediationTest, ANegativeAnswerLeavesALoadRequestBehind) {
  ads();
  engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  // The count of 0 after this wait gives a clean start: the load counted further down must come
  // from the refused ShowReward.
  rt().RunSeconds(5);  // the first requests were dropped offline
  ASSERT_EQ(History("Rewarded load "), 0);
  engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The request is turned down because nothing is loaded, but it starts a load on the way. The
  // callback is null because no reward is due.
  ads().ShowReward("hint", nullptr);
  rt().RunSeconds(2.5f);
  EXPECT_EQ(History("Rewarded load "), 1);
  EXPECT_TRUE(ads().HasRewardVideo());
}

TEST_F(MediationTest, RewardArrivesHalfASecondOfRealTimeAfterTheRewardedClose) {
  LoadBoth();
  engine::Time::set_timeScale(0);  // the reward delay does not follow game time
  double closedAt = -1, rewardedAt = -1;
  int rewards = 0;
  ads().ShowReward("GetHero", [&] {
    ++rewards;
    rewardedAt = Now();
  });
  ASSERT_TRUE(engine::AdNetwork::Get().placeholder());
  while (engine::AdNetwork::Get().placeholder()) rt().Frame();
  closedAt = Now();
  // The run goes on well past the half second, so a reward paid twice would show in the count.
  rt().RunSeconds(2);
  EXPECT_EQ(rewards, 1);
  // Both moments are read as frames go by, so the half second can be met only to within a small
  // margin.
  EXPECT_NEAR(rewardedAt - closedAt, 0.5, 0.06);
}

TEST_F(MediationTest, AVideoClosedEarlyRunsNothingForShowReward) {
  LoadBoth();
  int rewards = 0;
  ads().ShowReward("Thief", [&] { ++rewards; });
  // The video is closed after 0.2 of its 1.0 seconds, before the reward is earned.
  rt().RunSeconds(0.2f);
  engine::AdNetwork::Get().Close();
  rt().RunSeconds(2);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(Toast() && Toast()->isShowing);
}

TEST_F(MediationTest, NothingLoadedEndsInOnFailedAtTheNextPassNotInsideTheCall) {
  ads();
  std::vector<std::string> calls;
  ads().ShowInterstitial("ReplayLevel", [&] { calls.push_back("completed"); }, [&] { calls.push_back("failed"); });
  ads().ShowRewardVideo("IngameSkip", [&] { calls.push_back("completed"); }, [&] { calls.push_back("failed"); });
  // Both calls have returned without running a callback, so callers can finish their own work
  // before the failure reaches them. The single frame below delivers both failures.
  EXPECT_TRUE(calls.empty());
  rt().Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"failed", "failed"}));
}

TEST_F(MediationTest, AShownInterstitialEndsInOnCompleted) {
  LoadBoth();
  std::vector<std::string> calls;
  ads().ShowInterstitial("ReplayLevel", [&] { calls.push_back("completed"); }, [&] { calls.push_back("failed"); });
  rt().RunSeconds(0.3f);
  engine::AdNetwork::Get().Close();  // closed early still completes an interstitial
  rt().RunFrames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"completed"}));
}

TEST_F(MediationTest, ShowsWithoutCallbacksCompleteQuietly) {
  LoadBoth();
  ads().ShowInterstitial("SkipStory", nullptr, nullptr);
  // Longer than the one second an ad lasts, so the interstitial is gone before the video is asked
  // for.
  rt().RunSeconds(1.5f);
  ASSERT_TRUE(rt().RunUntil([&] { return ads().HasRewardVideo(); }, 600));
  ads().ShowRewardVideo("test", nullptr, nullptr);
  ads().ShowReward("test", nullptr);  // a video is showing: this one waits its turn as a toast
  rt().RunSeconds(2);
  ads().ShowInterstitial("test", nullptr, nullptr);
  rt().RunFrames(2);
  // Calling an empty std::function throws, so a callback run without a null check would show up
  // here as a logged exception.
  EXPECT_TRUE(log.Problems().find("Exception") == std::string::npos) << log.Problems();
}

TEST_F(MediationTest, BannersAreNeverBuilt) {
  ads();
  int calls = 0;
  ads().ShowBannerTop("top", [&] { ++calls; }, [&] { ++calls; });
  ads().ShowBannerBottom("bottom", [&] { ++calls; }, [&] { ++calls; });
  rt().RunFrames(3);
  EXPECT_EQ(calls, 0);
  // One message for each of the two calls. Neither callback runs, so a caller must not wait for an
  // answer from a banner.
  EXPECT_EQ(log.Count("[ADS] Mediation must be initialized before an advertisement is shown"), 2);
  EXPECT_FALSE(ads().HasBannerTop());
  EXPECT_FALSE(ads().HasBannerBottom());
}

TEST_F(MediationTest, PercentShowsAtTheEdgesOfTheDraw) {
  LoadBoth();
  int completed = 0;
  // A percentage of -1 lies below any draw, so no ad appears and the completed callback does not
  // run either. That is why the count at the end is 1 and not 2.
  ads().ShowInterstitialWithPercent(-1, "test", [&] { ++completed; });
  EXPECT_FALSE(engine::AdNetwork::Get().placeholder());
  ads().ShowInterstitialWithPercent(100, "test", [&] { ++completed; });
  ASSERT_TRUE(engine::AdNetwork::Get().placeholder());
  engine::AdNetwork::Get().Close();
  rt().RunFrames(2);
  EXPECT_EQ(completed, 1);
}

}  // namespace
