#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

// Frames of 1/16 s: every time in these tests is exact in binary.
constexpr float kFrame = 0.0625f;

class TweenTest : public testsupport::RuntimeTest {
 protected:
  TweenTest() : RuntimeTest(kFrame) {}
  void SetUp() override {
    RuntimeTest::SetUp();
    obj = SceneObject::Create("mover");
    t = &obj->transform();
  }

  SceneObject* obj = nullptr;
  Transform* t = nullptr;
};

using testsupport::LogCapture;

}  // namespace

TEST_F(TweenTest, MoveEndsExactlyOnTimeWithTheDefaultEase) {
  int completed = 0;
  Tween tw = Tween::Move(t, {4, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(t->position().x, 3.0f);  // OutQuad(0.5) = 0.75
  EXPECT_TRUE(tw.IsActive());
  Step(7);
  EXPECT_EQ(completed, 0);
  Step(1);
  EXPECT_EQ(t->position(), (Vec3{4, 0, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_TRUE(tw);  // the handle stays set
  Step(4);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayThenStartThenUpdatesInOrder) {
  std::vector<std::string> log;
  Tween::LocalMoveX(t, 4, 0.5f)
      .SetEase(Ease::Linear)
      .SetDelay(0.25f)
      .OnStart([&] { log.push_back("start@" + std::to_string(Time::frameCount())); })
      .OnComplete([&] { log.push_back("complete@" + std::to_string(Time::frameCount())); });
  Step(3);
  EXPECT_TRUE(log.empty());
  Step(1);  // the delay ends with this frame: it starts, still at its start value
  EXPECT_EQ(t->localPosition().x, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"start@4"}));
  Step(4);  // 0.25 s into the move
  EXPECT_FLOAT_EQ(t->localPosition().x, 2);
  Step(4);
  EXPECT_EQ(log, (std::vector<std::string>{"start@4", "complete@12"}));
}

TEST_F(TweenTest, RelativeAndSpeedBasedMoves) {
  struct Case {
    bool relative, speedBased;
    float end, seconds;
  };
  // From x = 1 with the value 4 and the number 1.5 (a duration, or 2 units per second).
  const Case cases[] = {{false, false, 4, 1.5f}, {true, false, 5, 1.5f}, {false, true, 4, 1.5f}, {true, true, 5, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.relative ? "relative" : "absolute") + (c.speedBased ? " speed" : " time"));
    t->set_position({1, 0, 0});
    Tween tw = Tween::MoveX(t, 4, c.speedBased ? 2.0f : 1.5f)
                   .SetEase(Ease::Linear)
                   .SetRelative(c.relative)
                   .SetSpeedBased(c.speedBased);
    Seconds(c.seconds / 2);
    EXPECT_FLOAT_EQ(t->position().x, (1 + c.end) / 2);
    EXPECT_FLOAT_EQ(tw.Duration(), c.seconds);
    Seconds(c.seconds / 2);
    EXPECT_FLOAT_EQ(t->position().x, c.end);
    EXPECT_FALSE(tw.IsActive());
  }
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    std::vector<float> xs;  // every 0.25 s of a 0.5 s move from 0 to 4
    float end;
  };
  const Case cases[] = {
      {LoopType::Yoyo, 3, {2, 4, 2, 0, 2}, 4},
      {LoopType::Yoyo, 2, {2, 4, 2}, 0},
      {LoopType::Restart, 2, {2, 0, 2}, 4},
      {LoopType::Incremental, 2, {2, 4, 6}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    t->set_localPosition({});
    int steps = 0, completes = 0;
    Tween tw = Tween::LocalMoveX(t, 4, 0.5f)
                   .SetEase(Ease::Linear)
                   .SetLoops(c.loops, c.type)
                   .OnStepComplete([&] { ++steps; })
                   .OnComplete([&] { ++completes; });
    for (float x : c.xs) {
      Seconds(0.25f);
      EXPECT_FLOAT_EQ(t->localPosition().x, x);
    }
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(t->localPosition().x, c.end);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw.IsActive());
  }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
  Tween::LocalMoveX(t, 1, 0.5f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Seconds(0.625f);  // a quarter into the way back: InQuad(0.75)
  EXPECT_FLOAT_EQ(t->localPosition().x, 0.5625f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
  Time::set_timeScale(0);
  bool called = false;
  Tween scaled = Tween::LocalMoveX(t, 4, 0.5f);
  SceneObject* other = SceneObject::Create("other");
  Tween unscaled = Tween::LocalMoveY(&other->transform(), 4, 0.5f).SetUpdate(true);
  Tween::DelayedCall(0.5f, [&] { called = true; });  // unscaled unless asked
  Tween scaledCall = Tween::DelayedCall(0.5f, [] {}, false);
  Seconds(1);
  EXPECT_EQ(t->localPosition().x, 0);
  EXPECT_TRUE(scaled.IsActive());
  EXPECT_TRUE(scaledCall.IsActive());
  EXPECT_EQ(other->transform().localPosition().y, 4);
  EXPECT_FALSE(unscaled.IsActive());
  EXPECT_TRUE(called);
  Time::set_timeScale(2);
  Seconds(0.25f);
  EXPECT_EQ(t->localPosition().x, 4);
}

TEST_F(TweenTest, DestroyedTargetOrLinkSilencesEveryCallback) {
  int calls = 0;
  auto count = [&] { ++calls; };
  Tween move = Tween::Move(t, {1, 1, 0}, 1).OnUpdate(count).OnComplete(count).OnKill(count);
  SceneObject* owner = SceneObject::Create("owner");
  Tween call = Tween::DelayedCall(0.5f, count).SetLink(owner).OnKill(count);
  Tween targeted = Tween::Value(0, 1, 0.5f, [&](float) { ++calls; }).SetTarget(owner);
  Step(2);
  int before = calls;
  EXPECT_GT(before, 0);
  Destroy(obj);
  Destroy(owner);
  Step(1);  // both die at the end of this frame, after this frame's tween pass
  before = calls;
  Seconds(2);
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(call.IsActive());
  EXPECT_FALSE(targeted.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, TargetDestroyedInsideItsOwnCallbackStopsAtOnce) {
  std::vector<std::string> log;
  Tween::Move(t, {1, 0, 0}, 0.0f)
      .OnUpdate([&] {
        log.push_back("update");
        DestroyImmediate(obj);
      })
      .OnComplete([&] { log.push_back("complete"); });
  Step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"update"}));
}

TEST_F(TweenTest, KillByTargetByIdAndByHandle) {
  SceneObject* other = SceneObject::Create("other");
  std::vector<std::string> log;
  Tween::MoveX(t, 5, 1).OnComplete([&] { log.push_back("x"); });
  Tween::Scale(t, 2, 1).OnKill([&] { log.push_back("scale killed"); });
  Tween keep = Tween::MoveX(&other->transform(), 5, 1).SetId("keep");
  Step(2);
  EXPECT_TRUE(Tween::IsTweening(t));
  EXPECT_EQ(Tween::Kill(t), 2);
  EXPECT_FALSE(Tween::IsTweening(t));
  EXPECT_EQ(log, (std::vector<std::string>{"scale killed"}));
  float x = t->position().x;
  Step(4);
  EXPECT_EQ(t->position().x, x);
  EXPECT_TRUE(keep.IsActive());

  // Killing with completion jumps to the end and reports it.
  Tween::MoveY(t, 3, 1).OnComplete([&] { log.push_back("y"); });
  EXPECT_EQ(Tween::Kill(t, true), 1);
  EXPECT_EQ(t->position().y, 3);
  EXPECT_EQ(log.back(), "y");

  EXPECT_EQ(Tween::Kill("keep"), 1);
  EXPECT_FALSE(keep.IsActive());
  Tween a = Tween::DelayedCall(1, [&] { log.push_back("late"); });
  a.Kill();
  a.Kill(true);  // already dead: nothing
  Seconds(2);
  EXPECT_NE(log.back(), "late");
  Tween::DelayedCall(1, [] {});
  Tween::DelayedCall(1, [] {});
  EXPECT_EQ(Tween::KillAll(), 2);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, NewerTweenOnTheSamePropertyWins) {
  Tween::MoveX(t, 10, 1).SetEase(Ease::Linear);
  Tween::MoveX(t, -10, 1).SetEase(Ease::Linear);
  Seconds(0.5f);
  // The second took its start value after the first had moved once (to 0.625).
  EXPECT_FLOAT_EQ(t->position().x, 0.625f + (-10 - 0.625f) * 0.5f);
  // Axes tweened apart do not fight.
  Tween::MoveY(t, 2, 0.5f).SetEase(Ease::Linear);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(t->position().x, -10);
  EXPECT_FLOAT_EQ(t->position().y, 2);
}

TEST_F(TweenTest, RotationsTakeTheShorterWayOrGoBeyond) {
  t->set_localEulerAngles({0, 0, 10});
  Tween::LocalRotate(t, {0, 0, 350}, 1).SetEase(Ease::Linear);
  Seconds(0.5f);
  EXPECT_NEAR(t->localEulerAngles().z, 0, 1e-3);
  Seconds(0.5f);
  EXPECT_NEAR(t->localEulerAngles().z, 350, 1e-3);

  t->set_localEulerAngles({0, 0, 0});
  Tween::LocalRotate(t, {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Seconds(0.125f);
  EXPECT_NEAR(t->localEulerAngles().z, 90, 1e-3);
  Seconds(0.875f);

  t->set_localEulerAngles({0, 0, 30});
  Tween::LocalRotate(t, {0, 0, 90}, 1).SetRelative();
  Seconds(1);
  EXPECT_NEAR(t->localEulerAngles().z, 120, 1e-3);

  // 20 degrees per second for 180 degrees: 9 s a loop.
  t->set_localEulerAngles({0, 0, 0});
  Tween spin = Tween::LocalRotate(t, {0, 0, 180}, 20, RotateMode::FastBeyond360)
                   .SetSpeedBased()
                   .SetEase(Ease::Linear)
                   .SetLoops(100, LoopType::Restart);
  Step(1);
  EXPECT_FLOAT_EQ(spin.Duration(false), 9);
}

TEST_F(TweenTest, FromJumpsNowAndReturns) {
  t->set_position({1, 2, 0});
  Tween::Move(t, {5, 2, 0}, 1).From();
  EXPECT_EQ(t->position(), (Vec3{5, 2, 0}));
  Seconds(1);
  EXPECT_EQ(t->position(), (Vec3{1, 2, 0}));

  Tween::Scale(t, 1, 0.5f).From(Vec3{0, 0, 0});
  EXPECT_EQ(t->localScale(), Vec3::zero());
  Seconds(0.5f);
  EXPECT_EQ(t->localScale(), Vec3::one());

  LogCapture logs;
  Tween::Scale(t, 1, 0.5f).From(2.0f);  // a float for a vector tween
  EXPECT_TRUE(logs.Contains("From(value) ignored"));
}

TEST_F(TweenTest, TweensCreatedInsideCallbacksStartNextFrame) {
  std::vector<int> frames;
  Tween::DelayedCall(0, [&] {
    frames.push_back(Time::frameCount());
    Tween::DelayedCall(0, [&] { frames.push_back(Time::frameCount()); });
  });
  Step(1);
  EXPECT_EQ(frames, (std::vector<int>{1}));
  Step(1);
  EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  std::vector<std::string> log;
  Tween tw = Tween::LocalMoveX(t, 4, 1)
                 .SetEase(Ease::Linear)
                 .OnPause([&] { log.push_back("pause"); })
                 .OnPlay([&] { log.push_back("play"); });
  Step(4);
  tw.Pause();
  Step(8);
  EXPECT_FLOAT_EQ(t->localPosition().x, 1);
  EXPECT_FALSE(tw.IsPlaying());
  EXPECT_TRUE(tw.IsActive());
  tw.TogglePause();
  Step(12);
  EXPECT_FLOAT_EQ(t->localPosition().x, 4);
  EXPECT_EQ(log, (std::vector<std::string>{"play", "pause", "play"}));
}

TEST_F(TweenTest, FadeChangesOnlyAlpha) {
  Color c{1, 0, 0, 1};
  Tween::Fade(nullptr, [&] { return c; }, [&](Color v) { c = v; }, 0, 0.5f).SetEase(Ease::Linear);
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  c.g = 1;  // someone else recolours it meanwhile
  Seconds(0.25f);
  EXPECT_EQ(c, (Color{1, 1, 0, 0}));

  Tween::To(nullptr, [&] { return c; }, [&](Color v) { c = v; }, Color{0, 0, 1, 1}, 0.5f).SetEase(Ease::Linear);
  Seconds(0.25f);
  EXPECT_EQ(c, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(TweenTest, ValueTweensAndSnapping) {
  std::vector<float> seen;
  Tween::Value(9.0f, 0.0f, 9, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear).SetSnapping();
  Seconds(9);
  ASSERT_FALSE(seen.empty());
  for (float v : seen) EXPECT_EQ(v, std::round(v));
  EXPECT_EQ(seen.back(), 0);

  Vec2 last{};
  Tween::Value(Vec2{0, 0}, Vec2{2, 4}, 1, [&](Vec2 v) { last = v; }).SetEase(Ease::Linear);
  Seconds(0.5f);
  EXPECT_EQ(last, (Vec2{1, 2}));
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompleted) {
  int completes = 0;
  Tween spin = Tween::LocalRotate(t, {0, 0, 90}, 1, RotateMode::FastBeyond360)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1)
                   .OnComplete([&] { ++completes; });
  Seconds(10.5f);
  EXPECT_TRUE(spin.IsActive());
  EXPECT_EQ(spin.CompletedLoops(), 10);
  EXPECT_TRUE(std::isinf(spin.Duration()));
  spin.Complete();
  EXPECT_NEAR(t->localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(spin.IsActive());
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  LogCapture logs;
  int completes = 0;
  Tween::LocalMoveX(t, 1, 0.25f)
      .OnUpdate([] { throw std::runtime_error("bad update"); })
      .OnComplete([&] { ++completes; });
  Seconds(0.25f);
  EXPECT_TRUE(logs.Contains("bad update"));
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, MissingTransformAndDeadHandlesAreHarmless) {
  LogCapture logs;
  Tween none = Tween::Move(nullptr, {1, 1, 0}, 1).SetEase(Ease::InBack).OnComplete([] { FAIL(); });
  EXPECT_FALSE(none);
  EXPECT_TRUE(logs.Contains("missing transform"));
  none.Kill();
  none.Complete();
  EXPECT_FALSE(none.IsActive());

  Tween done = Tween::DelayedCall(0, [] {});
  Step(1);
  done.SetDelay(1).OnComplete([] { FAIL(); }).Pause();
  done.Play();
  done.Complete();
  Step(20);
}

TEST_F(TweenTest, CallbacksHoldingTheirOwnHandleAreFreed) {
  // Run under the leak checker: a closure holding its tween must not keep it alive.
  Tween once = Tween::DelayedCall(0.1f, nullptr);
  once.OnComplete([once] { EXPECT_TRUE(once.IsComplete()); });
  Tween forever = Tween::Value(0.0f, 1.0f, 1, nullptr).SetLoops(-1);
  forever.OnUpdate([forever] { (void)forever.IsActive(); });
  Step(4);
  EXPECT_FALSE(once.IsActive());
  EXPECT_TRUE(forever.IsActive());
}

TEST_F(TweenTest, CompletingFromItsOwnCallbackReportsOnce) {
  int updates = 0, completes = 0, kills = 0;
  Tween tw;
  tw = Tween::LocalMoveX(t, 4, 1)
           .OnUpdate([&] {
             ++updates;
             tw.Kill(true);  // finish now, from inside
             tw.Complete();
           })
           .OnComplete([&] { ++completes; })
           .OnKill([&] { ++kills; });
  Step(3);
  EXPECT_EQ(t->localPosition().x, 4);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(updates, 2);  // the step it was in, and the jump to the end
  tw.reset();
}
