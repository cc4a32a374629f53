// Screens of the meta-game that the panel manager opens for level play and for the
// story check: the rating popup here; the player's house and the exhibit offer live in
// house/, the story panel and the world map in story/ and worldmap/.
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
#include "game/screens/house/DecorHouse.h"
#include "game/screens/house/MyHousePanel.h"

class RateMe : public Popup {
 public:
  static constexpr float CloseDelay = 0.5f;
  static constexpr float OpenStoreDelay = 0.1f;
  static constexpr const char* StoreUrl = "market://details?id=";

  std::vector<engine::Ref<RippleButton>> stars;  // left to right
  engine::Ref<RippleButton> buttonClose;
  std::string starOn = "icon_star";
  std::string starOff = "icon_star_empty";
  int rating = 0;

  // A tap on star `count` (1 to 5).
  void Rate(int count);

  void Show(const std::any& data, bool isDuplicated) override;
  void OnDestroy() override;

 private:
  void HideNoData() { Hide({}); }
  void Bind();
  bool bound_ = false;
  bool storeOpened_ = false;
};
