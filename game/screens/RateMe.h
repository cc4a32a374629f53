// The rate popup: one to five stars picked by pressing and dragging; five stars record
// the rating and open the game's store page, fewer close the popup.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"

class RateMeStar : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IDragHandler,
                   public engine::IPointerUpHandler {
 public:
  static constexpr float CloseDelay = 0.5f;

  std::function<void()> actionSelected;
  std::string starPick = "icon_star";
  std::vector<engine::Ref<engine::Image>> star;  // in display order; index 4 is the top star
  int currentStar = 0;

  int CurrentStar() const { return currentStar; }
  void SetAction(std::function<void()> action) { actionSelected = std::move(action); }
  // The nearest star to a screen point becomes the choice (the first of equal distances).
  void Pick(engine::Vec2 screenPoint);

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  engine::Tween close_;
};

class RateMe : public Popup {
 public:
  static constexpr float OpenStoreDelay = 0.1f;
  static constexpr float ResumeHideDelay = 2.0f;
  static constexpr const char* StorePrefix = "market://details?id=";

  std::string link;  // the store page; empty: the prefix and the application's identifier
  engine::Ref<RippleButton> rateButton;
  engine::Ref<RippleButton> close;
  engine::Ref<RateMeStar> star;
  bool lockAndLock = false;

  RippleButton* RateButton() const { return rateButton.get(); }
  void set_RateButton(RippleButton* b) { rateButton = b; }
  std::string Link() const;

  void Show(const std::any& data, bool isDuplicated) override;
  void Hide(const std::any& data) override;
  void Insist();
  void RateMePls();

  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void HideNoData() { Hide({}); }
  void RateButtonOff();
};
