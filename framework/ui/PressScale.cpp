/*
 * Raises the scale a little each frame, taking progress as elapsed time over `time`. The caller
 * keeps `target` alive while it runs and restores `rest` itself.
 */
#include "framework/ui/PressScale.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Zeph::Private {

engine::Routine PressScale(engine::Transform* target, engine::Vec3 rest, float factor, float time) {
  engine::Vec3 pressed = rest * factor;
  float t = 0;
  while (t < time) {
    t += engine::Time::deltaTime();
    target->set_localScale(engine::Vec3::Lerp(rest, pressed, t / time));
    co_await engine::NextFrame{};
  }
}

}  // namespace Zeph::Private
