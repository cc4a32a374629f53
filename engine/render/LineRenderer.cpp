/*
 * Draws lines and trails as strips of triangles with a width and colour at each point. Both
 * renderers build parallel arrays of points, widths and colours, and pass them to DrawStrip, which
 * moves them to raster space, works out the corners and submits one batch. A line takes its points
 * from a stored list. A trail records its own in LateUpdate, drops the expired ones there, and
 * shades them by age in Render.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
ComponentType<LineRenderer> kLineRenderer("LineRenderer", &LineRenderer::Reflect);
ComponentType<TrailRenderer> kTrailRenderer("TrailRenderer", &TrailRenderer::Reflect);
}  // namespace

// The three arrays are indexed together, so widths and colors need at least as many entries as
// world.
void DrawStrip(RenderContext& ctx, const std::vector<Vec2>& world, const std::vector<float>& widths,
               const std::vector<Color>& colors, bool loop, const Shading& sh) {
  // Drop repeated points; they have no direction.
  static std::vector<Vec2> pts;
  static std::vector<float> ws;
  static std::vector<Color> cs;
  // The buffers are static to keep their capacity between calls, so two calls must not overlap.
  pts.clear();
  ws.clear();
  cs.clear();
  for (size_t i = 0; i < world.size(); ++i) {
    Vec2 p = ctx.worldToRaster(world[i]);
    // The limit is a squared distance, so points closer than 0.001 pixels merge and the first
    // one's width and colour win. A trail hits this when its object rests on the last recorded
    // point.
    if (!pts.empty() && (p - pts.back()).sqrMagnitude() < 1e-6f) continue;
    pts.push_back(p);
    ws.push_back(std::max(0.0f, widths[i] * ctx.pixelsPerUnit) * 0.5f);
    cs.push_back(colors[i]);
  }
  // A loop whose last point repeats the first would otherwise get a closing segment without a
  // direction.
  if (loop && pts.size() > 2 && (pts.front() - pts.back()).sqrMagnitude() < 1e-6f) {
    pts.pop_back();
    ws.pop_back();
    cs.pop_back();
  }
  size_t n = pts.size();
  if (n < 2) return;
  // A loop of two points would only run back over itself, so it is drawn as an open line.
  bool closed = loop && n > 2;
  static std::vector<RasterVertex> v;
  static std::vector<int> idx;
  static std::vector<EdgeFlags> flags;
  v.assign(n * 2, {});
  for (size_t i = 0; i < n; ++i) {
    bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    Vec2 dPrev = hasPrev ? (pts[i] - pts[(i + n - 1) % n]).normalized() : Vec2{};
    Vec2 dNext = hasNext ? (pts[(i + 1) % n] - pts[i]).normalized() : Vec2{};
    // An open end borrows the direction of its only segment, which makes the cap square to it.
    if (!hasPrev) dPrev = dNext;
    if (!hasNext) dNext = dPrev;
    Vec2 nPrev{-dPrev.y, dPrev.x}, nNext{-dNext.y, dNext.x};
    Vec2 miter = (nPrev + nNext).normalized();
    // When the path turns straight back, the two normals cancel out and leave no miter direction.
    if (miter.sqrMagnitude() == 0) miter = nNext;
    float cosHalf = Vec2::Dot(miter, nNext);
    // cosHalf is the cosine of half the turn. A right angle gives 0.707, so a half-width of 4
    // becomes about 5.66; the 0.5 floor stops sharp corners at twice the half-width, here 8.
    float len = ws[i] / std::max(0.5f, cosHalf);  // limited miter
    v[2 * i] = {pts[i] + miter * len, {}, cs[i]};
    v[2 * i + 1] = {pts[i] - miter * len, {}, cs[i]};
  }
  idx.clear();
  flags.clear();
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    int l0 = static_cast<int>(2 * i), r0 = l0 + 1;
    int l1 = static_cast<int>(2 * ((i + 1) % n)), r1 = l1 + 1;
    bool first = !closed && i == 0, last = !closed && i + 1 == segs;
    // (l0, r0, r1): edges l0→r0 (start cap), r0→r1 (side), r1→l0 (diagonal).
    idx.insert(idx.end(), {l0, r0, r1});
    // Bits 1, 2 and 4 mark a triangle's first, second and third edge as outline. The diagonal
    // stays unmarked because both triangles share it and it lies inside the strip. A single open
    // segment gets 3 and 6.
    flags.push_back(static_cast<EdgeFlags>((first ? 1 : 0) | 2));
    // (l0, r1, l1): edges l0→r1 (diagonal), r1→l1 (end cap), l1→l0 (side).
    idx.insert(idx.end(), {l0, r1, l1});
    flags.push_back(static_cast<EdgeFlags>((last ? 2 : 0) | 4));
  }
  TriangleBatch b{v.data(), idx.data(), static_cast<int>(idx.size()), nullptr, &sh, flags.data()};
  DrawTriangles(ctx.target, b);
}

// ---------------------------------------------------------------- line

void LineRenderer::Reflect(Fields<LineRenderer>& f) {
  f.Base<Renderer>();
  f("positions", &LineRenderer::positions);
  f("useWorldSpace", &LineRenderer::useWorldSpace);
  f("loop", &LineRenderer::loop);
  f("startWidth", &LineRenderer::startWidth);
  f("endWidth", &LineRenderer::endWidth);
  f("widthMultiplier", &LineRenderer::widthMultiplier);
  f("startColor", &LineRenderer::startColor);
  f("endColor", &LineRenderer::endColor);
}

void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index < 0 || index >= positionCount()) return;
  positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::Render(RenderContext& ctx) {
  size_t n = positions.size();
  // Also keeps the division by n - 1 below away from zero.
  if (n < 2) return;
  std::vector<Vec2> pts(n);
  std::vector<float> ws(n);
  std::vector<Color> cs(n);
  const Mat4* l2w = useWorldSpace ? nullptr : &transform().localToWorldMatrix();
  for (size_t i = 0; i < n; ++i) {
    // Runs by index, not by length: points at x = 0, 1 and 10 get 0, 0.5 and 1. In a loop the
    // closing segment blends from the end values back to the start values.
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    pts[i] = l2w ? Vec2(l2w->MultiplyPoint(positions[i])) : Vec2(positions[i]);
    ws[i] = Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier;
    cs[i] = Color::Lerp(startColor, endColor, t);
  }
  Shading sh = Shading::Prepare(drawMaterial(), Color::white());
  DrawStrip(ctx, pts, ws, cs, loop, sh);
}

// ---------------------------------------------------------------- trail

void TrailRenderer::Reflect(Fields<TrailRenderer>& f) {
  f.Base<Renderer>();
  f("time", &TrailRenderer::time);
  f("startWidth", &TrailRenderer::startWidth);
  f("endWidth", &TrailRenderer::endWidth);
  f("widthMultiplier", &TrailRenderer::widthMultiplier);
  f("startColor", &TrailRenderer::startColor);
  f("endColor", &TrailRenderer::endColor);
  f("minVertexDistance", &TrailRenderer::minVertexDistance);
  f("emitting", &TrailRenderer::emitting);
  f("autodestruct", &TrailRenderer::autodestruct);
}

void TrailRenderer::Clear() {
  points_.clear();
  // Without this, autodestruct could destroy the object right after a clear, before a new point is
  // recorded.
  hadPoints_ = false;
}

Vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return points_[static_cast<size_t>(index)].pos;
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  Clear();
}

// Points are appended in time order, so the expired ones sit at the front and the scan stops at
// the first that is young enough.
void TrailRenderer::Prune() {
  double now = Time::timeAsDouble();
  size_t drop = 0;
  while (drop < points_.size() && now - points_[drop].at > static_cast<double>(time)) ++drop;
  if (drop) points_.erase(points_.begin(), points_.begin() + static_cast<long>(drop));
}

// An emitting trail has a point after this step, since an empty list takes the current position at
// once. Autodestruct can therefore fire only while emitting is off.
void TrailRenderer::LateUpdate() {
  Prune();
  if (emitting) {
    Vec3 p = transform().position();
    // Measured from the last recorded point, not the last frame, so slow movement adds up: at 0.04
    // per frame and a minimum of 0.1, every third frame records.
    if (points_.empty() || Vec3::Distance(points_.back().pos, p) >= minVertexDistance)
      points_.push_back({p, Time::timeAsDouble()});
  }
  if (!points_.empty()) hadPoints_ = true;
  if (autodestruct && hadPoints_ && points_.empty()) Destroy(&gameObject());
}

void TrailRenderer::Render(RenderContext& ctx) {
  // The age below is divided by time, so zero must not get past here.
  if (points_.empty() || time <= 0) return;
  double now = Time::timeAsDouble();
  std::vector<Vec2> pts;
  std::vector<float> ws;
  std::vector<Color> cs;
  auto add = [&](Vec3 p, double at) {
    // With a time of 5, a point 2 seconds old has age 0.4, and widths from 1 to 0 give it 0.6. The
    // clamp covers points that expired since the last Prune.
    float age = Mathf::Clamp01(static_cast<float>((now - at) / static_cast<double>(time)));
    pts.push_back(p);
    ws.push_back(Mathf::Lerp(startWidth, endWidth, age) * widthMultiplier);
    cs.push_back(Color::Lerp(startColor, endColor, age));
  };
  for (const Point& p : points_) add(p.pos, p.at);
  // The newest end follows the object.
  if (emitting) add(transform().position(), now);
  Shading sh = Shading::Prepare(drawMaterial(), Color::white());
  DrawStrip(ctx, pts, ws, cs, false, sh);
}

}  // namespace engine
