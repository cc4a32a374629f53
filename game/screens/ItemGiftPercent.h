// The level-gift meter on the result screen: animates the share a win added and, when
// the bar is full, grants the next gift of the gift track.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "game/level/screens/MetaScreens.h"

class ItemGiftPercent : public engine::Component, public IGiftMeter {
 public:
  static constexpr float FillTime = 0.5f;
  static constexpr float RedrawDelay = 0.2f;
  static constexpr const char* Updating = "UPDATING";

  engine::Ref<engine::Image> imgReward;  // the gift-ready picture
  engine::Ref<engine::Text> percentGift;
  engine::Ref<engine::Slider> slider;  // 0 to 100
  EventKey::PercentGiftChange giftData;
  bool isActive = false;  // the stored change has started animating

  // "{0:#0}" followed by "%": rounded to a whole number, a half away from zero.
  static std::string PercentText(float value);

  void SaveData(const EventKey::PercentGiftChange& changed);
  void UpdateData() override;
  void UpdateReward();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Zeph::Subscriptions subs_;
  void Show(float value);
  void GrantGift();
  engine::Tween fill_;
};
