/*
 * Renders one skeleton figure through the whole runtime into a 200 by 200 framebuffer and checks
 * that its pixels appear on the side where the object stands.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

TEST(SkeletonDrawTest, FigureDrawsWhereItStands) {
  RuntimeOptions o;
  o.screenWidth = 200;
  o.screenHeight = 200;
  Runtime::Reset(o);
  SceneObject* cam = SceneObject::Create("Main Camera");
  cam->set_tag("MainCamera");
  cam->transform().set_position({0, 0, -10});
  auto* c = cam->AddComponent<Camera>();
  c->orthographicSize = 2;
  c->backgroundColor = Color::black();

  SceneObject* hero = SceneObject::Create("Hero");
  auto* anim = hero->AddComponent<SkeletonAnimation>();
  anim->skeletonDataAsset = {"hero"};
  anim->startingAnimation = "idle";
  // The asset and animation were set after AddComponent, so the skeleton has to be built
  // explicitly from them.
  anim->Initialize(true);
  ASSERT_NE(hero->GetComponent<SkeletonRenderer>(), nullptr);
  hero->transform().set_position({-1, -1, 0});
  Runtime::Get().RunFrames(2);
  RenderSystem::Get().RenderNow();
  const Bitmap& fb = RenderSystem::Get().framebuffer();
  // Counts pixels in columns x0 up to but not including x1. The black background sums to 0, so the
  // threshold of 60 leaves only visibly coloured pixels.
  auto lit = [&](int x0, int x1) {
    int n = 0;
    for (int y = 0; y < fb.height(); ++y)
      for (int x = x0; x < x1; ++x)
        if (PixelA(fb.at(x, y)) > 0 && (PixelR(fb.at(x, y)) + PixelG(fb.at(x, y)) + PixelB(fb.at(x, y))) > 60) ++n;
    return n;
  };
  EXPECT_GT(lit(0, 100), 200);  // the figure is on the left half
  // Columns 100 to 119 are left unchecked, as a margin around the centre line.
  EXPECT_EQ(lit(120, 200), 0);
  if (const char* dir = std::getenv("PINWORKS_TEST_PNG_DIR")) RenderSystem::Get().WritePng(std::string(dir) + "/hero.png");
  Runtime::Shutdown();
}
