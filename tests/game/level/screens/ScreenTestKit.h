// Fixture of the in-level screen tests: the level fixture with the level's panel flow on
// the scene's panel manager, the real input lock, the ad network stand-in answering
// quickly, fresh ad and analytics singletons, and helpers to tap UI elements and read
// what analytics and the audio recorder received.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/RippleButton.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/LevelPanelFlow.h"
#include "game/level/screens/MetaScreens.h"
#include "game/state/UIManagerSystem.h"
#include "tests/game/level/LevelTestKit.h"
#include "tests/game/level/StandIns.h"

namespace screentest {

// Stands in for the meta-game's gift meter and counts its updates.
class TestGiftMeter : public engine::Component, public IGiftMeter {
 public:
  std::vector<double> updates;  // unscaled times
  void UpdateData() override;
};

// What every screen test shares: the level fixture with the screens wired in as the
// game wires them (RegisterScreens), the real input lock, quick ad answers, fresh
// service singletons, and time and tap helpers.
class UiFixture : public leveltest::LevelTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Installs the screens under test (before the input lock is taken over).
  virtual void RegisterScreens() = 0;

  UIManagerSystem* ui() { return UIManagerSystem::Instance(); }
  double Now() const;
  // Steps frames until `seconds` of unscaled time have passed since `from`.
  void RunTo(double from, double seconds);

  // A tap in the middle of a UI element, as a finger makes it (two frames).
  void Tap(engine::Component* element);
  void Tap(engine::SceneObject* element);

  // Presses of `button` on `screen` that analytics received.
  static int Pressed(const std::string& screen, const std::string& button);
};

class ScreenTest : public UiFixture {
 protected:
  void SetUp() override;
  void RegisterScreens() override;

  LevelPanelFlow& flow() { return LevelPanelFlow::Of(*ui()); }
  LevelManager* manager() { return LevelManager::Instance(); }
  // Whether a tap on the button would fire now.
  static bool Answers(const RippleButton* button);

  // Starts level `index` as the level list does and runs its entrance.
  void StartLevel(int index);
  // Waits for the rewarded video and the interstitial to be loaded.
  void LoadAds();
  // One-shots of the clip named `clip` the audio recorder heard.
  static int Played(const std::string& clip);
};

}  // namespace screentest
