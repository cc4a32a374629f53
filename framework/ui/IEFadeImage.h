// Fades one image in or out by a frame routine.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"

class IEFadeImage : public engine::Component {
 public:
  engine::Ref<engine::Image> img;

  // Switches the image's object on when it is off, then fades it in over `duration`.
  void FadeIn(float duration, std::function<void()> callback = nullptr);
  // After `delayTime`, fades the image out over `duration` and switches its object off.
  void FadeOut(float delayTime, float duration, std::function<void()> callback = nullptr);

 private:
  engine::Routine Fade(float fromAlpha, float toAlpha, float duration, float delayTime, bool switchOff,
                       std::function<void()> callback);
};
