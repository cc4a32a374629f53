/*
 * Runs the cycle of an advertisement slot: request, pause, load, show, close and request again.
 * Request queues DoRequest to the main thread, which waits out the pause for the current count of
 * failures and then calls the subclass's OnRequest to start the load. The client's events return
 * through Guard to the handlers here, which update requesting and retry and ask for the next load.
 * The show's callbacks sit under a mutex and are taken out once, when the advertisement closes.
 * Banner and interstitial slots build a new client object per load, while the rewarded slot
 * subscribes once to a shared one.
 */
#include "game/state/AdUnits.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "framework/Excutor.h"
#include "framework/Format.h"
#include "framework/Logs.h"
#include "framework/Networks.h"
#include "game/state/AdsSetting.h"

namespace Zeph::API::Ads {

const char* Admob::TypeName(Type type) {
  switch (type) {
    case Type::Rewarded: return "Rewarded";
    case Type::Interstitial: return "Interstitial";
    case Type::BannerBottom: return "BannerBottom";
    case Type::BannerTop: return "BannerTop";
  }
  return "Unknown";
}

Admob::Admob(std::string adUnitId, Type adType)
    : AdUnitId(std::move(adUnitId)), type(adType), alive_(std::make_shared<Admob*>(this)) {
  // The list must have RetrySteps entries: a shorter one would leave zeros at the end, and back()
  // would then give no pause at all.
  retryTimes = {2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600};
  engine::AdNetwork::Get().SetAppPauseOnBackground(true);
}

// Guard keeps weak pointers to alive_, so dropping the strong reference turns later guarded events
// and queued steps into no-ops.
Admob::~Admob() { alive_.reset(); }

void Admob::Show(std::function<void()> complete, std::function<void()> fail) {
  {
    // The lock ends before OnShow. The mutex is not recursive, so an event raised inside the show
    // that takes a callback would deadlock if it were still held.
    std::lock_guard lock(callbacks_);
    OnComplete = std::move(complete);
    OnFail = std::move(fail);
  }
  OnShow();
}

std::function<void()> Admob::TakeComplete() {
  std::lock_guard lock(callbacks_);
  // The exchange leaves the member empty, so a callback runs at most once per Show; a second close
  // gets an empty function, which HandToMain ignores.
  return std::exchange(OnComplete, nullptr);
}

std::function<void()> Admob::TakeFail() {
  std::lock_guard lock(callbacks_);
  return std::exchange(OnFail, nullptr);
}

void Admob::HandToMain(std::function<void()> callback) {
  // Calling an empty std::function would throw on the main thread.
  if (!callback) return;
  Excutor::Schedule(std::move(callback), 0, true);
}

// DoRequest tests and sets requesting in two steps. Queuing it to the main thread keeps two
// callers from both passing the test.
void Admob::Request() {
  Excutor::Schedule(Guard<>([this] { DoRequest(); }), 0, true);
}

void Admob::DoRequest() {
  // One load at a time; offline the request is dropped and the next close, failure or
  // negative readiness answer asks again.
  if (requesting || !Networks::IsInternetAvaiable()) return;
  // Set before the pause, not at the load, so requests that come in during the wait are dropped
  // too.
  requesting = true;
  const double delay = GetRetryTime(retry);
  Logs::LogFormat("[ADS] Request {0}: delay={1}s, retry={2}", TypeName(type), delay, retry.load());
  Excutor::Schedule(Guard<>([this] {
                      try {
                        OnRequest();
                      } catch (const std::exception& e) {
                        // Without this a throwing OnRequest would block the slot for good. The
                        // retry count stays as it was, so the next request waits the same pause.
                        requesting = false;
                        Logs::LogErrorFormat("[ADS] Request {0} failed: {1}", TypeName(type), e.what());
                      }
                    }),
                    static_cast<float>(delay), true);
}

// With the table above, 0 failures give 2 seconds, 3 give 20 and 12 give 600; 13 or more, or a
// negative count, fall through to the last entry, also 600.
double Admob::GetRetryTime(int retryCount) const {
  if (retryCount >= 0 && static_cast<size_t>(retryCount) < retryTimes.size())
    return retryTimes[static_cast<size_t>(retryCount)];
  return retryTimes.back();
}

engine::AdRequest Admob::GetAdRequest() const {
  engine::AdRequest request;
  request.AddTestDevice(engine::AdRequest::kTestDeviceSimulator);
  // Instance gives null while the designer asset cannot be read; the request then carries just the
  // simulator.
  if (ZephAdsConfig* config = ZephAdsConfig::Instance(); config && !config->testDeviceId.empty())
    request.AddTestDevice(config->testDeviceId);
  return request;
}

void Admob::OnAdLoaded() {
  // The next load starts from the shortest pause again.
  retry = 0;
  requesting = false;
  Logs::LogFormat("[ADS] Request Loaded Successfully {0}. Ready to show", TypeName(type));
}

void Admob::OnAdFailedToLoad(const std::string& message) {
  // The flag must be down before the queued DoRequest runs, or that request would be dropped. The
  // count goes up first so that its pause grows: the first failure makes retry 1, a pause of 5
  // seconds.
  requesting = false;
  ++retry;
  Logs::LogErrorFormat("[ADS] FailedToLoad {0}: {1}", TypeName(type), message);
  Request();
}

void Admob::OnAdClosed() {
  // Closing counts as completion for slots that use this handler; the rewarded slot subscribes
  // OnVideoClose instead.
  HandToMain(TakeComplete());
  Request();
}

// ---------------------------------------------------------------- banner

BannerAdmob::BannerAdmob(std::string adUnitId, Type adType, engine::AdPosition position)
    : Admob(std::move(adUnitId), adType), adPosition(position) {}

void BannerAdmob::Hide() {
  if (bannerView) bannerView->Hide();
}

void BannerAdmob::Initialize() {
  // Each load makes a new view with its own subscriptions. The old one is destroyed first so that
  // two banners do not coexist.
  if (bannerView) bannerView->Destroy();
  bannerView = engine::BannerAd::Create(AdUnitId, engine::AdSize::SmartBanner, adPosition);
  bannerView->onAdLoaded().Add(Guard<>([this] { OnAdLoaded(); }));
  bannerView->onAdFailedToLoad().Add(Guard<const std::string&>([this](const std::string& m) { OnAdFailedToLoad(m); }));
  bannerView->onAdOpening().Add(Guard<>([this] { OnAdOpened(); }));
  bannerView->onAdClosed().Add(Guard<>([this] { OnAdClosed(); }));
  bannerView->onAdLeavingApplication().Add(Guard<>([this] { OnAdLeavingApplication(); }));
}

void BannerAdmob::OnRequest() {
  Initialize();
  bannerView->LoadAd(GetAdRequest());
}

void BannerAdmob::OnShow() {
  if (bannerView) bannerView->Show();
  else Request();
}

bool BannerAdmob::IsLoaded() {
  // The view is created before LoadAd, so a positive answer means that a load was started, not
  // that it has finished.
  if (bannerView) return true;
  Request();
  return false;
}

// ---------------------------------------------------------------- interstitial

InterstitialAdmob::InterstitialAdmob(std::string adUnitId, Type adType) : Admob(std::move(adUnitId), adType) {
  // Loads ahead of the first show, after the 2-second pause for zero failures.
  Request();
}

void InterstitialAdmob::Initialize() {
  // The network wants a fresh object for every load.
  if (interstitial) interstitial->Destroy();
  interstitial = engine::InterstitialAd::Create(AdUnitId);
  interstitial->onAdLoaded().Add(Guard<>([this] { OnAdLoaded(); }));
  interstitial->onAdFailedToLoad().Add(
      Guard<const std::string&>([this](const std::string& m) { OnAdFailedToLoad(m); }));
  interstitial->onAdOpening().Add(Guard<>([this] { OnAdOpened(); }));
  interstitial->onAdClosed().Add(Guard<>([this] { OnAdClosed(); }));
  interstitial->onAdLeavingApplication().Add(Guard<>([this] { OnAdLeavingApplication(); }));
}

void InterstitialAdmob::OnRequest() {
  Initialize();
  interstitial->LoadAd(GetAdRequest());
}

void InterstitialAdmob::OnShow() {
  // When nothing is ready, IsLoaded itself asks for a load, so the attempt still prepares a later
  // show.
  if (IsLoaded()) interstitial->Show();
}

bool InterstitialAdmob::IsLoaded() {
  if (interstitial && interstitial->IsLoaded()) return true;
  // Polling does not stack loads, as DoRequest drops requests while one is under way.
  Request();
  return false;
}

// ---------------------------------------------------------------- rewarded video

RewardedAdmob::RewardedAdmob(std::string adUnitId, Type adType) : Admob(std::move(adUnitId), adType) {
  // Subscribes once, here and not in OnRequest: the client object is shared and outlives each
  // load, so subscribing per load would run the handlers several times per event.
  Initialize();
  Request();
}

void RewardedAdmob::Initialize() {
  rewardBasedVideo = &engine::RewardedVideoAd::Instance();
  rewardBasedVideo->onAdLoaded().Add(Guard<>([this] { OnAdLoaded(); }));
  rewardBasedVideo->onAdFailedToLoad().Add(
      Guard<const std::string&>([this](const std::string& m) { OnAdFailedToLoad(m); }));
  rewardBasedVideo->onAdOpening().Add(Guard<>([this] { OnAdOpened(); }));
  rewardBasedVideo->onAdRewarded().Add(Guard<const engine::AdReward&>([this](const engine::AdReward&) { OnAdRewarded(); }));
  rewardBasedVideo->onAdClosed().Add(Guard<>([this] { OnVideoClose(); }));
  rewardBasedVideo->onAdLeavingApplication().Add(Guard<>([this] { OnAdLeavingApplication(); }));
}

void RewardedAdmob::OnRequest() { rewardBasedVideo->LoadAd(GetAdRequest(), AdUnitId); }

void RewardedAdmob::OnShow() {
  if (IsLoaded()) rewardBasedVideo->Show();
}

bool RewardedAdmob::IsLoaded() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) return true;
  Request();
  return false;
}

// Opening clears the flag, so a reward never carries over into the next video.
void RewardedAdmob::OnAdOpened() { getRewarded = false; }

// Only notes the reward; the caller hears of it when the video closes.
void RewardedAdmob::OnAdRewarded() { getRewarded = true; }

void RewardedAdmob::OnVideoClose() {
  // A reward before the close runs the complete callback, a close without one the fail callback.
  // The flag has to be read before it is cleared below.
  HandToMain(getRewarded ? TakeComplete() : TakeFail());
  getRewarded = false;
  Request();
}

}  // namespace Zeph::API::Ads
