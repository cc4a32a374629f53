// The rasteriser on its own: edges shared by neighbouring triangles, blending,
// sampling and anti-aliased rims.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Raster.h"

using namespace engine;

namespace {

Shading Plain(Color c = Color::white()) { return Shading::Prepare(nullptr, c); }

// Counts of pixels by value.
int CountValue(const Bitmap& img, Pixel p) {
  int n = 0;
  for (Pixel q : img.pixels) n += q == p;
  return n;
}

}  // namespace

// Half-transparent quads at many angles and offsets: every covered pixel is blended
// exactly once, so no seam along the diagonal and no gap between neighbouring quads.
TEST(Raster, SharedEdgesBlendOnce) {
  const Pixel half = Premultiply({1, 0, 0, 0.5f});
  for (float angle : {0.0f, 17.0f, 45.0f, 90.0f, 133.0f}) {
    for (float offset : {0.0f, 0.5f, 0.25f}) {
      Bitmap img(64, 64, 0);
      DrawTarget t = DrawTarget::Of(img);
      Shading sh = Plain({1, 0, 0, 0.5f});
      float a = angle * kDeg2Rad;
      Vec2 ax{std::cos(a) * 10, std::sin(a) * 10}, ay{-std::sin(a) * 10, std::cos(a) * 10};
      Vec2 c{32 + offset, 32 + offset};
      // Two quads side by side sharing an edge.
      for (int k = 0; k < 2; ++k) {
        Vec2 o = c + ax * static_cast<float>(k - 1);
        Vec2 corners[4] = {o, o + ax, o + ax + ay, o + ay};
        Vec2 uv[4] = {};
        DrawQuad(t, corners, uv, nullptr, sh);
      }
      int covered = 0;
      for (Pixel p : img.pixels) {
        if (p == 0) continue;
        ++covered;
        ASSERT_EQ(p, half) << "angle " << angle << " offset " << offset;
      }
      // Two 10×10 squares: 200 pixel centres, give or take the boundary.
      EXPECT_NEAR(covered, 200, 12) << "angle " << angle;
    }
  }
}

TEST(Raster, OverBlendAndAdditive) {
  Bitmap img(4, 1, Premultiply({0, 0, 1, 1}));
  DrawTarget t = DrawTarget::Of(img);
  FillRect(t, {0, 0, 2, 1}, Premultiply({1, 0, 0, 0.5f}));
  Color c = img.GetPixel(0, 0);
  EXPECT_NEAR(c.r, 0.5f, 0.01f);
  EXPECT_NEAR(c.b, 0.5f, 0.01f);
  EXPECT_NEAR(c.a, 1.0f, 0.01f);

  Material add("Additive");
  Shading sh = Shading::Prepare(&add, {1, 0, 0, 1});
  Vec2 corners[4] = {{2, 1}, {4, 1}, {4, 0}, {2, 0}};
  Vec2 uv[4] = {};
  DrawQuad(t, corners, uv, nullptr, sh);
  EXPECT_EQ(img.at(3, 0), PackPixel(255, 0, 255, 255));
}

// A texture drawn at one texel per pixel comes out unchanged, filtered or not.
TEST(Raster, OneToOneSamplingIsExact) {
  Bitmap src(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) src.at(x, y) = PackPixel(x * 15, y * 30, 7, 255);
  for (FilterMode mode : {FilterMode::Point, FilterMode::Bilinear}) {
    Texture tex(src);
    tex.filterMode = mode;
    Bitmap dst(16, 8, 0);
    DrawTarget t = DrawTarget::Of(dst);
    Vec2 corners[4] = {{0, 8}, {16, 8}, {16, 0}, {0, 0}};
    Vec2 uv[4] = {{0, 8}, {16, 8}, {16, 0}, {0, 0}};
    DrawQuad(t, corners, uv, &tex, Plain());
    EXPECT_EQ(dst.pixels, src.pixels);
  }
}

TEST(Raster, BilinearBlendsNeighbours) {
  Bitmap src(2, 1);
  src.at(0, 0) = PackPixel(0, 0, 0, 255);
  src.at(1, 0) = PackPixel(255, 255, 255, 255);
  Texture tex(src);
  Bitmap dst(8, 1, 0);
  DrawTarget t = DrawTarget::Of(dst);
  Vec2 corners[4] = {{0, 1}, {8, 1}, {8, 0}, {0, 0}};
  Vec2 uv[4] = {{0, 1}, {2, 1}, {2, 0}, {0, 0}};
  DrawQuad(t, corners, uv, &tex, Plain());
  // Ends clamp to the edge texels; the middle ramps up.
  EXPECT_EQ(PixelR(dst.at(0, 0)), 0u);
  EXPECT_EQ(PixelR(dst.at(7, 0)), 255u);
  for (int x = 1; x < 8; ++x) EXPECT_GE(PixelR(dst.at(x, 0)), PixelR(dst.at(x - 1, 0)));
  EXPECT_NEAR(static_cast<int>(PixelR(dst.at(4, 0))), 159, 6);
}

TEST(Raster, ClipAndDirtyRect) {
  Bitmap img(20, 20, 0);
  IRect dirty{};
  DrawTarget t = DrawTarget::Of(img, &dirty);
  t.clip = {5, 5, 10, 10};
  Vec2 corners[4] = {{0, 20}, {20, 20}, {20, 0}, {0, 0}};
  Vec2 uv[4] = {};
  DrawQuad(t, corners, uv, nullptr, Plain({0, 1, 0, 1}));
  EXPECT_EQ(CountValue(img, PackPixel(0, 255, 0, 255)), 25);
  EXPECT_EQ(dirty, (IRect{5, 5, 10, 10}));
}

// Outer edges flagged for anti-aliasing get partial coverage; the diagonal does not.
TEST(Raster, AntiAliasedRim) {
  Bitmap img(40, 40, 0);
  DrawTarget t = DrawTarget::Of(img);
  float a = 30 * kDeg2Rad;
  Vec2 c{20, 20}, ax{std::cos(a) * 8, std::sin(a) * 8}, ay{-std::sin(a) * 8, std::cos(a) * 8};
  Vec2 corners[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
  Vec2 uv[4] = {};
  DrawQuad(t, corners, uv, nullptr, Plain(), Color::white(), 1);
  int partial = 0, full = 0;
  double sum = 0;
  for (Pixel p : img.pixels) {
    uint32_t al = PixelA(p);
    if (al == 255) ++full;
    else if (al > 0) ++partial;
    sum += al / 255.0;
  }
  EXPECT_GT(partial, 40);
  EXPECT_GT(full, 150);
  // Total coverage is the area of the 16 × 16 square.
  EXPECT_NEAR(sum, 256.0, 8.0);
}

TEST(Raster, DegenerateAndHugeGeometryIsSafe) {
  Bitmap img(16, 16, 0);
  DrawTarget t = DrawTarget::Of(img);
  Vec2 uv[4] = {};
  Vec2 flat[4] = {{1, 1}, {5, 1}, {5, 1}, {1, 1}};
  DrawQuad(t, flat, uv, nullptr, Plain());
  Vec2 nan[4] = {{NAN, 1}, {5, 1}, {5, 5}, {1, 5}};
  DrawQuad(t, nan, uv, nullptr, Plain());
  Vec2 huge[4] = {{-1e9f, 1e9f}, {1e9f, 1e9f}, {1e9f, -1e9f}, {-1e9f, -1e9f}};
  DrawQuad(t, huge, uv, nullptr, Plain({0, 0, 1, 1}));
  EXPECT_EQ(CountValue(img, PackPixel(0, 0, 255, 255)), 256);
}

// The second draw of a quad at the same size, tint and quarter-pixel phase comes from a
// cached resample: it must look the same as the first.
TEST(Raster, RepeatedDrawsMatchTheFirst) {
  Bitmap pattern(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      pattern.at(x, y) = Premultiply({x / 15.0f, y / 15.0f, 0.5f, (x + y) % 5 == 0 ? 0.5f : 1.0f});
  Texture tex(pattern);
  Material grey("GrayScale");
  const Material* kinds[] = {nullptr, &grey};
  for (const Material* m : kinds) {
    Shading sh = Shading::Prepare(m, {1, 0.8f, 0.6f, 0.9f});
    auto drawAll = [&](Bitmap& img) {
      DrawTarget t = DrawTarget::Of(img);
      for (Vec2 at : {Vec2{3.25f, 4.5f}, Vec2{20.75f, 9.0f}, Vec2{40.0f, 30.25f}}) {
        float w = 24, h = 18;  // 1.5 × 1.125 scale
        Vec2 corners[4] = {{at.x, at.y + h}, {at.x + w, at.y + h}, {at.x + w, at.y}, at};
        Vec2 uv[4] = {{0, 16}, {16, 16}, {16, 0}, {0, 0}};
        DrawQuad(t, corners, uv, &tex, sh);
        // Mirrored too.
        Vec2 flipped[4] = {corners[1], corners[0], corners[3], corners[2]};
        DrawQuad(t, flipped, uv, &tex, sh);
      }
    };
    Bitmap first(64, 64, PackPixel(40, 40, 40, 255)), second = first, third = first;
    drawAll(first);
    drawAll(second);
    drawAll(third);
    for (const Bitmap* img : {&second, &third})
      for (size_t i = 0; i < first.pixels.size(); ++i) {
        Pixel a = first.pixels[i], b = img->pixels[i];
        for (int sh8 = 0; sh8 < 32; sh8 += 8) {
          int d = static_cast<int>((a >> sh8) & 0xFF) - static_cast<int>((b >> sh8) & 0xFF);
          ASSERT_LE(std::abs(d), 1) << "pixel " << i % 64 << "," << i / 64;
        }
      }
  }
}
