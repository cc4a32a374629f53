// The screen that closes every level: the win or loss layout, the coin reward and its
// flight into the coin counter, the entrance timeline, and next, replay, home, the x4
// video and the hint video; a loss replays the level by itself after a countdown.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/Subscriptions.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"
#include "game/level/screens/CurrencyInfor.h"
#include "game/level/screens/MetaScreens.h"

class ResultPanel : public Panel {
 public:
  static constexpr int CoinReward = 50;
  static constexpr int VideoRewardFactor = 4;
  static constexpr float LoseCountdown = 9.0f;
  static constexpr float WinButtonsAfterMainInfo = 2.5f;  // from the end of the main block's fade (t = 0.5 s)
  static constexpr float WinGiftAfterMainInfo = 0.5f;
  static constexpr float LoseButtonsDelay = 2.0f;
  static constexpr float CoinGrantDelay = 1.0f;
  static constexpr float VideoCoinGrantDelay = 1.1f;
  static constexpr float LightSpeed = 20.0f;  // degrees per second
  static constexpr const char* NextLevelText = "Next level";
  static constexpr const char* ComingSoonText = "Coming soon";
  static constexpr const char* BonusFormat = "+{0}";

  engine::Ref<RippleButton> homeButton;  // carries the home badge
  engine::Ref<RippleButton> replayButton;
  engine::Ref<RippleButton> x4RewardButton;  // carries an attention clip
  engine::Ref<RippleButton> nextLevelButton;
  engine::Ref<engine::Text> nextLeveltxt;
  engine::Ref<engine::CanvasGroup> mainInfo;
  engine::Ref<IGiftMeter> itemGiftPercent;
  engine::Ref<engine::SceneObject> decorLightWin;
  engine::Ref<engine::SceneObject> labelWin;
  engine::Ref<RippleButton> hintAdsButton;
  engine::Ref<RippleButton> replayOnLoseButton;
  engine::Ref<engine::Text> loseMessage;
  engine::Ref<engine::Image> yellowCirle;  // may be absent
  engine::Ref<engine::Text> countTimeLoseTxt;
  engine::Ref<engine::Image> iconHint;
  engine::Ref<engine::CanvasGroup> buttonHintTrans;
  engine::Ref<engine::CanvasGroup> labelLose;
  engine::Ref<engine::SceneObject> WinGameBottom;
  engine::Ref<engine::SceneObject> LoseGameBottom;
  engine::Ref<engine::SceneObject> WinGameContent;
  engine::Ref<engine::SceneObject> LoseGameContent;
  std::vector<engine::Ref<engine::Transform>> effectCoin;
  std::vector<engine::Ref<engine::Transform>> effectCoinVideo;
  engine::Ref<CurrencyInfor> currencyInfor;
  engine::Ref<engine::Transform> coinTarget;
  engine::Ref<engine::Text> bonusCoin;
  engine::Ref<engine::RectTransform> maskWin;
  engine::Ref<engine::RectTransform> maskLose;
  engine::Ref<engine::RectTransform> rectResulth;
  engine::Ref<engine::CanvasGroup> cgButtons;
  engine::Ref<engine::CanvasGroup> cgReplay;
  engine::Ref<engine::CanvasGroup> cgNothanks;
  engine::Ref<engine::CanvasGroup> cgtops;

  engine::Tween tweenCountTime;
  engine::Tween rotateTween;
  int32_t lastTimeCoin = 0;
  bool wasCalculate = false;
  engine::Vec3 endPosHintIcon;

  void InitData(bool isWin);
  void DOEffect(bool isWin);
  void RotateLightWin();
  void RunCountTimeHint();
  void HidePanel();

  // Button handlers.
  void GoHome();
  void RePlayGame();
  void X4Reward();
  void NextLevel();
  void HintAds();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void GetRewarded(bool isWin);
  void ShowEffectCoin(bool isWin, bool onVideo);
  void WinEntrance();
  void LoseEntrance();
  void EnableButtons(std::initializer_list<RippleButton*> buttons);
  static engine::Tween FadeGroup(engine::CanvasGroup* group, float to, float duration);
  void StopAttention();
  Zeph::Subscriptions subs_;
  int showing_ = 0;            // counts showings, so a late reward knows which one it was for
  int videoRewardedShowing_ = 0;  // the showing whose x4 reward was granted
  int hintRewardedShowing_ = 0;   // the showing whose hint was bought
};

// Marker components of the screen's top and bottom areas.
class ResultTopPanel : public engine::Component {};
class ResultBottomPanel : public engine::Component {};
