// Time as components read it: the running runtime's clocks.
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

float Time::deltaTime() {
  auto& t = Runtime::Get().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Runtime::Get().time().unscaledDeltaTime; }
float Time::time() {
  auto& t = Runtime::Get().time();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
// The clock is a double; a float near 131072 seconds can only step by 1/64 s.
float Time::unscaledTime() { return static_cast<float>(Runtime::Get().time().unscaledTime); }
double Time::timeAsDouble() { return Runtime::Get().time().time; }
double Time::unscaledTimeAsDouble() { return Runtime::Get().time().unscaledTime; }
float Time::fixedDeltaTime() { return Runtime::Get().time().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(Runtime::Get().time().fixedTime); }
float Time::timeScale() { return Runtime::Get().time().timeScale; }
// There is no upper limit. Negative values become 0, and so does NaN, because max returns its
// first argument when the comparison fails.
void Time::set_timeScale(float s) { Runtime::Get().time().timeScale = std::max(0.0f, s); }
int Time::frameCount() { return Runtime::Get().time().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(Runtime::Get().time().realtimeSinceStartup); }

}  // namespace engine
