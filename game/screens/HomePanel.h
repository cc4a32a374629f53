// The home screen: the next level's number, play (the level list that starts the level
// by itself), the zone browser, the shop, the gacha and its free-spin countdown, the
// player's house and the settings, and the badges on the shop, house and gacha buttons.
#pragma once

#include <any>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "framework/Subscriptions.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"

class UNoti;

class HomePanel : public Panel {
 public:
  static constexpr const char* LevelFormat = "Level {0}";
  static constexpr const char* FreeSpin = "FREE SPIN";
  static constexpr const char* CountDownFormat = "{0:D2}:{1:D2}";
  static constexpr int HouseLevel = 5;
  static constexpr float CheckGachaDelay = 0.1f;

  engine::Ref<RippleButton> settingButton;
  engine::Ref<RippleButton> startGameButton;
  engine::Ref<RippleButton> buttonShop;
  engine::Ref<RippleButton> buttonWorldMap;
  engine::Ref<RippleButton> buttonMyHouse;
  engine::Ref<RippleButton> buttonGacha;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> coundDownGacha;

  // "{0:D2}:{1:D2}" of the minutes and seconds within the hour of `seconds`.
  static std::string CountDownText(int64_t seconds);

  void Show(const std::any& data, bool isDuplicated) override;
  void UpdateUI();

  void StartGame();
  void OpenWorldMap();
  void ButtonShop();
  void ButtonMyHouse();
  void OpenSettingPopup();
  void OnGaChaClick();

  void UpdateNotiShop();
  void UpdateNotiHouse();
  void UpdateNotiGacha();
  void GachaCountDown(float time);
  void TurnOnGacha();
  void CheckGacha();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  UNoti* Badge(const engine::Ref<RippleButton>& button) const;
  Zeph::Subscriptions subs_;
};
