// One level button of the level lists: played, current or locked, with a mark on levels
// that open with a story; a tap on an unlocked one starts that level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/RippleButton.h"
#include "game/level/screens/MetaScreens.h"

class ItemLevelWorldMap : public engine::Component, public ILevelListItem {
 public:
  static constexpr const char* LockedText = "?";

  engine::Ref<engine::SceneObject> blue;   // current
  engine::Ref<engine::SceneObject> brown;  // played
  engine::Ref<engine::SceneObject> gray;   // locked
  engine::Ref<engine::SceneObject> story;
  engine::Ref<engine::Text> numberTxt;
  int index = 0;  // the 1-based level number
  engine::Ref<RippleButton> btn;

  void set_index(int levelNumber) override { index = levelNumber; }
  int LevelNumber() const override { return index; }
  void InitData() override;

 private:
  void StartLevel();
};
