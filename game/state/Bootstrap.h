// The start of the game, in the logo scene: Bootstrap configures the engine, loads the save
// model and brings the game-wide services to life in a fixed order; LogoScene fades the
// logo in while the loading bar fills and moves on to the home scene behind the transition.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

class Bootstrap : public engine::Component {
 public:
  int targetFPS = 60;

  void Awake() override;

  // What the last start-up did, step by step (the services by class name), for checks.
  static const std::vector<std::string>& StartupSteps();

 private:
  static void UpdateDayCounters();
};

class LogoScene : public engine::Component {
 public:
  static constexpr float LogoStartAlpha = 10.0f / 255.0f;
  static constexpr float TransitionExitDelay = 0.2f;

  float duration = 2;
  int nextSceneIndex = 1;
  engine::Ref<engine::Slider> sliderLoading;

  void Awake() override;
  void Start() override;

 private:
  void LoadNext();
};

// Goes on to the next scene a tenth of a second after it is made.
class LoadingScene : public engine::Component {
 public:
  int nextSceneIndex = 1;
  void Awake() override;
};
