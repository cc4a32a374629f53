// The software rasteriser every renderer ends in: textured, coloured triangles
// shaded by a material into a pixel buffer.
//
// Raster space: pixels of the target, x to the right, y down from the top row;
// pixel (i, j) has its centre at (i + 0.5, j + 0.5). Texel space: u to the right,
// v down from the texture's top row, in texels.
// Drawing runs on the main thread only (scratch buffers and caches are shared).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

// 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct RasterAffine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 Linear(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  RasterAffine operator*(const RasterAffine& o) const;  // this after o
  RasterAffine Inverse() const;
  float Determinant() const { return a * d - b * c; }
  static RasterAffine FromMat4(const Mat4& m);  // the x-y part (z taken as 0)
  static RasterAffine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static RasterAffine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
};

// Where a draw lands: an image, a clip rectangle and, optionally, a rectangle that
// grows by whatever gets drawn (render textures keep it to clear cheaply).
struct DrawTarget {
  Bitmap* image = nullptr;
  IRect clip{};
  IRect* dirty = nullptr;
  float time = 0;
  // Calls with the same non-zero serial are parts (bands) of one draw: a reused stamp
  // counts it as one sighting.
  unsigned long long drawSerial = 0;
  static DrawTarget Of(Bitmap& img, IRect* dirty = nullptr) { return {&img, img.bounds(), dirty, 0, 0}; }
};

struct RasterVertex {
  Vec2 pos;      // raster space
  Vec2 uv;       // texel space
  Color color = Color::white();  // straight
};

// A material prepared for drawing (tint = draw colour × material "_Color").
struct Shading {
  const ShaderKind* kind = nullptr;
  ShaderParams params;
  Color tint = Color::white();
  // `drawn`: the texture the draw samples, when there is one.
  static Shading Prepare(const Material* m, Color color, const Texture* drawn = nullptr);
};

// Bits per triangle: 1 = edge v0→v1, 2 = v1→v2, 4 = v2→v0 are outer edges and get an
// anti-aliased rim; the other edges meet a neighbour exactly (top-left rule).
using EdgeFlags = uint8_t;

struct TriangleBatch {
  const RasterVertex* vertices = nullptr;
  const int* indices = nullptr;
  int indexCount = 0;
  const Texture* texture = nullptr;  // null: solid colour
  const Shading* shading = nullptr;
  const EdgeFlags* edges = nullptr;  // one per triangle; null: none anti-aliased
};

void DrawTriangles(DrawTarget& target, const TriangleBatch& batch);

// Convenience: an affine quad (a parallelogram) as two triangles. `corners` go
// bottom-left, bottom-right, top-right, top-left; `uv` likewise.
void DrawQuad(DrawTarget& target, const Vec2 corners[4], const Vec2 uv[4], const Texture* texture,
              const Shading& shading, Color color = Color::white(), EdgeFlags outer = 0);

// Fills a rectangle with a premultiplied colour, blending over (or replacing when opaque).
void FillRect(DrawTarget& target, const IRect& r, Pixel p);

// Pixel helpers shared by shader kinds.
namespace px {
inline Pixel Mul(Pixel p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {  // channels × (0..255)/255
  return PackPixel((PixelR(p) * (r + 1)) >> 8, (PixelG(p) * (g + 1)) >> 8, (PixelB(p) * (b + 1)) >> 8,
                   (PixelA(p) * (a + 1)) >> 8);
}
inline Pixel Scale(Pixel p, uint32_t k) {  // all channels × (0..256)/256
  uint32_t rb = ((p & 0xFF00FFu) * k >> 8) & 0xFF00FFu;
  uint32_t ag = (((p >> 8) & 0xFF00FFu) * k) & 0xFF00FF00u;
  return rb | ag;
}
inline Pixel Over(Pixel src, Pixel dst) {
  uint32_t ia = 256 - PixelA(src) - (PixelA(src) >> 7);  // 256 − a·256/255, close enough
  return src + Scale(dst, ia);
}
inline Pixel Lerp(Pixel a, Pixel b, uint32_t w) {  // w in 0..256
  uint32_t iw = 256 - w;
  uint32_t rb = (((a & 0xFF00FFu) * iw + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  uint32_t ag = (((a >> 8) & 0xFF00FFu) * iw + ((b >> 8) & 0xFF00FFu) * w) & 0xFF00FF00u;
  return rb | ag;
}
}  // namespace px

}  // namespace engine
