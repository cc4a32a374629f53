#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Gui.h"
#include "tests/support/AlwaysPress.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;
using testsupport::AlwaysPress;

namespace {
// A developer window with a toggle and a button, draggable by its top strip.
struct Panel : Component {
  Rect rect{100, 100, 400, 300};
  bool toggled = false;
  int pressed = 0;
  void OnGUI() override {
    Gui& g = Gui::Get();
    rect = g.Window(7, rect, [&](int) {
      g.BeginHorizontal();
      toggled = g.Toggle(toggled, "Errors", 60, Color::red());
      if (g.Button("Clear", 60)) ++pressed;
      g.EndHorizontal();
      g.DragWindow({0, 0, 400, 300});
    });
  }
};

class GuiTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    panel = SceneObject::Create("dev")->AddComponent<Panel>();
    Runtime::Get().RunFrames(2);
  }
  // Top-left screen coordinates to the input's bottom-left ones.
  Vec2 At(float x, float y) { return {x, static_cast<float>(Screen::height()) - y}; }
  void Tap(float x, float y) {
    Input::QueuePointer(PointerPhase::Down, At(x, y));
    Runtime::Get().Frame();
    Input::QueuePointer(PointerPhase::Up, At(x, y));
    Runtime::Get().Frame();
  }
  Panel* panel = nullptr;
};
}  // namespace

TEST_F(GuiTest, ToggleAndButtonAnswerATap) {
  const auto& cmds = Gui::Get().commands();
  ASSERT_FALSE(cmds.empty());
  // The toggle is the first widget: just inside the window's top-left corner.
  Tap(130, 130);
  EXPECT_TRUE(panel->toggled);
  Tap(130, 130);
  EXPECT_FALSE(panel->toggled);
  bool sawClear = false;
  float clearX = 0;
  for (auto& c : Gui::Get().commands())
    if (c.kind == Gui::DrawCommand::Kind::Text && c.text == "Clear") {
      sawClear = true;
      clearX = c.rect.x + c.rect.width / 2;
    }
  ASSERT_TRUE(sawClear);
  Tap(clearX, 130);
  EXPECT_EQ(panel->pressed, 1);
}

TEST_F(GuiTest, WindowTakesPressesAndDrags) {
  AlwaysPress world;
  Runtime::Get().AddPointerTarget(&world, 100);
  Tap(450, 350);  // inside the window, on no widget
  EXPECT_EQ(world.presses, 0);
  Tap(800, 1500);  // outside it
  EXPECT_EQ(world.presses, 1);
  Runtime::Get().RemovePointerTarget(&world);

  Input::QueuePointer(PointerPhase::Down, At(450, 350));
  Runtime::Get().Frame();
  Input::QueuePointer(PointerPhase::Move, At(500, 400));
  Runtime::Get().Frame();
  Input::QueuePointer(PointerPhase::Up, At(500, 400));
  Runtime::Get().Frame();
  EXPECT_NEAR(panel->rect.x, 150, 0.01);
  EXPECT_NEAR(panel->rect.y, 150, 0.01);
}
