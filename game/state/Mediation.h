// The game's only entry to advertisements: one interstitial and one rewarded unit for the
// life of the process, readiness queries, and the caller's callbacks when an advertisement
// ends or cannot be shown. Placement names only say which offer a call site serves.
//
// Without a readable advertisement configuration the game runs without advertisements:
// no units, every readiness answer false, and a show ends in its failure path.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/Singleton.h"
#include "game/state/AdUnits.h"
#include "game/state/AdsSetting.h"

class Mediation : public Zeph::Singleton<Mediation> {
 public:
  using Action = std::function<void()>;
  using AdmobInfoRecord = Zeph::API::Ads::AdsConfig::AdmobInfo;

  // Seconds between a rewarded view and the reward of ShowReward.
  static constexpr float RewardDelay = 0.5f;

  std::unique_ptr<Zeph::API::Ads::BannerAdmob> adsBannerTop;     // never built
  std::unique_ptr<Zeph::API::Ads::BannerAdmob> adsBannerBottom;  // never built
  std::unique_ptr<Zeph::API::Ads::InterstitialAdmob> adsInterstitial;
  std::unique_ptr<Zeph::API::Ads::RewardedAdmob> adsRewarded;

  // The identifiers, read afresh; none when no configuration can be read.
  static std::optional<AdmobInfoRecord> AdmobInfo();
  static std::string AppId();

  // Creates the units and initialises the ad network client.
  void Initialize() override;

  // `onAction` runs 0.5 s (unscaled) after a view that earned the reward; with nothing
  // loaded a toast says why instead.
  void ShowReward(const std::string& position, Action onAction);
  void ShowRewardVideo(const std::string& position, Action onCompleted, Action onFailed, float delayTime = 0);
  void ShowInterstitial(const std::string& position, Action onCompleted, Action onFailed, float delayTime = 0);
  void ShowInterstitialWithPercent(int percent, const std::string& position, Action onCompleted,
                                   float delayTime = 0);
  // False also asks the unit to load one.
  bool HasRewardVideo();
  bool HasInterstitial();
  void HideInterstitial();
  // The common show step.
  void Show(const std::string& position, Zeph::API::Ads::Admob* ads, Action onComplete, Action onFail,
            float delayTime = 0);

  void ShowBannerTop(const std::string& position, Action onCompleted, Action onFailed, float delayTime = 0);
  void ShowBannerBottom(const std::string& position, Action onCompleted, Action onFailed, float delayTime = 0);
  void RequestBannerTop();
  void RequestBannerBottom();
  void HideBannerTop();
  void HideBannerBottom();
  bool HasBannerTop() const;
  bool HasBannerBottom() const;

  // Whether a configuration was found when the units were made.
  bool adsAvailable() const { return adsAvailable_; }

 private:
  void InitBannerTop(const AdmobInfoRecord& info);
  void InitBannerBottom(const AdmobInfoRecord& info);
  void RequestRewardVideo();
  // A unit missing for want of a configuration: the caller's failure path, after the call.
  static void NoUnit(const char* what, Action onFailed);

  bool adsAvailable_ = false;
};
