/*
 * Drives the object's local scale along a straight line between two values. ScaleTo, ZoomIn and
 * ZoomOut start a single Run on request, while OnEnable may start AutoRun, which chains Runs from
 * the configured fields. Both paths write the same transform.
 */
#include "framework/ui/IEScaleTo.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
engine::ComponentType<IEScaleTo> kIEScaleTo("IEScaleTo", [](auto& f) {
  f("autoRun", &IEScaleTo::autoRun);
  f("loop", &IEScaleTo::loop);
  f("scaleType", &IEScaleTo::scaleType);
  f("scaleFrom", &IEScaleTo::scaleFrom);
  f("scaleTo", &IEScaleTo::scaleTo);
  f("duration", &IEScaleTo::duration);
  f("startDelay", &IEScaleTo::startDelay);
});
}  // namespace

void IEScaleTo::ScaleTo(engine::Vec3 fro, engine::Vec3 to, float time, float delayTime,
                        std::function<void()> callback) {
  StartRoutine(Run(fro, to, time, delayTime, std::move(callback)), "ScaleTo");
}

void IEScaleTo::ZoomIn(float time, float delayTime, std::function<void()> callback) {
  // The target is the scale at the moment of the call, before any delay, so call this while the
  // object has its full size; after a finished ZoomOut that scale is zero.
  ScaleTo(engine::Vec3::zero(), transform().localScale(), time, delayTime, std::move(callback));
}

void IEScaleTo::ZoomOut(float time, float delayTime, std::function<void()> callback) {
  ScaleTo(transform().localScale(), engine::Vec3::zero(), time, delayTime, std::move(callback));
}

void IEScaleTo::OnEnable() {
  if (autoRun && scaleType != ScaleType::None) StartRoutine(AutoRun(), "AutoRun");
}

// Runs stop with the object; the scale stays where it was.
void IEScaleTo::OnDisable() { StopAllRoutines(); }

engine::Routine IEScaleTo::Run(engine::Vec3 fro, engine::Vec3 to, float time, float delayTime,
                               std::function<void()> callback) {
  if (delayTime > 0) co_await engine::WaitSeconds{delayTime};
  transform().set_localScale(fro);
  float elapsed = 0;
  while (elapsed < time) {
    elapsed += engine::Time::deltaTime();
    transform().set_localScale(engine::Vec3::Lerp(fro, to, elapsed / time));
    co_await engine::NextFrame{};
  }
  // The last step rarely lands on `time` exactly, so the end scale is set outright; a `time` of
  // zero jumps straight here.
  transform().set_localScale(to);
  if (callback) callback();
}

engine::Routine IEScaleTo::AutoRun() {
  // The type is fixed for the whole routine, while scales, duration and loop are read anew on each
  // pass.
  const ScaleType type = scaleType;
  do {
    int frame = engine::Time::frameCount();
    // A pulse goes out and back, so a duration of 0.3 takes about 0.6 seconds per pass, and
    // startDelay is not used.
    if (type == ScaleType::Flicker) {
      co_await Run(scaleFrom, scaleTo, duration, 0, nullptr);
      co_await Run(scaleTo, scaleFrom, duration, 0, nullptr);
    } else {
      co_await Run(scaleFrom, scaleTo, duration, startDelay, nullptr);
    }
    // A looping run with no length would otherwise spin forever inside one frame.
    if (loop && engine::Time::frameCount() == frame) co_await engine::NextFrame{};
  } while (loop);
}
