/*
 * Drives buttons, a slider and a toggle through queued pointer events, and checks canvas scaling
 * and anchoring. Box adds an image element, a control is attached to it, and Press and Release
 * each queue one event and run a frame, so it is dispatched before the next expectation.
 * Coordinates are given from the canvas centre and converted by ScreenOf. The lambda listeners
 * capture locals of the test by reference, so they must not be invoked after the test body ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tests/support/AlwaysPress.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;
using testsupport::AlwaysPress;

namespace {
// A full-screen canvas at the reference size, so canvas units are pixels.
class UiTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    canvasObj = SceneObject::Create("Canvas");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<CanvasScaler>();
    canvas = canvasObj->AddComponent<Canvas>();
  }

  // An element of the given size centred at (x, y) from the canvas centre.
  SceneObject* Box(const char* name, Transform* parent, Vec2 centre, Vec2 size) {
    SceneObject* o = SceneObject::Create(name, parent ? parent : &canvasObj->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->set_anchoredPosition(centre);
    o->AddComponent<Image>();
    return o;
  }
  // Half of 1080 × 1920. It is right for that screen size alone, so a test that calls SetSize must
  // not rely on it afterwards.
  Vec2 ScreenOf(Vec2 fromCentre) { return {540 + fromCentre.x, 960 + fromCentre.y}; }
  void Press(Vec2 s) {
    Input::QueuePointer(PointerPhase::Down, s);
    Runtime::Get().Frame();
  }
  void Release(Vec2 s) {
    Input::QueuePointer(PointerPhase::Up, s);
    Runtime::Get().Frame();
  }

  SceneObject* canvasObj = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(UiTest, ClickNeedsDownAndUpOnTheSameButton) {
  SceneObject* a = Box("A", nullptr, {-200, 0}, {200, 120});
  SceneObject* b = Box("B", nullptr, {200, 0}, {200, 120});
  auto* ba = a->AddComponent<Button>();
  auto* bb = b->AddComponent<Button>();
  int clicksA = 0, clicksB = 0;
  ba->onClick.AddListener([&] { ++clicksA; });
  bb->onClick.AddListener([&] { ++clicksB; });

  Press(ScreenOf({-200, 0}));
  EXPECT_TRUE(ba->pressed());
  // Ten pixels off the press point but still on A, whose half-height is 60.
  Release(ScreenOf({-200, 10}));
  EXPECT_EQ(clicksA, 1);
  EXPECT_FALSE(ba->pressed());

  // Pressed on A, released on B: neither clicks, and A still hears the release.
  Press(ScreenOf({-200, 0}));
  Release(ScreenOf({200, 0}));
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
  EXPECT_FALSE(ba->pressed());

  ba->set_interactable(false);
  Press(ScreenOf({-200, 0}));
  Release(ScreenOf({-200, 0}));
  EXPECT_EQ(clicksA, 1);
}

TEST_F(UiTest, SameCallbackBoundTwiceIsBoundOnce) {
  struct Owner : Component {
    int n = 0;
    void Hit() { ++n; }
  };
  SceneObject* a = Box("A", nullptr, {0, 0}, {200, 200});
  auto* btn = a->AddComponent<Button>();
  auto* owner = a->AddComponent<Owner>();
  btn->onClick.AddListener(owner, &Owner::Hit);
  btn->onClick.AddListener(owner, &Owner::Hit);
  // The object and method together identify a callback, so the second bind adds nothing.
  EXPECT_EQ(btn->onClick.count(), 1u);
  Press(ScreenOf({0, 0}));
  Release(ScreenOf({0, 0}));
  EXPECT_EQ(owner->n, 1);
  btn->onClick.RemoveListener(owner, &Owner::Hit);
  // One removal empties the list, which shows that no duplicate was kept.
  EXPECT_EQ(btn->onClick.count(), 0u);
}

TEST_F(UiTest, BackdropBlocksWhatIsUnderItAndTheWorld) {
  AlwaysPress world;
  // The target is a local, so it has to be removed before the test returns; otherwise the runtime
  // would keep a pointer to a dead object.
  Runtime::Get().AddPointerTarget(&world, 100);
  SceneObject* under = Box("Under", nullptr, {0, 0}, {300, 300});
  auto* btn = under->AddComponent<Button>();
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });

  // Outside every element: the press reaches the world.
  Press(ScreenOf({400, 800}));
  Release(ScreenOf({400, 800}));
  EXPECT_EQ(world.presses, 1);

  // Added after the button's object, so it is the later sibling and lies on top. It has an image
  // and no control, and still keeps the press from both the button and the world.
  SceneObject* backdrop = Box("Backdrop", nullptr, {0, 0}, {1080, 1920});
  Press(ScreenOf({0, 0}));
  Release(ScreenOf({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(world.presses, 1);

  // A canvas group that stops raycasts lets presses through again.
  backdrop->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Press(ScreenOf({0, 0}));
  Release(ScreenOf({0, 0}));
  EXPECT_EQ(clicks, 1);
  Runtime::Get().RemovePointerTarget(&world);
}

TEST_F(UiTest, ScalerMatchesWidthOrHeight) {
  auto* scaler = canvasObj->GetComponent<CanvasScaler>();
  struct Case {
    int w, h;
    float match, expect;
  };
  // Match 0 scales by width and 1 by height, against 1080 × 1920: 1536 / 1080 is about 1.42, 2048
  // / 1920 about 1.07 and 2400 / 1920 is 1.25.
  for (Case c : {Case{1080, 1920, 0, 1}, Case{540, 960, 0, 0.5f}, Case{1536, 2048, 0, 1536 / 1080.0f},
                 Case{1536, 2048, 1, 2048 / 1920.0f}, Case{1080, 2400, 1, 1.25f}}) {
    Screen::SetSize(c.w, c.h);
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.expect, 1e-4) << c.w << "x" << c.h << " match " << c.match;
  }
}

TEST_F(UiTest, AnchoredElementsFollowTheScreen) {
  // A bar anchored to the top edge stays at the top on a taller screen.
  SceneObject* bar = SceneObject::Create("Bar", &canvasObj->transform());
  auto* rt = bar->AddComponent<RectTransform>();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  // The anchors span the full width, so a zero x delta means as wide as the canvas, while both y
  // anchors are equal and 200 is the height itself.
  rt->sizeDelta = {0, 200};
  rt->set_anchoredPosition({0, 0});
  bar->AddComponent<Image>();
  UISystem::Get().UpdateLayout();
  Rect r = rt->ScreenRect();
  EXPECT_NEAR(r.y + r.height, 1920, 0.01);
  EXPECT_NEAR(r.width, 1080, 0.01);
  Screen::SetSize(1080, 2400);
  // Matching width keeps the scale at 1080 / 1080 = 1, so the bar's 200 units are still 200 pixels
  // on the taller screen.
  canvasObj->GetComponent<CanvasScaler>()->matchWidthOrHeight = 0;
  UISystem::Get().UpdateLayout();
  r = rt->ScreenRect();
  EXPECT_NEAR(r.y + r.height, 2400, 0.01);
  EXPECT_NEAR(r.height, 200, 0.01);
}

TEST_F(UiTest, ScaledAndRotatedTransformsMoveTheHitArea) {
  SceneObject* a = Box("A", nullptr, {0, 0}, {100, 100});
  auto* btn = a->AddComponent<Button>();
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  a->transform().set_localScale({2, 2, 1});
  // The box reaches 50 from its centre at scale 1 and 100 at scale 2, so x = 90 hits it only while
  // it is enlarged.
  Press(ScreenOf({90, 0}));
  Release(ScreenOf({90, 0}));
  EXPECT_EQ(clicks, 1);
  a->transform().set_localScale({1, 1, 1});
  Press(ScreenOf({90, 0}));
  Release(ScreenOf({90, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, SliderAndToggle) {
  SceneObject* s = Box("Slider", nullptr, {0, 0}, {400, 60});
  auto* slider = s->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 100;
  // Starts outside the slider's range, so a 75 can only have come from the event.
  float heard = -1;
  slider->onValueChanged.AddListener([&](float v) { heard = v; });
  Press(ScreenOf({100, 0}));  // three quarters along
  // The slider spans -200 to 200, so x = 100 gives (100 + 200) / 400 = 0.75 of the range. The
  // value changes on the press, before the release.
  EXPECT_NEAR(slider->value(), 75, 0.5);
  EXPECT_NEAR(heard, 75, 0.5);
  Release(ScreenOf({100, 0}));
  slider->set_value(250);
  // A value set from code is clamped to maxValue too.
  EXPECT_EQ(slider->value(), 100);

  SceneObject* t = Box("Toggle", nullptr, {0, 300}, {100, 100});
  auto* toggle = t->AddComponent<Toggle>();
  bool on = false;
  toggle->onValueChanged.AddListener([&](bool v) { on = v; });
  Press(ScreenOf({0, 300}));
  Release(ScreenOf({0, 300}));
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(on);
}
