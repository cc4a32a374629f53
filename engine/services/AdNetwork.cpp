/*
 * Plays advertisement loads and shows through timers that run only in OnPostUpdate. A load moves
 * its unit from loading to loaded or failed, and showing a loaded unit turns it into the single
 * placeholder that EndShow later takes down. Timers can't be withdrawn here, so each carries a
 * serial number and does nothing once that number is out of date. Steps go through Note into the
 * history and the JSON log before the unit's own events are raised through Deliver.
 */
#include "engine/services/AdNetwork.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/services/Device.h"

namespace engine {
namespace {
constexpr size_t kMaxHistory = 10000;
}

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "Interstitial";
    case AdKind::Rewarded: return "Rewarded";
    case AdKind::Banner: return "Banner";
  }
  // Reached only by a value outside the enum.
  return "?";
}

AdNetwork& AdNetwork::Get() { return Runtime::Get().Extension<AdNetwork>(); }

void AdNetwork::Initialize(const std::string& appId, std::function<void()> onInitialized) {
  if (appId.empty()) Log::Warning("Ad network initialised without an application id");
  initialized_ = true;
  appId_ = appId;
  history_.push_back("Network initialized " + appId);
  json line = ServiceLine("ads", "initialize");
  line["appId"] = appId;
  ServiceData::Get().AppendLine("ads.jsonl", line);
  // Even with a zero delay the callback waits for the timers to run, so it is not called from
  // inside Initialize.
  if (onInitialized)
    timers_.After(0, [this, cb = std::move(onInitialized)] { Deliver("ad network initialisation", cb); });
}

RewardedVideoAd& AdNetwork::rewardedVideo() {
  if (!rewarded_) {
    // The constructor is private and open to this class by friendship, which make_shared could not
    // use.
    rewarded_.reset(new RewardedVideoAd());
    rewarded_->unit_ = std::make_shared<Unit>();
    rewarded_->unit_->kind = AdKind::Rewarded;
  }
  return *rewarded_;
}

void AdNetwork::Note(AdKind kind, const std::string& what, const std::string& unitId, const std::string& detail) {
  // At 10000 entries the oldest 5000 go at once, so the costly shift of the vector happens rarely
  // instead of on each new entry.
  if (history_.size() >= kMaxHistory) history_.erase(history_.begin(), history_.begin() + kMaxHistory / 2);
  history_.push_back(std::string(AdKindName(kind)) + " " + what + " " + unitId);
  json line = ServiceLine("ads", what);
  line["kind"] = AdKindName(kind);
  line["unit"] = unitId;
  // The detail, such as a failure message, reaches only the JSON line; the history text leaves it
  // out.
  if (!detail.empty()) line["detail"] = detail;
  ServiceData::Get().AppendLine("ads.jsonl", line);
}

void AdNetwork::Deliver(const std::string& what, const std::function<void()>& fn) {
  DeliverCallback(settings.callbackFromOtherThread, what, fn);
}

void AdNetwork::StartLoad(const std::shared_ptr<Unit>& unit) {
  if (unit->destroyed) {
    Log::Warning(std::string("Load asked of a destroyed ") + AdKindName(unit->kind) + " advertisement");
    return;
  }
  // A new load gives up an advertisement that was already loaded, even if this load then fails.
  unit->loaded = false;
  unit->loading = true;
  // Two quick loads take serials 1 and 2; when the first timer fires it holds 1 against the unit's
  // 2 and returns, so only the newer load answers.
  unsigned long long serial = ++unit->loadSerial;
  Note(unit->kind, "load", unit->adUnitId);
  if (settings.throwOnLoad) {
    unit->loading = false;
    throw std::runtime_error("the ad client could not start a load");
  }
  bool reachable = Device::networkReachable();
  // The outcome is fixed here, when the load starts; changing the settings or the network during
  // the delay does not alter it.
  bool fail = !reachable || settings.failLoads || settings.failNextLoads > 0;
  // The count is used up only by loads that fail because of it. With failNextLoads at 2, an
  // unreachable network leaves it at 2; two reachable loads then fail and the third succeeds.
  if (reachable && !settings.failLoads && settings.failNextLoads > 0) --settings.failNextLoads;
  std::string message = reachable ? settings.failMessage : std::string("Network is not reachable");
  // The timer holds the unit weakly, so a client object dropped during the delay takes its unit
  // with it and the load ends without an answer.
  std::weak_ptr<Unit> weak = unit;
  timers_.After(settings.loadDelay, [this, weak, serial, fail, message] {
    auto u = weak.lock();
    if (!u || u->destroyed || u->loadSerial != serial) return;
    u->loading = false;
    std::string what = std::string(AdKindName(u->kind)) + " advertisement ";
    if (fail) {
      Note(u->kind, "failed", u->adUnitId, message);
      Deliver(what + "load failure", [u, message] { u->onAdFailedToLoad.Invoke(message); });
    } else {
      u->loaded = true;
      Note(u->kind, "loaded", u->adUnitId);
      Deliver(what + "loaded", [u] { u->onAdLoaded.Invoke(); });
    }
  });
}

void AdNetwork::ShowUnit(const std::shared_ptr<Unit>& unit) {
  if (unit->destroyed || !unit->loaded) {
    Log::Warning(std::string("The ") + AdKindName(unit->kind) + " advertisement is not loaded; nothing to show");
    return;
  }
  // This check comes before loaded is cleared, so a refused unit can still be shown later.
  if (showing_) {
    Log::Warning("An advertisement is showing already; this one stays loaded");
    return;
  }
  unit->loaded = false;  // an advertisement shows once
  showing_ = AdPlaceholder{unit->kind, unit->adUnitId, Runtime::Get().time().unscaledTime, settings.showSeconds, false};
  showingUnit_ = unit;
  // Ties the closing timer below to this one show.
  unsigned long long serial = ++showSerial_;
  Note(unit->kind, "opened", unit->adUnitId);
  placeholderChanged.Invoke(&*showing_);
  std::string what = std::string(AdKindName(unit->kind)) + " advertisement opening";
  Deliver(what, [unit] {
    unit->onAdOpening.Invoke();
    // Rewarded units raise started right after opening, within the same delivery.
    if (unit->kind == AdKind::Rewarded) unit->onAdStarted.Invoke();
  });
  timers_.After(settings.showSeconds, [this, serial] {
    // A show that was closed early has already moved the serial on, so its leftover timer cannot
    // end the next advertisement.
    if (showing_ && showSerial_ == serial) EndShow(true);
  });
}

// Common end for the timer (completed) and the close button (not completed). The reward is
// delivered before the closed event, and a unit that is gone or destroyed gets neither, though the
// placeholder still goes and the log still records it.
void AdNetwork::EndShow(bool completed) {
  if (!showing_) return;
  auto unit = showingUnit_.lock();
  bool live = unit && !unit->destroyed;
  // Kind and id are copied because showing_ is emptied before they are last used.
  AdKind kind = showing_->kind;
  std::string id = showing_->adUnitId;
  if (completed && kind == AdKind::Rewarded) {
    showing_->rewarded = true;
    Note(kind, "rewarded", id);
    if (live) Deliver("rewarded advertisement reward", [unit] { unit->onAdRewarded.Invoke(AdReward{}); });
  }
  // State is cleared before listeners hear of it, so a closed handler that shows another loaded
  // unit is not refused as already showing.
  showing_.reset();
  showingUnit_.reset();
  // If this show had serial 1, it becomes 2 here and the next show takes 3, leaving the old timer
  // with a number that never matches.
  ++showSerial_;
  placeholderChanged.Invoke(nullptr);
  Note(kind, "closed", id, completed ? "" : "closed early");
  if (live) Deliver(std::string(AdKindName(kind)) + " advertisement closed", [unit] { unit->onAdClosed.Invoke(); });
}

float AdNetwork::placeholderRemaining() const {
  if (!showing_) return 0;
  // Shown at 10 for 3 seconds, it has 1.5 left at 11.5; at 14 the result is -1, which is raised to
  // 0.
  double left = showing_->shownAt + showing_->duration - Runtime::Get().time().unscaledTime;
  return static_cast<float>(std::max(0.0, left));
}

void AdNetwork::Close() { EndShow(false); }

// A tap leaves the placeholder up and its timer running.
void AdNetwork::ClickPlaceholder() {
  if (!showing_) return;
  auto unit = showingUnit_.lock();
  Note(showing_->kind, "left application", showing_->adUnitId);
  if (unit && !unit->destroyed)
    Deliver("advertisement click", [unit] { unit->onAdLeavingApplication.Invoke(); });
}

void AdNetwork::OnPostUpdate() { timers_.Run(); }

// ---------------------------------------------------------------- units

std::shared_ptr<InterstitialAd> InterstitialAd::Create(const std::string& adUnitId) {
  std::shared_ptr<InterstitialAd> ad(new InterstitialAd());
  ad->unit_ = std::make_shared<AdNetwork::Unit>();
  ad->unit_->kind = AdKind::Interstitial;
  ad->unit_->adUnitId = adUnitId;
  return ad;
}

void InterstitialAd::LoadAd(const AdRequest&) { AdNetwork::Get().StartLoad(unit_); }
void InterstitialAd::Show() { AdNetwork::Get().ShowUnit(unit_); }

void InterstitialAd::Destroy() {
  // The flag is what silences a pending load or the closed event. A placeholder already on screen
  // stays until its time is up or it is closed.
  unit_->destroyed = true;
  unit_->loaded = false;
  unit_->loading = false;
}

void RewardedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
  // Set before the load starts so that the log names the new unit. A video on screen keeps its own
  // copy of the id, so its closing line is unaffected.
  unit_->adUnitId = adUnitId;
  AdNetwork::Get().StartLoad(unit_);
}

void RewardedVideoAd::Show() { AdNetwork::Get().ShowUnit(unit_); }

// Banners share the load path but not ShowUnit: showing one only clears its hidden flag, so it
// never occupies the full-screen placeholder.
std::shared_ptr<BannerAd> BannerAd::Create(const std::string& adUnitId, AdSize size, AdPosition position) {
  std::shared_ptr<BannerAd> ad(new BannerAd());
  ad->unit_ = std::make_shared<AdNetwork::Unit>();
  ad->unit_->kind = AdKind::Banner;
  ad->unit_->adUnitId = adUnitId;
  ad->size_ = size;
  ad->position_ = position;
  return ad;
}

void BannerAd::LoadAd(const AdRequest&) { AdNetwork::Get().StartLoad(unit_); }

void BannerAd::Destroy() {
  unit_->destroyed = true;
  // Clearing loaded also makes visible() false, so the banner stops being drawn.
  unit_->loaded = false;
  unit_->loading = false;
}

}  // namespace engine
