// The advertising network, played locally: interstitial, rewarded-video and banner
// units that load after a short delay (or fail when told to), and a full-screen
// placeholder advertisement shown for a few seconds of unscaled time. Nothing is
// fetched; the UI draws the placeholder through placeholderChanged.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Services.h"

namespace engine {

enum class AdKind { Interstitial, Rewarded, Banner };
const char* AdKindName(AdKind kind);

// What a load asks for; test devices are only remembered.
struct AdRequest {
  static constexpr const char* kTestDeviceSimulator = "SIMULATOR";
  std::vector<std::string> testDevices;
  AdRequest& AddTestDevice(const std::string& id) {
    testDevices.push_back(id);
    return *this;
  }
};

struct AdReward {
  std::string type = "reward";
  double amount = 1;
};

enum class AdSize { Banner, SmartBanner };
enum class AdPosition { Top, Bottom };

struct AdNetworkSettings {
  float loadDelay = 1.0f;     // seconds of unscaled time before a load answers
  float showSeconds = 3.0f;   // how long the placeholder stays up before it ends by itself
  bool failLoads = false;     // every load fails with failMessage
  int failNextLoads = 0;      // that many loads fail, then loads succeed again
  bool throwOnLoad = false;   // LoadAd throws, as a broken client would
  bool callbackFromOtherThread = false;
  std::string failMessage = "No fill";
};

// The advertisement on screen: the UI shows it full screen with a close button that
// calls AdNetwork::Close().
struct AdPlaceholder {
  AdKind kind = AdKind::Interstitial;
  std::string adUnitId;
  double shownAt = 0;     // unscaled seconds
  float duration = 0;     // it ends by itself after this long
  bool rewarded = false;  // the reward was granted (rewarded videos)
};

class InterstitialAd;
class RewardedVideoAd;
class BannerAd;

class AdNetwork : public RuntimeExtension {
 public:
  static AdNetwork& Get();
  AdNetworkSettings settings;

  // Answers on a later frame (through onInitialized, when given).
  void Initialize(const std::string& appId, std::function<void()> onInitialized = {});
  bool initialized() const { return initialized_; }
  const std::string& appId() const { return appId_; }
  // Remembered only: nothing here pauses for an advertisement.
  void SetAppPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
  bool appPauseOnBackground() const { return pauseOnBackground_; }

  // The one shared rewarded-video object of this runtime.
  RewardedVideoAd& rewardedVideo();

  // The advertisement showing now, or null.
  const AdPlaceholder* placeholder() const { return showing_ ? &*showing_ : nullptr; }
  float placeholderRemaining() const;
  // The close button: ends the advertisement now (a video closed early earns nothing).
  void Close();
  // A tap on the advertisement itself: reported as leaving the application; nothing opens.
  void ClickPlaceholder();
  // Raised with the placeholder when it appears and with null when it goes.
  ServiceEvent<const AdPlaceholder*> placeholderChanged;

  // What happened, as "Interstitial loaded unit-id" lines, oldest first.
  const std::vector<std::string>& history() const { return history_; }

  void OnPostUpdate() override;

 private:
  friend class InterstitialAd;
  friend class RewardedVideoAd;
  friend class BannerAd;
  struct Unit;  // what every kind shares

  // Starts a load of `unit`; answers through `answer(ok, message)` on a later frame.
  void StartLoad(const std::shared_ptr<Unit>& unit);
  void ShowUnit(const std::shared_ptr<Unit>& unit);
  void EndShow(bool completed);
  void Note(AdKind kind, const std::string& what, const std::string& unitId, const std::string& detail = {});
  void Deliver(const std::string& what, const std::function<void()>& fn);

  bool initialized_ = false;
  std::string appId_;
  bool pauseOnBackground_ = false;
  ServiceTimers timers_;
  std::optional<AdPlaceholder> showing_;
  std::weak_ptr<Unit> showingUnit_;
  unsigned long long showSerial_ = 0;
  std::shared_ptr<RewardedVideoAd> rewarded_;
  std::vector<std::string> history_;
};

// What every unit kind keeps; the client objects below are handles on it.
struct AdNetwork::Unit {
  AdKind kind = AdKind::Interstitial;
  std::string adUnitId;
  bool loaded = false;
  bool loading = false;
  bool destroyed = false;
  unsigned long long loadSerial = 0;  // a newer load makes an older answer stale
  ServiceEvent<> onAdLoaded;
  ServiceEvent<const std::string&> onAdFailedToLoad;
  ServiceEvent<> onAdOpening;
  ServiceEvent<> onAdStarted;
  ServiceEvent<const AdReward&> onAdRewarded;
  ServiceEvent<> onAdClosed;
  ServiceEvent<> onAdLeavingApplication;
};

// One interstitial; made again for every load, as the network expects.
class InterstitialAd {
 public:
  static std::shared_ptr<InterstitialAd> Create(const std::string& adUnitId);
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return unit_->loaded && !unit_->destroyed; }
  void Show();
  // No more events; a pending load is forgotten.
  void Destroy();
  const std::string& adUnitId() const { return unit_->adUnitId; }

  ServiceEvent<>& onAdLoaded() { return unit_->onAdLoaded; }
  ServiceEvent<const std::string&>& onAdFailedToLoad() { return unit_->onAdFailedToLoad; }
  ServiceEvent<>& onAdOpening() { return unit_->onAdOpening; }
  ServiceEvent<>& onAdClosed() { return unit_->onAdClosed; }
  ServiceEvent<>& onAdLeavingApplication() { return unit_->onAdLeavingApplication; }

 private:
  InterstitialAd() = default;
  std::shared_ptr<AdNetwork::Unit> unit_;
};

// The shared rewarded-video object: each load names its unit id.
class RewardedVideoAd {
 public:
  static RewardedVideoAd& Instance() { return AdNetwork::Get().rewardedVideo(); }
  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const { return unit_->loaded; }
  void Show();
  const std::string& adUnitId() const { return unit_->adUnitId; }

  ServiceEvent<>& onAdLoaded() { return unit_->onAdLoaded; }
  ServiceEvent<const std::string&>& onAdFailedToLoad() { return unit_->onAdFailedToLoad; }
  ServiceEvent<>& onAdOpening() { return unit_->onAdOpening; }
  ServiceEvent<>& onAdStarted() { return unit_->onAdStarted; }
  ServiceEvent<const AdReward&>& onAdRewarded() { return unit_->onAdRewarded; }
  ServiceEvent<>& onAdClosed() { return unit_->onAdClosed; }
  ServiceEvent<>& onAdLeavingApplication() { return unit_->onAdLeavingApplication; }

 private:
  friend class AdNetwork;
  RewardedVideoAd() = default;
  std::shared_ptr<AdNetwork::Unit> unit_;
};

// A banner strip; shown once loaded until hidden. The UI reads visible() to draw it.
class BannerAd {
 public:
  static std::shared_ptr<BannerAd> Create(const std::string& adUnitId, AdSize size, AdPosition position);
  void LoadAd(const AdRequest& request);
  void Show() { hidden_ = false; }
  void Hide() { hidden_ = true; }
  void Destroy();
  bool IsLoaded() const { return unit_->loaded && !unit_->destroyed; }
  bool visible() const { return IsLoaded() && !hidden_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  const std::string& adUnitId() const { return unit_->adUnitId; }

  ServiceEvent<>& onAdLoaded() { return unit_->onAdLoaded; }
  ServiceEvent<const std::string&>& onAdFailedToLoad() { return unit_->onAdFailedToLoad; }
  ServiceEvent<>& onAdOpening() { return unit_->onAdOpening; }
  ServiceEvent<>& onAdClosed() { return unit_->onAdClosed; }
  ServiceEvent<>& onAdLeavingApplication() { return unit_->onAdLeavingApplication; }

 private:
  BannerAd() = default;
  std::shared_ptr<AdNetwork::Unit> unit_;
  AdSize size_ = AdSize::SmartBanner;
  AdPosition position_ = AdPosition::Bottom;
  bool hidden_ = false;
};

}  // namespace engine
