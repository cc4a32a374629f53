// Coming back home from a level, and the level's entrance, as pictures: the home screen
// shows its backdrop below the title again, and the entrance pan never uncovers a strip
// of nothing at the screen's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/IngamePanel.h"
#include "game/screens/HomePanel.h"
#include "game/state/Scenes.h"
#include "tests/game/screens/ScreensTestKit.h"

namespace {

using leveltest::Recorder;

class HomeReturnTest : public screenstest::ScreensTest {
 protected:
  const engine::Bitmap& Picture(const char* name) {
    engine::RenderSystem::Get().RenderNow();
    if (const char* dir = std::getenv("PINWORKS_SHOT_DIR"))
      engine::RenderSystem::Get().WritePng(std::string(dir) + "/" + name + ".png");
    return engine::RenderSystem::Get().framebuffer();
  }
  static double Varied(const engine::Bitmap& b, double fromTop, double toTop, int x0, int x1) {
    // Distinct colours in the band: a backdrop has many, an empty clear has one.
    std::vector<engine::Pixel> seen;
    for (int y = static_cast<int>(fromTop * b.height()); y < static_cast<int>(toTop * b.height()); y += 8)
      for (int x = x0; x < x1; x += 8) {
        engine::Pixel p = b.at(x, y);
        if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
        if (seen.size() > 20) return 20;
      }
    return static_cast<double>(seen.size());
  }
  // Rows that are one dark colour across the whole width (the level's city strip).
  static int DarkStripRows(const engine::Bitmap& b) {
    int rows = 0;
    for (int y = 0; y < b.height(); ++y) {
      engine::Pixel first = b.at(0, y);
      if (engine::PixelR(first) + engine::PixelG(first) + engine::PixelB(first) > 120) continue;
      bool same = true;
      for (int x = 0; x < b.width() && same; x += 4) same = b.at(x, y) == first;
      rows += same;
    }
    return rows;
  }
  void StartLevelOne() {
    Scenes::Register(rt());
    rt().LoadSceneNow(static_cast<int>(SceneDefined::Index::Home));
    rt().RunFrames(2);
    HomePanel* home = Loaded<HomePanel>();
    ASSERT_TRUE(home);
    homeAtStart = Picture("home-start");
    Recorder<EventKey::StartNewLevel> started;
    Tap(home->startGameButton.get());
    ASSERT_TRUE(rt().RunUntil([&] { return !started.empty(); }, 120));
  }
  engine::Bitmap homeAtStart;
};

TEST_F(HomeReturnTest, HomeFromALevelShowsTheHomeBackdropAgain) {
  StartLevelOne();
  rt().RunSeconds(4);
  IngamePanel* bars = Loaded<IngamePanel>();
  ASSERT_TRUE(bars);
  Tap(bars->topPanel->homeButton.get());
  rt().RunSeconds(1);
  ASSERT_EQ(ui()->Top(), Loaded<HomePanel>());
  const engine::Bitmap& back = Picture("home-after-level");
  // Between the title and the play button the home shows its wall, as it did at start,
  // not one flat colour.
  EXPECT_GT(Varied(homeAtStart, 0.3, 0.65, 0, homeAtStart.width()), 3);
  EXPECT_GT(Varied(back, 0.3, 0.65, 0, back.width()), 3);
  // The level's dark strip under its skyline stays behind the home backdrop.
  EXPECT_EQ(DarkStripRows(homeAtStart), 0);
  EXPECT_EQ(DarkStripRows(back), 0);
}

TEST_F(HomeReturnTest, TheEntrancePanShowsABackdropAtEveryEdge) {
  StartLevelOne();
  for (int i = 0; i < 12; ++i) {
    rt().RunSeconds(0.25f);
    const engine::Bitmap& b = Picture(("entrance-" + std::to_string(i)).c_str());
    int strip = b.width() / 20;
    SCOPED_TRACE(i);
    EXPECT_GT(Varied(b, 0.3, 0.7, 0, strip), 1) << "left strip";
    EXPECT_GT(Varied(b, 0.3, 0.7, b.width() - strip, b.width()), 1) << "right strip";
  }
}

}  // namespace
