// The fluids as a player sees them: each fluid pooled in a cup on a headless frame reads
// in its own colour through the metaball pass; the colour values the spawners hand over.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "game/fluids/MultiColorManager.h"
#include "tests/game/fluids/FluidKit.h"

namespace {

using namespace fluidtest;

struct Rgb {
  int r, g, b;
};

Rgb At(int x, int y) {
  engine::Pixel p = engine::RenderSystem::Get().framebuffer().at(x, y);
  return {static_cast<int>(engine::PixelR(p)), static_cast<int>(engine::PixelG(p)), static_cast<int>(engine::PixelB(p))};
}

class FluidLookTest : public FluidTest {
 protected:
  // A cup of `kind` settled for a few seconds; the frame drawn.
  void PoolOf(const std::string& kind) {
    std::vector<std::string> records = Cup(-1.5f, 1.5f, -3, 0);
    records.push_back(Spawner(kind, 0, kind == "Gas" ? -2.5f : 1, 70, 4, kind == "Gas" ? 180.0f : 0.0f));
    ASSERT_TRUE(Play(records, 1));
    rt().RunSeconds(kind == "Frost" ? 8.0f : 4.0f);
    engine::RenderSystem::Get().RenderNow();
    if (const char* dir = std::getenv("PINWORKS_FLUID_SHOTS")) engine::RenderSystem::Get().WritePng(std::string(dir) + "/" + kind + ".png");
  }
  // The screen pixel of a world point.
  Rgb World(float x, float y) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({x, y, 0});
    return At(static_cast<int>(s.x), engine::Screen::height() - 1 - static_cast<int>(s.y));
  }
};

TEST_F(FluidLookTest, WaterIsBlue) {
  PoolOf("Water");
  Rgb c = World(0, -2.6f);
  EXPECT_GT(c.b, 180);
  EXPECT_GT(c.b, c.r + 80);
  EXPECT_GT(c.b, c.g);
}

TEST_F(FluidLookTest, MagmaIsOrangeRed) {
  PoolOf("Magma");
  Rgb c = World(0, -2.6f);
  EXPECT_GT(c.r, 200);
  EXPECT_LT(c.b, 80);
  EXPECT_GT(c.r, c.g + 60);
}

TEST_F(FluidLookTest, FrostIsPaleAndIcy) {
  PoolOf("Frost");
  Rgb c = World(0, -2.7f);
  EXPECT_GT(c.b, 200);
  EXPECT_GT(c.g, 180);
  EXPECT_GT(c.r, 150);
}

TEST_F(FluidLookTest, GasIsATranslucentGreenCloud) {
  PoolOf("Gas");
  // Green pixels the gas adds: the frame with the cloud against the same frame without it.
  auto greens = [] {
    const engine::Bitmap& f = engine::RenderSystem::Get().framebuffer();
    int n = 0;
    for (int y = 0; y < f.height(); y += 4)
      for (int x = 0; x < f.width(); x += 4) {
        Rgb c = At(x, y);
        if (c.g > c.r + 25 && c.g > c.b + 25) ++n;
      }
    return n;
  };
  int withGas = greens();
  Rgb inCloud = World(0, 0.5f);
  All<Hydrel::Hydrel_Spawner>().front()->Restore();
  engine::RenderSystem::Get().RenderNow();
  Rgb behind = World(0, 0.5f);
  EXPECT_GT(withGas - greens(), 2000);
  // Translucent: what is behind still shows through.
  EXPECT_NE(inCloud.r, behind.r);
  EXPECT_GT(inCloud.r + inCloud.b, 60);
}

}  // namespace
