#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace engine {

RasterAffine RasterAffine::operator*(const RasterAffine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
          b * o.tx + d * o.ty + ty};
}

RasterAffine RasterAffine::Inverse() const {
  float det = Determinant();
  if (std::fabs(det) < 1e-20f) return {0, 0, 0, 0, 0, 0};
  float id = 1.0f / det;
  RasterAffine r{d * id, -b * id, -c * id, a * id, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

RasterAffine RasterAffine::FromMat4(const Mat4& m) { return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]}; }

namespace {

constexpr int kChunk = 256;

inline int32_t ToFixed(float v) {
  double d = static_cast<double>(v) * 65536.0;
  d = std::clamp(d, -2147483000.0, 2147483000.0);
  return static_cast<int32_t>(d >= 0 ? d + 0.5 : d - 0.5);
}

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
    Pixel stackRow[1026];
    std::vector<Pixel> heapRow;
    Pixel* row = stackRow;
    if (count + 2 > 1026) {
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
  const __m128i zero = _mm_setzero_si128();
  const __m128i k = _mm_set_epi16(static_cast<short>(a + 1), static_cast<short>(b + 1), static_cast<short>(g + 1),
                                  static_cast<short>(r + 1), static_cast<short>(a + 1), static_cast<short>(b + 1),
                                  static_cast<short>(g + 1), static_cast<short>(r + 1));
  for (; i + 4 <= n; i += 4) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + i));
    __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), k), 8);
    __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), k), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) buf[i] = px::Mul(buf[i], r, g, b, a);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define PINWORKS_AVX2_BLEND 1
// Eight pixels a step where the processor has AVX2 (checked once at run time).
__attribute__((target("avx2"))) int BlendOverAvx2(const Pixel* src, Pixel* dst, int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i k256 = _mm256_set1_epi16(256);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    __m256i alpha = _mm256_and_si256(s, alphaMask);
    if (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask))) == 0xFFFFFFFFu) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
      continue;
    }
    if (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(s, zero))) == 0xFFFFFFFFu) continue;
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
    __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, 0xFF), 0xFF);
    __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, 0xFF), 0xFF);
    __m256i klo = _mm256_sub_epi16(_mm256_sub_epi16(k256, alo), _mm256_srli_epi16(alo, 7));
    __m256i khi = _mm256_sub_epi16(_mm256_sub_epi16(k256, ahi), _mm256_srli_epi16(ahi, 7));
    __m256i dlo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), klo), 8);
    __m256i dhi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), khi), 8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_adds_epu8(_mm256_packus_epi16(dlo, dhi), s));
  }
  return i;
}
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

void BlendOver(const Pixel* src, Pixel* dst, int n) {
  int i = 0;
#if defined(PINWORKS_AVX2_BLEND)
  if (n >= 8 && HasAvx2()) i = BlendOverAvx2(src, dst, n);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i k256 = _mm_set1_epi16(256);
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i alpha = _mm_and_si128(s, alphaMask);
    int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask));
    if (opaque == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    // Broadcast each pixel's alpha to its four lanes; scale = 256 − a − a/128.
    __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
    __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
    __m128i klo = _mm_sub_epi16(_mm_sub_epi16(k256, alo), _mm_srli_epi16(alo, 7));
    __m128i khi = _mm_sub_epi16(_mm_sub_epi16(k256, ahi), _mm_srli_epi16(ahi, 7));
    __m128i dlo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), klo), 8);
    __m128i dhi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), khi), 8);
    __m128i out = _mm_adds_epu8(_mm_packus_epi16(dlo, dhi), s);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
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

void Blend(BlendMode mode, const Pixel* src, Pixel* dst, int n) {
  switch (mode) {
    case BlendMode::Over: BlendOver(src, dst, n); break;
    case BlendMode::Additive: BlendAdd(src, dst, n); break;
    case BlendMode::Replace: std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(Pixel)); break;
  }
}

// ---------------------------------------------------------------- spans

struct SpanJob {
  const Texture* texture = nullptr;
  const Bitmap* tex = nullptr;
  bool bilinear = true;
  int32_t u = 0, v = 0, du = 0, dv = 0;
  bool varying = false;
  int32_t c[4]{}, dc[4]{};  // premultiplied 0..255, 16.16
  Pixel tint = 0xFFFFFFFFu;
  const uint16_t* cov = nullptr;  // 0..256 per pixel
  const Shading* sh = nullptr;
  const IRect* texDirty = nullptr;  // texels that may be non-transparent, when known
};

// Narrows a span to the pixels that read inside the texture's drawn area; false when
// none do. Only rows of constant v going right are narrowed.
bool NarrowToDirty(const SpanJob& job, int& x, int& n) {
  const IRect& d = *job.texDirty;
  if (d.empty()) return false;
  if (job.dv != 0 || job.du <= 0) return true;
  // Bilinear reads reach one texel further.
  int y = job.v >> 16;
  if (y < d.y0 - 1 || y > d.y1) return false;
  int64_t lo = (static_cast<int64_t>(d.x0 - 1) << 16) - job.u;
  int64_t hi = (static_cast<int64_t>(d.x1 + 1) << 16) - job.u;
  int64_t first = lo <= 0 ? 0 : (lo + job.du - 1) / job.du;
  int64_t last = hi <= 0 ? 0 : (hi + job.du - 1) / job.du;  // exclusive
  first = std::min<int64_t>(first, n);
  last = std::min<int64_t>(last, n);
  if (first >= last) return false;
  x += static_cast<int>(first);
  n = static_cast<int>(last - first);
  return true;
}

void RunSpan(DrawTarget& t, int x, int y, int n, SpanJob& job) {
  if (n <= 0) return;
  const ShaderKind& kind = *job.sh->kind;
  if (job.texDirty && !job.cov && kind.clearIsEmpty && kind.blend != BlendMode::Replace) {
    int x0 = x;
    if (!NarrowToDirty(job, x, n)) return;
    job.u += job.du * (x - x0);
    job.v += job.dv * (x - x0);
    if (job.varying)
      for (int k = 0; k < 4; ++k) job.c[k] += job.dc[k] * (x - x0);
  }
  Pixel* dst = t.image->row(y) + x;
  const bool white = job.tint == 0xFFFFFFFFu;
  // Solid colour, nothing per pixel: blend the tint straight in.
  if (!job.tex && !job.varying && !job.cov && !kind.process) {
    Pixel s = job.tint;
    if (kind.blend == BlendMode::Replace || (kind.blend == BlendMode::Over && PixelA(s) == 255)) {
      std::fill(dst, dst + n, s);
      return;
    }
    if (s == 0) return;
    if (kind.blend == BlendMode::Over) {
      for (int i = 0; i < n; ++i) dst[i] = px::Over(s, dst[i]);
      return;
    }
  }
  // A vertical gradient read along a row is one colour: fill or blend it straight in.
  if (job.texture && job.texture->uniformRows && job.bilinear && job.dv == 0 && !job.varying && !job.cov &&
      !kind.process && kind.blend == BlendMode::Over) {
    const Bitmap& img = job.texture->image;
    int32_t v = job.v - 0x8000;
    int y0 = std::clamp(v >> 16, 0, img.height() - 1), y1 = std::clamp((v >> 16) + 1, 0, img.height() - 1);
    Pixel c = px::Lerp(img.row(y0)[0], img.row(y1)[0], (static_cast<uint32_t>(v) >> 8) & 0xFF);
    if (!white) TintSpan(&c, 1, job.tint);
    job.u += job.du * n;
    if (PixelA(c) == 255) std::fill(dst, dst + n, c);
    else if (c != 0)
      for (int i = 0; i < n; ++i) dst[i] = px::Over(c, dst[i]);
    return;
  }
  ShadeContext ctx{&job.sh->params, x, y, t.image->width(), t.image->height(), t.time};
  Pixel buf[kChunk];
  int done = 0;
  while (done < n) {
    int m = std::min(n - done, kChunk);
    if (job.tex) {
      if (job.bilinear) FetchBilinear(*job.texture, job.u, job.v, job.du, job.dv, buf, m);
      else FetchPoint(*job.tex, job.u, job.v, job.du, job.dv, buf, m);
      job.u += job.du * m;
      job.v += job.dv * m;
      if (job.varying) {
        int32_t c0 = job.c[0], c1 = job.c[1], c2 = job.c[2], c3 = job.c[3];
        for (int i = 0; i < m; ++i) {
          buf[i] = px::Mul(buf[i], static_cast<uint32_t>(std::clamp(c0 >> 16, 0, 255)),
                           static_cast<uint32_t>(std::clamp(c1 >> 16, 0, 255)),
                           static_cast<uint32_t>(std::clamp(c2 >> 16, 0, 255)),
                           static_cast<uint32_t>(std::clamp(c3 >> 16, 0, 255)));
          c0 += job.dc[0];
          c1 += job.dc[1];
          c2 += job.dc[2];
          c3 += job.dc[3];
        }
      } else if (!white) {
        TintSpan(buf, m, job.tint);
      }
    } else if (job.varying) {
      int32_t c0 = job.c[0], c1 = job.c[1], c2 = job.c[2], c3 = job.c[3];
      for (int i = 0; i < m; ++i) {
        uint32_t a = static_cast<uint32_t>(std::clamp(c3 >> 16, 0, 255));
        buf[i] = PackPixel(std::min<uint32_t>(a, static_cast<uint32_t>(std::clamp(c0 >> 16, 0, 255))),
                           std::min<uint32_t>(a, static_cast<uint32_t>(std::clamp(c1 >> 16, 0, 255))),
                           std::min<uint32_t>(a, static_cast<uint32_t>(std::clamp(c2 >> 16, 0, 255))), a);
        c0 += job.dc[0];
        c1 += job.dc[1];
        c2 += job.dc[2];
        c3 += job.dc[3];
      }
    } else {
      std::fill(buf, buf + m, job.tint);
    }
    if (job.varying)
      for (int k = 0; k < 4; ++k) job.c[k] += job.dc[k] * m;
    if (job.cov) {
      for (int i = 0; i < m; ++i) buf[i] = px::Scale(buf[i], job.cov[done + i]);
    }
    if (kind.process) {
      ctx.x = x + done;
      kind.process(buf, m, ctx);
    }
    Blend(kind.blend, buf, dst + done, m);
    done += m;
  }
}

// ---------------------------------------------------------------- triangles

struct Edge {
  float ax, ay, bx, by, slope;
  bool valid;
};

Edge MakeEdge(Vec2 p, Vec2 q) {
  // The same endpoints in the same order for both triangles that share an edge.
  if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
  Edge e{p.x, p.y, q.x, q.y, 0, q.y > p.y};
  if (e.valid) e.slope = (q.x - p.x) / (q.y - p.y);
  return e;
}

inline bool Crosses(const Edge& e, float y) { return e.valid && y >= e.ay && y < e.by; }
inline float CrossX(const Edge& e, float y) { return e.ax + (y - e.ay) * e.slope; }

struct Gradients {
  float dudx, dudy, dvdx, dvdy;
  float dcdx[4], dcdy[4];
};

struct TriSetup {
  Vec2 p[3];
  Vec2 uv[3];
  float col[3][4];  // premultiplied 0..255
  bool varying;
  Pixel tint;
  Gradients g;
  Edge e[3];
};

void Attr(const TriSetup& s, float x, float y, float& u, float& v) {
  float dx = x - s.p[0].x, dy = y - s.p[0].y;
  u = s.uv[0].x + s.g.dudx * dx + s.g.dudy * dy;
  v = s.uv[0].y + s.g.dvdx * dx + s.g.dvdy * dy;
}

void SetupSpan(const TriSetup& s, float x, float y, SpanJob& job) {
  float u, v;
  Attr(s, x, y, u, v);
  job.u = ToFixed(u);
  job.v = ToFixed(v);
  job.du = ToFixed(s.g.dudx);
  job.dv = ToFixed(s.g.dvdx);
  job.varying = s.varying;
  job.tint = s.tint;
  if (s.varying) {
    float dx = x - s.p[0].x, dy = y - s.p[0].y;
    for (int k = 0; k < 4; ++k) {
      job.c[k] = ToFixed(s.col[0][k] + s.g.dcdx[k] * dx + s.g.dcdy[k] * dy);
      job.dc[k] = ToFixed(s.g.dcdx[k]);
    }
  }
}

void RasterTriangle(DrawTarget& t, const TriSetup& s, bool perPixel, EdgeFlags flags,
                    SpanJob& job) {
  const IRect& clip = t.clip;
  float ymin = std::min({s.p[0].y, s.p[1].y, s.p[2].y});
  float ymax = std::max({s.p[0].y, s.p[1].y, s.p[2].y});
  float xmin = std::min({s.p[0].x, s.p[1].x, s.p[2].x});
  float xmax = std::max({s.p[0].x, s.p[1].x, s.p[2].x});
  float pad = perPixel ? 1.0f : 0.0f;
  if (xmax + pad < static_cast<float>(clip.x0) || xmin - pad > static_cast<float>(clip.x1) ||
      ymax + pad < static_cast<float>(clip.y0) || ymin - pad > static_cast<float>(clip.y1))
    return;
  int j0 = std::max(clip.y0, static_cast<int>(std::floor(ymin - pad)));
  int j1 = std::min(clip.y1, static_cast<int>(std::ceil(ymax + pad)) + 1);
  if (j0 >= j1) return;
  IRect drawn{clip.x1, j1, clip.x0, j0};

  if (!perPixel) {
    for (int j = j0; j < j1; ++j) {
      float yc = static_cast<float>(j) + 0.5f;
      float xs[2];
      int found = 0;
      for (const Edge& e : s.e)
        if (found < 2 && Crosses(e, yc)) xs[found++] = CrossX(e, yc);
      if (found < 2) continue;
      float xl = std::min(xs[0], xs[1]), xr = std::max(xs[0], xs[1]);
      int i0 = static_cast<int>(std::ceil(xl - 0.5f));
      int i1 = static_cast<int>(std::ceil(xr - 0.5f));
      i0 = std::max(i0, clip.x0);
      i1 = std::min(i1, clip.x1);
      if (i0 >= i1) continue;
      SetupSpan(s, static_cast<float>(i0) + 0.5f, yc, job);
      job.cov = nullptr;
      RunSpan(t, i0, j, i1 - i0, job);
      drawn.x0 = std::min(drawn.x0, i0);
      drawn.x1 = std::max(drawn.x1, i1);
      drawn.y0 = std::min(drawn.y0, j);
      drawn.y1 = std::max(drawn.y1, j + 1);
    }
  } else {
    // Edge functions with interior positive, in pixels from the edge.
    struct EdgeFn {
      float nx, ny, c;  // distance = nx*x + ny*y + c
      bool outer;
      bool tieWins;
    } fn[3];
    for (int k = 0; k < 3; ++k) {
      Vec2 p = s.p[k], q = s.p[(k + 1) % 3];
      Vec2 r = s.p[(k + 2) % 3];
      Vec2 a = p, bq = q;
      if (bq.y < a.y || (bq.y == a.y && bq.x < a.x)) std::swap(a, bq);
      float ex = bq.x - a.x, ey = bq.y - a.y;
      float len = std::sqrt(ex * ex + ey * ey);
      if (len < 1e-12f) len = 1e-12f;
      // E(x, y) = ex*(y - a.y) - ey*(x - a.x)
      float sideR = ex * (r.y - a.y) - ey * (r.x - a.x);
      float sign = sideR >= 0 ? 1.0f : -1.0f;
      fn[k] = {-ey * sign / len, ex * sign / len, (ey * a.x - ex * a.y) * sign / len,
               (flags & (1u << k)) != 0, sign > 0};
    }
    uint16_t cov[kChunk];
    for (int j = j0; j < j1; ++j) {
      float yc = static_cast<float>(j) + 0.5f;
      // The triangle's extent over this row and its neighbours, grown by a pixel.
      float lo = 1e30f, hi = -1e30f;
      float ya = std::max(ymin, yc - 1.0f), yb = std::min(ymax, yc + 1.0f);
      if (ya > yb) continue;
      for (int k = 0; k < 3; ++k) {
        if (s.p[k].y >= ya && s.p[k].y <= yb) {
          lo = std::min(lo, s.p[k].x);
          hi = std::max(hi, s.p[k].x);
        }
        for (float yy : {ya, yb}) {
          const Edge& e = s.e[k];
          if (e.valid && yy >= e.ay && yy <= e.by) {
            float x = CrossX(e, yy);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
          }
        }
      }
      if (lo > hi) continue;
      int i0 = std::max(clip.x0, static_cast<int>(std::floor(lo - 1.0f)));
      int i1 = std::min(clip.x1, static_cast<int>(std::ceil(hi + 1.0f)));
      while (i0 < i1) {
        int m = std::min(i1 - i0, kChunk);
        int first = -1, last = -1;
        for (int i = 0; i < m; ++i) {
          float xc = static_cast<float>(i0 + i) + 0.5f;
          float c = 1.0f;
          for (const EdgeFn& f : fn) {
            float d = f.nx * xc + f.ny * yc + f.c;
            if (f.outer) {
              c = std::min(c, std::clamp(d + 0.5f, 0.0f, 1.0f));
            } else if (d < 0 || (d == 0 && !f.tieWins)) {
              c = 0;
            }
          }
          cov[i] = static_cast<uint16_t>(std::lround(c * 256.0f));
          if (cov[i]) {
            if (first < 0) first = i;
            last = i;
          }
        }
        if (first >= 0) {
          int start = i0 + first, count = last - first + 1;
          SetupSpan(s, static_cast<float>(start) + 0.5f, yc, job);
          job.cov = cov + first;
          // RunSpan indexes coverage from the span start.
          RunSpan(t, start, j, count, job);
          job.cov = nullptr;
          drawn.x0 = std::min(drawn.x0, start);
          drawn.x1 = std::max(drawn.x1, start + count);
          drawn.y0 = std::min(drawn.y0, j);
          drawn.y1 = std::max(drawn.y1, j + 1);
        }
        i0 += m;
      }
    }
  }
  if (t.dirty && !drawn.empty()) *t.dirty = t.dirty->Union(drawn);
}

}  // namespace

Shading Shading::Prepare(const Material* m, Color color, const Texture* drawn) {
  Shading s;
  const Material& mat = m ? *m : *Material::Default();
  s.kind = &mat.shader();
  s.tint = color * mat.color();
  if (s.kind->prepare) s.kind->prepare(mat, drawn, s.params);
  return s;
}

void DrawTriangles(DrawTarget& target, const TriangleBatch& b) {
  if (!target.image || target.image->empty() || !b.vertices || !b.indices || !b.shading || !b.shading->kind) return;
  target.clip = target.clip.Intersect(target.image->bounds());
  if (target.clip.empty()) return;
  const Bitmap* tex = b.texture && !b.texture->image.empty() ? &b.texture->image : nullptr;
  SpanJob job;
  job.tex = tex;
  job.texture = tex ? b.texture : nullptr;
  if (auto* rt = dynamic_cast<const RenderTexture*>(job.texture)) job.texDirty = &rt->dirty;
  job.bilinear = b.texture && b.texture->filterMode == FilterMode::Bilinear;
  job.sh = b.shading;
  const Color tint = b.shading->tint;
  for (int i = 0; i + 2 < b.indexCount; i += 3) {
    TriSetup s;
    for (int k = 0; k < 3; ++k) {
      const RasterVertex& v = b.vertices[b.indices[i + k]];
      s.p[k] = v.pos;
      s.uv[k] = v.uv;
      Color c = v.color * tint;
      float a = std::clamp(c.a, 0.0f, 1.0f);
      s.col[k][0] = std::clamp(c.r, 0.0f, 1.0f) * a * 255.0f;
      s.col[k][1] = std::clamp(c.g, 0.0f, 1.0f) * a * 255.0f;
      s.col[k][2] = std::clamp(c.b, 0.0f, 1.0f) * a * 255.0f;
      s.col[k][3] = a * 255.0f;
    }
    if (!std::isfinite(s.p[0].x + s.p[0].y + s.p[1].x + s.p[1].y + s.p[2].x + s.p[2].y)) continue;
    float area2 = (s.p[1].x - s.p[0].x) * (s.p[2].y - s.p[0].y) - (s.p[2].x - s.p[0].x) * (s.p[1].y - s.p[0].y);
    if (std::fabs(area2) < 1e-8f) continue;
    s.varying = false;
    for (int k = 1; k < 3; ++k)
      for (int q = 0; q < 4; ++q)
        if (std::fabs(s.col[k][q] - s.col[0][q]) > 0.25f) s.varying = true;
    if (!s.varying) {
      if (s.col[0][3] < 0.5f) continue;
      auto r = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
      s.tint = PackPixel(r(s.col[0][0]), r(s.col[0][1]), r(s.col[0][2]), r(s.col[0][3]));
    }
    float inv = 1.0f / area2;
    float x1 = s.p[1].x - s.p[0].x, y1 = s.p[1].y - s.p[0].y;
    float x2 = s.p[2].x - s.p[0].x, y2 = s.p[2].y - s.p[0].y;
    auto gx = [&](float a0, float a1, float a2) { return ((a1 - a0) * y2 - (a2 - a0) * y1) * inv; };
    auto gy = [&](float a0, float a1, float a2) { return ((a2 - a0) * x1 - (a1 - a0) * x2) * inv; };
    s.g.dudx = gx(s.uv[0].x, s.uv[1].x, s.uv[2].x);
    s.g.dudy = gy(s.uv[0].x, s.uv[1].x, s.uv[2].x);
    s.g.dvdx = gx(s.uv[0].y, s.uv[1].y, s.uv[2].y);
    s.g.dvdy = gy(s.uv[0].y, s.uv[1].y, s.uv[2].y);
    if (s.varying)
      for (int q = 0; q < 4; ++q) {
        s.g.dcdx[q] = gx(s.col[0][q], s.col[1][q], s.col[2][q]);
        s.g.dcdy[q] = gy(s.col[0][q], s.col[1][q], s.col[2][q]);
      }
    for (int k = 0; k < 3; ++k) s.e[k] = MakeEdge(s.p[k], s.p[(k + 1) % 3]);
    // A batch with rims rasterises all its triangles per pixel so shared edges agree.
    EdgeFlags flags = b.edges ? b.edges[i / 3] : 0;
    RasterTriangle(target, s, b.edges != nullptr, flags, job);
  }
}

namespace {

// ---------------------------------------------------------------- stamps
//
// A sprite drawn again at the same size, tint and sub-pixel phase (a quarter pixel)
// reuses its resampled pixels: drops, coins and resting level objects cost a blend.

struct StampKey {
  uint64_t texture;
  float uLeft, uRight, vTop, vBottom;
  int32_t w8, h8;  // size in eighths of a pixel
  uint8_t qx, qy;  // phase in quarters of a pixel
  bool bilinear;
  Pixel tint;
  bool operator==(const StampKey&) const = default;
};

struct StampKeyHash {
  size_t operator()(const StampKey& k) const {
    auto mix = [](size_t h, uint64_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); };
    auto bits = [](float f) {
      uint32_t b;
      std::memcpy(&b, &f, 4);
      return static_cast<uint64_t>(b);
    };
    size_t h = std::hash<uint64_t>()(k.texture);
    h = mix(h, bits(k.uLeft) | (bits(k.uRight) << 32));
    h = mix(h, bits(k.vTop) | (bits(k.vBottom) << 32));
    h = mix(h, static_cast<uint64_t>(static_cast<uint32_t>(k.w8)) | (static_cast<uint64_t>(static_cast<uint32_t>(k.h8)) << 32));
    h = mix(h, k.qx | (k.qy << 8) | (static_cast<uint64_t>(k.bilinear) << 16) | (static_cast<uint64_t>(k.tint) << 24));
    return h;
  }
};

struct Stamp {
  Bitmap image;  // empty until the key is seen a second time
  unsigned long long lastUse = 0;
};

struct StampCache {
  std::unordered_map<StampKey, Stamp, StampKeyHash> map;
  size_t pixels = 0;
  unsigned long long clock = 0;
  static constexpr size_t kPixelBudget = 6u << 20;  // 24 MB
  static constexpr size_t kEntryBudget = 8192;

  void Trim() {
    if (pixels <= kPixelBudget && map.size() <= kEntryBudget) return;
    // Drop the older half.
    std::vector<unsigned long long> ages;
    ages.reserve(map.size());
    for (auto& [k, st] : map) ages.push_back(st.lastUse);
    std::nth_element(ages.begin(), ages.begin() + static_cast<long>(ages.size() / 2), ages.end());
    unsigned long long cut = ages[ages.size() / 2];
    for (auto it = map.begin(); it != map.end();) {
      if (it->second.lastUse <= cut) {
        pixels -= it->second.image.pixels.size();
        it = map.erase(it);
      } else {
        ++it;
      }
    }
  }
};

StampCache& Stamps() {
  static StampCache c;
  return c;
}

constexpr float kMaxStampSide = 2048;
constexpr float kMaxStampArea = 512 * 512;

// True when the quad was drawn from a stamp (or needs nothing drawn).
bool DrawStamped(DrawTarget& target, const Vec2 c[4], const Vec2 uv[4], const Texture* tex, const Shading& sh,
                 Color color) {
  if (!tex || tex->image.empty() || sh.kind->blend == BlendMode::Replace) return false;
  if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[3].x || c[1].x != c[2].x) return false;
  if (uv[0].y != uv[1].y || uv[2].y != uv[3].y || uv[0].x != uv[3].x || uv[1].x != uv[2].x) return false;
  if (dynamic_cast<const RenderTexture*>(tex)) return false;
  const bool xFlip = c[0].x > c[1].x, yFlip = c[3].y > c[0].y;
  float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
  float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
  float w = x1 - x0, h = y1 - y0;
  if (!(w >= 1 && h >= 1 && w <= kMaxStampSide && h <= kMaxStampSide && w * h <= kMaxStampArea)) return false;
  if (!(std::fabs(x0) < 1e6f && std::fabs(y0) < 1e6f)) return false;
  Color col = color * sh.tint;
  Pixel tint = Premultiply(col);
  if (PixelA(tint) == 0) return true;

  auto snap = [](float v, int& whole, uint8_t& quarter) {
    float f = std::floor(v);
    int q = static_cast<int>(std::lround((v - f) * 4));
    whole = static_cast<int>(f) + q / 4;
    quarter = static_cast<uint8_t>(q % 4);
  };
  int ix, iy;
  StampKey key{};
  key.texture = tex->serial();
  snap(x0, ix, key.qx);
  snap(y0, iy, key.qy);
  key.w8 = static_cast<int32_t>(std::lround(w * 8));
  key.h8 = static_cast<int32_t>(std::lround(h * 8));
  // Texels at the left, right, top and bottom of the drawn rectangle.
  key.uLeft = xFlip ? uv[1].x : uv[0].x;
  key.uRight = xFlip ? uv[0].x : uv[1].x;
  key.vBottom = yFlip ? uv[3].y : uv[0].y;
  key.vTop = yFlip ? uv[0].y : uv[3].y;
  key.bilinear = tex->filterMode == FilterMode::Bilinear;
  key.tint = tint;

  StampCache& cache = Stamps();
  auto [it, fresh] = cache.map.try_emplace(key);
  Stamp& st = it->second;
  st.lastUse = ++cache.clock;
  if (fresh) {
    cache.Trim();
    return false;  // seen once: drawn directly
  }
  if (st.image.empty()) {
    // Second sight: resample once into a stamp, with the tint.
    float ox = static_cast<float>(key.qx) / 4, oy = static_cast<float>(key.qy) / 4;
    float sw = static_cast<float>(key.w8) / 8, shh = static_cast<float>(key.h8) / 8;
    st.image.Resize(static_cast<int>(std::ceil(ox + sw)) + 1, static_cast<int>(std::ceil(oy + shh)) + 1, 0);
    static const Material copy("Copy");
    Shading cs = Shading::Prepare(&copy, Color::white());
    cs.tint = col;
    DrawTarget t = DrawTarget::Of(st.image);
    Vec2 corners[4] = {{ox, oy + shh}, {ox + sw, oy + shh}, {ox + sw, oy}, {ox, oy}};
    Vec2 uvs[4] = {{key.uLeft, key.vBottom}, {key.uRight, key.vBottom}, {key.uRight, key.vTop}, {key.uLeft, key.vTop}};
    RasterVertex v[4];
    for (int k = 0; k < 4; ++k) v[k] = {corners[k], uvs[k], Color::white()};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    TriangleBatch b{v, idx, 6, tex, &cs, nullptr};
    DrawTriangles(t, b);
    cache.pixels += st.image.pixels.size();
    cache.Trim();
    auto again = cache.map.find(key);
    if (again == cache.map.end()) return false;
    return DrawStamped(target, c, uv, tex, sh, color);
  }
  const Bitmap& img = st.image;
  IRect area = IRect{ix, iy, ix + img.width(), iy + img.height()}.Intersect(target.clip).Intersect(target.image->bounds());
  if (area.empty()) return true;
  const ShaderKind& kind = *sh.kind;
  ShadeContext ctx{&sh.params, area.x0, 0, target.image->width(), target.image->height(), target.time};
  Pixel buf[kChunk];
  for (int y = area.y0; y < area.y1; ++y) {
    const Pixel* src = img.row(y - iy) + (area.x0 - ix);
    Pixel* dst = target.image->row(y) + area.x0;
    int n = area.x1 - area.x0;
    if (!kind.process) {
      Blend(kind.blend, src, dst, n);
      continue;
    }
    ctx.y = y;
    for (int done = 0; done < n; done += kChunk) {
      int m = std::min(kChunk, n - done);
      std::memcpy(buf, src + done, static_cast<size_t>(m) * sizeof(Pixel));
      ctx.x = area.x0 + done;
      kind.process(buf, m, ctx);
      Blend(kind.blend, buf, dst + done, m);
    }
  }
  if (target.dirty) *target.dirty = target.dirty->Union(area);
  return true;
}

}  // namespace

void DrawQuad(DrawTarget& target, const Vec2 corners[4], const Vec2 uv[4], const Texture* texture,
              const Shading& shading, Color color, EdgeFlags outer) {
  if (!outer && target.image && shading.kind && DrawStamped(target, corners, uv, texture, shading, color)) return;
  RasterVertex v[4];
  for (int k = 0; k < 4; ++k) v[k] = {corners[k], uv[k], color};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  // Triangle 0 has edges 0→1, 1→2 (outer) and 2→0 (the diagonal); triangle 1 has 0→2
  // (the diagonal), 2→3 and 3→0 (outer).
  EdgeFlags e[2] = {0, 0};
  if (outer) {
    e[0] = 1 | 2;
    e[1] = 2 | 4;
  }
  TriangleBatch b{v, idx, 6, texture, &shading, outer ? e : nullptr};
  DrawTriangles(target, b);
}

void FillRect(DrawTarget& target, const IRect& r, Pixel p) {
  if (!target.image) return;
  IRect c = r.Intersect(target.clip).Intersect(target.image->bounds());
  if (c.empty()) return;
  if (PixelA(p) == 255) {
    target.image->Fill(c, p);
  } else if (p != 0) {
    for (int y = c.y0; y < c.y1; ++y) {
      Pixel* row = target.image->row(y);
      for (int x = c.x0; x < c.x1; ++x) row[x] = px::Over(p, row[x]);
    }
  }
  if (target.dirty) *target.dirty = target.dirty->Union(c);
}

}  // namespace engine
