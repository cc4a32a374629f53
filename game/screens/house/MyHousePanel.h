// The player's house: the panel over it (Back, the decor drawer, coin flights, story
// mode), the strip of rooms that is dragged and focused, and the furniture slots bound
// to the house catalogue. The house is a scene object drawn by the level's camera.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"
#include "game/level/screens/MetaScreens.h"
#include "game/state/Catalogues.h"

class MyHousePanel : public Panel, public IHouseScreen {
 public:
  static constexpr float CoinFlyTime = 1.0f;
  static constexpr float CoinDelayMax = 0.5f;
  static constexpr float CoinPayDelay = 1.1f;
  static constexpr int ThiefBountyCoins = 500;
  static constexpr float DrawerTime = 0.5f;
  static constexpr int IntroLevel = 5;

  engine::Ref<RippleButton> btnBack;
  engine::Ref<RippleButton> btnArrow;
  engine::Ref<engine::RectTransform> DecorContent;
  engine::Ref<engine::SceneObject> Arrow;
  std::vector<engine::Ref<engine::Transform>> effectCoin;
  engine::Ref<engine::Transform> coinTarget;
  bool isStory = false;
  engine::TemplateRef houseGO;
  bool isBackToHome = true;
  MyHouseHardData* myHouseData = nullptr;
  bool isContentShow = true;
  engine::Vec3 normalPosContent;

  // The house instance, made from `houseGO` on first read and kept for the panel's life.
  engine::SceneObject* House();
  bool IsStory() const { return isStory; }
  bool IsBackToHome() const { return isBackToHome; }
  void set_IsBackToHome(bool value) override { isBackToHome = value; }
  RippleButton* BtnArrow() const { return btnArrow.get(); }

  void ShowStoryHouse();
  void ShowContentDecor();
  void ActiveUI(bool active);
  // Offers the exhibit of the unlocked level; false when none matches.
  bool CheckExhibits();
  void EffectCoin(const EventKey::HouseBounty& data);
  void EffectCoinThieft(const EventKey::ThiefBounty& data);
  void ButtonBack();

  // The unlocked level in normal play, asked for by the intro run and the exhibit popup.
  // One house session loads it once: a second request is logged and dropped, so the
  // intro's late load cannot rebuild (or hide the screens of) a level already started.
  static bool LoadUnlockedLevel(const char* who);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Flies idle coin images from `world` to the counter; `limit` < 0 takes every idle one.
  // True when the images ran out before `limit` were taken.
  bool ShowEffect(engine::Vec3 world, int limit, bool scatter);
  MyHouseHardData* Data();
  // Hides the house's tutorial figures and its thief a moment later.
  void EndCharTutSoon();
  engine::Ref<engine::SceneObject> house_;
  engine::Tween drawer_;
  Zeph::Subscriptions subs_;
  bool started_ = false;
  static inline bool levelLoadTaken_ = false;
};

// Moves the strip of rooms: a drag anywhere on the screen, focus moves onto a pair of
// zones and the first-visit intro run.
class MyHouseController : public engine::Component {
 public:
  static constexpr float FocusTime = 0.5f;

  engine::Vec2 limit;  // x: leftmost, y: rightmost strip x
  std::vector<float> zonePos;  // entry k: zones 2k+1 and 2k+2
  engine::Ref<engine::SceneObject> dianmond;
  engine::Ref<engine::ParticleSystem> smoke;
  float lastPos = 0;
  bool isRunToTarget = false;

  void SetPosition(float delta);
  void FocusOn(const EventKey::ForcusItemUnlock& data);
  void FocusOn(int zone);
  void RunIntro();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Tween focus_;
  engine::Tween intro_;
  Zeph::Subscriptions subs_;
};

// The older slot form: a UI price and the exhibit reaction only; no container binds it.
class ItemMyHouse : public engine::Component {
 public:
  static constexpr float WonDelay = 2.0f;

  engine::Ref<engine::Text> costTxt;
  engine::Ref<engine::SceneObject> decor;
  engine::Ref<RippleButton> buttonBuy;
  engine::Ref<engine::ParticleSystem> particleUnlock;
  int zone = 1;
  bool isActiveBuy = true;
  std::function<void()> UpdateAll;
  int idItem = -1;

  void InitData(int id, int cost, std::function<void()> updateAll);
  void BuyDecor(int id, int cost);
  void UnlockExhibits(const EventKey::UnlockExhibits& data);

  void OnEnable() override;
  void OnDisable() override { subs_.Clear(); }

 private:
  Zeph::Subscriptions subs_;
};
