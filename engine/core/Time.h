// Game time as components read it. Scaled time follows timeScale; unscaled
// time follows the frame clock (virtual in headless runs).
#pragma once

namespace engine {

struct TimeState {
  double time = 0;             // scaled, at the start of this frame
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtimeSinceStartup = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 1.0f / 50.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float deltaTime();  // fixed delta inside a fixed step
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float fixedDeltaTime();
  static float fixedTime();
  static float timeScale();
  static void set_timeScale(float s);
  static int frameCount();
  static float realtimeSinceStartup();
};

}  // namespace engine
