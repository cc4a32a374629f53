// Fixture of the meta-game screen tests: the level fixture (scratch assets with the
// stand-in hero and princess) with every screen wired in as the game wires them, the
// real input lock, quick ad answers, fresh service singletons and a tap helper.
#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "game/state/UIManagerSystem.h"
#include "tests/game/level/LevelTestKit.h"

namespace screenstest {

class ScreensTest : public leveltest::LevelTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  UIManagerSystem* ui() { return UIManagerSystem::Instance(); }
  double Now() const;
  void RunTo(double from, double seconds);
  // A finger's tap in the middle of a UI element.
  void Tap(engine::Component* element);
  template <class P>
  P* Loaded() {
    for (Panel* p : ui()->Panels())
      if (auto* panel = dynamic_cast<P*>(p)) return panel;
    return nullptr;
  }
};

}  // namespace screenstest
