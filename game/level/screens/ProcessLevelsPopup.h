// The level list: one world-map zone as a grid of level items. Opened by the home
// screen's play button it starts the level to play by itself; opened by the world-map
// button it browses the zones.
#pragma once

#include <any>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"

class ProcessLevelsPopup : public Popup {
 public:
  static constexpr int LevelsPerZone = 50;
  static constexpr int ItemsPerRow = 4;
  static constexpr float RowHeight = 130;
  static constexpr float GrowScale = 1.3f;
  static constexpr float GrowTime = 0.5f;
  static constexpr float AutoStartDelay = 0.75f;
  static constexpr float FocusDelay = 0.1f;

  ProcessLevelsPopup() {
    duration = 0.25f;
    tapToHide = true;
    physicBackEnable = true;
  }

  engine::Ref<engine::Transform> content;  // parent of the items, a grid four wide
  std::string itemLevelZone;               // template path of one level item
  engine::Ref<engine::Text> nameZone;
  engine::Ref<engine::Image> imageZone;
  engine::Ref<RippleButton> buttonClose;
  engine::Ref<RippleButton> buttonPrevious;
  engine::Ref<RippleButton> buttonNext;
  int currentZone = 0;

  // `isNormal` false: the zone of the level to play, which starts by itself; true: a
  // browser of zones. `inputIndex` -1 is the zone of the highest unlocked level.
  void InitData(bool isNormal, int inputIndex);
  void ButtonNextZone();
  void ButtonPreviousZone();
  void OnClose();
  void ForcusLevel();

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  int ZoneCount() const;
  engine::Tween autoStart_;
};
