// Fixture of the house tests: the home scene built as the game builds it, the house
// opened from the home screen's house button, and taps on the house's scene objects.
#pragma once

#include "engine/core/SceneObject.h"
#include "game/screens/house/DecorHouse.h"
#include "game/screens/house/HouseFigures.h"
#include "game/screens/house/MyHousePanel.h"
#include "tests/game/screens/ScreensTestKit.h"

namespace housetest {

class HouseTest : public screenstest::ScreensTest {
 protected:
  void SetUp() override;

  // The home scene with `unlocked` as the unlocked level and `coins` coins.
  void BuildHome(int unlocked, int coins);
  // Taps the home screen's house button and lets the panel settle.
  MyHousePanel* OpenHouse();
  engine::SceneObject* House();
  MyHouseController* Strip();
  CharactersMyHouse* Figures();
  // A press and release on a scene object's collider, through the real input.
  void TapWorld(engine::SceneObject* target);
  void WaitForVideo();
};

}  // namespace housetest
