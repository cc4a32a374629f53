/*
 * Shows advertisements through an interstitial and a rewarded unit, which Initialize builds from
 * the local configuration. A missing configuration or an empty unit id leaves the pointer null, so
 * the public methods test it before using the unit or hand it to Show, which does. Show is the
 * common path: a loaded unit is shown at once, and an unloaded one reports failure through the
 * executor. Banner units have their own init methods, which Initialize does not call.
 */
#include "game/state/Mediation.h"

#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Device.h"
#include "engine/tween/Tween.h"
#include "framework/Excutor.h"
#include "framework/Logs.h"
#include "game/state/NotifyPopup.h"
#include "game/state/UIManagerSystem.h"

using Zeph::API::Ads::Admob;
using Zeph::API::Ads::AdsSetting;
using Zeph::API::Ads::BannerAdmob;
using Zeph::API::Ads::InterstitialAdmob;
using Zeph::API::Ads::RewardedAdmob;

std::optional<Mediation::AdmobInfoRecord> Mediation::AdmobInfo() { return AdsSetting::LoadLocalAdmobInfo(); }

// Reads the configuration anew on each call and gives an empty string when it cannot be read.
std::string Mediation::AppId() {
  auto info = AdmobInfo();
  return info ? info->admob_id : std::string();
}

void Mediation::Initialize() {
  Zeph::Singleton<Mediation>::Initialize();
  // Read once: the first read of a new install deciphers the shipped asset and caches it.
  std::optional<AdmobInfoRecord> info = AdmobInfo();
  if (!info) {
    engine::Log::Warning("[ADS] No advertisement configuration could be read; the game runs without advertisements");
    return;
  }
  // Tells only that the configuration was read; either unit can still be missing.
  adsAvailable_ = true;
  if (!info->interstitial.empty())
    adsInterstitial = std::make_unique<InterstitialAdmob>(info->interstitial, Admob::Type::Interstitial);
  else engine::Log::Warning("[ADS] The advertisement configuration has no interstitial unit");
  if (!info->video.empty()) adsRewarded = std::make_unique<RewardedAdmob>(info->video, Admob::Type::Rewarded);
  else engine::Log::Warning("[ADS] The advertisement configuration has no rewarded-video unit");
  engine::AdNetwork::Get().Initialize(info->admob_id);
}

// Neither the position nor the delay has an effect here. A null unit is logged and neither
// callback runs, so callers that must report failure check for the unit first and use NoUnit.
void Mediation::Show(const std::string& /*position*/, Admob* ads, Action onComplete, Action onFail,
                     float /*delayTime*/) {
  if (!ads) {
    Logs::LogError("[ADS] Mediation must be initialized before an advertisement is shown");
    return;
  }
  if (ads->IsLoaded()) {
    ads->Show(std::move(onComplete), std::move(onFail));
    return;
  }
  // Never inside this call: the caller may still be setting itself up.
  if (onFail) Zeph::Excutor::Schedule(std::move(onFail), 0, true);
}

// The failure is scheduled, as in Show, so a caller sees it arrive the same way whether the unit
// is missing or just not loaded.
void Mediation::NoUnit(const char* what, Action onFailed) {
  engine::Log::Warning(std::string("[ADS] No ") + what + " unit; the show ends as failed");
  if (onFailed) Zeph::Excutor::Schedule(std::move(onFailed), 0, true);
}

// There is no failure callback: when no video is ready, `onAction` is dropped and the player gets
// a message instead.
void Mediation::ShowReward(const std::string& position, Action onAction) {
  if (adsRewarded && adsRewarded->IsLoaded()) {
    Show(position, adsRewarded.get(),
         [onAction = std::move(onAction)] {
           // The reward waits RewardDelay after the video completes. The action is copied into the
           // tween because it has to outlive this callback.
           engine::Tween::DelayedCall(RewardDelay, [onAction] {
             if (onAction) onAction();
           }, true);
         },
         nullptr);
    return;
  }
  // The message depends on the connection: online it says something about the video, offline about
  // the internet.
  bool online = engine::Device::internetReachability() != engine::NetworkReachability::NotReachable;
  UIManagerSystem::Instance()->ShowNotify(online ? NotifyType::HasRewardVideo : NotifyType::Internet);
}

void Mediation::ShowRewardVideo(const std::string& position, Action onCompleted, Action onFailed, float delayTime) {
  if (!adsRewarded) return NoUnit("rewarded-video", std::move(onFailed));
  Show(position, adsRewarded.get(), std::move(onCompleted), std::move(onFailed), delayTime);
}

void Mediation::ShowInterstitial(const std::string& position, Action onCompleted, Action onFailed,
                                 float delayTime) {
  if (!adsInterstitial) return NoUnit("interstitial", std::move(onFailed));
  Show(position, adsInterstitial.get(), std::move(onCompleted), std::move(onFailed), delayTime);
}

// A missing unit, a draw above `percent` and an unloaded advertisement all end silently, without
// `onCompleted`, so the caller must not wait for it.
void Mediation::ShowInterstitialWithPercent(int percent, const std::string& position, Action onCompleted,
                                            float delayTime) {
  if (!adsInterstitial) return;
  int draw = engine::Rand().Range(0, 101);
  if (draw <= percent) Show(position, adsInterstitial.get(), std::move(onCompleted), nullptr, delayTime);
}

bool Mediation::HasRewardVideo() { return adsRewarded && adsRewarded->IsLoaded(); }

bool Mediation::HasInterstitial() { return adsInterstitial && adsInterstitial->IsLoaded(); }

void Mediation::HideInterstitial() {
  if (adsInterstitial) adsInterstitial->Hide();
}

// ---------------------------------------------------------------- banners (never built)

void Mediation::ShowBannerTop(const std::string& position, Action onCompleted, Action onFailed, float delayTime) {
  // Needs InitBannerTop to have run; until then Show gets a null unit and just logs an error.
  Show(position, adsBannerTop.get(), std::move(onCompleted), std::move(onFailed), delayTime);
}

void Mediation::ShowBannerBottom(const std::string& position, Action onCompleted, Action onFailed,
                                 float delayTime) {
  Show(position, adsBannerBottom.get(), std::move(onCompleted), std::move(onFailed), delayTime);
}

void Mediation::RequestBannerTop() {
  // Without a banner the request, like the hide below, does nothing.
  if (adsBannerTop) adsBannerTop->Request();
}

void Mediation::RequestBannerBottom() {
  if (adsBannerBottom) adsBannerBottom->Request();
}

void Mediation::HideBannerTop() {
  if (adsBannerTop) adsBannerTop->Hide();
}

void Mediation::HideBannerBottom() {
  if (adsBannerBottom) adsBannerBottom->Hide();
}

bool Mediation::HasBannerTop() const { return adsBannerTop && adsBannerTop->IsLoaded(); }

bool Mediation::HasBannerBottom() const { return adsBannerBottom && adsBannerBottom->IsLoaded(); }

// Both banners use the same unit id and differ in type and screen position. Calling this again
// destroys the earlier banner object and puts a new one in its place.
void Mediation::InitBannerTop(const AdmobInfoRecord& info) {
  adsBannerTop = std::make_unique<BannerAdmob>(info.banner, Admob::Type::BannerTop, engine::AdPosition::Top);
}

void Mediation::InitBannerBottom(const AdmobInfoRecord& info) {
  adsBannerBottom = std::make_unique<BannerAdmob>(info.banner, Admob::Type::BannerBottom, engine::AdPosition::Bottom);
}

// Does nothing when the configuration gave no video id, since the unit was then never built.
void Mediation::RequestRewardVideo() {
  if (adsRewarded) adsRewarded->Request();
}
