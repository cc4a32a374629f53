// The fluids as a player sees them: each fluid pooled in a cup on a headless frame reads
// in its own colour through the metaball pass; the colour values the spawners hand over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/core/Template.h"
#include "game/fluids/MultiColorManager.h"
#include "tests/game/fluids/FluidKit.h"

namespace {

using namespace fluidtest;

// Signed channels, so that differences such as g - r can go below zero.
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
    // Gas starts near the floor and is turned 180 degrees to leave upwards; the other fluids fall
    // from above the cup.
    records.push_back(Spawner(kind, 0, kind == "Gas" ? -2.5f : 1, 70, 4, kind == "Gas" ? 180.0f : 0.0f));
    ASSERT_TRUE(Play(records, 1));
    rt().RunSeconds(kind == "Frost" ? 8.0f : 4.0f);
    engine::RenderSystem::Get().RenderNow();
    // Pictures are written when the variable names a directory; without it the test leaves no
    // files.
    if (const char* dir = std::getenv("PINWORKS_FLUID_SHOTS")) engine::RenderSystem::Get().WritePng(std::string(dir) + "/" + kind + ".png");
  }
  // The screen pixel of a world point.
  Rgb World(float x, float y) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({x, y, 0});
    // Screen y grows upwards while framebuffer rows count from the top. In a frame 1000 high, y =
    // 0 is row 999 and y = 999 is row 0. A point at or above the top edge would give a negative
    // row, so callers pass points that are in view.
    return At(static_cast<int>(s.x), engine::Screen::height() - 1 - static_cast<int>(s.y));
  }
};

TEST_F(FluidLookTest, WaterIsBlue) {
  PoolOf("Water");
  // A point 0.4 above the cup's floor, deep enough in the pool to read the fill instead of the
  // surface outline.
  Rgb c = World(0, -2.6f);
  EXPECT_GT(c.b, 180);
  // Comparing channels with each other keeps a pale or white pixel, which is also high in blue,
  // from passing as water.
  EXPECT_GT(c.b, c.r + 80);
  EXPECT_GT(c.b, c.g);
}

TEST_F(FluidLookTest, MagmaIsOrangeRed) {
  PoolOf("Magma");
  Rgb c = World(0, -2.6f);
  EXPECT_GT(c.r, 200);
  EXPECT_LT(c.b, 80);
  // The gap between red and green keeps yellow from passing, as it has high red and low blue too.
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
  // Pixels the gas turns greener: the frame with the cloud against the same frame without
  // it, whatever the backdrop behind is.
  auto sample = [] {
    std::vector<Rgb> px;
    const engine::Bitmap& f = engine::RenderSystem::Get().framebuffer();
    // Every fourth pixel both ways is a sixteenth of the frame, so 2000 samples below stand for
    // about 32000 pixels.
    for (int y = 0; y < f.height(); y += 4)
      for (int x = 0; x < f.width(); x += 4) px.push_back(At(x, y));
    return px;
  };
  std::vector<Rgb> withGas = sample();
  Rgb inCloud = World(0, 0.5f);
  // Restore takes the drops away and the frame is drawn again with no game time in between, so the
  // cloud is what differs between the two samples.
  All<Hydrel::Hydrel_Spawner>().front()->Restore();
  engine::RenderSystem::Get().RenderNow();
  std::vector<Rgb> without = sample();
  Rgb behind = World(0, 0.5f);
  int greener = 0;
  for (size_t i = 0; i < withGas.size() && i < without.size(); ++i) {
    const Rgb& a = withGas[i];
    const Rgb& b = without[i];
    // Green is measured against red and blue within each pixel, so an even change in brightness
    // cancels out. With gas (60, 140, 70) over (80, 90, 100), green over red goes from 10 to 80
    // and green over blue from -10 to 70, so the pixel counts.
    if ((a.g - a.r) - (b.g - b.r) > 20 && (a.g - a.b) - (b.g - b.b) > 0) ++greener;
  }
  EXPECT_GT(greener, 2000);
  // Translucent: what is behind still shows through.
  EXPECT_NE(inCloud.r, behind.r);
  // An opaque pure green would leave almost no red or blue here.
  EXPECT_GT(inCloud.r + inCloud.b, 60);
}

// The rig's fluid material on a known alpha ramp: empty below the cut-off, then the
// outline, the glossy band and the fill; a red-tinted drop takes scheme 1's values.
TEST(HydrelToonMaterial, CutOffOutlineGlossAndFill) {
  engine::Material m("HydrelToon");
  ASSERT_EQ(m.shaderName(), "HydrelToon");
  m.SetFloat("_Cutoff", 0.3f);
  m.SetFloat("_Stroke", 0.1f);
  m.SetFloat("_GlossWidth", 0.2f);
  m.SetFloat("_Gloss", 0.5f);
  m.SetColor("_Color", {0, 0, 1, 1});
  m.SetColor("_StrokeColor", {0, 0, 0.5f, 1});
  engine::Bitmap ramp(5, 1);
  // As fractions of 255 these are 0.24, 0.35, 0.43, 0.59 and 0.98. The outline runs from the
  // cut-off 0.3 to 0.4, the gloss from there to 0.6, and the fill lies above, so a changed band
  // limit needs new values here.
  const int alphas[] = {60, 90, 110, 150, 250};  // empty, outline, gloss, gloss, fill
  // All four channels are equal, which is white in premultiplied form, so no pixel carries the red
  // tint that would select a scheme.
  for (int x = 0; x < 5; ++x) ramp.at(x, 0) = engine::PackPixel(alphas[x], alphas[x], alphas[x], alphas[x]);
  engine::Texture src(ramp);
  // Point sampling keeps the five alphas apart; blending neighbours would move pixels into another
  // band.
  src.filterMode = engine::FilterMode::Point;
  engine::RenderTexture out(5, 1);
  out.Create();
  engine::Graphics::Blit(src, out, &m);
  // The target holds premultiplied colour; dividing by alpha gives values that can be compared
  // with the colours set above.
  auto px = [&](int x) { return engine::Unpremultiply(out.image.at(x, 0)); };
  EXPECT_LT(px(0).a, 0.01f);
  EXPECT_NEAR(px(1).b, 0.5f, 0.02f);
  EXPECT_NEAR(px(2).r, 0.5f, 0.02f);  // halfway to white
  // Blue is 1 in both the fill and white, so the gloss leaves it at 1 and red is what shows the
  // mix.
  EXPECT_NEAR(px(3).b, 1, 0.02f);
  EXPECT_NEAR(px(4).r, 0, 0.02f);
  EXPECT_NEAR(px(4).b, 1, 0.02f);
}

class ColourHandOverTest : public FluidTest {
 protected:
  // Makes a spawner without a level record. It gets a material of its own, so a test can read
  // exactly what was handed to that spawner.
  Hydrel::Hydrel_Spawner* NewSpawner(const std::string& type, int scheme, engine::Color fill, engine::Color stroke) {
    auto* o = engine::SceneObject::Create("Spawner");
    auto* s = o->AddComponent<Hydrel::Hydrel_Spawner>();
    s->HydrelType = type;
    s->ColorScheme = scheme;
    s->FillColor = fill;
    s->StrokeColor = stroke;
    s->WaterMaterial = std::make_shared<engine::Material>("FluidToon");
    return s;
  }
};

TEST_F(ColourHandOverTest, ToonSchemesFillTheirSlotsAndTheFirstColourFillsTheRest) {
  ASSERT_TRUE(Play({}, 0));
  engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
  Hydrel::Hydrel_Spawner* a = NewSpawner("Toon", 1, red, white);
  Hydrel::Hydrel_Spawner* b = NewSpawner("Toon", 2, green, blue);
  a->AlphaCutOff = 0.4f;
  a->AlphaStroke = 0.1f;
  a->SetToonWaterparams(a->FillColor, a->StrokeColor, a->AlphaCutOff, a->AlphaStroke);
  b->SetToonWaterparams(b->FillColor, b->StrokeColor, b->AlphaCutOff, b->AlphaStroke);
  // Read from the second spawner's material, yet it holds the first one's colours too: the table
  // is shared by the schemes.
  auto colors = b->WaterMaterial->GetColorArray("_colorArray");
  auto values = b->WaterMaterial->GetFloatArray("_cutOffStrokeArray");
  // Six schemes with a fill and a stroke each. Scheme n has slots 2(n - 1) and 2(n - 1) + 1, so
  // scheme 2 writes 2 and 3.
  ASSERT_EQ(colors.size(), 12u);
  EXPECT_EQ(colors[0], red);
  EXPECT_EQ(colors[1], white);
  EXPECT_EQ(colors[2], green);
  EXPECT_EQ(colors[3], blue);
  for (size_t i = 4; i < 12; ++i) EXPECT_EQ(colors[i], red);
  EXPECT_FLOAT_EQ(values[0], 0.4f);
  EXPECT_FLOAT_EQ(values[1], 0.1f);
  // Slot 5 belongs to scheme 3, which nobody set; it reads 0.3 and not a value passed for scheme
  // 1.
  EXPECT_FLOAT_EQ(values[5], 0.3f);
  // Material properties are found by their exact name, and this one has two underscores, unlike
  // the `_Cutoff` of the material above.
  EXPECT_FLOAT_EQ(a->WaterMaterial->GetFloat("__Cutoff"), 0.4f);
  // A scheme outside 1 … 6 writes and pushes nothing.
  auto before = Hydrel::MultiColorManager::instance->_arrayColors;
  Hydrel::MultiColorManager::SetColorScheme(7, a->WaterMaterial.get(), blue, blue, 0, 0);
  EXPECT_EQ(Hydrel::MultiColorManager::instance->_arrayColors, before);
}

TEST_F(ColourHandOverTest, TheOutlineReachesEverySpawnerAndTheEffectCamera) {
  ASSERT_TRUE(Play({Spawner("Water", 0, 3, 5, 2)}));
  engine::Color c{0.2f, 0.4f, 0.6f, 1};
  Hydrel::Hydrel_Spawner* r = NewSpawner("Regular", 1, c, c);
  r->Sorting = 7;
  r->SetRegularWaterparams(r->FillColor, r->StrokeColor, 0.3f, 0.1f);
  // The level's own water spawner is in this list as well, although the call was made on `r`.
  for (Hydrel::Hydrel_Spawner* s : All<Hydrel::Hydrel_Spawner>()) EXPECT_EQ(s->StrokeColor, c);
  engine::Camera* effect = engine::Find("1-EffectCamera")->GetComponent<engine::Camera>();
  // The camera takes the outline's red, green and blue but an alpha of 0, not the 1 that was
  // passed.
  EXPECT_EQ(effect->backgroundColor, engine::Color(0.2f, 0.4f, 0.6f, 0));
  EXPECT_FLOAT_EQ(r->WaterMaterial->GetFloat("_botmcut"), 0.3f);
  EXPECT_FLOAT_EQ(r->WaterMaterial->GetFloat("_constant"), 0.1f);
  EXPECT_EQ(engine::Find("EffectQuad")->GetComponent<engine::MeshRenderer>()->sortingOrder, 7);
  r->Distortion = 0.5f;
  r->SetRefractingWaterparams(r->Intensity, r->Distortion, r->DistortionSpeed);
  // The material gets ten times the field's value: 0.5 arrives as 5.
  EXPECT_FLOAT_EQ(r->WaterMaterial->GetFloat("_Mag"), 5);
}

TEST_F(ColourHandOverTest, BuffersAreRebuiltWhenTakenAwayAndTheOldOnesReleased) {
  ASSERT_TRUE(Play({Spawner("Water", 0, 3, 5, 2)}));
  rt().Frame();
  ResizeQuadEffectController* q = ResizeQuadEffectController::instance.get();
  ASSERT_TRUE(q);
  // Two more controllers: the rebuild keeps one.
  for (int i = 0; i < 2; ++i) engine::Instantiate(&q->gameObject(), q->transform().parent());
  // With no instance set, the rebuild has to find a controller by itself among the three now in
  // the scene.
  ResizeQuadEffectController::instance = nullptr;
  ResizeQuadEffectController::RebuildTextures(1);
  EXPECT_EQ(All<ResizeQuadEffectController>().size(), 1u);
  // Fetched again because the controller `q` pointed to may be one of those removed.
  q = ResizeQuadEffectController::instance.get();
  ASSERT_TRUE(q);
  EXPECT_TRUE(q->FlipTexture);
  // This shared pointer keeps the buffer object alive after the controller drops it, so its state
  // can still be asked below.
  std::shared_ptr<engine::RenderTexture> old = q->effectTexture();
  ASSERT_TRUE(old);
  EXPECT_EQ(old->width(), engine::Camera::main()->pixelWidth() / 2);  // the rig draws at half size
  engine::RenderSystem::Get().RenderNow();
  // Shows the buffer really held pixels, without which the release check further down would prove
  // nothing.
  EXPECT_TRUE(old->IsCreated());
  q->AboutToRebuildAll();
  rt().Frame();
  EXPECT_NE(q->effectTexture(), old);
  EXPECT_FALSE(old->IsCreated()) << "a replaced buffer gives its pixels back";
  auto* mr = q->gameObject().GetComponent<engine::MeshRenderer>();
  // Both texture slots must follow the replacement, or the quad would go on drawing from the
  // released buffer.
  EXPECT_EQ(mr->sharedMaterial->GetTexture("_MainTex"), q->effectTexture());
  EXPECT_EQ(mr->sharedMaterial->GetTexture("_EffectTex"), q->effectTexture());
  // The rig going with its scene gives its buffers back and leaves the shared material clean.
  std::shared_ptr<engine::RenderTexture> last = q->effectTexture();
  engine::RenderSystem::Get().RenderNow();
  // Copied out first, because the renderer goes with the rig and `mr` must not be used after the
  // destroy.
  std::shared_ptr<engine::Material> shared = mr->sharedMaterial;
  engine::DestroyImmediate(engine::Find("FluidRig"));
  EXPECT_FALSE(last->IsCreated());
  EXPECT_EQ(shared->GetTexture("_MainTex"), nullptr);
}

TEST_F(ColourHandOverTest, TheCameraEffectSwitchesOffWithoutASupportedMaterial) {
  ASSERT_TRUE(Play({}, 0));
  auto* o = engine::SceneObject::Create("Cam");
  o->AddComponent<engine::Camera>();
  auto* fx = o->AddComponent<Hydrel::MetaballCameraEffect>();
  rt().Frame();
  EXPECT_FALSE(fx->enabled());
  EXPECT_FALSE(fx->bgTargetTexture) << "released when switched off";
  // A second component on the same object, this time with a material set before its first frame,
  // stays on.
  auto* ok = o->AddComponent<Hydrel::MetaballCameraEffect>();
  ok->cutOutMaterial = std::make_shared<engine::Material>("FluidCutoff");
  rt().Frame();
  EXPECT_TRUE(ok->enabled());
  ASSERT_TRUE(ok->bgTargetTexture);
  EXPECT_EQ(ok->bgTargetTexture->width(), engine::Screen::width());
  // No value is checked after this; the draw itself has to run with the effect on.
  engine::RenderSystem::Get().RenderNow();
}

}  // namespace
