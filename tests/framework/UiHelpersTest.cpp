/*
 * Runs the small UI helpers inside a simulated runtime: timed scaling and fading, canvas matching,
 * animation guards and safe-area fitting. Time moves only when a test runs frames, at 60 a second,
 * so positions within a run can be worked out exactly. A routine takes its first step at the
 * moment it is started, which puts it one step ahead of the frames run afterwards. The tests
 * change static state such as hooks, screen values and the simulated device, and the hooks are
 * reset around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/AnimationHelper.h"
#include "framework/ui/ChangeMarchTarget.h"
#include "framework/ui/IEFadeImage.h"
#include "framework/ui/IEScaleTo.h"
#include "framework/ui/SafeArea.h"
#include "framework/ui/UIHooks.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using engine::Vec3;

class UiHelpersTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Zeph::UIHooks::Reset();
    rt().Frame();  // so a routine's first step, run at once, sees a frame's delta
  }
  // One test replaces the tablet hook. Without this reset its answer would carry over into
  // whatever runs next.
  void TearDown() override {
    Zeph::UIHooks::Reset();
    FrameworkTest::TearDown();
  }
  IEScaleTo* Scaler(Vec3 scale = {1, 1, 1}) {
    engine::SceneObject* o = engine::SceneObject::Create("Pop");
    o->transform().set_localScale(scale);
    return o->AddComponent<IEScaleTo>();
  }
  static float X(engine::Component* c) { return c->transform().localScale().x; }
  float Now() { return rt().time().time; }
};

// ---------------------------------------------------------------- IEScaleTo

TEST_F(UiHelpersTest, ScaleRunMovesInAStraightLineAndEndsExactly) {
  IEScaleTo* s = Scaler();
  float endedAt = -1;
  float start = Now();
  s->ScaleTo({1, 1, 1}, {3, 3, 3}, 0.5f, 0, [&] { endedAt = Now(); });
  // The step taken inside ScaleTo makes the fifteenth. That is 0.25 s of 0.5 s, so the scale is 1
  // + 2 * 0.5 = 2.
  rt().RunFrames(14);  // 15 steps of 1/60 s: half way
  EXPECT_NEAR(X(s), 2.0f, 1e-4);
  ASSERT_TRUE(rt().RunUntil([&] { return endedAt >= 0; }, 60));
  // The end falls on a frame, so it can be up to one frame away from the exact half second.
  EXPECT_NEAR(endedAt - start, 0.5f, 1.0f / 60 + 1e-4);
  // Compared exactly: the last step must set the target itself, not a value with rounding error
  // from the steps before.
  EXPECT_EQ(s->transform().localScale(), Vec3(3, 3, 3));
}

TEST_F(UiHelpersTest, ScaleRunWaitsItsDelayFirst) {
  // Starts at 5, which is neither end of the run, so the test can see that the starting scale is
  // not applied until the delay is over.
  IEScaleTo* s = Scaler({5, 5, 5});
  bool done = false;
  s->ScaleTo({1, 1, 1}, {2, 2, 2}, 0, 0.3f, [&] { done = true; });
  rt().RunSeconds(0.25f);
  EXPECT_FLOAT_EQ(X(s), 5.0f);
  EXPECT_FALSE(done);
  rt().RunSeconds(0.1f);
  EXPECT_FLOAT_EQ(X(s), 2.0f);  // no length: the end at once
  EXPECT_TRUE(done);
}

TEST_F(UiHelpersTest, ZoomInFromNothingStaysNothingAndStillCallsBack) {
  IEScaleTo* s = Scaler({0, 0, 0});
  bool done = false;
  // An object whose own scale is 0 has nothing to grow to, yet the run keeps its full length: not
  // done at 0.1 s, done by 0.25 s.
  s->ZoomIn(0.2f, 0, [&] { done = true; });
  rt().RunSeconds(0.1f);
  EXPECT_FALSE(done);
  rt().RunSeconds(0.15f);
  EXPECT_TRUE(done);
  EXPECT_EQ(s->transform().localScale(), Vec3(0, 0, 0));

  IEScaleTo* out = Scaler({2, 2, 2});
  out->ZoomOut(0.2f);
  rt().RunSeconds(0.3f);
  EXPECT_EQ(out->transform().localScale(), Vec3(0, 0, 0));
}

TEST_F(UiHelpersTest, LoopingFlickerPulsesWithoutPause) {
  IEScaleTo* s = Scaler();
  // Switched off while the fields are filled in, because autoRun acts when the object is enabled.
  // Enabling it last starts the run with the complete settings.
  s->gameObject().SetActive(false);
  s->autoRun = true;
  s->loop = true;
  s->scaleType = IEScaleTo::ScaleType::Flicker;
  s->scaleFrom = {1, 1, 1};
  s->scaleTo = {2, 2, 2};
  s->duration = 0.2f;
  s->startDelay = 5;  // plays no part in a flicker
  s->gameObject().SetActive(true);
  // Twelve steps make a half, the first run at once: out at frame 11, back at 23, out at 35.
  std::vector<float> at;
  for (int frame = 1; frame <= 35; ++frame) {
    rt().Frame();
    // Samples the turning points. One idle frame between the halves would put frame 23 a step
    // short, at about 1.083 instead of 1, and the 5 s delay would leave all three samples at 1.
    if (frame % 12 == 11) at.push_back(X(s));
  }
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 2.0f, 1e-4);
  EXPECT_NEAR(at[1], 1.0f, 1e-4);
  EXPECT_NEAR(at[2], 2.0f, 1e-4);
}

TEST_F(UiHelpersTest, DisablingStopsARunPartWay) {
  IEScaleTo* s = Scaler();
  int done = 0;
  s->ScaleTo({1, 1, 1}, {2, 2, 2}, 0.5f, 0, [&] { ++done; });
  rt().RunSeconds(0.2f);
  // About 0.2 s of 0.5 s has passed, so the scale is near 1.4. The bounds leave room for a few
  // frames either way.
  float partWay = X(s);
  EXPECT_GT(partWay, 1.2f);
  EXPECT_LT(partWay, 1.6f);
  s->gameObject().SetActive(false);
  // Enabling the object again does not resume the run, and the callback of a stopped run is not
  // called.
  s->gameObject().SetActive(true);
  rt().RunSeconds(1);
  EXPECT_FLOAT_EQ(X(s), partWay);
  EXPECT_EQ(done, 0);
}

TEST_F(UiHelpersTest, AutoRunStartsAgainFromTheStartEachTimeTheObjectIsEnabled) {
  IEScaleTo* s = Scaler();
  s->gameObject().SetActive(false);
  s->autoRun = true;
  s->scaleType = IEScaleTo::ScaleType::ZoomIn;
  s->scaleFrom = {0, 0, 0};
  s->scaleTo = {1, 1, 1};
  s->startDelay = 0.2f;
  s->gameObject().SetActive(true);
  rt().RunSeconds(0.1f);
  EXPECT_FLOAT_EQ(X(s), 1.0f);  // still waiting: untouched
  // After 0.7 s in all, both the delay of 0.2 s and the growth from 0 are over.
  rt().RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(X(s), 1.0f);
  s->gameObject().SetActive(false);
  s->gameObject().SetActive(true);
  rt().RunSeconds(0.3f);
  // The object stood at 1 before it was enabled again, so a value below 0.5 proves a new run from
  // 0. It is about 0.1 s into its growth, after waiting the delay once more.
  EXPECT_LT(X(s), 0.5f);
  rt().RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(X(s), 1.0f);
}

// A looping run of no length must not freeze the frame it runs in.
TEST_F(UiHelpersTest, LoopWithNoLengthStillLetsFramesPass) {
  IEScaleTo* s = Scaler();
  s->gameObject().SetActive(false);
  s->autoRun = true;
  s->loop = true;
  s->scaleType = IEScaleTo::ScaleType::ZoomOut;
  s->scaleFrom = {1, 1, 1};
  s->scaleTo = {3, 3, 3};
  s->duration = 0;
  // Each pass ends in the step it starts in, so the loop has to give up the frame between passes.
  // If it did not, this line or the next would hang and the test would never reach its check.
  s->gameObject().SetActive(true);
  rt().RunFrames(3);
  EXPECT_FLOAT_EQ(X(s), 3.0f);
}

// ---------------------------------------------------------------- ChangeMarchTarget

TEST_F(UiHelpersTest, CanvasMatchesHeightOnTablets) {
  struct Case {
    int w, h;
    float dpi;
    float match;
  };
  // The second and third screens are both 4:3 but get different results, so shape alone does not
  // decide. Their diagonals are 2560 / 264, about 9.7 inches, and 2000 / 320, which is 6.25
  // inches.
  for (Case c : {Case{1920, 1080, 400, 0}, Case{2048, 1536, 264, 1}, Case{1600, 1200, 320, 0},
                 Case{1080, 1920, 420, 0}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "@" << c.dpi);
    engine::Screen::SetSize(c.w, c.h);
    engine::Screen::SetDpi(c.dpi);
    engine::SceneObject* o = engine::SceneObject::Create("Canvas");
    auto* scaler = o->AddComponent<engine::CanvasScaler>();
    // Halfway is neither of the expected results, so a component that wrote nothing would fail
    // each case.
    scaler->matchWidthOrHeight = 0.5f;
    o->AddComponent<ChangeMarchTarget>();
    rt().Frame();
    EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
  }
  // The game's own test wins.
  Zeph::UIHooks::Get().isTablet = [] { return true; };
  // The screen is still the last case, 1080x1920 at 420 dpi, which gave 0 above. Only the hook can
  // turn that into 1.
  engine::SceneObject* o = engine::SceneObject::Create("Canvas");
  auto* scaler = o->AddComponent<engine::CanvasScaler>();
  o->AddComponent<ChangeMarchTarget>();
  rt().Frame();
  EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
}

// ---------------------------------------------------------------- AnimationHelper

TEST_F(UiHelpersTest, AnimationHelperGuardsAndEvents) {
  // The two events of "walk" differ only in the case of one letter, which shows that event names
  // are matched exactly.
  auto data = engine::SkeletonData::Parse(engine::json::parse(R"({
    "name": "figure",
    "bones": [{"name": "root"}],
    "animations": {
      "walk": {"duration": 1, "events": [{"time": 0.5, "name": "step"}, {"time": 0.6, "name": "Step"}]},
      "wave": {"duration": 1, "events": [{"time": 0.25, "name": "step"}]}
    }
  })"),
                                          "figure");
  ASSERT_TRUE(data);
  engine::AnimationState state(data);

  // A missing state, a negative track and an empty name are each ignored without a log line, so
  // callers need no checks of their own.
  Helper::AnimationHelper::PlayAnimation(nullptr, 0, "walk", true);
  Helper::AnimationHelper::PlayAnimation(&state, -1, "walk", true);
  Helper::AnimationHelper::PlayAnimation(&state, 0, "", true);
  EXPECT_FALSE(state.GetCurrent(0));
  EXPECT_EQ(log.size(), 0u);

  int steps = 0;
  Helper::AnimationHelper::AddEvent(nullptr, "step", [&] { ++steps; });
  Helper::AnimationHelper::AddEvent(&state, "", [&] { ++steps; });
  Helper::AnimationHelper::AddEvent(&state, "step", [&] { ++steps; });
  // An empty callback has to be dropped when it is added. Calling an empty std::function throws,
  // so keeping it would fail at the first "step".
  Helper::AnimationHelper::AddEvent(&state, "step", nullptr);

  Helper::AnimationHelper::PlayAnimation(&state, 0, "walk", true);
  // Plays on track 2 with track 1 empty. The listener was added to the state, not to a track, so
  // it hears both animations.
  Helper::AnimationHelper::PlayAnimation(&state, 2, "wave", false);
  ASSERT_TRUE(state.GetCurrent(0));
  EXPECT_TRUE(state.GetCurrent(0)->loop);
  EXPECT_FALSE(state.GetCurrent(2)->loop);
  // The looping walk passes 0.5 s in each of its two rounds and wave passes 0.25 s once, which
  // makes three calls.
  for (int i = 0; i < 20; ++i) state.Update(0.1f);  // two seconds
  // walk twice (not "Step"), wave once.
  EXPECT_EQ(steps, 3);
}

// ---------------------------------------------------------------- SafeArea

TEST_F(UiHelpersTest, SafeAreaFitsItsRectangleOnce) {
  engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::Canvas>();
  // The anchors start at 0.2 and 0.4, so a panel that was not fitted would be noticed. SafeArea
  // goes on last because it fits the rectangle as soon as it is added and needs it in place by
  // then.
  auto make = [&](const char* name) {
    engine::SceneObject* o = engine::SceneObject::Create(name, &canvas->transform());
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = {0.2f, 0.2f};
    r->anchorMax = {0.4f, 0.4f};
    r->sizeDelta = {0, 0};
    r->set_anchoredPosition({0, 0});
    return o->AddComponent<SafeArea>();
  };

  // No notch: the whole screen, and one line.
  SafeArea* full = make("Full");
  EXPECT_EQ(full->Panel->anchorMin, engine::Vec2(0, 0));
  EXPECT_EQ(full->Panel->anchorMax, engine::Vec2(1, 1));
  EXPECT_EQ(log.Count("New safe area applied to Full: x=0, y=0, w=1080, h=1920 on full extents w=1080, h=1920"), 1);
  // The safe area has not changed since the last fit, so nothing is applied and no second line is
  // logged.
  full->Refresh();
  EXPECT_EQ(log.size(), 1u);

  // Anchors are fractions of the screen height: 96 / 1920 is 0.05 and (96 + 1728) / 1920 is 0.95.
  engine::Screen::SetSafeArea({0, 96, 1080, 1728});
  SafeArea* notched = make("Notched");
  EXPECT_NEAR(notched->Panel->anchorMin.y, 0.05f, 1e-6);
  EXPECT_NEAR(notched->Panel->anchorMax.y, 0.95f, 1e-6);
  // Anchors only turn into a screen rectangle when the layout runs, so this must come before
  // ScreenRect is read.
  engine::UISystem::Get().UpdateLayout();
  engine::Rect r = notched->Panel->ScreenRect();
  EXPECT_NEAR(r.y, 96, 0.01);
  EXPECT_NEAR(r.height, 1728, 0.01);
  EXPECT_EQ(notched->LastSafeArea, engine::Rect(0, 96, 1080, 1728));
  // The simulated device is for the editor only.
  SafeArea::Sim = SafeArea::SimDevice::iPhoneX;
  EXPECT_EQ(notched->GetSafeArea(), engine::Rect(0, 96, 1080, 1728));
  // Sim is static and would otherwise stay set for the tests that follow.
  SafeArea::Sim = SafeArea::SimDevice::None;
}

// ---------------------------------------------------------------- IEFadeImage

TEST_F(UiHelpersTest, FadeInSwitchesTheImageOnAndFadesIt) {
  engine::SceneObject* holder = engine::SceneObject::Create("Fader");
  auto* fader = holder->AddComponent<IEFadeImage>();
  // The picture is a child object, so it can be switched off while the fader's own object stays
  // active and able to run the routine.
  engine::SceneObject* pic = engine::SceneObject::Create("Pic", &holder->transform());
  auto* image = pic->AddComponent<engine::Image>();
  image->color = {0.2f, 0.4f, 0.6f, 0.5f};
  pic->SetActive(false);
  fader->img = image;

  bool done = false;
  fader->FadeIn(0.3f, [&] { done = true; });
  EXPECT_TRUE(pic->activeSelf());
  // Half of 0.3 s gives an alpha of 0.5 only if the fade starts from 0. Starting from the
  // picture's own 0.5 would give 0.75 here.
  rt().RunFrames(8);  // nine steps of eighteen
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4);
  EXPECT_NEAR(image->color.g, 0.4f, 1e-6);
  rt().RunSeconds(0.3f);
  EXPECT_TRUE(done);
  EXPECT_EQ(image->color, engine::Color(0.2f, 0.4f, 0.6f, 1));
}

TEST_F(UiHelpersTest, FadeOutWaitsThenSwitchesTheImageOff) {
  engine::SceneObject* pic = engine::SceneObject::Create("Pic");
  auto* image = pic->AddComponent<engine::Image>();
  auto* fader = pic->AddComponent<IEFadeImage>();
  fader->img = image;
  image->color.a = 0.7f;  // not reset to 1 before the fade moves

  bool offWhenCalled = false;
  int done = 0;
  // Picture and fader share one object, so switching it off also disables the fader. The callback
  // must still arrive, and after the object is off.
  fader->FadeOut(0.2f, 0.2f, [&] {
    ++done;
    offWhenCalled = !pic->activeSelf();
  });
  // A wait of 0.2 s is followed by a fade of 0.2 s: at 0.15 s it is still waiting, at 0.3 s part
  // way, and at 0.5 s finished.
  rt().RunSeconds(0.15f);
  EXPECT_FLOAT_EQ(image->color.a, 0.7f);
  rt().RunSeconds(0.15f);
  EXPECT_GT(image->color.a, 0.0f);
  EXPECT_LT(image->color.a, 1.0f);
  rt().RunSeconds(0.2f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(offWhenCalled);
  EXPECT_EQ(image->color.a, 0.0f);

  // No image: nothing switched off and no call back.
  engine::SceneObject* other = engine::SceneObject::Create("Empty");
  auto* empty = other->AddComponent<IEFadeImage>();
  empty->FadeOut(0, 0.1f, [&] { ++done; });
  empty->FadeIn(0.1f, [&] { ++done; });
  rt().RunSeconds(0.3f);
  // The count is still 1 from the first fade, so neither call without an image has called back.
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(other->activeSelf());
}

}  // namespace
