// Fixture of the meta-game screen tests: the shared screen fixture with every screen
// wired in as the game wires them, and the meta-game's badge nodes unloaded between tests.
#pragma once

#include "tests/game/level/screens/ScreenTestKit.h"

namespace screenstest {

class ScreensTest : public screentest::UiFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  void RegisterScreens() override;

  template <class P>
  P* Loaded() {
    for (Panel* p : ui()->Panels())
      if (auto* panel = dynamic_cast<P*>(p)) return panel;
    return nullptr;
  }
};

}  // namespace screenstest
