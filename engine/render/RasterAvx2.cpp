// The rasteriser's kernels for processors with AVX2. Only this file is compiled for
// AVX2, and it is called only after a run-time check (see RasterKernels.cpp).
#include <cstdint>

#include "engine/render/internal/RasterWide.h"

namespace engine::raster {

int BlendOverAvx2(const uint32_t* src, uint32_t* dst, int n) { return BlendOverGroups<Pixels8>(src, dst, n); }

int CutoffAvx2(uint32_t* src, int n, int cut, int rim, uint32_t under) {
  return CutoffGroups<Pixels8>(src, n, cut, rim, under);
}

}  // namespace engine::raster
