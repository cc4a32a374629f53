/*
 * Drives interstitial, rewarded video and banner advertisements on the runtime's clock and checks
 * which events reach their listeners, and in what order. Listen subscribes an ad object to the
 * shared `heard` list; a test then calls LoadAd, runs the clock past the load delay, calls Show
 * and runs on until the advertisement closes. AdNetwork holds the one placeholder on show, plus
 * the settings that make loads fail, throw or answer from another thread. Because answers come
 * late, checks made right after a call and checks made after RunSeconds mean different things.
 */
#include <stdexcept>
#include <thread>

#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Device.h"
#include "ServiceTest.h"

using namespace engine;

namespace {

class AdNetworkTest : public ServiceTest {
 protected:
  // Subscribes to every event of an ad object, writing them into `heard`.
  template <class Ad>
  void Listen(Ad& ad) {
    // A handler appends a fixed word, so one vector comparison checks presence and order together:
    // a missing, doubled or swapped event changes the list.
    ad.onAdLoaded().Add([this] { heard.push_back("loaded"); });
    // The reason is kept in the entry so that tests can tell one failure from another.
    ad.onAdFailedToLoad().Add([this](const std::string& m) { heard.push_back("failed: " + m); });
    ad.onAdOpening().Add([this] { heard.push_back("opened"); });
    ad.onAdClosed().Add([this] { heard.push_back("closed"); });
    ad.onAdLeavingApplication().Add([this] { heard.push_back("left"); });
  }
  // Adds the start and reward events to those Listen subscribes, in the same list, so their place
  // between "opened" and "closed" is checked too.
  void ListenRewarded(RewardedVideoAd& ad) {
    Listen(ad);
    ad.onAdStarted().Add([this] { heard.push_back("started"); });
    ad.onAdRewarded().Add([this](const AdReward&) { heard.push_back("rewarded"); });
  }
  std::vector<std::string> heard;
};

}  // namespace

TEST_F(AdNetworkTest, InterstitialLoadsShowsAndCloses) {
  AdNetwork& net = AdNetwork::Get();
  // Gets an entry at each change of placeholder, null when it goes away. The pointers are counted
  // and compared with null but not dereferenced, so an old entry need not point to a live object.
  std::vector<const AdPlaceholder*> overlay;
  net.placeholderChanged.Add([&](const AdPlaceholder* p) { overlay.push_back(p); });
  auto ad = InterstitialAd::Create("interstitial-unit");
  Listen(*ad);
  ad->LoadAd(AdRequest().AddTestDevice("SIMULATOR"));
  EXPECT_FALSE(ad->IsLoaded());
  // At 0.9 s the load has not answered; 0.2 s more makes 1.1 s and it has. The load delay must
  // stay between the two for this test to hold.
  Runtime::Get().RunSeconds(0.9f);
  EXPECT_TRUE(heard.empty());
  Runtime::Get().RunSeconds(0.2f);
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded"}));
  EXPECT_TRUE(ad->IsLoaded());

  ad->Show();
  EXPECT_EQ(heard.back(), "opened");
  ASSERT_EQ(overlay.size(), 1u);
  ASSERT_NE(net.placeholder(), nullptr);
  EXPECT_EQ(net.placeholder()->kind, AdKind::Interstitial);
  EXPECT_EQ(net.placeholder()->adUnitId, "interstitial-unit");
  EXPECT_FALSE(ad->IsLoaded());  // an advertisement shows once
  Time::set_timeScale(0);        // the game is frozen under the advertisement; it still ends
  Runtime::Get().RunSeconds(2.0f);
  // 2 s shown with about 1 s left puts the whole run near 3 s; the further 1.1 s below carries it
  // past the end.
  EXPECT_NEAR(net.placeholderRemaining(), 1.0f, 0.05f);
  Runtime::Get().RunSeconds(1.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opened", "closed"}));
  EXPECT_EQ(net.placeholder(), nullptr);
  ASSERT_EQ(overlay.size(), 2u);
  EXPECT_EQ(overlay[1], nullptr);

  auto lines = Lines("ads.jsonl");
  std::vector<std::string> events;
  for (auto& l : lines) events.push_back(l["event"]);
  // Four log entries against three heard events: the request itself is logged as "load", before
  // any answer.
  EXPECT_EQ(events, (std::vector<std::string>{"load", "loaded", "opened", "closed"}));
  EXPECT_EQ(lines[0]["unit"], "interstitial-unit");
}

// One viewing of a rewarded video: whether it is cut short after a second, and the complete event
// list it must give. `what` labels failed checks.
struct RewardCase {
  const char* what;
  bool closeEarly;
  std::vector<std::string> expected;
};

TEST_F(AdNetworkTest, RewardedVideoEventOrders) {
  std::vector<RewardCase> cases = {
      {"watched to the end", false, {"loaded", "opened", "started", "rewarded", "closed"}},
      {"closed early", true, {"loaded", "opened", "started", "closed"}},
  };
  for (auto& c : cases) {
    // Each case needs a fresh runtime: listeners left from the case before would put every event
    // into `heard` twice. SetUp runs once per test, so the data folder is set again here.
    Runtime::Reset();
    ServiceData::Get().SetFolder(dir);
    heard.clear();
    RewardedVideoAd& video = RewardedVideoAd::Instance();
    ListenRewarded(video);
    video.LoadAd(AdRequest(), "video-unit");
    Runtime::Get().RunSeconds(1.1f);
    ASSERT_TRUE(video.IsLoaded()) << c.what;
    video.Show();
    Runtime::Get().RunSeconds(1.0f);
    if (c.closeEarly) AdNetwork::Get().Close();
    // Also runs after an early close, past the point where the video would have ended, so a reward
    // that came late would still be caught.
    Runtime::Get().RunSeconds(3.0f);
    EXPECT_EQ(heard, c.expected) << c.what;
    EXPECT_EQ(AdNetwork::Get().placeholder(), nullptr) << c.what;
  }
}

TEST_F(AdNetworkTest, FailedLoadsReportTheirReason) {
  AdNetwork& net = AdNetwork::Get();
  auto ad = InterstitialAd::Create("unit");
  Listen(*ad);
  net.settings.failNextLoads = 2;
  // failNextLoads is used up one load at a time: two fail, the third succeeds. Running 1.1 s per
  // turn lets each load answer before the next one could supersede it.
  for (int i = 0; i < 3; ++i) {
    ad->LoadAd(AdRequest());
    Runtime::Get().RunSeconds(1.1f);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"failed: No fill", "failed: No fill", "loaded"}));

  heard.clear();
  Device::SetInternetReachability(NetworkReachability::NotReachable);
  ad->LoadAd(AdRequest());
  Runtime::Get().RunSeconds(1.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"failed: Network is not reachable"}));
  EXPECT_FALSE(ad->IsLoaded());

  heard.clear();
  // The network comes back first, so that the next failure can be put down to failLoads and its
  // own message.
  Device::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  net.settings.failLoads = true;
  net.settings.failMessage = "Internal error";
  ad->LoadAd(AdRequest());
  Runtime::Get().RunSeconds(1.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"failed: Internal error"}));

  net.settings.throwOnLoad = true;
  // This failure leaves LoadAd as an exception, at once, while those above arrive later through
  // onAdFailedToLoad.
  EXPECT_THROW(ad->LoadAd(AdRequest()), std::runtime_error);
}

TEST_F(AdNetworkTest, CallbacksCanComeFromAnotherThread) {
  AdNetwork::Get().settings.callbackFromOtherThread = true;
  std::vector<std::thread::id> threads;
  RewardedVideoAd& video = RewardedVideoAd::Instance();
  video.onAdLoaded().Add([&] { threads.push_back(std::this_thread::get_id()); });
  video.onAdRewarded().Add([&](const AdReward&) { threads.push_back(std::this_thread::get_id()); });
  video.onAdClosed().Add([&] { threads.push_back(std::this_thread::get_id()); });
  video.LoadAd(AdRequest(), "video-unit");
  Runtime::Get().RunSeconds(1.1f);
  video.Show();
  Runtime::Get().RunSeconds(3.1f);
  // Checked before the loop, which would pass without comparing anything if no callback had come.
  ASSERT_EQ(threads.size(), 3u);
  for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(AdNetworkTest, NothingToShowAndStaleAnswers) {
  auto ad = InterstitialAd::Create("unit");
  Listen(*ad);
  ad->Show();  // not loaded
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(AdNetwork::Get().placeholder(), nullptr);
  // Showing an ad that is not loaded raises no event; its one trace is a line in the fixture's
  // `problems`.
  EXPECT_EQ(problems.size(), 1u);

  // destroyed before its load answered: silence
  ad->LoadAd(AdRequest());
  ad->Destroy();
  Runtime::Get().RunSeconds(1.5f);
  EXPECT_TRUE(heard.empty());

  // a second load supersedes the first: one answer
  auto again = InterstitialAd::Create("unit");
  Listen(*again);
  again->LoadAd(AdRequest());
  Runtime::Get().RunSeconds(0.5f);
  again->LoadAd(AdRequest());
  // 1.1 s after the first load and 0.6 s after the second: the first would have answered by now,
  // so silence shows it was dropped. The next 0.5 s brings the second to 1.1 s and its answer.
  Runtime::Get().RunSeconds(0.6f);
  EXPECT_TRUE(heard.empty());
  Runtime::Get().RunSeconds(0.5f);
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded"}));
}

TEST_F(AdNetworkTest, OneAdvertisementAtATimeAndClicksLeaveTheApp) {
  auto a = InterstitialAd::Create("a");
  auto b = InterstitialAd::Create("b");
  // Only `a` is subscribed, so the load of `b` leaves no second "loaded" in the list.
  Listen(*a);
  a->LoadAd(AdRequest());
  b->LoadAd(AdRequest());
  Runtime::Get().RunSeconds(1.1f);
  a->Show();
  b->Show();  // refused while a shows; b stays loaded
  EXPECT_EQ(AdNetwork::Get().placeholder()->adUnitId, "a");
  EXPECT_TRUE(b->IsLoaded());
  AdNetwork::Get().ClickPlaceholder();
  AdNetwork::Get().Close();
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opened", "left", "closed"}));
}

TEST_F(AdNetworkTest, InitializeAnswersLaterAndBannersShowOnceLoaded) {
  AdNetwork& net = AdNetwork::Get();
  bool done = false;
  // initialized() is true as soon as the call returns, but the completion callback waits for the
  // next frame.
  net.Initialize("app-id", [&] { done = true; });
  EXPECT_TRUE(net.initialized());
  EXPECT_EQ(net.appId(), "app-id");
  EXPECT_FALSE(done);
  Runtime::Get().Frame();
  EXPECT_TRUE(done);

  auto banner = BannerAd::Create("banner-unit", AdSize::SmartBanner, AdPosition::Top);
  banner->LoadAd(AdRequest());
  EXPECT_FALSE(banner->visible());
  Runtime::Get().RunSeconds(1.1f);
  EXPECT_TRUE(banner->visible());
  banner->Hide();
  EXPECT_FALSE(banner->visible());
  // Shown again so that Destroy has a visible banner to take down; straight after Hide the last
  // check would pass whatever Destroy did.
  banner->Show();
  banner->Destroy();
  EXPECT_FALSE(banner->visible());
}
