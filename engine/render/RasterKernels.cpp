// The per-pixel kernels spans run through: texel fetch (point and bilinear), tint
// and blend. SIMD code is written once over the pixel groups of RasterWide.h.
#include "engine/render/internal/RasterKernels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/internal/RasterWide.h"

namespace engine::raster {

#if defined(PINWORKS_AVX2_KERNELS)
int BlendOverAvx2(const Pixel* src, Pixel* dst, int n);  // RasterAvx2.cpp
#endif

namespace {
// Texels a bilinear span blends on the stack: a span is at most kChunk pixels, and
// at up to four texels a pixel plus the two clamping ends this covers it.
constexpr int kStackRow = 4 * kChunk + 2;
}  // namespace

// ---------------------------------------------------------------- fetch

void FetchPoint(const Bitmap& t, int32_t u, int32_t v, int32_t du, int32_t dv, Pixel* out, int n) {
  const int w = t.width(), h = t.height();
  if (dv == 0) {
    int y = std::clamp(v >> 16, 0, h - 1);
    const Pixel* row = t.row(y);
    if (du == 0x10000) {
      int x = u >> 16;
      int i = 0;
      for (; i < n && x < 0; ++i, ++x) out[i] = row[0];
      int run = std::min(n - i, w - x);
      if (run > 0) {
        std::memcpy(out + i, row + x, static_cast<size_t>(run) * sizeof(Pixel));
        i += run;
      }
      for (; i < n; ++i) out[i] = row[w - 1];
      return;
    }
    for (int i = 0; i < n; ++i, u += du) out[i] = row[std::clamp(u >> 16, 0, w - 1)];
    return;
  }
  for (int i = 0; i < n; ++i, u += du, v += dv)
    out[i] = t.at(std::clamp(u >> 16, 0, w - 1), std::clamp(v >> 16, 0, h - 1));
}

namespace {
#if defined(__SSE2__)
// Weight pairs for a horizontal lerp of two neighbouring texels held in one register:
// lanes 0–3 × (256 − w), lanes 4–7 × w.
struct LerpWeights {
  __m128i w[256];
  LerpWeights() {
    for (int i = 0; i < 256; ++i)
      w[i] = _mm_set_epi16(static_cast<short>(i), static_cast<short>(i), static_cast<short>(i), static_cast<short>(i),
                           static_cast<short>(256 - i), static_cast<short>(256 - i), static_cast<short>(256 - i),
                           static_cast<short>(256 - i));
  }
};
const LerpWeights& Weights() {
  static const LerpWeights w;
  return w;
}

// Two adjacent texels (8 bytes at p) blended by w: one output pixel.
inline Pixel LerpPair(const Pixel* p, const __m128i& weight) {
  const __m128i zero = _mm_setzero_si128();
  __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  __m128i m = _mm_mullo_epi16(t, weight);
  __m128i sum = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
  return static_cast<Pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

// Rows a and b blended by wy (0..256) into out, n pixels, four at a time.
void LerpRows(const Pixel* a, const Pixel* b, uint32_t wy, Pixel* out, int n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i wb = _mm_set1_epi16(static_cast<short>(wy)), wa = _mm_set1_epi16(static_cast<short>(256 - wy));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
  }
  for (; i < n; ++i) out[i] = px::Lerp(a[i], b[i], wy);
}
#endif
}  // namespace

void FetchBilinear(const Texture& tex, int32_t u, int32_t v, int32_t du, int32_t dv, Pixel* out, int n) {
  const Bitmap& t = tex.image;
  // Pixel centres that land on texel centres need no filtering. A hair off (rounding in
  // the geometry) still counts: over a whole row it drifts far less than a texel.
  auto nearCentre = [](int32_t c) {
    int32_t f = c & 0xFFFF;
    return f >= 0x8000 - 0x800 && f <= 0x8000 + 0x800;
  };
  if (dv == 0 && nearCentre(v) && (du == 0 || (std::abs(du - 0x10000) <= 1 && nearCentre(u)))) {
    FetchPoint(t, u, v, du == 0 ? 0 : 0x10000, 0, out, n);
    return;
  }
  const int w = t.width(), h = t.height();
  u -= 0x8000;
  v -= 0x8000;
  if (dv == 0) {
    int y0 = v >> 16;
    uint32_t wy = (static_cast<uint32_t>(v) >> 8) & 0xFF;
    int y1 = std::clamp(y0 + 1, 0, h - 1);
    y0 = std::clamp(y0, 0, h - 1);
    const Pixel* r0 = t.row(y0);
    const Pixel* r1 = t.row(y1);
    if (tex.uniformRows) {
      // Every texel of a row is the same (a vertical gradient): one colour per span.
      std::fill(out, out + n, px::Lerp(r0[0], r1[0], wy));
      return;
    }
#if defined(__SSE2__)
    // Blend the two rows once over the texels this span reads, then across.
    int32_t uEnd = u + du * (n - 1);
    int xa = std::clamp(std::min(u, uEnd) >> 16, 0, w - 1);
    int xb = std::clamp((std::max(u, uEnd) >> 16) + 1, 0, w - 1);
    int count = xb - xa + 1;
    Pixel stackRow[kStackRow];
    std::vector<Pixel> heapRow;
    Pixel* row = stackRow;
    if (count + 2 > kStackRow) {
      heapRow.resize(static_cast<size_t>(count) + 2);
      row = heapRow.data();
    }
    // row[0] repeats the first texel for clamping on the left; row[count + 1] on the right.
    LerpRows(r0 + xa, r1 + xa, wy, row + 1, count);
    row[0] = row[1];
    row[count + 1] = row[count];
    const LerpWeights& W = Weights();
    const __m128i zero = _mm_setzero_si128();
    auto index = [&](int32_t uu, uint32_t& wx) {
      int k = (uu >> 16) - xa + 1;
      wx = (static_cast<uint32_t>(uu) >> 8) & 0xFF;
      return std::clamp(k, 0, count);
    };
    int i = 0;
    // Four pixels a step: each reads its pair of texels, weighted, then summed by halves.
    for (; i + 4 <= n; i += 4) {
      uint32_t w0, w1, w2, w3;
      int k0 = index(u, w0), k1 = index(u + du, w1), k2 = index(u + 2 * du, w2), k3 = index(u + 3 * du, w3);
      u += 4 * du;
      __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + k0)), zero);
      __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + k1)), zero);
      __m128i c = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + k2)), zero);
      __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + k3)), zero);
      a = _mm_mullo_epi16(a, W.w[w0]);
      b = _mm_mullo_epi16(b, W.w[w1]);
      c = _mm_mullo_epi16(c, W.w[w2]);
      d = _mm_mullo_epi16(d, W.w[w3]);
      // Low halves with low halves, high with high: [a.lo b.lo] + [a.hi b.hi].
      __m128i ab = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
      __m128i cd = _mm_add_epi16(_mm_unpacklo_epi64(c, d), _mm_unpackhi_epi64(c, d));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm_packus_epi16(_mm_srli_epi16(ab, 8), _mm_srli_epi16(cd, 8)));
    }
    for (; i < n; ++i, u += du) {
      uint32_t wx;
      int k = index(u, wx);
      out[i] = LerpPair(row + k, W.w[wx]);
    }
#else
    for (int i = 0; i < n; ++i, u += du) {
      int x0 = u >> 16;
      uint32_t wx = (static_cast<uint32_t>(u) >> 8) & 0xFF;
      int x1 = std::clamp(x0 + 1, 0, w - 1);
      x0 = std::clamp(x0, 0, w - 1);
      Pixel top = px::Lerp(r0[x0], r0[x1], wx);
      Pixel bot = px::Lerp(r1[x0], r1[x1], wx);
      out[i] = px::Lerp(top, bot, wy);
    }
#endif
    return;
  }
  for (int i = 0; i < n; ++i, u += du, v += dv) {
    int x0 = u >> 16, y0 = v >> 16;
    uint32_t wx = (static_cast<uint32_t>(u) >> 8) & 0xFF;
    uint32_t wy = (static_cast<uint32_t>(v) >> 8) & 0xFF;
    int x1 = std::clamp(x0 + 1, 0, w - 1), y1 = std::clamp(y0 + 1, 0, h - 1);
    x0 = std::clamp(x0, 0, w - 1);
    y0 = std::clamp(y0, 0, h - 1);
    const Pixel* r0 = t.row(y0);
    const Pixel* r1 = t.row(y1);
#if defined(__SSE2__)
    if (x1 == x0 + 1) {
      Pixel pair[2] = {px::Lerp(r0[x0], r1[x0], wy), px::Lerp(r0[x1], r1[x1], wy)};
      out[i] = LerpPair(pair, Weights().w[wx]);
      continue;
    }
#endif
    Pixel top = px::Lerp(r0[x0], r0[x1], wx);
    Pixel bot = px::Lerp(r1[x0], r1[x1], wx);
    out[i] = px::Lerp(top, bot, wy);
  }
}

// ---------------------------------------------------------------- tint and blend

void TintSpan(Pixel* buf, int n, Pixel tint) {
  uint32_t r = PixelR(tint), g = PixelG(tint), b = PixelB(tint), a = PixelA(tint);
  int i = 0;
#if defined(__SSE2__)
  auto lane = [](uint32_t k) { return static_cast<short>(k + 1); };
  i = TintGroups<Pixels4>(buf, n, _mm_set_epi16(lane(a), lane(b), lane(g), lane(r), lane(a), lane(b), lane(g), lane(r)));
#endif
  for (; i < n; ++i) buf[i] = px::Mul(buf[i], r, g, b, a);
}

#if defined(PINWORKS_AVX2_KERNELS)
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

namespace {

void BlendOver(const Pixel* src, Pixel* dst, int n) {
  int i = 0;
#if defined(PINWORKS_AVX2_KERNELS)
  // Eight pixels a step where the processor has AVX2 (checked once at run time).
  if (n >= 8 && HasAvx2()) i = BlendOverAvx2(src, dst, n);
#endif
#if defined(__SSE2__)
  i += BlendOverGroups<Pixels4>(src + i, dst + i, n - i);
#endif
  for (; i < n; ++i) {
    Pixel sp = src[i];
    uint32_t a = PixelA(sp);
    if (a == 255) dst[i] = sp;
    else if (a != 0 || sp != 0) dst[i] = px::Over(sp, dst[i]);
  }
}

void BlendAdd(const Pixel* src, Pixel* dst, int n) {
  for (int i = 0; i < n; ++i) {
    Pixel s = src[i];
    if (s == 0) continue;
    Pixel d = dst[i];
    dst[i] = PackPixel(std::min<uint32_t>(255, PixelR(s) + PixelR(d)), std::min<uint32_t>(255, PixelG(s) + PixelG(d)),
                       std::min<uint32_t>(255, PixelB(s) + PixelB(d)), std::min<uint32_t>(255, PixelA(s) + PixelA(d)));
  }
}

}  // namespace

void FillSpan(Pixel* dst, int n, Pixel p) {
  int i = 0;
#if defined(__SSE2__)
  i = FillGroups<Pixels4>(dst, n, p);
#endif
  for (; i < n; ++i) dst[i] = p;
}

void Blend(BlendMode mode, const Pixel* src, Pixel* dst, int n) {
  switch (mode) {
    case BlendMode::Over: BlendOver(src, dst, n); break;
    case BlendMode::Additive: BlendAdd(src, dst, n); break;
    case BlendMode::Replace: std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(Pixel)); break;
  }
}

}  // namespace engine::raster
