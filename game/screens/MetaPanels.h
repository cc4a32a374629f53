// Screens of the meta-game that the panel manager opens for level play and for the
// story check: the exhibit offer and the player's house. Each does what the level flow
// relies on; the house contents themselves come later. The story panel and the world
// map live in story/ and worldmap/, the rating popup in RateMe.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"
#include "game/level/screens/MetaScreens.h"

class ExhibitsPopup : public Popup {
 public:
  engine::Ref<engine::Image> img;
  engine::Ref<RippleButton> buttonGetIt;
  engine::Ref<RippleButton> buttonLoseIt;
  int idExhibits = -1;  // the exhibit offered

  // Shows `sprite` at its native size, growing in from nothing.
  void InitData(int id, const std::string& sprite);

  void Start() override;
  void OnDestroy() override;

 private:
  void HideNoData() { Hide({}); }
};

class MyHousePanel : public Panel, public IHouseScreen {
 public:
  engine::Ref<RippleButton> buttonBack;
  engine::Ref<engine::SceneObject> controls;  // hidden in story mode
  bool isBackToHome = true;

  bool IsBackToHome() const { return isBackToHome; }
  void set_IsBackToHome(bool value) override { isBackToHome = value; }
  // Back: the home screen, or the level the house was opened from.
  void OnBack();
  // The house's story: with no exhibit to offer it hands over to the unlocked level.
  void ShowStoryHouse();

  void Start() override;
  void OnDestroy() override;
};

