// The stamp cache: a sprite drawn again at the same size, tint and sub-pixel phase
// (a quarter pixel) reuses its resampled pixels, so drops, coins and resting level
// objects cost a blend.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/render/internal/RasterKernels.h"

namespace engine::raster {
namespace {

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
  std::vector<std::pair<int, int>> rows;  // per row of the image: its non-clear pixels [first, last)
  unsigned long long lastUse = 0;
  unsigned long long firstDraw = 0;  // the draw serial that saw it first
};

void FindRows(Stamp& st) {
  const Bitmap& img = st.image;
  st.rows.assign(static_cast<size_t>(img.height()), {0, 0});
  for (int y = 0; y < img.height(); ++y) {
    const Pixel* row = img.row(y);
    int lo = 0, hi = img.width();
    while (lo < hi && row[lo] == 0) ++lo;
    while (hi > lo && row[hi - 1] == 0) --hi;
    st.rows[static_cast<size_t>(y)] = {lo, hi};
  }
}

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

}  // namespace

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
    st.firstDraw = target.drawSerial;
    cache.Trim();
    return false;  // seen once: drawn directly
  }
  // Another band of the draw that saw it first: that draw stays direct throughout.
  if (st.image.empty() && target.drawSerial != 0 && st.firstDraw == target.drawSerial) return false;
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
    FindRows(st);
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
      // A clear pixel blends to nothing: only the row's drawn part, its ends moved by
      // whole groups of eight so each pixel meets the same wide or narrow path.
      auto [first, last] = st.rows[static_cast<size_t>(y - iy)];
      int lo = std::clamp(first - (area.x0 - ix), 0, n), hi = std::clamp(last - (area.x0 - ix), 0, n);
      if (lo >= hi) continue;
      lo &= ~7;
      hi = std::min(n, (hi + 7) & ~7);
      Blend(kind.blend, src + lo, dst + lo, hi - lo);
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

}  // namespace engine::raster
