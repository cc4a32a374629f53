/*
 * Draws UI elements into the framebuffer and judges them mainly by the colour of chosen pixels.
 * Element builds a canvas child and returns its graphic for the test to set up, Draw renders at
 * once, and At reads a pixel back. A change to a component shows in At after the next Draw, so a
 * test that alters the scene draws again before sampling.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEffects.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {
// A 1080×1920 screen and a canvas at the reference size: canvas units are pixels.
class UiDrawTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
  }

  template <class G>
  G* Element(Vec2 centre, Vec2 size, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create("e", parent ? parent : &canvas->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->set_anchoredPosition(centre);
    return o->AddComponent<G>();
  }
  // Colour at a screen point (origin bottom-left) after drawing.
  Color At(int x, int y) {
    const Bitmap& fb = RenderSystem::Get().framebuffer();
    // The bitmap's rows run from the top, so y is flipped: on a 1920-high buffer y = 960 reads row
    // 959. Stored colours are premultiplied by alpha and are converted back so that the thresholds
    // apply to the plain colour.
    return Unpremultiply(fb.at(x, fb.height() - 1 - y));
  }
  void Draw() { RenderSystem::Get().RenderNow(); }
  SceneObject* canvas = nullptr;
};

bool IsReddish(Color c) { return c.r > 0.6f && c.g < 0.35f && c.b < 0.35f; }
}  // namespace

TEST_F(UiDrawTest, ImagesDrawInSiblingOrderWithCanvasGroupAlpha) {
  auto* back = Element<Image>({0, 0}, {400, 400});
  back->color = Color::blue();
  auto* front = Element<Image>({100, 0}, {200, 200});
  front->color = Color::red();
  Draw();
  // x = 640 lies in both images, as the front one covers 540 to 740; the later sibling must win
  // there.
  EXPECT_TRUE(IsReddish(At(540 + 100, 960)));
  Color b = At(540 - 150, 960);
  EXPECT_GT(b.b, 0.9f);
  front->gameObject().AddComponent<CanvasGroup>()->alpha = 0;
  Draw();
  EXPECT_GT(At(540 + 100, 960).b, 0.9f);
}

TEST_F(UiDrawTest, ColourTagRendersColouredPixels) {
  auto* t = Element<Text>({0, 0}, {900, 200});
  t->text = "<color=#ff0000>RRRR</color>";
  t->fontSize = 120;
  t->color = Color::white();
  Draw();
  int red = 0, white = 0;
  for (int y = 900; y < 1020; y += 2)
    for (int x = 300; x < 780; x += 2) {
      Color c = At(x, y);
      if (IsReddish(c)) ++red;
      // White is the text's own colour, so a white sample would mean the tag had not covered some
      // glyph.
      if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
    }
  EXPECT_GT(red, 50);
  EXPECT_EQ(white, 0);
}

TEST_F(UiDrawTest, GreyScaleMaterialDropsTheHue) {
  auto* img = Element<Image>({0, 0}, {200, 200});
  img->color = Color::red();
  img->material = "GrayScale";
  Draw();
  Color c = At(540, 960);
  EXPECT_NEAR(c.r, c.g, 0.05f);
  EXPECT_NEAR(c.g, c.b, 0.05f);
  // Equal channels alone would also pass for a black pixel.
  EXPECT_GT(c.r, 0.05f);
}

TEST_F(UiDrawTest, MaskClipsChildren) {
  auto* view = Element<Image>({0, 0}, {200, 200});
  view->color = Color::blue();
  view->gameObject().AddComponent<Mask>();
  auto* child = Element<Image>({0, 0}, {800, 200}, &view->transform());
  child->color = Color::red();
  Draw();
  EXPECT_TRUE(IsReddish(At(540, 960)));
  // x = 840 is inside the child, which spans 140 to 940, but outside the mask's 440 to 640.
  Color outside = At(540 + 300, 960);
  EXPECT_FALSE(IsReddish(outside));
}

TEST_F(UiDrawTest, FilledImageCoversItsFraction) {
  auto* img = Element<Image>({0, 0}, {400, 100});
  img->sprite = "WhiteSquare";
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillAmount = 0.5f;
  img->color = Color::red();
  Draw();
  // Half of the 340 to 740 span is filled, from the left: 440 falls in it and 640 does not.
  EXPECT_TRUE(IsReddish(At(540 - 100, 960)));
  EXPECT_FALSE(IsReddish(At(540 + 100, 960)));
}

TEST_F(UiDrawTest, SkeletonAndParticlesShowInsideTheUi) {
  auto* fig = Element<SkeletonGraphic>({-200, 0}, {200, 300});
  fig->skeletonDataAsset = {"hero"};
  fig->startingAnimation = "idle";
  fig->pixelsPerUnit = 150;
  fig->Initialize(true);

  auto* fx = Element<UIParticleEffect>({200, 0}, {100, 100});
  auto* ps = fx->gameObject().AddComponent<ParticleSystem>();
  // No speed, no emission rate and a 5 s lifetime keep the three emitted particles in place
  // through the two frames.
  ps->main.startSpeed = MinMaxCurve{0};
  ps->main.startSize = MinMaxCurve{60};
  ps->main.startLifetime = MinMaxCurve{5};
  ps->emission.rateOverTime = MinMaxCurve{0};
  ps->Emit(3);
  Runtime::Get().RunFrames(2);
  Draw();
  EXPECT_TRUE(ps->forceRenderingOff);  // the world cameras leave it to the UI
  // Counts lit samples in a square around a point, on every second pixel each way; r = 30 gives 30
  // * 30 = 900 samples.
  auto litNear = [&](int cx, int cy, int r) {
    int n = 0;
    for (int y = cy - r; y < cy + r; y += 2)
      for (int x = cx - r; x < cx + r; x += 2) {
        Color c = At(x, y);
        if (c.r + c.g + c.b > 0.3f) ++n;
      }
    return n;
  };
  EXPECT_GT(litNear(540 - 200, 960, 120), 20);
  EXPECT_GT(litNear(540 + 200, 960, 30), 20);
}
