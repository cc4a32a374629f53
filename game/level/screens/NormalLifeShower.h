// The hearts row that gives way to the immunity countdown while the hearts are immune,
// and the popup that grants the immunity.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"

class NormalLifeShower : public engine::Component {
 public:
  static constexpr const char* CountDownFormat = "{0:D2}:{1:D2}";

  std::string remainHeart = "Heart";               // the full heart; each slot's own sprite is the empty one
  std::vector<engine::Ref<engine::Image>> hearts;  // in display order
  engine::Ref<engine::SceneObject> normal;         // shown without immunity; may be absent
  engine::Ref<engine::SceneObject> immune;         // shown during immunity; may be absent
  engine::Ref<engine::Text> textCountDown;

  void UpdateUI();
  void ShowMain(bool isNormal);
  void OnTick(float seconds);
  void OnCountdownComplete();

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
};

class ImmuneLifePopup : public Panel {
 public:
  static constexpr float GrowTime = 0.3f;

  engine::Ref<RippleButton> okButton;

  void Show(const std::any& data, bool isDuplicated) override;
  // The OK button: the hearts are immune for Constants::TimeImmuneHeart seconds.
  void OnButtonDongYClick();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Tween grow_;
};
