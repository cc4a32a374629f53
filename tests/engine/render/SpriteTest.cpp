// Sprite descriptions: vector shapes rasterised with anti-aliasing, broken input,
// sliced and tiled layout, and the game's own sprite set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "RenderTestUtil.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"

using namespace engine;
using rt::Near;
using rt::RenderFixture;

namespace {

// Adds up coverage in whole pixels: an opaque pixel counts 1 and a half-covered one about 0.5. For
// an opaque shape the sum is therefore its area in pixels, soft edges included.
double AlphaSum(const Sprite& s) {
  double sum = 0;
  for (Pixel p : s.texture->image.pixels) sum += PixelA(p) / 255.0;
  return sum;
}

// The text itself must be valid JSON, since this form of parse throws otherwise; only the
// description inside it may be wrong.
std::shared_ptr<Sprite> Make(const char* text) { return Sprite::FromJson(json::parse(text), "test"); }

// Collects warnings while alive.
struct Warnings {
  std::vector<std::string> lines;
  int token;
  Warnings() {
    // The lambda keeps this object's address, so the destructor has to remove it before the object
    // goes.
    token = Log::AddListener([this](LogType t, const std::string& m, const std::string&) {
      if (t == LogType::Warning || t == LogType::Error) lines.push_back(m);
    });
  }
  ~Warnings() { Log::RemoveListener(token); }
};

}  // namespace

TEST(VectorSprites, ShapesCoverTheirArea) {
  struct Case {
    const char* desc;
    // Expected alpha sum in pixels. The rounded rect loses (4 - π) × 10² = 85.8 at its corners,
    // the polygon loses its 20 × 20 hole, and the butt-capped stroke is exactly 44 × 6 = 264. The
    // clipped rect keeps 10 of its 20 columns at half opacity: 320.
    double area;
  } cases[] = {
      {R"({"size": [64, 64], "shapes": [{"type": "circle", "center": [32, 32], "radius": 20, "fill": "#ffffff"}]})",
       3.14159265 * 400},
      {R"({"size": [64, 64], "shapes": [{"type": "rect", "rect": [10.5, 10.25, 20, 30], "fill": "#ffffff"}]})", 600},
      {R"({"size": [64, 64], "shapes": [{"type": "ellipse", "center": [32, 32], "radii": [25, 10], "rotation": 30, "fill": "#ffffff"}]})",
       3.14159265 * 250},
      {R"({"size": [64, 64], "shapes": [{"type": "rect", "rect": [0, 0, 40, 40], "radius": 10, "fill": "#ffffff"}]})",
       1600 - (4 - 3.14159265) * 100},
      {R"({"size": [64, 64], "shapes": [{"type": "polygon", "points": [[0, 0], [40, 0], [40, 40], [0, 40]],
          "holes": [[[10, 10], [30, 10], [30, 30], [10, 30]]], "fill": "#ffffff"}]})",
       1600 - 400},
      {R"({"size": [64, 64], "shapes": [{"type": "stroke", "points": [[10, 32], [54, 32]], "width": 6, "cap": "butt", "color": "#ffffff"}]})",
       44 * 6},
      // Half opacity, and a shape partly outside the canvas is clipped.
      {R"({"size": [64, 64], "shapes": [{"type": "rect", "rect": [-10, 0, 20, 64], "fill": "#ffffff", "opacity": 0.5}]})",
       0.5 * 10 * 64},
  };
  for (const Case& c : cases) {
    auto s = Make(c.desc);
    ASSERT_TRUE(s) << c.desc;
    // The slack is 1.5% plus 2 pixels, so the circle of area 1256.6 may be off by about 21.
    EXPECT_NEAR(AlphaSum(*s), c.area, c.area * 0.015 + 2) << c.desc;
  }
}

TEST(VectorSprites, EdgesAreAntiAliased) {
  auto s = Make(R"({"size": [64, 64], "shapes": [{"type": "circle", "center": [32, 32], "radius": 20.3, "fill": "#ff0000"}]})");
  // A circle of radius 20.3 has an edge about 127 pixels long, so more than 80 partly covered
  // pixels is a modest demand. Hard edges would give none.
  int partial = 0;
  for (Pixel p : s->texture->image.pixels)
    if (PixelA(p) > 0 && PixelA(p) < 255) ++partial;
  EXPECT_GT(partial, 80);
  // Inside is solid red, premultiplied.
  EXPECT_EQ(s->texture->image.at(32, 32), PackPixel(255, 0, 0, 255));
}

TEST(VectorSprites, GradientsAndOutlines) {
  auto s = Make(R"({"size": [100, 10], "pivot": [0, 1], "pixelsPerUnit": 50, "border": [1, 2, 3, 4], "shapes": [
      {"type": "rect", "rect": [0, 0, 100, 10], "fill": {"linear": {"from": [0, 0], "to": [100, 0],
        "stops": [[0, "#000000"], [1, "#ffffff"]]}}}]})");
  ASSERT_TRUE(s);
  // Pixel 1 has its centre 1.5% along the gradient, and pixel 98 at 98.5%.
  EXPECT_LT(s->texture->image.GetPixel(1, 5).r, 0.05f);
  EXPECT_GT(s->texture->image.GetPixel(98, 5).r, 0.95f);
  EXPECT_NEAR(s->texture->image.GetPixel(50, 5).r, 0.5f, 0.03f);
  EXPECT_EQ(s->pivot, Vec2(0, 1));
  // 100 × 10 pixels at 50 pixels per unit make 2 × 0.2 units.
  EXPECT_EQ(s->size(), Vec2(2, 0.2f));
  // The fourth number of the border list ends up in w.
  EXPECT_EQ(s->border.w, 4);

  auto ring = Make(R"({"size": [64, 64], "shapes": [{"type": "circle", "center": [32, 32], "radius": 20,
      "fill": {"radial": {"center": [32, 32], "radius": 20, "stops": [[0, "#ffffff"], [1, "#0000ff"]]}},
      "outline": {"width": 4, "color": "#ff0000"}}]})");
  const Bitmap& img = ring->texture->image;
  EXPECT_TRUE(Near(img.GetPixel(32, 32), Color::white(), 0.05f));
  EXPECT_TRUE(Near(img.GetPixel(32 + 20, 32), Color::red(), 0.05f));  // on the outline
  // This pixel's centre lies about 15.5 of 20 from the middle. Going from white to blue, red has
  // dropped to about 0.22 there while blue stays full.
  Color inner = img.GetPixel(32 + 15, 32);
  EXPECT_GT(inner.b, inner.r);
}

// Each entry parses as JSON but breaks a rule of the description. The result may be null or a
// sprite made from what was usable; both are accepted as long as something is logged.
TEST(VectorSprites, BrokenDescriptionsLogAndNeverCrash) {
  const char* broken[] = {
      R"([1, 2, 3])",
      R"({"shapes": []})",
      R"({"size": [0, 10]})",
      R"({"size": [16, 16], "shapes": [{"type": "triangle"}]})",
      R"({"size": [16, 16], "shapes": [{"type": "circle", "center": [8, 8], "radius": -1, "fill": "#fff"}]})",
      R"({"size": [16, 16], "shapes": [{"type": "rect", "rect": [0, 0, 4], "fill": "#ffffff"}]})",
      R"({"size": [16, 16], "shapes": [{"type": "rect", "rect": [0, 0, 4, 4], "fill": "blue"}]})",
      R"({"size": [16, 16], "shapes": [{"type": "polygon", "points": [[0, 0], [1]], "fill": "#ffffff"}]})",
      R"({"size": [16, 16], "shapes": [{"type": "rect", "rect": ["a", 0, 4, 4], "fill": "#ffffff"}]})",
      R"({"size": [16, 16], "shapes": [{"type": "rect", "rect": [0, 0, 4, 4], "fill": {"linear": {"from": [0, 0]}}}]})",
      R"({"size": [16, 16], "pixelsPerUnit": -3, "pivot": "middle", "border": [1, 2], "shapes": {}})",
      R"({"size": [100000, 100000], "shapes": []})",
  };
  for (const char* b : broken) {
    // A new collector for each case, so a warning from one entry cannot stand in for a silent one.
    Warnings w;
    auto s = Sprite::FromJson(json::parse(b), "broken");
    EXPECT_FALSE(w.lines.empty()) << b;
    if (s) {
      // Holds the 100000 × 100000 entry to a bounded texture, if it yields a sprite at all.
      EXPECT_LE(s->texture->width(), 2048);
      // Sizes are pixels divided by this value, so the -3 in the list must not survive.
      EXPECT_GT(s->pixelsPerUnit, 0);
    }
  }
}

// The first Find logs and caches the placeholder and the second returns the same object. The count
// of one holds only if nothing has looked this name up since the cache was last empty.
TEST(VectorSprites, MissingSpriteIsMagentaAndLoggedOnce) {
  Warnings w;
  auto a = Sprite::Find("NoSuchSpriteAnywhere");
  auto b = Sprite::Find("NoSuchSpriteAnywhere");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(a->placeholder);
  // Counted before the next lookup of an unknown name, which may log a line of its own.
  EXPECT_EQ(w.lines.size(), 1u);
  EXPECT_EQ(a->texture->image.at(16, 16), PackPixel(255, 0, 255, 255));
  EXPECT_TRUE(Sprite::Find("../../etc/passwd")->placeholder);
  // Having a cached placeholder does not make the name exist.
  EXPECT_FALSE(Sprite::Exists("NoSuchSpriteAnywhere"));
}

// Layout in local units of a 10 × 10 pixel sprite at 10 pixels per unit, 2-pixel borders.
TEST(SpriteLayout, SlicedKeepsCornersAndTiledRepeats) {
  auto s = rt::SolidSprite(Color::white());
  s->border = {2, 2, 2, 2};
  std::vector<SpritePiece> pieces;
  // At 0.1 units per pixel, the 3 × 1 box is 30 × 10 sprite pixels. Borders on all four sides cut
  // it into three by three pieces.
  LayoutSprite(*s, {0, 0, 3, 1}, SpriteDrawMode::Sliced, 0.1f, pieces);
  ASSERT_EQ(pieces.size(), 9u);
  EXPECT_EQ(pieces[0].local, (Rect{0, 0, 0.2f, 0.2f}));      // bottom-left corner keeps its size
  // Pieces run row by row from the bottom-left, so index 4 is the centre: 3 - 0.2 - 0.2 = 2.6
  // units wide.
  EXPECT_NEAR(pieces[4].local.width, 2.6f, 1e-5f);             // the centre stretches
  // The uv is in texture pixels: 10 less 2 on each side leaves 6.
  EXPECT_EQ(pieces[4].uv, (Rect{2, 2, 6, 6}));

  // Emptied before each layout so that the counts and indexes below belong to that layout alone.
  pieces.clear();
  s->border = {};
  // One tile is 1 unit wide, so 2.5 units take two whole tiles and half of a third, which uses 5
  // of the 10 texture columns.
  LayoutSprite(*s, {0, 0, 2.5f, 1}, SpriteDrawMode::Tiled, 0.1f, pieces);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[2].local.x, 2.0f);
  EXPECT_NEAR(pieces[2].uv.width, 5.0f, 1e-4f);  // the last tile is cut, not squeezed

  pieces.clear();
  s->border = {4, 4, 4, 4};
  LayoutSprite(*s, {0, 0, 0.4f, 0.4f}, SpriteDrawMode::Sliced, 0.1f, pieces);  // smaller than the borders
  // Two 4-pixel borders want 0.8 units but only 0.4 are there, so they have to shrink. The widths
  // along the bottom row must add up to the box exactly, without overlap.
  float w = 0;
  for (auto& p : pieces)
    if (p.local.y == 0) w += p.local.width;
  EXPECT_NEAR(w, 0.4f, 1e-5f);
}

// The same sprite drawn tiled and sliced at 3 × 1 units: tiles repeat the marker column,
// slices stretch the middle.
TEST_F(RenderFixture, TiledAndSlicedSizesOnScreen) {
  MakeCamera();
  Bitmap img(10, 10, Premultiply(Color::white()));
  // Columns 0 and 1 are the red marker; where they turn up on screen shows how the sprite was
  // repeated or stretched.
  for (int y = 0; y < 10; ++y) img.at(0, y) = img.at(1, y) = Premultiply(Color::red());
  auto tex = std::make_shared<Texture>(std::move(img));
  // Point filtering keeps the marker's edges hard, so whole columns can be compared.
  tex->filterMode = FilterMode::Point;
  auto sprite = Sprite::Create(tex, {0, 0, 10, 10}, {0, 0.5f}, 10, {2, 0, 2, 0});
  // The pivot is on the left edge, so x = -2 puts that edge at pixel 30, and a width of 3 units
  // ends after pixel 59.
  auto* r = MakeSprite(sprite, {-2, 0, 0});
  r->size = {3, 1};
  // Reads row 50 of the last drawn frame, so each change needs a Draw before this is called.
  auto redColumns = [&] {
    std::vector<int> xs;
    for (int x = 0; x < 100; ++x)
      if (Near(At(x, 50), Color::red())) xs.push_back(x);
    return xs;
  };
  r->drawMode = SpriteDrawMode::Tiled;
  Draw();
  // Left border (2 px) fixed, then the middle (6 px: no red) tiled across 26 px.
  EXPECT_EQ(redColumns(), (std::vector<int>{30, 31}));
  EXPECT_TRUE(Near(At(59, 50), Color::white()));
  EXPECT_TRUE(Near(At(60, 50), Color::black()));
  r->drawMode = SpriteDrawMode::Simple;
  Draw();
  EXPECT_EQ(redColumns(), (std::vector<int>{30, 31}));
  EXPECT_TRUE(Near(At(40, 50), Color::black()));  // simple ignores size: one unit wide

  // The renderer shares this sprite, so the change takes effect at the next Draw.
  sprite->border = {};
  r->drawMode = SpriteDrawMode::Tiled;
  Draw();
  // Without borders the whole 10-pixel sprite repeats, and the marker comes back every 10 pixels.
  EXPECT_EQ(redColumns(), (std::vector<int>{30, 31, 40, 41, 50, 51}));
  r->drawMode = SpriteDrawMode::Sliced;  // no borders: stretched
  Draw();
  std::vector<int> stretched = redColumns();
  ASSERT_FALSE(stretched.empty());
  EXPECT_EQ(stretched.front(), 30);
  // Stretched three times, the 2 red columns become 6, from 30 to 35.
  EXPECT_EQ(stretched.back(), 35);
}

// Every sprite of the game rasterises without a warning and shows something; the
// contact sheet goes to PINWORKS_SPRITE_SHEET when set, for a look.
TEST_F(RenderFixture, GameSpritesAllLoad) {
  auto names = Sprite::AllNames();
  ASSERT_GE(names.size(), 20u);
  for (const char* must : {"WhiteSquare", "WhiteCircle", "SoftCircle", "Hero", "Princess", "Goblin", "Archer", "Bug",
                           "StoneWall", "WallBank", "WallCastle", "WallMuseum", "Pin", "SliderBar", "Chest",
                           "GoldPile", "Coin", "Heart", "UIPanel", "UIButton", "SkyMorning", "SkyDay", "SkyEvening",
                           "SkyNight", "Logo"})
    EXPECT_NE(std::find(names.begin(), names.end(), must), names.end()) << must;
  Warnings w;
  // Sprites cached by earlier tests would come back without loading, and their warnings would be
  // missed. The collector is already listening at this point.
  Sprite::ClearCache();
  // Six cells of 180 pixels to a row, with the number of rows rounded up.
  Bitmap sheet(6 * 180, static_cast<int>((names.size() + 5) / 6) * 180, PackPixel(60, 70, 80, 255));
  DrawTarget t = DrawTarget::Of(sheet);
  for (size_t i = 0; i < names.size(); ++i) {
    auto s = Sprite::Find(names[i]);
    ASSERT_FALSE(s->placeholder) << names[i];
    // At least 5% of the sprite's area must be covered: a 100 × 100 sprite needs an alpha sum
    // above 500.
    EXPECT_GT(AlphaSum(*s), 0.05 * s->rect.width * s->rect.height) << names[i];
    // Fits the sprite into 170 pixels, up or down, which leaves a margin of 5 in its cell.
    float k = std::min(170.0f / s->rect.width, 170.0f / s->rect.height);
    float x = static_cast<float>(i % 6) * 180 + 5, y = static_cast<float>(i / 6) * 180 + 5;
    // This w hides the warning collector inside the loop; after the loop the name means the
    // collector again.
    float w = s->rect.width * k, h = s->rect.height * k;
    Vec2 corners[4] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
    Vec2 uv[4] = {{0, s->rect.height}, {s->rect.width, s->rect.height}, {s->rect.width, 0}, {0, 0}};
    DrawQuad(t, corners, uv, s->texture.get(), Shading::Prepare(nullptr, Color::white()));
  }
  EXPECT_TRUE(w.lines.empty()) << w.lines.front();
  // The sheet is drawn on every run, but written only when the variable gives a path.
  if (const char* out = std::getenv("PINWORKS_SPRITE_SHEET")) sheet.WritePng(out);
}
