#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {
struct EaseCase {
  Ease ease;
  float at0, at25, at50, at100;
};

// Reference values worked out by hand from each curve's formula.
const EaseCase kCases[] = {
    {Ease::Linear, 0, 0.25f, 0.5f, 1},
    {Ease::InSine, 0, 0.0761205f, 0.2928932f, 1},
    {Ease::OutSine, 0, 0.3826834f, 0.7071068f, 1},
    {Ease::InOutSine, 0, 0.1464466f, 0.5f, 1},
    {Ease::InQuad, 0, 0.0625f, 0.25f, 1},
    {Ease::OutQuad, 0, 0.4375f, 0.75f, 1},
    {Ease::InOutQuad, 0, 0.125f, 0.5f, 1},
    {Ease::InCubic, 0, 0.015625f, 0.125f, 1},
    {Ease::OutCubic, 0, 0.578125f, 0.875f, 1},
    {Ease::InOutCubic, 0, 0.0625f, 0.5f, 1},
    {Ease::InQuart, 0, 0.00390625f, 0.0625f, 1},
    {Ease::OutQuart, 0, 0.68359375f, 0.9375f, 1},
    {Ease::InOutQuart, 0, 0.03125f, 0.5f, 1},
    {Ease::InQuint, 0, 0.0009765625f, 0.03125f, 1},
    {Ease::OutQuint, 0, 0.7626953f, 0.96875f, 1},
    {Ease::InOutQuint, 0, 0.015625f, 0.5f, 1},
    {Ease::InExpo, 0, 0.0055243f, 0.03125f, 1},
    {Ease::OutExpo, 0, 0.8232233f, 0.96875f, 1},
    {Ease::InOutExpo, 0, 0.015625f, 0.5f, 1},
    {Ease::InCirc, 0, 0.0317541f, 0.1339746f, 1},
    {Ease::OutCirc, 0, 0.6614378f, 0.8660254f, 1},
    {Ease::InOutCirc, 0, 0.0669873f, 0.5f, 1},
    {Ease::InBack, 0, -0.0641366f, -0.0876975f, 1},
    {Ease::OutBack, 0, 0.8174097f, 1.0876975f, 1},
    {Ease::InOutBack, 0, -0.0996818f, 0.5f, 1},
    {Ease::InBounce, 0, 0.02734375f, 0.234375f, 1},
    {Ease::OutBounce, 0, 0.47265625f, 0.765625f, 1},
    {Ease::InOutBounce, 0, 0.1171875f, 0.5f, 1},
    {Ease::InElastic, 0, -0.0055243f, -0.015625f, 1},
    {Ease::OutElastic, 0, 0.9116117f, 1.015625f, 1},
    {Ease::Flash, 0, 0.625f, 1, 1},
};
}  // namespace

TEST(EaseTest, FixedPoints) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(EvaluateEase(c.ease, 0), c.at0, 1e-5);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.at25, 1e-5);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.at50, 1e-5);
    EXPECT_NEAR(EvaluateEase(c.ease, 1), c.at100, 1e-5);
  }
}

TEST(EaseTest, UnsetIsOutQuad) {
  for (float t : {0.1f, 0.3f, 0.7f}) EXPECT_FLOAT_EQ(EvaluateEase(Ease::Unset, t), EvaluateEase(Ease::OutQuad, t));
}

TEST(EaseTest, BackOvershootsByTheGivenAmount) {
  // OutBack peaks above 1 and InBack dips below 0; no overshoot is a plain cubic.
  float peak = 0, dip = 0;
  for (int i = 0; i <= 1000; ++i) {
    float t = i / 1000.0f;
    peak = std::max(peak, EvaluateEase(Ease::OutBack, t));
    dip = std::min(dip, EvaluateEase(Ease::InBack, t));
  }
  EXPECT_NEAR(peak, 1.1f, 0.001f);  // the classic 10 % of 1.70158
  EXPECT_NEAR(dip, -0.1f, 0.001f);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InBack, 0.5f, 0), 0.125f);
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.5f, 3), EvaluateEase(Ease::InBack, 0.5f));
}

TEST(EaseTest, BounceTouchesDownAtItsBreakpoints) {
  // OutBounce lands (reaches 1 or its bounce floors) at 1/2.75, 2/2.75, 2.5/2.75.
  EXPECT_NEAR(EvaluateEase(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5);
  EXPECT_NEAR(EvaluateEase(Ease::OutBounce, 2 / 2.75f), 1.0f, 1e-5);
  EXPECT_NEAR(EvaluateEase(Ease::OutBounce, 2.5f / 2.75f), 1.0f, 1e-5);
  for (int i = 0; i <= 100; ++i) {
    float v = EvaluateEase(Ease::OutBounce, i / 100.0f);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1.0f + 1e-6f);
  }
}

TEST(EaseTest, OutOfRangeProgressIsClamped) {
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, -1), 0);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 2), 1);
}

TEST(EaseTest, NamesRoundTrip) {
  for (const EaseCase& c : kCases) {
    Ease parsed = Ease::Unset;
    ASSERT_TRUE(ParseEase(EaseName(c.ease), parsed));
    EXPECT_EQ(parsed, c.ease);
  }
  Ease keep = Ease::InQuad;
  EXPECT_FALSE(ParseEase("outquad", keep));
  EXPECT_EQ(keep, Ease::InQuad);
}
