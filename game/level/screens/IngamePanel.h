// The panel over a level being played: the top bar (level number, replay, hint by video,
// home, the player's house) and the bottom bar (hearts, skip by video). A progress
// marker that templates may carry comes with it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"

class IngameTopPanel : public engine::Component {
 public:
  static constexpr const char* LevelFormat = "Level {0}";
  // How long into a level after a win the hint button starts calling attention.
  static constexpr float HintAttentionDelay = 20.0f;

  engine::Ref<engine::Text> txtLevel;
  engine::Ref<RippleButton> replayButton;
  engine::Ref<RippleButton> homeButton;
  engine::Ref<RippleButton> myHouseButton;
  engine::Ref<RippleButton> btnHint;  // carries the attention clip
  bool lastPlayWin = true;

  void LoadTopBar(int level);
  void OnReplay();
  void ShowHint();
  void OnGoGome();
  void ButtonMyHouse();

  void DisableButton(const EventKey::EndGame& e);
  void EnableButton();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowButtons(bool show);
  void PlayHintAttention(bool play);
  Zeph::Subscriptions subs_;
};

class IngameBottomPanel : public engine::Component {
 public:
  std::string heart = "icon_heart";
  std::string emptyHeart = "icon_heart_empty";
  std::vector<engine::Ref<engine::Image>> hearts;  // in display order
  engine::Ref<RippleButton> skipButton;            // bound to SkipLevel

  void SetHeart();
  void SkipLevel();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  bool skipPending_ = false;  // a paid skip is on its way: a second video must not skip twice
};

class IngamePanel : public Panel {
 public:
  engine::Ref<IngameTopPanel> topPanel;
  engine::Ref<IngameBottomPanel> bottomPanel;

  // `level` is the 0-based index of the level that started.
  void InitData(int level);
};

// A progress marker: a target picture, two fills and a tick.
class IngameProcess : public engine::Component {
 public:
  engine::Ref<engine::Image> img;
  engine::Ref<engine::Image> process;
  engine::Ref<engine::Image> circle;
  engine::Ref<engine::SceneObject> finishLevel;
  engine::Ref<engine::SceneObject> currentLevel;
  engine::Ref<engine::Transform> Tick;

  void SetTarget(const std::string& sprite);
  void SetFinish(bool show);
  void SetCurrent(bool show);
  void RunProcess();

 private:
  engine::Tween fill_;
  engine::Tween tick_;
};
