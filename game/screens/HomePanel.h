// The home screen: the next level's number, play (the level list that starts the level
// by itself), the zone browser and the player's house.
#pragma once

#include <any>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"

class HomePanel : public Panel {
 public:
  static constexpr const char* LevelFormat = "Level {0}";
  static constexpr int HouseLevel = 5;

  engine::Ref<RippleButton> startGameButton;
  engine::Ref<RippleButton> buttonWorldMap;
  engine::Ref<RippleButton> buttonMyHouse;
  engine::Ref<engine::Text> levelText;

  void Show(const std::any& data, bool isDuplicated) override;
  void UpdateUI();

  void StartGame();
  void OpenWorldMap();
  void ButtonMyHouse();

  void Awake() override;
  void OnDestroy() override;
};
