// Fixture of the meta-game screen tests: the shared screen fixture with every screen
// wired in as the game wires them, and the meta-game's badge nodes unloaded between tests.
#pragma once

#include <string>

#include "game/state/NotifyPopup.h"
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
  template <class P>
  bool Open() {
    P* p = Loaded<P>();
    return p && p->gameObject().activeInHierarchy();
  }

  // A tap where the element is drawn: the canvas is laid out first, as a drawn frame
  // lays it out (lists built this frame have not been placed yet).
  void Tap(engine::Component* element);
  void Tap(engine::SceneObject* element);

  // Every button under `root` is at least 120 pixels each way on screen: finger-sized.
  static void ExpectFingerSizedButtons(const engine::Component& root);

  // The home scene as the game starts it: the home screen shows.
  void LoadHome();
  // Waits for a rewarded video to be loaded.
  void LoadVideo();
  // The text of the toast showing now, or "".
  std::string Toast();
  // Analytics events `name` carrying the parameter `key` = `value` ("" matches any).
  static int Events(const std::string& name, const std::string& key = "", const std::string& value = "");
};

}  // namespace screenstest
