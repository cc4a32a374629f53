/*
 * Binds the two buttons to the caller's actions on each Open and, on each update, keeps the video
 * button's state in step with the rewarded unit.
 */
#include "game/state/NoInternetPanel.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/state/Mediation.h"

namespace {
engine::ComponentType<NoInternetPanel> kNoInternetPanel("NoInternetPanel", [](auto& f) {
  f("btnWatchVideo", &NoInternetPanel::btnWatchVideo);
  f("btnWatchLater", &NoInternetPanel::btnWatchLater);
});
}  // namespace

void NoInternetPanel::Open(Action getReward, Action watchLater) {
  gameObject().SetActive(true);
  RippleButton* video = btnWatchVideo.get();
  RippleButton* wait = btnWatchLater.get();
  // Old listeners go first, or a second Open would also run the earlier caller's action.
  if (video) video->onClick.RemoveAllListeners();
  if (wait) wait->onClick.RemoveAllListeners();
  if (wait && watchLater) wait->onClick.AddListener(std::move(watchLater));
  if (video && getReward) video->onClick.AddListener(std::move(getReward));
}

void NoInternetPanel::Close() { gameObject().SetActive(false); }

void NoInternetPanel::Update() {
  RippleButton* video = btnWatchVideo.get();
  if (!video) return;
  // Asked on each update because a false answer also makes the unit load an advertisement.
  bool loaded = Mediation::Instance()->HasRewardVideo();
  if (video->interactable != loaded) UtilityRippleButton::ChangeInteractive(video, loaded);
}
