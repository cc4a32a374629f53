// Used by engine/render only (the rasteriser, the stamp cache and the materials'
// shaders): the per-pixel kernels a span runs through, on chunks of at most kChunk pixels.
#pragma once

#include <cstdint>

#include "engine/render/Raster.h"

namespace engine::raster {

constexpr int kChunk = 256;

// n texels from 16.16 texel coordinates (u, v) stepping by (du, dv), clamped to the edge.
void FetchPoint(const Bitmap& t, int32_t u, int32_t v, int32_t du, int32_t dv, Pixel* out, int n);
void FetchBilinear(const Texture& tex, int32_t u, int32_t v, int32_t du, int32_t dv, Pixel* out, int n);
// Every pixel × the premultiplied tint.
void TintSpan(Pixel* buf, int n, Pixel tint);
void Blend(BlendMode mode, const Pixel* src, Pixel* dst, int n);
// n pixels of one colour (a backdrop row is most of what a frame writes).
void FillSpan(Pixel* dst, int n, Pixel p);

#if defined(PINWORKS_AVX2_KERNELS)
// Whether the processor runs the AVX2 kernels of RasterAvx2.cpp (asked once).
bool HasAvx2();
// The fluid cut-off eight pixels at a time (see CutoffGroups in RasterWide.h).
int CutoffAvx2(uint32_t* src, int n, int cut, int rim, uint32_t under);
#endif

// Draws an unrotated textured quad from the stamp cache (StampCache.cpp); false when
// it must be drawn directly instead.
bool DrawStamped(DrawTarget& target, const Vec2 c[4], const Vec2 uv[4], const Texture* tex, const Shading& sh,
                 Color color);

}  // namespace engine::raster
