/*
 * Opens the in-game console with simulated taps, enlarges it, and checks both the recorded GUI
 * draw commands and the final framebuffer pixels.
 */
#include "FrameworkTest.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Gui.h"
#include "framework/IngameConsole.h"
#include "framework/ui/ConsoleGuiView.h"

using namespace engine;

namespace {
class ConsoleGuiTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Zeph::ConsoleGuiView::Install();
    console = SceneObject::Create("Console")->AddComponent<Zeph::IngameConsole>();
    rt().RunFrames(1);
  }
  void TearDown() override {
    Zeph::IngameConsole::SetView(nullptr);
    FrameworkTest::TearDown();
  }
  // A tap at a top-left screen point (the GUI's coordinates).
  void TapTopLeft(float x, float y) {
    // Input counts y from the bottom, so the point is flipped: on a screen 1000 high, y = 100
    // becomes 900.
    Input::QueueTap({x, static_cast<float>(Screen::height()) - y});
    rt().Frame();
    rt().Frame();
  }
  bool Drew(const std::string& text) {
    for (auto& c : Gui::Get().commands())
      if (c.text.find(text) != std::string::npos) return true;
    return false;
  }
  Zeph::IngameConsole* console = nullptr;
};
}  // namespace

TEST_F(ConsoleGuiTest, OpensMinimisedThenFullScreenShowsTheLog) {
  // Logged while the console is still closed, so finding the text later shows that messages are
  // collected before it opens.
  Log::Error("the level file is missing");
  for (int i = 0; i < 5; ++i) {
    // Five taps on the same spot, one per frame, open the console.
    Input::QueueTap({900, 900});
    rt().Frame();
  }
  ASSERT_TRUE(console->show);
  rt().Frame();
  EXPECT_TRUE(Drew("CONSOLE"));
  Rect r = console->windowRect;
  // Tapping the middle of the minimised window switches it to full screen.
  TapTopLeft(r.x + r.width / 2, r.y + r.height / 2);
  EXPECT_TRUE(console->screenFulling);
  rt().Frame();
  EXPECT_TRUE(Drew("the level file is missing"));
  EXPECT_TRUE(Drew("CLEAR"));
  // The console's pixels reach the screen over everything.
  RenderSystem::Get().RenderNow();
  const Bitmap& fb = RenderSystem::Get().framebuffer();
  EXPECT_GT(PixelA(fb.at(fb.width() / 2, fb.height() / 2)), 0u);
}
