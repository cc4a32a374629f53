// One advertisement slot each: loads the next advertisement, retries failed loads with
// growing pauses, answers whether one is ready, shows it and reports its end to the caller
// on the main thread. The ad network client may raise its events on any thread.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/services/AdNetwork.h"

namespace Zeph::API::Ads {

class Admob {
 public:
  enum class Type { Rewarded = 0, Interstitial = 1, BannerBottom = 2, BannerTop = 3 };
  static const char* TypeName(Type type);
  static constexpr size_t RetrySteps = 13;

  Admob(std::string adUnitId, Type adType);
  virtual ~Admob();
  Admob(const Admob&) = delete;
  Admob& operator=(const Admob&) = delete;

  const std::string AdUnitId;
  const Type type;
  // Pause before a load, by failed loads since the last success; the last serves every later retry.
  std::array<double, RetrySteps> retryTimes{};
  std::atomic<bool> requesting{false};
  std::atomic<int> retry{0};

  virtual void Hide() {}
  virtual void Initialize() = 0;
  virtual void OnRequest() = 0;
  virtual void OnShow() = 0;
  // A negative answer also asks for a load.
  virtual bool IsLoaded() = 0;
  // The client's events.
  virtual void OnAdFailedToLoad(const std::string& message);
  virtual void OnAdClosed();
  virtual void OnAdLoaded();
  virtual void OnAdOpened() {}
  virtual void OnAdLeavingApplication() {}

  // Remembers the callbacks of this show (replacing earlier ones) and shows.
  void Show(std::function<void()> complete, std::function<void()> fail);
  // A load from any thread; it starts on the main thread.
  void Request();
  double GetRetryTime(int retryCount) const;
  engine::AdRequest GetAdRequest() const;

 protected:
  // Runs `callback` (when there is one) on the main thread at the executor's next pass.
  static void HandToMain(std::function<void()> callback);
  std::function<void()> TakeComplete();
  std::function<void()> TakeFail();
  // Wraps a client event handler (or a queued step) so that it does nothing once this unit is gone.
  template <class... A, class F>
  std::function<void(A...)> Guard(F handler) {
    std::weak_ptr<Admob*> alive = alive_;
    return [alive, handler](A... args) {
      if (alive.lock()) handler(args...);
    };
  }

 private:
  void DoRequest();

  std::mutex callbacks_;
  std::function<void()> OnComplete;
  std::function<void()> OnFail;
  std::shared_ptr<Admob*> alive_;
};

class BannerAdmob : public Admob {
 public:
  BannerAdmob(std::string adUnitId, Type adType, engine::AdPosition position);

  std::shared_ptr<engine::BannerAd> bannerView;
  engine::AdPosition adPosition;

  void Hide() override;
  void Initialize() override;
  void OnRequest() override;
  void OnShow() override;
  bool IsLoaded() override;
};

class InterstitialAdmob : public Admob {
 public:
  InterstitialAdmob(std::string adUnitId, Type adType);

  std::shared_ptr<engine::InterstitialAd> interstitial;

  void Initialize() override;
  void OnRequest() override;
  void OnShow() override;
  bool IsLoaded() override;
};

class RewardedAdmob : public Admob {
 public:
  RewardedAdmob(std::string adUnitId, Type adType);

  // The client's one shared rewarded-video object. A unit lives no longer than the runtime
  // whose client it subscribed to.
  engine::RewardedVideoAd* rewardBasedVideo = nullptr;
  std::atomic<bool> getRewarded{false};

  void Initialize() override;
  void OnRequest() override;
  void OnShow() override;
  bool IsLoaded() override;
  void OnAdOpened() override;
  void OnAdRewarded();
  void OnVideoClose();
};

}  // namespace Zeph::API::Ads
