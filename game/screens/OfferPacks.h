// The offer packs: two that grant a hero skin, a pet and coins once, and the holiday
// pack that adds six hours of immune hearts; and the home screen's shortcuts to them.
#pragma once

#include <any>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"

// A pack of a hero skin (hero 0), a pet (skin 0) and coins; available while hero 0 does
// not own the skin.
class SkinPack : public Panel {
 public:
  static constexpr float TakeDelay = 0.5f;
  static constexpr const char* TakeText = "TAKE IT";
  static constexpr const char* TakenText = "TAKEN";

  int indexSkinHero = 0;
  int indexPet = 0;
  engine::Ref<RippleButton> takeButton;
  engine::Ref<engine::Text> takeLabel;
  engine::Ref<RippleButton> closeBtn;

  void Show(const std::any& data, bool isDuplicated) override;
  void ShowData();
  void Take();

  void Awake() override;
  void OnDestroy() override;

 protected:
  virtual int Coins() const = 0;

 private:
  void HideNoData() { Hide({}); }
};

class AncientPack : public SkinPack {
 public:
  static constexpr int PackCoins = 3000;
  AncientPack() {
    indexSkinHero = 6;
    indexPet = 2;
  }

 protected:
  int Coins() const override { return PackCoins; }
};

class AngelPack : public SkinPack {
 public:
  static constexpr int PackCoins = 5000;
  AngelPack() {
    indexSkinHero = 4;
    indexPet = 4;
  }

 protected:
  int Coins() const override { return PackCoins; }
};

class HolidayPack : public Panel {
 public:
  static constexpr int64_t ImmuneSeconds = 21600;
  static constexpr const char* CountDownFormat = "Time left {0:D2}:{1:D2}:{2:D2}";
  static constexpr const char* ContentId = "holiday_pack";

  engine::Ref<RippleButton> okButton;
  engine::Ref<RippleButton> closeButton;
  engine::Ref<engine::Text> countdown;

  // The hours (within a day), minutes and seconds of `seconds`.
  static std::string CountDownText(int64_t seconds);

  void Show(const std::any& data, bool isDuplicated) override;
  void CountDown(float time);
  void CountDownFinish();
  void Take();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HideNoData() { Hide({}); }
};

// The home screen's way into the packs.
class OfferShortcuts : public engine::Component {
 public:
  engine::Ref<RippleButton> ancient;
  engine::Ref<RippleButton> angel;
  engine::Ref<RippleButton> holiday;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OpenAncient();
  void OpenAngel();
  void OpenHoliday();
};
