// The window's letterbox and input mapping, and a window on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "RenderTestUtil.h"
#include "engine/core/Input.h"
#include "engine/render/Window.h"

using namespace engine;
using rt::RenderFixture;

TEST(Letterbox, FitsAndCentres) {
  struct Case {
    int winW, winH;
    IRect want;
  } cases[] = {{540, 960, {0, 0, 540, 960}},     // exact
               {1000, 960, {230, 0, 770, 960}},  // bars left and right
               {540, 1200, {0, 120, 540, 1080}}, // bars top and bottom
               {0, 100, {}}};
  for (const Case& c : cases) EXPECT_EQ(LetterboxRect(c.winW, c.winH, 1080, 1920), c.want) << c.winW << "x" << c.winH;
}

TEST(Letterbox, WindowPixelsToScreenPoints) {
  IRect box = LetterboxRect(1000, 960, 1080, 1920);  // picture at x 230..770
  Vec2 p;
  EXPECT_TRUE(WindowToScreenPoint(230, 959, box, 1080, 1920, p));  // bottom-left pixel of the picture
  EXPECT_NEAR(p.x, 1.0f, 0.01f);
  EXPECT_NEAR(p.y, 1.0f, 0.01f);
  EXPECT_TRUE(WindowToScreenPoint(500, 0, box, 1080, 1920, p));  // top edge
  EXPECT_NEAR(p.x, 541.0f, 0.01f);
  EXPECT_NEAR(p.y, 1919.0f, 0.01f);
  EXPECT_FALSE(WindowToScreenPoint(100, 480, box, 1080, 1920, p));  // on the bar: clamped
  EXPECT_EQ(p.x, 0.0f);
}

// SDL's dummy driver gives a real window object without a display.
TEST_F(RenderFixture, DummyWindowFeedsInputAndQuits) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Window w;
  Window::Options o;
  o.width = 100;
  o.height = 100;
  o.screenshotDir = ::testing::TempDir();
  if (!w.Open(o)) GTEST_SKIP() << "no SDL video driver here";
  MakeCamera(Color::red());
  RenderSystem::Get().SetDrawEveryFrame(true);
  Runtime::Get().Frame();
  w.Present(RenderSystem::Get().framebuffer());

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 25;
  e.button.y = 10;
  SDL_PushEvent(&e);
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  e.key.repeat = 0;
  SDL_PushEvent(&e);
  w.PumpEvents();
  Runtime::Get().Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_NEAR(Input::mousePosition().x, 25.5f, 0.6f);
  EXPECT_NEAR(Input::mousePosition().y, 89.5f, 0.6f);  // flipped: origin bottom-left
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));

  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  int ran = w.Run(100);
  EXPECT_TRUE(Runtime::Get().quitRequested());
  EXPECT_LT(ran, 100);
  w.Close();
  EXPECT_FALSE(w.isOpen());
}
