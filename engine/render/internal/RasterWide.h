// Used by the rasteriser's kernels only: one small vocabulary of pixel groups per
// register width (Pixels4: SSE2, four pixels; Pixels8: AVX2, eight), so that each
// kernel is written once over the vocabulary.
//
// Everything here has internal linkage and includes no engine header: the AVX2 file
// compiles it for AVX2, and none of that code may be shared with the rest.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace engine::raster {
namespace {

#if defined(__SSE2__)
struct Pixels4 {
  using Reg = __m128i;
  static constexpr int kCount = 4;
  static Reg Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(uint32_t* p, Reg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static Reg Zero() { return _mm_setzero_si128(); }
  static Reg Splat32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static Reg Splat16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
  static bool AllEqual32(Reg a, Reg b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
  // Bytes to 16-bit lanes (the low and high pixels of each 128-bit half) and back.
  static Reg WidenLo(Reg a) { return _mm_unpacklo_epi8(a, Zero()); }
  static Reg WidenHi(Reg a) { return _mm_unpackhi_epi8(a, Zero()); }
  static Reg Narrow(Reg lo, Reg hi) { return _mm_packus_epi16(lo, hi); }
  // Each pixel's alpha in all four of its 16-bit lanes.
  static Reg AlphaLanes(Reg wide) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF); }
  static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
  static Reg Mul16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
  template <int k>
  static Reg Shr16(Reg a) {
    return _mm_srli_epi16(a, k);
  }
  static Reg AddSat8(Reg a, Reg b) { return _mm_adds_epu8(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
  static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
  static Reg SubSatU16(Reg a, Reg b) { return _mm_subs_epu16(a, b); }
  static Reg MulHiU16(Reg a, Reg b) { return _mm_mulhi_epu16(a, b); }
  template <int k>
  static Reg Shl16(Reg a) {
    return _mm_slli_epi16(a, k);
  }
};
#endif

#if defined(__AVX2__)
struct Pixels8 {
  using Reg = __m256i;
  static constexpr int kCount = 8;
  static Reg Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(uint32_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static Reg Zero() { return _mm256_setzero_si256(); }
  static Reg Splat32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static Reg Splat16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static bool AllEqual32(Reg a, Reg b) {
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b))) == 0xFFFFFFFFu;
  }
  static Reg WidenLo(Reg a) { return _mm256_unpacklo_epi8(a, Zero()); }
  static Reg WidenHi(Reg a) { return _mm256_unpackhi_epi8(a, Zero()); }
  static Reg Narrow(Reg lo, Reg hi) { return _mm256_packus_epi16(lo, hi); }
  static Reg AlphaLanes(Reg wide) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(wide, 0xFF), 0xFF); }
  static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
  static Reg Mul16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
  template <int k>
  static Reg Shr16(Reg a) {
    return _mm256_srli_epi16(a, k);
  }
  static Reg AddSat8(Reg a, Reg b) { return _mm256_adds_epu8(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
  static Reg SubSatU16(Reg a, Reg b) { return _mm256_subs_epu16(a, b); }
  static Reg MulHiU16(Reg a, Reg b) { return _mm256_mulhi_epu16(a, b); }
  template <int k>
  static Reg Shl16(Reg a) {
    return _mm256_slli_epi16(a, k);
  }
};
#endif

// ---------------------------------------------------------------- kernels

// Premultiplied src over dst, a group at a time: dst × (256 − a − a/128) / 256 + src.
template <class W>
typename W::Reg OverGroup(typename W::Reg s, typename W::Reg d) {
  const typename W::Reg k256 = W::Splat16(256);
  auto scale = [&](typename W::Reg wideSrc) {
    typename W::Reg a = W::AlphaLanes(wideSrc);
    return W::Sub16(W::Sub16(k256, a), W::template Shr16<7>(a));
  };
  typename W::Reg lo = W::template Shr16<8>(W::Mul16(W::WidenLo(d), scale(W::WidenLo(s))));
  typename W::Reg hi = W::template Shr16<8>(W::Mul16(W::WidenHi(d), scale(W::WidenHi(s))));
  return W::AddSat8(W::Narrow(lo, hi), s);
}

// Blends whole groups from the start; returns how many pixels it did (the caller
// finishes the rest). Opaque groups are copied, clear ones skipped.
template <class W>
int BlendOverGroups(const uint32_t* src, uint32_t* dst, int n) {
  const typename W::Reg alphaMask = W::Splat32(0xFF000000u), zero = W::Zero();
  int i = 0;
  for (; i + W::kCount <= n; i += W::kCount) {
    typename W::Reg s = W::Load(src + i);
    if (W::AllEqual32(W::And(s, alphaMask), alphaMask)) {
      W::Store(dst + i, s);
      continue;
    }
    if (W::AllEqual32(s, zero)) continue;
    W::Store(dst + i, OverGroup<W>(s, W::Load(dst + i)));
  }
  return i;
}

// One colour into whole groups from the start; returns how many.
template <class W>
int FillGroups(uint32_t* dst, int n, uint32_t p) {
  const typename W::Reg v = W::Splat32(p);
  int i = 0;
  for (; i + W::kCount <= n; i += W::kCount) W::Store(dst + i, v);
  return i;
}

// Every channel × (k + 1) / 256, with k per channel in `factors` (the 16-bit lanes
// of one pixel, repeated); whole groups from the start, returns how many.
template <class W>
int TintGroups(uint32_t* buf, int n, typename W::Reg factors) {
  int i = 0;
  for (; i + W::kCount <= n; i += W::kCount) {
    typename W::Reg p = W::Load(buf + i);
    typename W::Reg lo = W::template Shr16<8>(W::Mul16(W::WidenLo(p), factors));
    typename W::Reg hi = W::template Shr16<8>(W::Mul16(W::WidenHi(p), factors));
    W::Store(buf + i, W::Narrow(lo, hi));
  }
  return i;
}

// The fluid cut-off on premultiplied drops: the colour under them (rgb, alpha ignored)
// shows through by 255 − a, the result is opaque, then scaled by the rim weight
// min(256, (a − cut) × rim / 256) (0 at or below the cut). Whole groups from the
// start; returns how many.
template <class W>
int CutoffGroups(uint32_t* src, int n, int cut, int rim, uint32_t under) {
  using R = typename W::Reg;
  const R zero = W::Zero(), opaque = W::Splat32(0xFF000000u);
  const R k255 = W::Splat16(255), k256 = W::Splat16(256);
  const R cut16 = W::Splat16(cut), rim16 = W::Splat16(rim);
  const R under16 = W::WidenLo(W::Splat32(under & 0x00FFFFFFu));
  auto colourAndWeight = [&](R px16, R& weight) {
    R a = W::AlphaLanes(px16);
    R below = W::template Shr16<8>(W::Add16(W::Mul16(under16, W::Sub16(k255, a)), k255));
    R w = W::MulHiU16(W::template Shl16<8>(W::SubSatU16(a, cut16)), rim16);
    weight = W::Sub16(w, W::SubSatU16(w, k256));  // min(w, 256)
    return W::Add16(px16, below);
  };
  int i = 0;
  for (; i + W::kCount <= n; i += W::kCount) {
    R s = W::Load(src + i);
    if (W::AllEqual32(s, zero)) continue;  // nothing here
    R wlo, whi;
    R clo = colourAndWeight(W::WidenLo(s), wlo);
    R chi = colourAndWeight(W::WidenHi(s), whi);
    // Opaque colour (saturated), then weighted: 256 keeps it whole.
    R c = W::Or(W::Narrow(clo, chi), opaque);
    R lo = W::template Shr16<8>(W::Mul16(W::WidenLo(c), wlo));
    R hi = W::template Shr16<8>(W::Mul16(W::WidenHi(c), whi));
    W::Store(src + i, W::Narrow(lo, hi));
  }
  return i;
}

}  // namespace
}  // namespace engine::raster
