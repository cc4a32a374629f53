/*
 * Checks the panel stack of a UI manager: how panels are loaded, shown over one another, hidden
 * and brought back, and how popups animate in and block presses. Small test panels wrap the real
 * Panel and Popup classes and record each Show and Hide after the real work is done. The tests act
 * through a manager made on first use and compare its stack, bottom first, with the panels' active
 * state and records. Hooks and the journal are shared by the whole process, so they are reset
 * around the tests. Animations, toasts and delayed destruction move on only when a test runs
 * frames.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/ButtonBase.h"
#include "framework/ui/RippleButton.h"
#include "framework/ui/UIHooks.h"
#include "framework/ui/UIPanels.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using ShowType = UIPanelsBase::ShowType;

// Every Show and Hide the test panels see, in order.
std::vector<std::string>& Journal() {
  // One list lives for the whole process, so SetUp has to empty it before each test.
  static std::vector<std::string> lines;
  return lines;
}

// Adds records to Panel or Popup without replacing their behaviour: both overrides call the base
// first and only then count and note the call. The journal names the most derived class, so "hide
// ExamplePopup" appears although the code sits here.
template <class Base>
class Recording : public Base {
 public:
  int shows = 0;
  int hides = 0;
  // Holds no value after a Show without data, which is how the tests recognise a panel that was
  // merely brought back.
  std::any lastData;
  bool lastDuplicated = false;
  void Show(const std::any& data, bool isDuplicated) override {
    Base::Show(data, isDuplicated);
    ++shows;
    lastData = data;
    lastDuplicated = isDuplicated;
    Journal().push_back("show " + UIPanelsBase::PanelClassName(*this));
  }
  void Hide(const std::any& data) override {
    Base::Hide(data);
    ++hides;
    Journal().push_back("hide " + UIPanelsBase::PanelClassName(*this));
  }
};

class ExamplePanel : public Recording<Panel> {};
class ExamplePopup : public Recording<Popup> {};
class NoPanelHere : public Panel {};  // its template lacks the component
class MissingPanel : public Panel {};  // has no template

// A message that hides itself when it has been shown long enough.
class TestToast : public Recording<Panel> {
 public:
  void Show(const std::any& data, bool isDuplicated) override {
    Recording<Panel>::Show(data, isDuplicated);
    // A toast shown again while it is still up must get its full time, so the earlier countdown is
    // dropped before a new one starts.
    StopAllRoutines();
    StartRoutine(FallAway());
  }

 private:
  engine::Routine FallAway() {
    co_await engine::WaitSecondsRealtime{1.1f};
    // The toast hides itself directly and not through the manager, so the stack has to cope with
    // an entry that closed without its help.
    Hide({});
  }
};

// These registrations run during static initialisation, before the first test, and tie each class
// to the name and base it is known by. The word template is required because f has a deduced type.
engine::ComponentType<ExamplePanel> kExamplePanel("ExamplePanel", [](auto& f) { f.template Base<Panel>(); });
engine::ComponentType<ExamplePopup> kExamplePopup("ExamplePopup", [](auto& f) { f.template Base<Popup>(); });
engine::ComponentType<TestToast> kTestToast("TestToast", [](auto& f) { f.template Base<Panel>(); });

// Passing its own type to the base lets Instance() return a TestMenu.
class TestMenu : public UIPanels<TestMenu> {};

class PanelStackTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // Some tests install a hook that hides the toast; left in place it would also act in the tests
    // that follow.
    Zeph::UIHooks::Reset();
    Journal().clear();
  }
  void TearDown() override {
    Zeph::UIHooks::Reset();
    FrameworkTest::TearDown();
  }

  // Asked for on each call instead of being kept, because some tests reset the runtime midway and
  // then need a new manager.
  TestMenu* menu() { return TestMenu::Instance(); }

  // Bottom of the stack first, so the last name is the panel in front.
  std::vector<std::string> StackNames() {
    std::vector<std::string> out;
    for (Panel* p : menu()->ActivingStack()) out.push_back(UIPanelsBase::PanelClassName(*p));
    return out;
  }
  // Accepts null and reads the object's own switch, not the state of its parents.
  static bool Active(Panel* p) { return p && p->gameObject().activeSelf(); }

  // Screen position of a UI element's centre.
  static engine::Vec2 CentreOf(engine::SceneObject& o) {
    return o.GetComponent<engine::RectTransform>()->ScreenRect().center();
  }
  // Press and release go into separate frames, as a real tap would.
  void Tap(engine::Vec2 at) {
    engine::Input::QueuePointer(engine::PointerPhase::Down, at);
    rt().Frame();
    engine::Input::QueuePointer(engine::PointerPhase::Up, at);
    rt().Frame();
  }
};

// ---------------------------------------------------------------- show types

TEST_F(PanelStackTest, ShowTypesOverTheCurrentPanel) {
  struct Case {
    ShowType type;
    bool targetOpen;  // the popup is already open under the panel
    std::vector<std::string> stack;
    bool panelActive;
    bool copied;
  };
  // With the popup closed, the type decides what happens to the panel in front: dismissed it
  // leaves the stack, paused it stays there inactive, kept it stays active. Duplicate acts like
  // KeepCurrent when there is nothing to copy. With the popup already open below, the first three
  // types show it again where it is and leave the panel in front alone; only Duplicate adds a
  // third entry on top.
  const std::vector<Case> cases = {
      {ShowType::DissmissCurrent, false, {"ExamplePopup"}, false, false},
      {ShowType::PauseCurrent, false, {"ExamplePanel", "ExamplePopup"}, false, false},
      {ShowType::KeepCurrent, false, {"ExamplePanel", "ExamplePopup"}, true, false},
      {ShowType::Duplicate, false, {"ExamplePanel", "ExamplePopup"}, true, false},
      {ShowType::DissmissCurrent, true, {"ExamplePopup", "ExamplePanel"}, true, false},
      {ShowType::PauseCurrent, true, {"ExamplePopup", "ExamplePanel"}, true, false},
      {ShowType::KeepCurrent, true, {"ExamplePopup", "ExamplePanel"}, true, false},
      {ShowType::Duplicate, true, {"ExamplePopup", "ExamplePanel", "ExamplePopup"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << (c.targetOpen ? " open" : " closed"));
    // Every case starts from an empty stack and newly loaded panels, so counts from the last case
    // do not carry over.
    engine::Runtime::Reset();
    ExamplePopup* popup = nullptr;
    if (c.targetOpen) popup = menu()->Show<ExamplePopup>(std::any(1), ShowType::DissmissCurrent);
    // Kept rather than dismissed, so an already open popup stays in the stack beneath this panel.
    auto* panel = menu()->Show<ExamplePanel>(ShowType::KeepCurrent);
    ASSERT_TRUE(panel);
    // Taken before the second Show, so the check at the end sees only hides caused by it.
    int panelHides = panel->hides;

    ExamplePopup* shown = menu()->Show<ExamplePopup>(std::any(42), c.type);
    ASSERT_TRUE(shown);
    EXPECT_EQ(StackNames(), c.stack);
    EXPECT_EQ(Active(panel), c.panelActive);
    EXPECT_TRUE(Active(shown));
    // The open popup was first shown with 1, so 42 proves that showing it again delivers the new
    // data. The cast throws if no int was passed on.
    EXPECT_EQ(std::any_cast<int>(shown->lastData), 42);
    EXPECT_EQ(menu()->Panels().size(), 2u);  // a copy is never a loaded panel
    if (c.copied) {
      EXPECT_NE(shown, popup);
      EXPECT_TRUE(shown->lastDuplicated);
      EXPECT_EQ(shown->transform().parent(), &menu()->transform());
      EXPECT_TRUE(Active(popup));
    } else if (c.targetOpen) {
      EXPECT_EQ(shown, popup);
      // Once when it was opened and once more in place.
      EXPECT_EQ(popup->shows, 2);
      EXPECT_FALSE(shown->lastDuplicated);
    }
    // Reshowing an open panel in place never hides the one in front.
    if (c.targetOpen) {
      EXPECT_EQ(panel->hides, panelHides);
    }
  }
}

TEST_F(PanelStackTest, PanelsLoadOnceUnderTheManager) {
  // GetPanel loads the panel without showing it: it is listed among the panels while the stack
  // stays empty. The second call finds the same object.
  auto* a = menu()->GetPanel<ExamplePanel>();
  ASSERT_TRUE(a);
  EXPECT_EQ(menu()->GetPanel<ExamplePanel>(), a);
  EXPECT_EQ(a->transform().parent(), &menu()->transform());
  EXPECT_FALSE(a->tapToHide);  // from the template
  EXPECT_EQ(menu()->Panels().size(), 1u);
  EXPECT_TRUE(menu()->ActivingStack().empty());
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(PanelStackTest, InstanceMakesAManagerWithItsOwnCanvas) {
  // Must come before the first Instance() call, because the manager's scaler takes its reference
  // resolution from the screen when it is made.
  engine::Screen::SetSize(1242, 2688);
  TestMenu* m = TestMenu::Instance();
  ASSERT_TRUE(m);
  EXPECT_EQ(TestMenu::Instance(), m);
  EXPECT_EQ(m->gameObject().name(), "TestMenu");
  EXPECT_TRUE(m->GetComponent<engine::Canvas>());
  auto* scaler = m->GetComponent<engine::CanvasScaler>();
  ASSERT_TRUE(scaler);
  EXPECT_EQ(scaler->uiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->referenceResolution, engine::Vec2(1242, 2688));
  EXPECT_TRUE(m->gameObject().keptAlive());
}

TEST_F(PanelStackTest, ASecondManagerRemovesItself) {
  engine::SceneObject* first = engine::SceneObject::Create("First");
  TestMenu* kept = first->AddComponent<TestMenu>();
  engine::SceneObject* second = engine::SceneObject::Create("Second");
  // A raw pointer cannot tell that its object is gone; the Ref turns false.
  engine::Ref<engine::SceneObject> secondRef(second);
  // The result is not kept, since the component and its object are already gone when the call
  // returns.
  second->AddComponent<TestMenu>();
  EXPECT_FALSE(secondRef);  // gone at once, not at the end of the frame
  EXPECT_EQ(TestMenu::Instance(), kept);
}

// ---------------------------------------------------------------- closing

TEST_F(PanelStackTest, HideClosesOnlyThePanelInFront) {
  auto* panel = menu()->Show<ExamplePanel>(ShowType::DissmissCurrent);
  auto* popup = menu()->Show<ExamplePopup>(ShowType::KeepCurrent);

  // The panel is open but not in front, so the request is refused with a log line and nothing
  // changes.
  menu()->Hide<ExamplePanel>();
  EXPECT_TRUE(log.Has("[Menu] ExamplePanel is not in current activing!"));
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"ExamplePanel", "ExamplePopup"}));
  EXPECT_TRUE(Active(panel));
  EXPECT_TRUE(Active(popup));

  menu()->Hide<ExamplePopup>(std::any(5));
  EXPECT_FALSE(Active(popup));
  EXPECT_EQ(StackNames(), std::vector<std::string>{"ExamplePanel"});
  // The panel below is shown again, with no data.
  EXPECT_EQ(panel->shows, 2);
  EXPECT_FALSE(panel->lastData.has_value());
}

TEST_F(PanelStackTest, APausedPanelComesBackWhenThePanelAboveCloses) {
  auto* panel = menu()->Show<ExamplePanel>(std::any(3), ShowType::DissmissCurrent);
  menu()->Show<ExamplePopup>(ShowType::PauseCurrent);
  EXPECT_FALSE(Active(panel));
  EXPECT_EQ(menu()->ActivingStack().size(), 2u);

  menu()->Hide<ExamplePopup>();
  EXPECT_TRUE(Active(panel));
  // It was first shown with 3. Coming back does not repeat that data.
  EXPECT_FALSE(panel->lastData.has_value());
  EXPECT_EQ(StackNames(), std::vector<std::string>{"ExamplePanel"});
}

TEST_F(PanelStackTest, BackClosesTheTopOnlyWhenItAllows) {
  for (bool allows : {true, false}) {
    SCOPED_TRACE(allows);
    engine::Runtime::Reset();
    auto* panel = menu()->Show<ExamplePanel>(ShowType::DissmissCurrent);
    // Pausing the panel makes the outcome visible on both sides: it becomes active again only if
    // Back really closed the popup.
    auto* popup = menu()->Show<ExamplePopup>(ShowType::PauseCurrent);
    popup->physicBackEnable = allows;
    menu()->Back();
    EXPECT_EQ(Active(popup), !allows);
    EXPECT_EQ(Active(panel), allows);
    EXPECT_EQ(StackNames().size(), allows ? 1u : 2u);
  }
  // An empty stack ignores it.
  engine::Runtime::Reset();
  menu()->Back();
  EXPECT_TRUE(menu()->ActivingStack().empty());
}

TEST_F(PanelStackTest, HideAllHidesFromTheTopDown) {
  menu()->HideAll();
  EXPECT_TRUE(Journal().empty());

  menu()->Show<ExamplePanel>(ShowType::DissmissCurrent);
  menu()->Show<ExamplePopup>(ShowType::KeepCurrent);
  // Drops the two show entries, so that only the work of HideAll is compared.
  Journal().clear();
  menu()->HideAll();
  // No "show ExamplePanel" stands between the two: unlike Hide, HideAll does not bring back the
  // panel below before closing it.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"hide ExamplePopup", "hide ExamplePanel"}));
  EXPECT_TRUE(menu()->ActivingStack().empty());
}

TEST_F(PanelStackTest, ACopyIsDestroyedWhenItCloses) {
  auto* first = menu()->Show<ExamplePopup>(ShowType::DissmissCurrent);
  auto* copy = menu()->Show<ExamplePopup>(ShowType::Duplicate);
  ASSERT_NE(copy, first);
  engine::Ref<ExamplePopup> copyRef(copy);
  EXPECT_EQ(menu()->ActivingStack().size(), 2u);

  // Both popups have the same class; the one in front is closed, and that is the copy.
  menu()->Hide<ExamplePopup>();
  // The copy is destroyed with a delay, so it takes a frame before the Ref turns false.
  rt().Frame();
  EXPECT_FALSE(copyRef);
  EXPECT_TRUE(Active(first));
  EXPECT_EQ(menu()->ActivingStack(), std::vector<Panel*>{first});
  // The loaded panel outlives its copy and stays ready for the next Show.
  EXPECT_EQ(menu()->Panels(), std::vector<Panel*>{first});
}

// ---------------------------------------------------------------- failures

TEST_F(PanelStackTest, MissingTemplateStillHidesTheMessagePopup) {
  // Stands in for the game's way of hiding its message popup. The manager calls it during Show,
  // even when the requested panel cannot be loaded.
  Zeph::UIHooks::Get().hideNotifyPopup = [](UIPanelsBase& stack) {
    if (auto* toast = stack.GetPanel<TestToast>()) toast->Hide({});
  };
  auto* panel = menu()->Show<ExamplePanel>(ShowType::DissmissCurrent);
  auto* toast = menu()->Show<TestToast>(ShowType::KeepCurrent);
  ASSERT_TRUE(Active(toast));
  log.Clear();

  // The load fails before the current panel is dismissed, so that panel stays open although
  // DissmissCurrent was asked for. The toast is hidden all the same and leaves the stack.
  EXPECT_EQ(menu()->Show<MissingPanel>(ShowType::DissmissCurrent), nullptr);
  EXPECT_EQ(log.Count("[Menu] Can't find prefab at path Resources/Prefabs/UI/MissingPanel/MissingPanel"), 1);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(Active(toast));
  EXPECT_TRUE(Active(panel));
  EXPECT_EQ(StackNames(), std::vector<std::string>{"ExamplePanel"});
}

TEST_F(PanelStackTest, ATemplateWithoutThePanelLeavesNothingBehind) {
  int children = menu()->transform().childCount();
  // Trying twice shows that a failed load is not remembered: the second attempt starts over and
  // logs its own line.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(menu()->Show<NoPanelHere>(ShowType::KeepCurrent), nullptr);
  EXPECT_EQ(log.Count("[Menu] NoPanelHere is not assign"), 2);
  // No frame has run since, so the useless copy must have been removed at once and not at the end
  // of a frame.
  EXPECT_EQ(menu()->transform().childCount(), children);
  EXPECT_TRUE(menu()->Panels().empty());
}

// A toast that ended by hiding itself must not stop the screen under it from closing.
TEST_F(PanelStackTest, AToastThatHidItselfLeavesTheStack) {
  Zeph::UIHooks::Get().hideNotifyPopup = [](UIPanelsBase& stack) {
    if (auto* toast = stack.GetPanel<TestToast>()) toast->Hide({});
  };
  auto* panel = menu()->Show<ExamplePanel>(ShowType::DissmissCurrent);
  auto* toast = menu()->Show<TestToast>(ShowType::KeepCurrent);

  // While the toast runs it is the panel in front.
  menu()->Hide<ExamplePanel>();
  EXPECT_TRUE(log.Has("[Menu] ExamplePanel is not in current activing!"));
  EXPECT_TRUE(Active(panel));

  // Just past the toast's 1.1 seconds, so it has hidden itself by now.
  rt().RunSeconds(1.2f);
  ASSERT_FALSE(Active(toast));
  EXPECT_EQ(menu()->Top(), panel);
  EXPECT_FALSE(menu()->Activing(toast));
  // Removes the earlier refusal, so an empty log proves that this Hide was accepted.
  log.Clear();
  menu()->Hide<ExamplePanel>();
  EXPECT_FALSE(Active(panel));
  EXPECT_TRUE(menu()->ActivingStack().empty());
  EXPECT_EQ(log.size(), 0u);

  // A new toast over a new screen: the screen opened after it is not buried under a stale one.
  menu()->Show<ExamplePanel>(ShowType::DissmissCurrent);
  menu()->Show<TestToast>(ShowType::KeepCurrent);
  // KeepCurrent would leave the panel in front open, but the hook hides the toast first, so the
  // popup lands directly on ExamplePanel.
  auto* popup = menu()->Show<ExamplePopup>(ShowType::KeepCurrent);
  EXPECT_FALSE(Active(toast));
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"ExamplePanel", "ExamplePopup"}));
  menu()->Hide<ExamplePopup>();
  EXPECT_FALSE(Active(popup));
  EXPECT_FALSE(Active(toast));  // not brought back as the new top
  EXPECT_EQ(menu()->Top(), panel);
}

// ---------------------------------------------------------------- popup entry

TEST_F(PanelStackTest, PopupFadesInItsBackdropAndSettlesItsBody) {
  auto* popup = menu()->Show<ExamplePopup>(ShowType::DissmissCurrent);
  ASSERT_TRUE(popup->backGround && popup->mainPanel && popup->particle);
  engine::ParticleSystem* sparkle = popup->particle.get();
  EXPECT_FLOAT_EQ(popup->durationFade(), 0.25f);
  engine::Image* bg = popup->backGround.get();
  engine::Transform* body = popup->mainPanel.get();
  EXPECT_EQ(bg->color, engine::Color(0, 0, 0, 0));
  EXPECT_EQ(body->localScale(), engine::Vec3(1.2f, 1.2f, 1.2f));

  // The entry lasts 0.25 seconds, or 15 frames. After 7 the backdrop's alpha should be near 0.9 *
  // (7/15)^2, about 0.2, where a straight line would give 0.42.
  rt().RunFrames(7);  // about halfway
  // In-quad: well under the straight line; in-back: first swings past the start.
  EXPECT_GT(bg->color.a, 0.15f);
  EXPECT_LT(bg->color.a, 0.3f);
  EXPECT_GT(body->localScale().x, 1.2f);

  // Shown again while entering: the entry starts over and the old one writes no more.
  menu()->Show<ExamplePopup>(ShowType::KeepCurrent);
  EXPECT_EQ(bg->color.a, 0.0f);
  EXPECT_EQ(body->localScale().x, 1.2f);
  // Ten frames into the second entry the alpha is about 0.9 * (10/15)^2 = 0.4, under the limit of
  // 0.576 below. The first entry would be 17 frames old by now, so if it were still running it
  // would have reached the end and started the particles.
  rt().RunFrames(10);
  EXPECT_LT(bg->color.a, 0.9f * engine::EvaluateEase(engine::Ease::InQuad, 12.0f / 15.0f));
  EXPECT_FALSE(sparkle->isPlaying());  // the first entry never finished
  // Sixteen frames since the restart, one more than the entry needs, so the final values and the
  // particles are due.
  rt().RunFrames(6);
  EXPECT_TRUE(sparkle->isPlaying());
  EXPECT_NEAR(bg->color.a, 0.9f, 1e-5);
  EXPECT_EQ(bg->color.r, 0.0f);
  EXPECT_NEAR(body->localScale().x, 1.0f, 1e-5);
}

// Through real presses: the popup's close button closes it, and its backdrop keeps the
// screen under it from being pressed.
TEST_F(PanelStackTest, PopupCloseButtonThroughThePointer) {
  auto* panel = menu()->Show<ExamplePanel>(ShowType::DissmissCurrent);
  auto* popup = menu()->Show<ExamplePopup>(ShowType::KeepCurrent);
  auto* close = popup->transform().Find("MainPanel/BtnClose")->gameObject().GetComponent<RippleButton>();
  ASSERT_TRUE(close);
  close->onClick.AddListener([this] { menu()->Hide<ExamplePopup>(); });
  auto* play = panel->transform().Find("BtnPlay");
  ASSERT_TRUE(play);
  // Waits out the entry animation, because the button's place on the screen is read next and the
  // popup's body is still changing its scale until then.
  rt().RunSeconds(0.3f);

  engine::Vec2 closeAt = CentreOf(close->gameObject());
  engine::Vec2 playAt = CentreOf(play->gameObject());
  int pressedUnder = 0;
  play->gameObject().GetComponent<ButtonBase>()->onClick.AddListener([&] { ++pressedUnder; });

  Tap(playAt);  // lands on the backdrop
  EXPECT_EQ(pressedUnder, 0);
  EXPECT_TRUE(Active(popup));

  Tap(closeAt);
  EXPECT_FALSE(Active(popup));
  EXPECT_EQ(StackNames(), std::vector<std::string>{"ExamplePanel"});

  // The same point as the first tap now reaches the button, so it was the popup that had blocked
  // it.
  Tap(playAt);
  EXPECT_EQ(pressedUnder, 1);
}

}  // namespace
