// Spans and triangles: the rasteriser's geometry, from triangle batches and quads
// down to spans of pixels handed to the kernels (RasterKernels.cpp).
#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/internal/RasterKernels.h"

namespace engine {

// Turns triangle batches, quads and rectangles into writes on a target image. DrawQuad passes two
// triangles to DrawTriangles, unless a stamp handles the draw; DrawTriangles works out gradients
// and edges, and RasterTriangle then walks the rows with RasterRows or RasterCoverage. Both seed a
// SpanJob through SetupSpan and call RunSpan, which fetches, colours, shades and blends in chunks.
// One SpanJob serves the whole batch and RunSpan advances its counters, so SetupSpan has to come
// before a further RunSpan. FillRect stands apart and writes straight to the image.
RasterAffine RasterAffine::operator*(const RasterAffine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
          b * o.tx + d * o.ty + ty};
}

RasterAffine RasterAffine::Inverse() const {
  float det = Determinant();
  // A map that flattens the plane has no inverse; the result is the all-zero map, which sends any
  // point to the origin, so callers get no other sign of failure.
  if (std::fabs(det) < 1e-20f) return {0, 0, 0, 0, 0, 0};
  float id = 1.0f / det;
  RasterAffine r{d * id, -b * id, -c * id, a * id, 0, 0};
  // The translation is undone after the linear part, so it goes through the inverted matrix first.
  // With scale 2 and tx 10, r.a is 0.5 and r.tx is -5: x = 3 maps to 26 - 10 = 16, and back to 8 -
  // 5 = 3.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

// Index 4 lands in c, the share of y in x', and 12 and 13 in the translation, so the matrix is
// read column by column.
RasterAffine RasterAffine::FromMat4(const Mat4& m) { return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]}; }

namespace {

using raster::kChunk;

// Converts to 16.16 fixed point, rounding halves away from zero: 1.5 becomes 98304. The clamp is
// done in double, which holds these limits exactly, so large coordinates saturate near ±32767
// before the cast instead of overflowing it.
inline int32_t ToFixed(float v) {
  double d = static_cast<double>(v) * 65536.0;
  d = std::clamp(d, -2147483000.0, 2147483000.0);
  return static_cast<int32_t>(d >= 0 ? d + 0.5 : d - 0.5);
}

// ---------------------------------------------------------------- spans

struct SpanJob {
  // Set together with tex or left null together; this one gives access to flags such as
  // uniformRows, tex to the bare pixels.
  const Texture* texture = nullptr;
  const Bitmap* tex = nullptr;
  bool bilinear = true;
  // Texel position at the centre of the next pixel to draw, and its step per pixel, all in 16.16.
  int32_t u = 0, v = 0, du = 0, dv = 0;
  bool varying = false;
  // Order is r, g, b, a. Read only when varying is set; otherwise tint carries the colour.
  int32_t c[4]{}, dc[4]{};  // premultiplied 0..255, 16.16
  Pixel tint = 0xFFFFFFFFu;
  // Entry 0 belongs to the first pixel of the span, not to column 0 of the target; null means full
  // coverage.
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
  // The row below v's texel and the one above can both enter a bilinear blend, hence the margin of
  // one on either side.
  if (y < d.y0 - 1 || y > d.y1) return false;
  // Solves for the pixels whose u lies in [x0 - 1, x1 + 1), in 64 bits because the differences can
  // pass 32. With texels 10 to 20, u = 0.5 and a step of 1, lo is 8.5 and hi 20.5, so first is 9
  // and last 21: pixels 9 to 20 remain, reading u from 9.5 to 20.5.
  int64_t lo = (static_cast<int64_t>(d.x0 - 1) << 16) - job.u;
  int64_t hi = (static_cast<int64_t>(d.x1 + 1) << 16) - job.u;
  // Division rounded up, which the added du - 1 achieves only for positive values; anything at or
  // below zero is already inside at pixel 0.
  int64_t first = lo <= 0 ? 0 : (lo + job.du - 1) / job.du;
  int64_t last = hi <= 0 ? 0 : (hi + job.du - 1) / job.du;  // exclusive
  first = std::min<int64_t>(first, n);
  last = std::min<int64_t>(last, n);
  if (first >= last) return false;
  x += static_cast<int>(first);
  n = static_cast<int>(last - first);
  return true;
}

// Spans that need nothing per pixel, one colour over the whole span: a solid tint, or
// a vertical gradient read along a row. True when drawn here.
bool RunOneColourSpan(Pixel* dst, int n, SpanJob& job, const ShaderKind& kind) {
  const bool white = job.tint == 0xFFFFFFFFu;
  if (!job.tex && !job.varying && !job.cov && !kind.process) {
    Pixel s = job.tint;
    // Replace has to be tested before the s == 0 exit below, since under Replace a clear tint
    // still overwrites the target.
    if (kind.blend == BlendMode::Replace || (kind.blend == BlendMode::Over && PixelA(s) == 255)) {
      raster::FillSpan(dst, n, s);
      return true;
    }
    if (s == 0) return true;
    // A non-zero additive tint is not handled here and falls through to the chunk loop.
    if (kind.blend == BlendMode::Over) {
      for (int i = 0; i < n; ++i) dst[i] = px::Over(s, dst[i]);
      return true;
    }
  }
  if (job.texture && job.texture->uniformRows && job.bilinear && job.dv == 0 && !job.varying && !job.cov &&
      !kind.process && kind.blend == BlendMode::Over) {
    const Bitmap& img = job.texture->image;
    // Bilinear weights count from texel centres, hence the half-texel shift. For v = 2.75 this
    // gives 2.25: rows 2 and 3, with weight 64 of 256 on row 3. Reading column 0 is enough because
    // uniformRows means one colour per row.
    int32_t v = job.v - 0x8000;
    int y0 = std::clamp(v >> 16, 0, img.height() - 1), y1 = std::clamp((v >> 16) + 1, 0, img.height() - 1);
    Pixel c = px::Lerp(img.row(y0)[0], img.row(y1)[0], (static_cast<uint32_t>(v) >> 8) & 0xFF);
    if (!white) raster::TintSpan(&c, 1, job.tint);
    job.u += job.du * n;
    if (PixelA(c) == 255) raster::FillSpan(dst, n, c);
    else if (c != 0)
      for (int i = 0; i < n; ++i) dst[i] = px::Over(c, dst[i]);
    return true;
  }
  return false;
}

void RunSpan(DrawTarget& t, int x, int y, int n, SpanJob& job) {
  if (n <= 0) return;
  const ShaderKind& kind = *job.sh->kind;
  // Narrowing moves x but not cov, so spans with coverage keep their full width. Skipping clear
  // texels is also valid only where the shader leaves clear pixels clear and the blend ignores
  // them.
  if (job.texDirty && !job.cov && kind.clearIsEmpty && kind.blend != BlendMode::Replace) {
    int x0 = x;
    if (!NarrowToDirty(job, x, n)) return;
    // The counters have to follow the moved start, or the texture and colours would slide along
    // the row.
    job.u += job.du * (x - x0);
    job.v += job.dv * (x - x0);
    if (job.varying)
      for (int k = 0; k < 4; ++k) job.c[k] += job.dc[k] * (x - x0);
  }
  Pixel* dst = t.image->row(y) + x;
  if (RunOneColourSpan(dst, n, job, kind)) return;
  const bool white = job.tint == 0xFFFFFFFFu;
  ShadeContext ctx{&job.sh->params, x, y, t.image->width(), t.image->height(), t.time};
  const bool skipClear = kind.clearIsEmpty && kind.blend != BlendMode::Replace;
  Pixel buf[kChunk];
  int done = 0;
  while (done < n) {
    int m = std::min(n - done, kChunk);
    if (job.tex) {
      if (job.bilinear) raster::FetchBilinear(*job.texture, job.u, job.v, job.du, job.dv, buf, m);
      else raster::FetchPoint(*job.tex, job.u, job.v, job.du, job.dv, buf, m);
      job.u += job.du * m;
      job.v += job.dv * m;
      if (job.varying) {
        int32_t c0 = job.c[0], c1 = job.c[1], c2 = job.c[2], c3 = job.c[3];
        for (int i = 0; i < m; ++i) {
          // The colour planes can run past 0..255 at pixel centres just outside the triangle, as
          // on an anti-aliased rim, so the value is clamped before it becomes unsigned.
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
        raster::TintSpan(buf, m, job.tint);
      }
    } else if (job.varying) {
      int32_t c0 = job.c[0], c1 = job.c[1], c2 = job.c[2], c3 = job.c[3];
      for (int i = 0; i < m; ++i) {
        uint32_t a = static_cast<uint32_t>(std::clamp(c3 >> 16, 0, 255));
        // Colour channels are capped at alpha to keep the pixel premultiplied. px::Over adds whole
        // pixels without saturation, so a channel above alpha could carry into its neighbour.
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
    // The loops above step local copies; this moves the stored colour on by the chunk, once for
    // both the textured and the untextured case.
    if (job.varying)
      for (int k = 0; k < 4; ++k) job.c[k] += job.dc[k] * m;
    if (job.cov) {
      for (int i = 0; i < m; ++i) buf[i] = px::Scale(buf[i], job.cov[done + i]);
    }
    // Clear pixels at either end change nothing where clear stays clear (the fluid
    // buffer between drops): leave them out of the shader and the blend. The ends move
    // by whole groups of eight, so every pixel left meets the same wide or narrow path.
    int lo = 0, hi = m;
    if (skipClear) {
      while (lo < hi && buf[lo] == 0) ++lo;
      while (hi > lo && buf[hi - 1] == 0) --hi;
      if (lo < hi) {
        // With m = 20 and visible pixels 11 to 13, lo goes from 11 to 8 and hi from 14 to 16, or
        // to m if that is smaller.
        lo &= ~7;
        hi = std::min(m, (hi + 7) & ~7);
      }
    }
    if (lo < hi) {
      if (kind.process) {
        // The shader is told the column of the first pixel it receives, which shifts with both the
        // chunk and the trimmed start.
        ctx.x = x + done + lo;
        kind.process(buf + lo, hi - lo, ctx);
      }
      raster::Blend(kind.blend, buf + lo, dst + done + lo, hi - lo);
    }
    done += m;
  }
}

// ---------------------------------------------------------------- triangles

struct Edge {
  // a is the end with the smaller y and b the other; slope is the change of x per row. Horizontal
  // edges are marked invalid and keep slope 0.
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

// The range includes the upper end and excludes the lower. Where edges spanning y 2 to 5 and 5 to
// 9 meet, a row centre at 5 crosses only the second, so a shared vertex is not counted twice.
inline bool Crosses(const Edge& e, float y) { return e.valid && y >= e.ay && y < e.by; }
inline float CrossX(const Edge& e, float y) { return e.ax + (y - e.ay) * e.slope; }

struct Gradients {
  // Change per pixel to the right and per pixel down. The mapping is affine, so one set holds for
  // the whole triangle.
  float dudx, dudy, dvdx, dvdy;
  float dcdx[4], dcdy[4];
};

struct TriSetup {
  Vec2 p[3];
  Vec2 uv[3];
  float col[3][4];  // premultiplied 0..255
  // When false, tint is the colour and the colour gradients are left unset.
  bool varying;
  Pixel tint;
  Gradients g;
  Edge e[3];
};

// Evaluates the plane through vertex 0, which also gives values for centres slightly outside the
// triangle, as rim pixels need.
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

// Rows of spans between the triangle's two crossing edges, pixel centres inside
// (top-left rule): for triangles that meet their neighbours exactly.
void RasterRows(DrawTarget& t, const TriSetup& s, int j0, int j1, SpanJob& job, IRect& drawn) {
  const IRect& clip = t.clip;
  for (int j = j0; j < j1; ++j) {
    float yc = static_cast<float>(j) + 0.5f;
    float xs[2];
    int found = 0;
    for (const Edge& e : s.e)
      if (found < 2 && Crosses(e, yc)) xs[found++] = CrossX(e, yc);
    if (found < 2) continue;
    float xl = std::min(xs[0], xs[1]), xr = std::max(xs[0], xs[1]);
    // Pixel i is in when its centre i + 0.5 is at or right of xl and left of xr. For 2.5 and 5.5
    // that is pixels 2 to 4; a neighbour starting at 5.5 begins with pixel 5, so there is neither
    // gap nor overlap.
    int i0 = static_cast<int>(std::ceil(xl - 0.5f));
    int i1 = static_cast<int>(std::ceil(xr - 0.5f));
    i0 = std::max(i0, clip.x0);
    i1 = std::min(i1, clip.x1);
    if (i0 >= i1) continue;
    // Sampled at the clipped start, so clipping cuts the texture without shifting it.
    SetupSpan(s, static_cast<float>(i0) + 0.5f, yc, job);
    job.cov = nullptr;
    RunSpan(t, i0, j, i1 - i0, job);
    // Takes in the whole span, even where RunSpan skipped clear pixels, so the rectangle may be
    // larger than what changed.
    drawn.x0 = std::min(drawn.x0, i0);
    drawn.x1 = std::max(drawn.x1, i1);
    drawn.y0 = std::min(drawn.y0, j);
    drawn.y1 = std::max(drawn.y1, j + 1);
  }
}

// Per-pixel coverage from the three edge functions, with an anti-aliased rim on the
// outer edges: for batches with rims, so shared edges agree.
void RasterCoverage(DrawTarget& t, const TriSetup& s, EdgeFlags flags, int j0, int j1, float ymin, float ymax,
                    SpanJob& job, IRect& drawn) {
  const IRect& clip = t.clip;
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
    // Sorting the ends makes both triangles on a shared edge compute the same ex and ey, so their
    // distances differ only in sign.
    if (bq.y < a.y || (bq.y == a.y && bq.x < a.x)) std::swap(a, bq);
    float ex = bq.x - a.x, ey = bq.y - a.y;
    float len = std::sqrt(ex * ex + ey * ey);
    if (len < 1e-12f) len = 1e-12f;
    // E(x, y) = ex*(y - a.y) - ey*(x - a.x)
    float sideR = ex * (r.y - a.y) - ey * (r.x - a.x);
    // The third vertex decides which side is positive. For the edge (0,0) to (0,4) with the third
    // vertex at (4,0), sideR is -16 and sign -1, giving nx = 1 and a distance equal to x.
    // Triangles on opposite sides get opposite signs, so tieWins gives a pixel exactly on the edge
    // to just one of them.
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
      // Within the band a triangle is convex, so its leftmost and rightmost points are either
      // vertices inside the band or edge crossings at the band's top or bottom.
      if (s.p[k].y >= ya && s.p[k].y <= yb) {
        lo = std::min(lo, s.p[k].x);
        hi = std::max(hi, s.p[k].x);
      }
      for (float yy : {ya, yb}) {
        const Edge& e = s.e[k];
        // Both ends count here, unlike in Crosses: this only bounds the search, and a duplicate
        // crossing does no harm.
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
            // Coverage ramps over one pixel across the edge: distance 0 gives 0.5 (128 of 256),
            // 0.25 gives 0.75 (192), and -0.5 or less gives 0. The smallest value among the edges
            // wins.
            c = std::min(c, std::clamp(d + 0.5f, 0.0f, 1.0f));
          } else if (d < 0 || (d == 0 && !f.tieWins)) {
            // Inner edges cut hard. Partial coverage from both neighbours would let the background
            // show through along the seam.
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
        // cov is a local array, and job outlives this call.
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

void RasterTriangle(DrawTarget& t, const TriSetup& s, bool perPixel, EdgeFlags flags,
                    SpanJob& job) {
  const IRect& clip = t.clip;
  float ymin = std::min({s.p[0].y, s.p[1].y, s.p[2].y});
  float ymax = std::max({s.p[0].y, s.p[1].y, s.p[2].y});
  float xmin = std::min({s.p[0].x, s.p[1].x, s.p[2].x});
  float xmax = std::max({s.p[0].x, s.p[1].x, s.p[2].x});
  // The soft rim reaches outside the triangle, so the bounds used for rejection and rows are
  // widened to keep it.
  float pad = perPixel ? 1.0f : 0.0f;
  if (xmax + pad < static_cast<float>(clip.x0) || xmin - pad > static_cast<float>(clip.x1) ||
      ymax + pad < static_cast<float>(clip.y0) || ymin - pad > static_cast<float>(clip.y1))
    return;
  int j0 = std::max(clip.y0, static_cast<int>(std::floor(ymin - pad)));
  int j1 = std::min(clip.y1, static_cast<int>(std::ceil(ymax + pad)) + 1);
  if (j0 >= j1) return;
  // Starts inside out, so the first span sets all four sides through min and max, and it stays
  // empty if nothing is drawn.
  IRect drawn{clip.x1, j1, clip.x0, j0};

  if (!perPixel) RasterRows(t, s, j0, j1, job, drawn);
  else RasterCoverage(t, s, flags, j0, j1, ymin, ymax, job, drawn);
  if (t.dirty && !drawn.empty()) *t.dirty = t.dirty->Union(drawn);
}

}  // namespace

Shading Shading::Prepare(const Material* m, Color color, const Texture* drawn) {
  Shading s;
  // A null material falls back to the default one, so kind is set in either case. It is a borrowed
  // pointer to the material's shader.
  const Material& mat = m ? *m : *Material::Default();
  s.kind = &mat.shader();
  s.tint = color * mat.color();
  if (s.kind->prepare) s.kind->prepare(mat, drawn, s.params);
  return s;
}

void DrawTriangles(DrawTarget& target, const TriangleBatch& b) {
  if (!target.image || target.image->empty() || !b.vertices || !b.indices || !b.shading || !b.shading->kind) return;
  // RunSpan does no bounds checks of its own and relies on this clip. The narrowed rectangle stays
  // in the caller's target afterwards.
  target.clip = target.clip.Intersect(target.image->bounds());
  if (target.clip.empty()) return;
  // A texture with an empty image is drawn as a solid colour, so the fetch kernels do not meet a
  // zero width or height.
  const Bitmap* tex = b.texture && !b.texture->image.empty() ? &b.texture->image : nullptr;
  SpanJob job;
  job.tex = tex;
  job.texture = tex ? b.texture : nullptr;
  // Only render textures track a drawn area; for others, or with no texture, the cast yields null
  // and spans are not narrowed.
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
      // Premultiplied before interpolation: red 1 at alpha 0.5 is stored as 127.5 in both
      // channels.
      s.col[k][0] = std::clamp(c.r, 0.0f, 1.0f) * a * 255.0f;
      s.col[k][1] = std::clamp(c.g, 0.0f, 1.0f) * a * 255.0f;
      s.col[k][2] = std::clamp(c.b, 0.0f, 1.0f) * a * 255.0f;
      s.col[k][3] = a * 255.0f;
    }
    // One infinite or NaN coordinate makes the sum non-finite, so a single test covers all six.
    if (!std::isfinite(s.p[0].x + s.p[0].y + s.p[1].x + s.p[1].y + s.p[2].x + s.p[2].y)) continue;
    // Twice the signed area. The sign is kept, so both windings draw; near-zero areas are dropped
    // because the gradients divide by this value.
    float area2 = (s.p[1].x - s.p[0].x) * (s.p[2].y - s.p[0].y) - (s.p[2].x - s.p[0].x) * (s.p[1].y - s.p[0].y);
    if (std::fabs(area2) < 1e-8f) continue;
    // Differences of up to a quarter of a colour level count as constant, which allows the cheaper
    // single-tint path.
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
    // Solves the plane through three vertex values. For points (0,0), (4,0), (0,2) with u of 0, 8,
    // 0, area2 is 8, so gx gives 16 / 8 = 2 texels per pixel and gy gives 0.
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

void DrawQuad(DrawTarget& target, const Vec2 corners[4], const Vec2 uv[4], const Texture* texture,
              const Shading& shading, Color color, EdgeFlags outer) {
  // Stamps are tried only for quads without rims; a true result means the draw is already done.
  if (!outer && target.image && shading.kind && raster::DrawStamped(target, corners, uv, texture, shading, color))
    return;
  RasterVertex v[4];
  for (int k = 0; k < 4; ++k) v[k] = {corners[k], uv[k], color};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  // Triangle 0 has edges 0→1, 1→2 (outer) and 2→0 (the diagonal); triangle 1 has 0→2
  // (the diagonal), 2→3 and 3→0 (outer).
  EdgeFlags e[2] = {0, 0};
  // Any non-zero outer gives all four sides a rim; its individual bits are not looked at.
  if (outer) {
    e[0] = 1 | 2;
    e[1] = 2 | 4;
  }
  TriangleBatch b{v, idx, 6, texture, &shading, outer ? e : nullptr};
  DrawTriangles(target, b);
}

void FillRect(DrawTarget& target, const IRect& r, Pixel p) {
  if (!target.image) return;
  // Clips into a local rectangle, so unlike DrawTriangles it leaves the target's own clip
  // unchanged.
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
  // Grows by the clipped rectangle whatever the colour, even when p is 0 and no pixel was written.
  if (target.dirty) *target.dirty = target.dirty->Union(c);
}

}  // namespace engine
