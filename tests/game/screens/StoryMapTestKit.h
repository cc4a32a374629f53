// Helpers of the story, world map and developer tool tests: the home scene for a new or
// a returning player, the story manager of a test, what analytics and the ad network saw.
#pragma once

#include <string>

#include "tests/game/screens/ScreensTestKit.h"

namespace storytest {

class StoryMapTest : public screenstest::ScreensTest {
 protected:
  // The home scene as the game builds it (level manager, camera, story manager, home).
  void GoHome(bool firstRun);
  // Advertisements of a kind ("Interstitial", "Rewarded") that opened on screen.
  static int AdsOpened(const std::string& kind);
  // Waits until both advertisement kinds are loaded.
  void LoadAds();
  // Every warning and error logged so far (the service stand-ins' own notes left out).
  std::string Problems() const;
};

}  // namespace storytest
