// Scales its object by frame routines: pop-in, pop-out and a pulse, on demand or
// by itself each time the object is enabled.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class IEScaleTo : public engine::Component {
 public:
  enum class ScaleType { None = 0, ZoomIn = 1, ZoomOut = 2, Flicker = 3 };

  bool autoRun = false;  // run scaleType each time the object is enabled
  bool loop = false;     // start scaleType again each time it ends
  ScaleType scaleType = ScaleType::None;
  engine::Vec3 scaleFrom{1, 1, 1};
  engine::Vec3 scaleTo{1, 1, 1};
  float duration = 0.3f;
  float startDelay = 0;  // before a ZoomIn or ZoomOut run

  // One run from `fro` to `to` over `time` after `delayTime` (scaled time); `callback` at its end.
  void ScaleTo(engine::Vec3 fro, engine::Vec3 to, float time, float delayTime = 0,
               std::function<void()> callback = nullptr);
  // From nothing to the scale the object has now.
  void ZoomIn(float time, float delayTime = 0, std::function<void()> callback = nullptr);
  // From the scale the object has now to nothing.
  void ZoomOut(float time, float delayTime = 0, std::function<void()> callback = nullptr);

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Run(engine::Vec3 fro, engine::Vec3 to, float time, float delayTime, std::function<void()> callback);
  engine::Routine AutoRun();
};
