// Cameras, sorting, render textures, materials and the screen through the running engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "RenderTestUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

using namespace engine;
using rt::Near;
using rt::RenderFixture;

namespace {

// The layer list is global, so TearDown puts back the plain one for other tests. Names are listed
// from back to front.
class Sorting : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    SortingLayer::SetLayers({"Back", "Default", "Front"});
  }
  void TearDown() override {
    SortingLayer::SetLayers({"Default"});
    RenderFixture::TearDown();
  }
};

// Two sprites at the same x and y, differing in layer, order and depth. aOnTop tells which one
// must show where they overlap.
struct SortCase {
  const char* name;
  const char* layerA;
  int orderA;
  float zA;
  const char* layerB;
  int orderB;
  float zB;
  bool aOnTop;
};

}  // namespace

TEST_F(Sorting, LayerThenOrderThenDepth) {
  // Layer decides first, then order, then depth. The camera looks along +z from z -10, so the
  // smaller z is nearer: -1 covers 1, and 3 is hidden by 2.
  const SortCase cases[] = {
      {"front layer beats a higher order", "Front", -5, 0, "Default", 100, 0, true},
      {"back layer loses to a lower order", "Back", 100, 0, "Default", -100, 0, false},
      {"same layer, higher order on top", "Default", 2, 0, "Default", 1, 0, true},
      {"same order, nearer the camera on top", "Default", 0, -1, "Default", 0, 1, true},
      {"same order, farther loses", "Default", 0, 3, "Default", 0, 2, false},
  };
  MakeCamera();
  for (const SortCase& c : cases) {
    auto* a = MakeSprite(rt::SolidSprite(Color::red()), {0, 0, c.zA}, "A");
    auto* b = MakeSprite(rt::SolidSprite(Color::blue()), {0, 0, c.zB}, "B");
    a->set_sortingLayerName(c.layerA);
    a->sortingOrder = c.orderA;
    b->set_sortingLayerName(c.layerB);
    b->sortingOrder = c.orderB;
    Draw();
    EXPECT_TRUE(Near(At(50, 50), c.aOnTop ? Color::red() : Color::blue())) << c.name << ": " << rt::Str(At(50, 50));
    // Both sprites go before the next case, or they would still be drawn over its pair.
    DestroyImmediate(&a->gameObject());
    DestroyImmediate(&b->gameObject());
  }
}

TEST_F(Sorting, LayerIdsStayWhenTheOrderChanges) {
  int back = SortingLayer::NameToID("Back");
  int front = SortingLayer::NameToID("Front");
  // Ids belong to names and survive the reordering, while a layer's value is its place in the
  // list: Front moves to the start and gets value 0. Ids are therefore what can be kept, and
  // values are what can be compared.
  SortingLayer::SetLayers({"Front", "Default", "Back"});
  EXPECT_EQ(SortingLayer::NameToID("Back"), back);
  EXPECT_EQ(SortingLayer::NameToID("Front"), front);
  EXPECT_EQ(SortingLayer::NameToID("Default"), 0);
  EXPECT_EQ(SortingLayer::GetLayerValueFromID(front), 0);
  // An id that no layer has sorts like Default, whereas an unknown name gives -1, which differs
  // from Default's id of 0.
  EXPECT_EQ(SortingLayer::GetLayerValueFromID(12345), SortingLayer::GetLayerValueFromID(0));
  EXPECT_EQ(SortingLayer::NameToID("Nope"), -1);
}

TEST_F(RenderFixture, FlipMirrorsAroundThePivot) {
  MakeCamera();
  struct Case {
    bool flipX, flipY;
    Color left, right;
  } cases[] = {{false, false, Color::red(), Color::blue()},
               {true, false, Color::blue(), Color::red()},
               {false, true, Color::red(), Color::blue()},
               {true, true, Color::blue(), Color::red()}};
  // The two probes lie on either side of the centre at x 50, so flipX swaps the colours. flipY
  // must leave them alone, as each half has one colour from top to bottom.
  auto* r = MakeSprite(rt::SplitSprite(Color::red(), Color::blue()), {0, 0, 0});
  for (const Case& c : cases) {
    r->flipX = c.flipX;
    r->flipY = c.flipY;
    Draw();
    EXPECT_TRUE(Near(At(47, 50), c.left)) << c.flipX << c.flipY << " " << rt::Str(At(47, 50));
    EXPECT_TRUE(Near(At(52, 50), c.right)) << c.flipX << c.flipY;
  }
}

TEST_F(RenderFixture, FlipYTurnsTheSpriteUpsideDown) {
  MakeCamera();
  Bitmap img(10, 10, Premultiply(Color::green()));
  for (int x = 0; x < 10; ++x) img.at(x, 0) = img.at(x, 1) = Premultiply(Color::red());  // top rows
  auto tex = std::make_shared<Texture>(std::move(img));
  tex->filterMode = FilterMode::Point;
  // Ten pixels per unit make the sprite 1 unit high, which is rows 45 to 54 on screen, counted
  // upwards. The two red rows are then 53 and 54, and after the flip 45 and 46.
  auto* r = MakeSprite(Sprite::Create(tex, {0, 0, 10, 10}, {0.5f, 0.5f}, 10), {0, 0, 0});
  Draw();
  EXPECT_TRUE(Near(At(50, 54), Color::red()));
  EXPECT_TRUE(Near(At(50, 45), Color::green()));
  r->flipY = true;
  Draw();
  EXPECT_TRUE(Near(At(50, 45), Color::red()));
  EXPECT_TRUE(Near(At(50, 54), Color::green()));
}

TEST_F(RenderFixture, CullingMaskByLayer) {
  Camera* cam = MakeCamera();
  auto* r = MakeSprite(rt::SolidSprite(Color::red()), {0, 0, 0});
  r->gameObject().set_layer(3);
  // The mask has one bit per layer. For layer 3, -1 (all bits) and 1 << 3 draw the sprite; the
  // inverse of that bit and 0 do not.
  for (auto [mask, drawn] : {std::pair{-1, true}, {1 << 3, true}, {~(1 << 3), false}, {0, false}}) {
    cam->cullingMask = mask;
    Draw();
    EXPECT_EQ(Near(At(50, 50), Color::red()), drawn) << "mask " << mask;
  }
}

TEST_F(RenderFixture, ClipPlanesCullByDistance) {
  MakeCamera();  // at z -10, near 0.3, far 1000
  auto* r = MakeSprite(rt::SolidSprite(Color::red()), {0, 0, 0});
  // Distance is z + 10. At -9.8 the sprite is 0.2 away, inside the near plane, and at -12 it is
  // behind the camera. At 989 it is 999 away and still drawn; at 991 it is 1001 away and past the
  // far plane.
  for (auto [z, drawn] : {std::pair{0.0f, true}, {-9.8f, false}, {-12.0f, false}, {989.0f, true}, {991.0f, false}}) {
    r->transform().set_position({0, 0, z});
    Draw();
    EXPECT_EQ(Near(At(50, 50), Color::red()), drawn) << "z " << z;
  }
}

TEST_F(RenderFixture, CamerasDrawInDepthOrder) {
  Camera* back = MakeCamera(Color::black());
  // The camera with the lower depth draws first, so its clear can't wipe what the front camera
  // draws.
  back->depth = -1;
  back->cullingMask = 1 << 0;
  Camera* front = MakeCamera(Color::black());
  front->depth = 1;
  front->clearColor = false;  // keeps what the first camera drew
  front->cullingMask = 1 << 5;
  MakeSprite(rt::SolidSprite(Color::red(), 40, 40), {0, 0, 0});
  auto* small = MakeSprite(rt::SolidSprite(Color::green()), {0, 0, 0});
  small->gameObject().set_layer(5);
  Draw();
  EXPECT_TRUE(Near(At(50, 50), Color::green()));
  // The 40-pixel red sprite spans pixels 30 to 69, so this probe sees the first camera's picture
  // beside the green sprite.
  EXPECT_TRUE(Near(At(30, 50), Color::red()));
  EXPECT_TRUE(Near(At(2, 2), Color::black()));
}

// A camera draws into a render texture; a quad shows it on the screen pixel for pixel.
TEST_F(RenderFixture, RenderTextureRoundTrip) {
  Camera* main = MakeCamera(Color::black());
  // The main camera leaves out layer 8, so the drop can reach the screen through the texture
  // alone.
  main->cullingMask = 1 << 0;
  Camera* effect = MakeCamera(Color::clear());
  effect->gameObject().set_tag("Untagged");
  // The lower depth fills the texture before the main camera samples it in the same frame.
  effect->depth = -1;
  effect->cullingMask = 1 << 8;
  auto rtex = std::make_shared<RenderTexture>(100, 100);
  effect->targetTexture = rtex;

  auto* drop = MakeSprite(rt::SolidSprite(Color::red(), 20, 10), {2, 1, 0});
  drop->gameObject().set_layer(8);

  auto* quadObj = SceneObject::Create("EffectQuad");
  quadObj->transform().set_localScale({10, 10, 1});  // the whole view
  auto* quad = quadObj->AddComponent<MeshRenderer>();
  quad->mesh = Mesh::Quad();
  quad->sharedMaterial = std::make_shared<Material>("Sprite");
  quad->sharedMaterial->SetTexture("_MainTex", rtex);

  Draw();
  ASSERT_TRUE(rtex->IsCreated());
  // The drop is 2 × 1 units around (2, 1), which is x 60 to 80 and y 55 to 65 counted upwards. The
  // dirty rectangle counts rows from the top, so its y runs from 100 - 65 = 35 to 100 - 55 = 45.
  // GetPixel below counts from the bottom.
  EXPECT_EQ(rtex->dirty, (IRect{60, 35, 80, 45}));
  EXPECT_TRUE(Near(rtex->image.GetPixel(70, 60), Color::red()));
  EXPECT_TRUE(Near(rtex->image.GetPixel(10, 10), Color::clear()));
  // Same pixels on the screen; elsewhere the screen's black shows through the clear texture.
  for (int y = 0; y < 100; y += 3)
    for (int x = 0; x < 100; x += 3) {
      Color want = Near(rtex->image.GetPixel(x, y), Color::red()) ? Color::red() : Color::black();
      ASSERT_TRUE(Near(At(x, y), want)) << x << "," << y;
    }

  // Moving the drop away and drawing again clears only what was drawn.
  drop->transform().set_position({-3, -3, 0});
  Draw();
  // The old spot lies outside the drop's new place, so it is clear only if the earlier dirty area
  // was wiped before drawing.
  EXPECT_TRUE(Near(rtex->image.GetPixel(70, 60), Color::clear()));
  EXPECT_TRUE(Near(rtex->image.GetPixel(20, 20), Color::red()));

  rtex->Release();
  EXPECT_FALSE(rtex->IsCreated());
  Draw();  // created again on use
  EXPECT_TRUE(rtex->IsCreated());
  rtex->Resize(50, 40);
  EXPECT_EQ(rtex->image.width(), 50);
  // A camera with a target texture takes its pixel size from that texture, so it follows the
  // resize.
  EXPECT_EQ(effect->pixelWidth(), 50);
}

// Alpha field 0..1 left to right through the cut-off family.
TEST(FluidMaterials, CutoffThresholdOnAKnownAlphaField) {
  RenderTexture field(256, 1);
  field.Create();
  field.Clear({0.2f, 0.4f, 0.6f, 0});  // the outline colour rides on the clear
  // Alpha is x / 255. Colours are premultiplied, so blue equal to alpha means pure blue at every
  // strength, with no red anywhere in the field.
  for (int x = 0; x < 256; ++x) field.image.at(x, 0) = PackPixel(0, 0, static_cast<uint32_t>(x), static_cast<uint32_t>(x));
  // Direct writes to the image don't update the dirty rectangle, so the written area has to be
  // marked by hand.
  field.dirty = field.image.bounds();  // written by hand

  Material regular("FluidCutoff");
  regular.SetFloat("_botmcut", 0.5f);
  regular.SetFloat("_constant", 0.25f);
  Bitmap out(256, 1, 0);
  DrawTarget t = DrawTarget::Of(out);
  Graphics::Blit(field, t, &regular);
  // The cut at 0.5 falls between x 127 (0.498) and x 128 (0.502). Alpha then ramps up over
  // _constant, 0.25, and is full from 0.75, which x 192 (0.753) has passed.
  for (int x = 0; x < 256; ++x) {
    uint32_t a = PixelA(out.at(x, 0));
    if (x <= 127) ASSERT_EQ(a, 0u) << x;
    else if (x >= 128 + 64) ASSERT_EQ(a, 255u) << x;
    else ASSERT_GT(a, 0u) << x;
  }
  // Just above the cut the colour leans to the outline colour; deep inside it is the drops'.
  Color rim = Unpremultiply(out.at(150, 0)), core = Unpremultiply(out.at(255, 0));
  // The drops hold no red, so any red at x 150 comes from the outline colour.
  EXPECT_GT(rim.r, 0.05f);
  EXPECT_NEAR(core.b, 1.0f, 0.02f);
  EXPECT_NEAR(core.r, 0.0f, 0.02f);

  Material toon("FluidToon");
  // Below 0.4 nothing shows, from 0.4 to 0.6 the stroke colour, above that the fill. In pixels the
  // borders are 0.4 × 255 = 102 and 0.6 × 255 = 153, so 101 is clear, 150 is stroke and 160 is
  // fill.
  toon.SetFloat("_Cutoff", 0.4f);
  toon.SetFloat("_Stroke", 0.2f);
  toon.SetColor("_Color", Color::green());
  toon.SetColor("_StrokeColor", Color::red());
  Bitmap out2(256, 1, 0);
  DrawTarget t2 = DrawTarget::Of(out2);
  Graphics::Blit(field, t2, &toon);
  struct Probe {
    int x;
    Color want;
  } probes[] = {{50, Color::clear()}, {101, Color::clear()}, {120, Color::red()}, {150, Color::red()},
                {160, Color::green()}, {250, Color::green()}};
  for (auto& p : probes) EXPECT_TRUE(Near(Unpremultiply(out2.at(p.x, 0)), p.want)) << p.x;
}

TEST(FluidMaterials, ToonSchemesPickByDropTint) {
  Bitmap field(3, 1);
  field.at(0, 0) = PackPixel(200, 0, 0, 200);  // scheme 1 (red drops)
  field.at(1, 0) = PackPixel(0, 200, 0, 200);  // scheme 2
  field.at(2, 0) = PackPixel(200, 200, 200, 200);  // white drops: the material's own
  Texture tex(field);
  // Point sampling keeps the neighbouring tints from mixing, since the tint is what picks the
  // scheme.
  tex.filterMode = FilterMode::Point;
  Material toon("FluidToon");
  toon.SetFloat("_Cutoff", 0.3f);
  toon.SetFloat("_Stroke", 0.1f);
  toon.SetColor("_Color", Color::white());
  // Each scheme takes two entries in a row, so scheme 1 starts at index 0 and scheme 2 at index 2.
  // The second colour stays black here, and would show if the stroke were drawn in place of the
  // fill.
  std::vector<Color> colors(12, Color::black());
  colors[0] = Color::blue();    // scheme 1 fill
  colors[2] = Color::yellow();  // scheme 2 fill
  std::vector<float> values(12, 0.3f);
  // Both schemes get a cut-off of 0.3 and a stroke of 0.1. The drops' alpha, 200 / 255 = 0.78, is
  // well above 0.4, so each pixel shows its fill colour.
  values[1] = values[3] = 0.1f;
  toon.SetColorArray("_colorArray", colors);
  toon.SetFloatArray("_cutOffStrokeArray", values);
  Bitmap out(3, 1, 0);
  DrawTarget t = DrawTarget::Of(out);
  Graphics::Blit(tex, t, &toon);
  EXPECT_TRUE(Near(Unpremultiply(out.at(0, 0)), Color::blue()));
  EXPECT_TRUE(Near(Unpremultiply(out.at(1, 0)), Color::yellow()));
  EXPECT_TRUE(Near(Unpremultiply(out.at(2, 0)), Color::white()));
}

TEST(FluidMaterials, GrayScaleAndUnknownShader) {
  Bitmap src(1, 1, Premultiply({1, 0, 0, 1}));
  Texture tex(src);
  Material grey("GrayScale");
  Bitmap out(1, 1, 0);
  DrawTarget t = DrawTarget::Of(out);
  Graphics::Blit(tex, t, &grey);
  Color c = Unpremultiply(out.at(0, 0));
  EXPECT_NEAR(c.r, c.g, 0.01f);
  EXPECT_NEAR(c.g, c.b, 0.01f);
  // Red counts for about 0.3 of the brightness, so the result is a weighted grey and not the plain
  // average of 0.33.
  EXPECT_NEAR(c.r, 0.3f, 0.02f);

  Material unknown("NoSuchShader");
  // The constructor falls back to the "Sprite" shader for an unknown name, while Load returns
  // null.
  EXPECT_EQ(unknown.shaderName(), "Sprite");
  EXPECT_EQ(Material::Load("NoSuchMaterialOrShader"), nullptr);
  EXPECT_NE(Material::Load("FluidToon"), nullptr);
  // Load gives the same object for the same name, so a change made to a loaded material is seen by
  // everyone who loaded it.
  EXPECT_EQ(Material::Load("FluidToon"), Material::Load("FluidToon"));
}

TEST_F(RenderFixture, RendererMaterialIsCopiedOnFirstUse) {
  MakeCamera();
  auto shared = std::make_shared<Material>("Sprite");
  auto* a = MakeSprite(rt::SolidSprite(Color::white()), {-2, 0, 0});
  auto* b = MakeSprite(rt::SolidSprite(Color::white()), {2, 0, 0});
  a->sharedMaterial = b->sharedMaterial = shared;
  // material() gives this renderer a copy of its own, so the black tint must not reach the shared
  // material or b. Writing through sharedMaterial would change both sprites.
  a->material()->set_color(Color::black());
  EXPECT_EQ(shared->color(), Color::white());
  Draw();
  EXPECT_TRUE(Near(At(30, 50), Color::black()));
  EXPECT_TRUE(Near(At(70, 50), Color::white()));
}

TEST_F(RenderFixture, ScreenWorldRoundTripMatchesPixels) {
  Camera* cam = MakeCamera();
  cam->transform().set_position({3, -1, -10});
  // Half the view height is 4 units, so 100 pixels show 8 units: 12.5 pixels per unit. The dots
  // use the same figure and stay 2 × 2 pixels on screen.
  cam->orthographicSize = 4;
  for (Vec3 w : {Vec3{3, -1, 0}, Vec3{4.5f, 0.25f, 0}, Vec3{0.2f, -3.9f, 0}}) {
    Vec3 s = cam->WorldToScreenPoint(w);
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, w.x, 1e-4f);
    EXPECT_NEAR(back.y, w.y, 1e-4f);
    auto* dot = MakeSprite(rt::SolidSprite(Color::green(), 2, 2, 12.5f), w);
    Draw();
    // Truncating gives the pixel that holds the point. World (4.5, 0.25) is (1.5, 1.25) from the
    // camera, so it lands at 50 + 18.75 = 68.75 and 50 + 15.6 = 65.6, in pixel (68, 65).
    int px = static_cast<int>(s.x), py = static_cast<int>(s.y);
    EXPECT_TRUE(Near(At(px, py), Color::green())) << w.x << "," << w.y << " at " << px << "," << py;
    EXPECT_TRUE(Near(At(px + 2, py), Color::black()));
    DestroyImmediate(&dot->gameObject());
  }
}

TEST_F(RenderFixture, PngWrittenAndReadBack) {
  MakeCamera(Color{0.1f, 0.2f, 0.3f, 1});
  MakeSprite(rt::SolidSprite({1, 0.5f, 0, 1}), {0, 0, 0});
  Draw();
  std::string path = ::testing::TempDir() + "/render_test_shot.png";
  ASSERT_TRUE(RenderSystem::Get().WritePng(path));
  auto back = Bitmap::ReadPng(path);
  ASSERT_TRUE(back);
  // An opaque picture loses nothing between premultiplied and straight alpha, so the pixels must
  // match exactly.
  EXPECT_EQ(back->pixels, RenderSystem::Get().framebuffer().pixels);
  ASSERT_TRUE(RenderSystem::Get().CaptureScreenshot(path, 2));
  auto big = Bitmap::ReadPng(path);
  ASSERT_TRUE(big);
  // The second argument scales the picture: 100 pixels × 2.
  EXPECT_EQ(big->width(), 200);
  std::remove(path.c_str());

  // Straight alpha survives the trip within rounding.
  Bitmap half(2, 1);
  half.SetPixel(0, 0, {1, 0, 0, 0.5f});
  half.SetPixel(1, 0, {0.2f, 0.4f, 0.6f, 0.25f});
  ASSERT_TRUE(half.WritePng(path));
  auto h2 = Bitmap::ReadPng(path);
  ASSERT_TRUE(h2);
  EXPECT_TRUE(Near(h2->GetPixel(0, 0), half.GetPixel(0, 0), 0.02f));
  // At alpha 0.25 a premultiplied channel has about 64 steps, each worth roughly 0.016 once
  // divided out again, hence the wider tolerance.
  EXPECT_TRUE(Near(h2->GetPixel(1, 0), half.GetPixel(1, 0), 0.03f));
  std::remove(path.c_str());

  // A path that can't be opened is reported through the return value: false from the writer and an
  // empty result from the reader.
  EXPECT_FALSE(RenderSystem::Get().framebuffer().WritePng("/nonexistent-dir/x/y.png"));
  EXPECT_FALSE(Bitmap::ReadPng("/nonexistent-dir/x.png"));
}

// Without anyone asking for pixels, frames do not draw.
TEST_F(RenderFixture, DrawsOnlyWhenAsked) {
  MakeCamera();
  MakeSprite(rt::SolidSprite(Color::red()), {0, 0, 0});
  RenderSystem& rs = RenderSystem::Get();
  Runtime::Get().RunFrames(5);
  EXPECT_EQ(rs.framesDrawn(), 0);
  // A request is good for one frame, so of the next three one draws. The count then goes from 1 to
  // 4 as drawing every frame adds three.
  rs.RequestFrame();
  Runtime::Get().RunFrames(3);
  EXPECT_EQ(rs.framesDrawn(), 1);
  rs.SetDrawEveryFrame(true);
  Runtime::Get().RunFrames(3);
  EXPECT_EQ(rs.framesDrawn(), 4);
  EXPECT_TRUE(Near(At(50, 50), Color::red()));
}

TEST_F(RenderFixture, ScreenSizeFollowsTheScreen) {
  MakeCamera(Color::blue());
  Screen::SetSize(30, 60);
  // The framebuffer takes the new size at the next draw. (29, 59) is its last pixel in both
  // directions, so the camera's clear has to cover the whole of the new size.
  const Bitmap& img = Draw();
  EXPECT_EQ(img.width(), 30);
  EXPECT_EQ(img.height(), 60);
  EXPECT_TRUE(Near(At(29, 59), Color::blue()));
}

TEST_F(RenderFixture, NoCameraGivesBlack) {
  const Bitmap& img = Draw();
  // The background is opaque black, not transparent.
  EXPECT_EQ(img.at(0, 0), PackPixel(0, 0, 0, 255));
}

TEST_F(RenderFixture, ScreenPassesDrawInOrderWithClips) {
  MakeCamera(Color::black());
  RenderSystem& rs = RenderSystem::Get();
  std::vector<int> calls;
  // Added first but with the higher number, so it must run second. Otherwise the red rectangle of
  // the other pass would cover the green one.
  rs.AddScreenPass(10, [&](ScreenCanvas& c) {
    calls.push_back(10);
    c.DrawRect(Mat4{}, {10, 10, 30, 30}, Color::green());
  });
  int tok = rs.AddScreenPass(0, [&](ScreenCanvas& c) {
    calls.push_back(0);
    c.DrawRect(Mat4{}, {0, 0, 100, 100}, Color::red());
    // Rectangles are x, y, width and height. The blue one spans 50 to 90 but the clip lets through
    // 60 to 70, so the probes at 55 and 75 still find red.
    c.PushClip({60, 60, 10, 10});
    c.DrawRect(Mat4{}, {50, 50, 40, 40}, Color::blue());
    c.PopClip();
    c.PopClip();  // unmatched: logged, harmless
  });
  Draw();
  EXPECT_EQ(calls, (std::vector<int>{0, 10}));
  EXPECT_TRUE(Near(At(20, 20), Color::green()));
  EXPECT_TRUE(Near(At(5, 5), Color::red()));
  EXPECT_TRUE(Near(At(65, 65), Color::blue()));
  EXPECT_TRUE(Near(At(55, 55), Color::red()));
  EXPECT_TRUE(Near(At(75, 75), Color::red()));
  rs.RemoveScreenPass(tok);
  Draw();
  // This point lies outside the green rectangle of the remaining pass, so the camera's black shows
  // again.
  EXPECT_TRUE(Near(At(5, 5), Color::black()));
}

TEST_F(RenderFixture, ScreenCanvasSpritesAndMaterials) {
  MakeCamera(Color::black());
  auto sprite = rt::SolidSprite({1, 0, 0, 1}, 4, 4);
  Material grey("GrayScale");
  RenderSystem::Get().AddScreenPass(0, [&](ScreenCanvas& c) {
    c.DrawSprite(Mat4{}, {0, 0, 20, 20}, *sprite, Color::white());
    c.DrawSprite(Mat4{}, {30, 0, 20, 20}, *sprite, Color::white(), SpriteDrawMode::Simple, &grey);
    std::vector<ScreenVertex> v = {{{60, 0}, {}, Color::red()}, {{100, 0}, {}, Color::blue()}, {{80, 40}, {}, Color::green()}};
    // Index 7 has no vertex among the three given. That triangle is dropped and the first one is
    // still drawn.
    c.DrawTriangles(v, {0, 1, 2, 0, 1, 7});  // the second triangle is out of range
  });
  Draw();
  EXPECT_TRUE(Near(At(10, 10), Color::red()));
  Color g = At(40, 10);
  EXPECT_NEAR(g.r, g.g, 0.02f);
  // A quarter of the way up the triangle the corners weigh 0.375 red, 0.375 blue and 0.25 green,
  // so all three channels must show.
  Color mid = At(80, 10);
  EXPECT_GT(mid.g, 0.1f);
  EXPECT_GT(mid.r, 0.1f);
  EXPECT_GT(mid.b, 0.1f);
}

TEST_F(RenderFixture, TextThroughTheCanvas) {
  MakeCamera(Color::black());
  auto font = Font::Load();
  ASSERT_TRUE(font);
  RenderSystem::Get().AddScreenPass(0, [&](ScreenCanvas& c) {
    c.DrawText(Mat4{}, {5, 40}, "Hi", *font, 30, Color::white());
  });
  Draw();
  int lit = 0, litOutside = 0;
  const Bitmap& img = RenderSystem::Get().framebuffer();
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      bool on = img.GetPixel(x, y).r > 0.5f;
      // The box leaves room around the two letters, so the test depends on where the text lands
      // and not on exact glyph shapes.
      bool inBox = x >= 5 && x < 50 && y >= 35 && y < 65;
      lit += on && inBox;
      litOutside += on && !inBox;
    }
  EXPECT_GT(lit, 60);
  EXPECT_EQ(litOutside, 0);
  Vec2 size = font->Measure("Hi\nthere", 30);
  // Two lines take more than twice the font size, so line spacing exceeds the size itself. The
  // width is that of the longest line, here "there".
  EXPECT_GT(size.y, 60);
  EXPECT_GT(size.x, font->Measure("Hi", 30).x);
  EXPECT_EQ(Font::Load("NoSuchFont"), nullptr);
}

namespace {
// An image effect is handed the finished camera picture and has to write the target itself, so it
// copies the source first and then inverts the copy in place. Alpha is set to 255 and not
// inverted, as an opaque picture would otherwise turn transparent.
struct Inverter : CameraImageEffect {
  void OnRenderImage(RenderTexture& source, DrawTarget& dst) override {
    Graphics::Blit(source, dst);
    for (Pixel& p : dst.image->pixels) p = PackPixel(255 - PixelR(p), 255 - PixelG(p), 255 - PixelB(p), 255);
  }
};
}  // namespace

TEST_F(RenderFixture, CameraImageEffectWritesTheTarget) {
  Camera* cam = MakeCamera(Color::black());
  cam->gameObject().AddComponent<Inverter>();
  MakeSprite(rt::SolidSprite(Color::red()), {0, 0, 0});
  Draw();
  // Red inverts to cyan and the black background to white, which shows that the effect covers the
  // whole target and not just the sprite.
  EXPECT_TRUE(Near(At(50, 50), {0, 1, 1, 1}));
  EXPECT_TRUE(Near(At(5, 5), Color::white()));
}
