// Decor of the player's house: the drawer shop (coins or a video), the pieces that
// grow in the house once owned, the popup that offers a won exhibit, and the red-dot
// node of the house button.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"
#include "game/screens/UNoti.h"

class ItemDecorHouse;

class DecorHouseContainer : public engine::Component {
 public:
  static constexpr int Cells = 3;
  static constexpr float SettleDelay = 0.25f;

  std::vector<engine::Ref<ItemDecorHouse>> itemDecorHouses;
  engine::Ref<engine::HorizontalLayoutGroup> horizontal;
  bool haveDecorToBuy = false;

  void UpdateShop();
  void DeactiveB();

  void OnEnable() override;

 private:
  void DriveWidth(bool on);
};

class ItemDecorHouse : public engine::Component {
 public:
  static constexpr const char* WatchText = "GET IT";

  engine::Ref<engine::Text> costTxt;
  engine::Ref<engine::Text> nameTxt;
  engine::Ref<engine::Image> decor;
  engine::Ref<engine::Image> sole;
  engine::Ref<RippleButton> buttonBuy;
  bool isWatchItem = false;
  std::function<void()> UpdateAll;

  void InitData(int id, int cost, const std::string& img, const std::string& soleImg, const std::string& name,
                std::function<void()> updateAll);
  void Deactive();
  void BuyDecor(int idItem, int cost);
  void WatchToGet(int idItem);

 private:
  // What a purchase and a won video share once the piece is the player's.
  void Owned(int idItem, const char* button);
};

// A decor piece standing in the house: flat until owned, then it grows to full height.
class DecorObject : public engine::Component {
 public:
  static constexpr float GrowTime = 1.0f;

  int idItemDecor = 0;
  int zone = 1;
  engine::Vec3 lastScale{0, 0, 0};

  void CheckUnlock();
  void UnlockDecor(const EventKey::UnlockDecorHouse& data);

  void OnEnable() override { CheckUnlock(); }
  void Start() override;

 private:
  Zeph::Subscriptions subs_;
};

class ExhibitsPopup : public Popup {
 public:
  static constexpr float GrowTime = 0.75f;
  static constexpr float RaysSpeed = 20.0f;
  static constexpr int RaysLoops = 100;

  engine::Ref<RippleButton> buttonGetIt;
  engine::Ref<RippleButton> buttonLoseIt;
  engine::Ref<engine::SceneObject> decorLight;
  engine::Ref<engine::Image> rewardExhibits;
  engine::Ref<engine::ParticleSystem> particle;  // when the exhibit is taken (the base plays its own on entry)
  int idExhibits = -1;
  engine::Tween rotateTween;

  // Shows `img` at its native size, growing in from nothing, as the exhibit `id` offered.
  void InitData(int id, const std::string& img);
  void LoseItButton();
  void WatchToGet();
  void RotateLightWin();
  void CheckVideoToActive();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool rewarded_ = false;
};

// Red-dot node of the house: the furniture form lights while a piece can be bought, the
// decor form while the coins reach the `stackId`-th piece not yet owned.
class HouseNotiData : public UNode {
 public:
  bool isDecor = false;
  int cost = 1500;
  int levelCanBuy = 0;
  int stackId = 0;
  std::vector<int> listStackItem;
  int itemId = 0;

  // A node from its asset's own keys ("isDecor", "cost", "levelCanBuy", "stackId");
  // missing keys keep their defaults. For the node loader's "HouseNotiData" kind.
  static std::shared_ptr<HouseNotiData> FromJson(const engine::json& j);

 protected:
  void OnBuild(std::string& out) override;
};
