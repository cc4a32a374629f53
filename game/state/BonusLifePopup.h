// The popup for a player without hearts: the hearts row, a rewarded advertisement for one
// heart, then a thank-you view.
#pragma once

#include <any>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"
#include "game/state/LifeRemainInfor.h"

class BonusLifePopup : public Panel {
 public:
  static constexpr const char* Placement = "PopupOutLife";
  static constexpr const char* OfferHeader = "Out of life";
  static constexpr const char* ThanksHeader = "Message";
  static constexpr const char* ThanksMessage = "You receive a heart, let's play now.";
  static constexpr float RewardDelay = 0.5f;

  engine::Ref<RippleButton> watchAds;
  engine::Ref<RippleButton> back;
  engine::Ref<RippleButton> close;
  engine::Ref<engine::SceneObject> content;  // the offer
  engine::Ref<engine::SceneObject> thanks;   // the thank-you view
  engine::Ref<engine::Text> header;
  engine::Ref<engine::Text> message;
  engine::Ref<LifeRemainInfor> remain;

  void Awake() override;
  void Show(const std::any& data, bool duplicated) override;
  void ShowContent(bool isNormalContent);
  void WatchAds();

 private:
  void HideSelf() { Hide({}); }
};
