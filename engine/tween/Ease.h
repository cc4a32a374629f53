// Easing curves: map a tween's linear progress t in [0, 1] to the eased progress.
#pragma once

#include <limits>
#include <string>

namespace engine {

enum class Ease {
  Unset = 0,  // the tween library's default (OutQuad)
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  // Blinks between the start and the end value `flashes` times on the way, landing on the end.
  Flash,
};

// The ease used when a tween names none.
constexpr Ease kDefaultEase = Ease::OutQuad;
// Back's overshoot when none is given.
constexpr float kBackOvershoot = 1.70158f;

// Eased progress for t (clamped to [0, 1]). `overshootOrAmplitude` is Back's overshoot,
// Elastic's amplitude or Flash's number of flashes; `period` is Elastic's period.
// NaN picks each curve's own default (Back 1.70158, Elastic 1 and 0.3 / 0.45, Flash 1).
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = std::numeric_limits<float>::quiet_NaN(),
                   float period = std::numeric_limits<float>::quiet_NaN());

// "OutQuad" ⇄ Ease::OutQuad (names as in the enum; case-sensitive). Parse returns false
// on an unknown name and leaves `out` alone.
bool ParseEase(const std::string& name, Ease& out);
const char* EaseName(Ease ease);

}  // namespace engine
