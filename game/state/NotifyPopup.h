// The game's toast: a panel whose text rises in, stays half a second and rises away.
// Opened through UIManagerSystem::ShowNotify; hiding the panel stops a running toast.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/Panel.h"

enum class NotifyType { Internet = 0, EnoughGold = 1, Unlocked = 2, HasRewardVideo = 3, UnlockHome = 4, CoolDown = 5, Equiped = 6 };

class NotifyPopup : public Panel {
 public:
  static constexpr float RiseTime = 0.3f;
  static constexpr float HoldTime = 0.5f;
  static constexpr float FallTime = 0.3f;
  static constexpr float RiseHeight = 100;
  static constexpr float FallHeight = 200;

  engine::Ref<engine::Text> notifyText;
  engine::Ref<engine::SceneObject> content;  // carries the canvas group that fades
  engine::Vec3 startPosNotify;               // the body's world position when the popup was made
  bool isShowing = false;
  engine::Tween tweenFade;
  engine::Tween tweenMove;

  // The toast text of a value; any other value reads "UNLOCKED!".
  static std::string TextOf(NotifyType notifyType);

  // Starts a toast; ignored while one is running.
  void ShowNotification(NotifyType notifyType);

  void Awake() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Fall();
  void Finish();
  // Cancels every pending step and puts the body back.
  void StopToast();
  engine::CanvasGroup* Group() const;

  engine::Tween tweenHold_;
};
