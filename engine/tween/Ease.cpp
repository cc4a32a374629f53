/*
 * Turns linear tween progress into eased progress and converts eases to and from their names.
 * EvaluateEase first repairs its input and picks defaults, then one switch selects the formula;
 * the power, elastic and bounce families share small helpers, where one direction is the other
 * mirrored through the point (0.5, 0.5). Nothing is kept between calls. Elastic and Back results
 * can leave [0, 1] on the way.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

// Four parabolas that meet where each reaches 1. n equals d * d, so the first arc ends at n / (d *
// d) = 1, and the second starts there at 0.25 + 0.75 = 1. Changing one constant alone would make
// the curve jump at a join.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic with amplitude a (at least 1) and period p, easing in.
float InElastic(float t, float a, float p) {
  // The ends are set by hand because the formula still gives up to a * 2^-10 at t = 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float s;
  if (a < 1) {
    a = 1;
    s = p / 4;
  } else {
    // Shifts the sine so that the curve arrives at 1: a = 2 and p = 0.3 give s = 0.025, a twelfth
    // of the period, and 2 * sin(30°) = 1. With a = 1 this equals the p / 4 above; asin needs a to
    // be at least 1.
    s = p / (2 * kPi) * std::asin(1 / a);
  }
  t -= 1;
  return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}

float OutElastic(float t, float a, float p) { return 1 - InElastic(1 - t, a, p); }

float Pow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
float InOutPow(float t, int n) { return t < 0.5f ? Pow(2 * t, n) / 2 : 1 - Pow(2 - 2 * t, n) / 2; }

}  // namespace

float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
  // NaN counts as finished. std::clamp would let it through, since comparisons with NaN are false.
  if (std::isnan(t)) t = 1;
  t = std::clamp(t, 0.0f, 1.0f);
  const bool customAmount = !std::isnan(overshootOrAmplitude);
  const float back = customAmount ? overshootOrAmplitude : kBackOvershoot;
  const float amplitude = customAmount ? overshootOrAmplitude : 1.0f;
  switch (ease) {
    case Ease::Unset: return EvaluateEase(kDefaultEase, t, overshootOrAmplitude, period);
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // 2^-10 is not 0, so without the test the tween would begin slightly off its start value.
    case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    case Ease::InElastic: return InElastic(t, amplitude, std::isnan(period) ? 0.3f : period);
    case Ease::OutElastic: return OutElastic(t, amplitude, std::isnan(period) ? 0.3f : period);
    case Ease::InOutElastic: {
      float p = std::isnan(period) ? 0.45f : period;
      return t < 0.5f ? InElastic(2 * t, amplitude, p) / 2 : 0.5f + OutElastic(2 * t - 1, amplitude, p) / 2;
    }
    case Ease::InBack: return (back + 1) * t * t * t - back * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (back + 1) * u * u * u + back * u * u;
    }
    case Ease::InOutBack: {
      // The halves join at 0.5 whatever s is, because its terms cancel there.
      float s = back * 1.525f;
      if (t < 0.5f) return (4 * t * t * ((s + 1) * 2 * t - s)) / 2;
      float u = 2 * t - 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Flash: {
      float flashes = customAmount ? std::max(1.0f, std::round(overshootOrAmplitude)) : 1.0f;
      float s = std::sin(flashes * kPi * t);
      // The squared sine lifts the value from the line t up to 1 and back: with 2 flashes, t =
      // 0.25 gives 1 and t = 0.5 drops to 0.5. The factor 1 - t vanishes at the end, which lands
      // on 1.
      return t + (1 - t) * s * s;
    }
  }
  return t;
}

namespace {
struct EaseEntry {
  Ease ease;
  const char* name;
};
// A new enumerator needs a row here, or ParseEase rejects its name and EaseName answers "Unset".
constexpr EaseEntry kEaseNames[] = {
    {Ease::Unset, "Unset"},           {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},   {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"}, {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"}, {Ease::Flash, "Flash"},
};
}  // namespace

bool ParseEase(const std::string& name, Ease& out) {
  for (const EaseEntry& e : kEaseNames)
    if (name == e.name) {
      out = e.ease;
      return true;
    }
  return false;
}

const char* EaseName(Ease ease) {
  for (const EaseEntry& e : kEaseNames)
    if (e.ease == ease) return e.name;
  return "Unset";
}

}  // namespace engine
