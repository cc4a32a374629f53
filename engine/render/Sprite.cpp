/*
 * Turns JSON shape descriptions into textures and hands them out as named, cached sprites.
 * Sprite::Find looks in the cache, then reads and parses the asset, and FromJson draws its shapes
 * in order onto a float canvas: a shape becomes closed paths, Coverage turns those into a
 * per-pixel mask, and the canvas blends a Paint through that mask. The result is packed to 8-bit
 * premultiplied pixels. LayoutSprite stands apart from loading: it only works out which texel
 * rectangle goes where for sliced and tiled drawing. The field codecs tie saved data to the same
 * lookup by name.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

// At this limit the canvas, four floats per pixel, takes 64 MiB, and the mask of the shape being
// drawn another 16 MiB.
constexpr int kMaxSpriteSide = 2048;

// ---------------------------------------------------------------- coverage

// Signed-area accumulation: each edge adds the area to its right, row by row; a running
// sum along a row gives the exact coverage of every pixel.
class Coverage {
 public:
  // Rows are two cells wider than the canvas because an edge in the last pixel also writes to the
  // cell after it, which must not spill into the next row.
  Coverage(int w, int h) : w_(w), h_(h), acc_(static_cast<size_t>(w + 2) * static_cast<size_t>(h), 0.0f) {}

  // Clears only the rows touched since the last Reset, so a stroke made of many small pieces stays
  // cheap on a large canvas. rowLo_ > rowHi_ means no row was touched and the buffer is already
  // zero.
  void Reset() {
    if (rowLo_ > rowHi_) return;
    for (int y = rowLo_; y <= rowHi_; ++y) std::fill(rowp(y), rowp(y) + w_ + 2, 0.0f);
    rowLo_ = h_;
    rowHi_ = -1;
  }

  // The last point is joined back to the first, so paths need no repeated end point. Paths added
  // without a Reset between them share one sum, which is how holes get subtracted.
  void AddPath(const std::vector<Vec2>& pts) {
    for (size_t i = 0; i < pts.size(); ++i) AddLine(pts[i], pts[(i + 1) % pts.size()]);
  }

  // Coverage 0..1 per pixel into `out` (w × h), combined by `op`.
  template <class Op>
  void Resolve(std::vector<float>& out, Op op) const {
    for (int y = std::max(0, rowLo_); y <= std::min(h_ - 1, rowHi_); ++y) {
      const float* a = rowp(y);
      float* o = out.data() + static_cast<size_t>(y) * static_cast<size_t>(w_);
      float s = 0;
      for (int x = 0; x < w_; ++x) {
        s += a[x];
        // The sum's sign follows the winding, so a path fills in either direction. Overlaps with
        // equal winding reach 2 or more and are capped at 1, while opposite windings cancel to 0.
        float c = std::min(1.0f, std::fabs(s));
        // Float rounding can leave the sum a hair off zero to the right of a shape; those pixels
        // keep their old value.
        if (c > 1e-4f) o[x] = op(o[x], c);
      }
    }
  }

 private:
  float* rowp(int y) { return acc_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_ + 2); }
  const float* rowp(int y) const { return acc_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_ + 2); }

  // Cuts an edge into one part per pixel row. Edges going down count +1 and edges going up -1, so
  // the two sides of a shape start and stop its coverage.
  void AddLine(Vec2 p0, Vec2 p1) {
    // A horizontal edge spans no height and adds nothing; skipping it also keeps the slope below
    // from dividing by zero.
    if (p0.y == p1.y || !std::isfinite(p0.x + p0.y + p1.x + p1.y)) return;
    float dir = 1;
    if (p0.y > p1.y) {
      std::swap(p0, p1);
      dir = -1;
    }
    // Only y is clipped here. Parts left of the canvas still cover the pixels to their right, so
    // AddRow has to see them.
    float y0 = std::max(p0.y, 0.0f), y1 = std::min(p1.y, static_cast<float>(h_));
    if (y0 >= y1) return;
    float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    int r0 = static_cast<int>(std::floor(y0)), r1 = static_cast<int>(std::ceil(y1));
    rowLo_ = std::min(rowLo_, r0);
    rowHi_ = std::max(rowHi_, std::min(h_ - 1, r1 - 1));
    for (int r = r0; r < r1 && r < h_; ++r) {
      float ya = std::max(y0, static_cast<float>(r)), yb = std::min(y1, static_cast<float>(r + 1));
      if (yb <= ya) continue;
      float xa = p0.x + (ya - p0.y) * dxdy, xb = p0.x + (yb - p0.y) * dxdy;
      AddRow(rowp(r), xa, xb, (yb - ya) * dir);
    }
  }

  // Spreads one row's share of an edge over the pixels it crosses. `dy` is the signed height
  // covered in this row, between -1 and 1, and is divided evenly along x.
  void AddRow(float* acc, float xa, float xb, float dy) {
    if (xa > xb) std::swap(xa, xb);
    float w = static_cast<float>(w_);
    // A nearly vertical part goes in as a single piece, since dividing by its tiny width would
    // blow up perX.
    if (xb - xa < 1e-6f) {
      Piece(acc, xa, xa, dy);
      return;
    }
    float perX = dy / (xb - xa);
    if (xa < 0) {
      float cut = std::min(xb, 0.0f);
      // The part left of the canvas covers the whole row from pixel 0 on, so its full height lands
      // in the first cell.
      acc[0] += (cut - xa) * perX;
      xa = cut;
    }
    // What lies right of the canvas covers no visible pixel and is dropped; the max keeps the loop
    // empty when the whole part is out there.
    if (xb > w) xb = std::max(xa, w);
    float x = xa;
    while (x < xb) {
      float next = std::min(xb, std::floor(x) + 1.0f);
      Piece(acc, x, next, (next - x) * perX);
      x = next;
    }
  }

  // Adds a piece that stays within one pixel column. The pixel gets the share of area right of the
  // edge and the next cell the rest, so the running sum reaches the full height from there on. A
  // full-height edge at x = 2.25 adds 0.75 to cell 2 and 0.25 to cell 3: pixel 2 is 75% covered,
  // pixel 3 and later 100%.
  void Piece(float* acc, float x0, float x1, float h) {
    int c = static_cast<int>(std::floor(x0));
    if (c < 0) {
      acc[0] += h;
      return;
    }
    if (c >= w_) return;
    float mid = (x0 + x1) * 0.5f - static_cast<float>(c);
    acc[c] += h * (1.0f - mid);
    acc[c + 1] += h * mid;
  }

  int w_, h_;
  std::vector<float> acc_;
  // Starts as an empty range, so the first Reset has nothing to clear.
  int rowLo_ = 1 << 30, rowHi_ = -1;
};

// ---------------------------------------------------------------- reading

struct Ctx {
  std::string where;
  bool ok = true;
  // Only logs and marks the description; the caller decides whether to skip the shape, keep a
  // default or give up.
  void Warn(const std::string& m) {
    Log::Warning("Sprite '" + where + "': " + m);
    ok = false;
  }
};

// `out` is written only on success, so a caller can preset a default, as FromJson does for the
// pivot.
bool ReadVec2(const json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

// One bad entry fails the whole list, and `out` then holds just the points before it.
bool ReadPoints(const json& j, std::vector<Vec2>& out) {
  if (!j.is_array()) return false;
  out.clear();
  for (auto& p : j) {
    Vec2 v;
    if (!ReadVec2(p, v)) return false;
    out.push_back(v);
  }
  return true;
}

struct Paint {
  enum Kind { Solid, Linear, Radial } kind = Solid;
  Color color = Color::white();
  Vec2 a, b;  // linear: from, to; radial: centre, (radius, 0)
  // At expects these in ascending position; ReadPaint sorts them.
  std::vector<std::pair<float, Color>> stops;

  // Colour at a canvas position. A linear gradient projects the point onto the line from a to b, a
  // radial one divides the distance from a by the radius; both hold their end colours outside
  // 0..1. With a = (0, 0), b = (10, 0) and stops at 0 and 0.5, x = 2.5 gives t = 0.25 and so an
  // even mix of the two.
  Color At(float x, float y) const {
    if (kind == Solid) return color;
    float t;
    if (kind == Linear) {
      // A gradient of zero length, like a radius of zero or less, uses t = 0 everywhere instead of
      // dividing by zero.
      Vec2 d = b - a;
      float len2 = d.sqrMagnitude();
      t = len2 > 0 ? Vec2::Dot(Vec2{x, y} - a, d) / len2 : 0;
    } else {
      t = b.x > 0 ? Vec2::Distance({x, y}, a) / b.x : 0;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    if (stops.empty()) return color;
    if (t <= stops.front().first) return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i) {
      if (t <= stops[i].first) {
        float span = stops[i].first - stops[i - 1].first;
        float k = span > 0 ? (t - stops[i - 1].first) / span : 1;
        return Color::Lerp(stops[i - 1].second, stops[i].second, k);
      }
    }
    return stops.back().second;
  }
};

// Takes a hex string or an array of three or more numbers. Alpha defaults to 1, and entries past
// the fourth are ignored but must still be numbers.
bool ReadColor(const json& j, Color& c) {
  if (j.is_string()) return Color::FromHex(j.get<std::string>(), c);
  if (j.is_array() && j.size() >= 3) {
    for (auto& e : j)
      if (!e.is_number()) return false;
    c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
    return true;
  }
  return false;
}

// Tries a plain colour first, then "linear", then "radial", so "linear" wins if an object has
// both. Stops are appended, so `p` must be a fresh Paint.
bool ReadPaint(const json& j, Paint& p, Ctx& ctx) {
  if (ReadColor(j, p.color)) {
    p.kind = Paint::Solid;
    return true;
  }
  if (!j.is_object()) return false;
  const json* g = nullptr;
  if (auto it = j.find("linear"); it != j.end()) {
    p.kind = Paint::Linear;
    g = &*it;
    if (!ReadVec2(g->value("from", json()), p.a) || !ReadVec2(g->value("to", json()), p.b)) {
      ctx.Warn("linear gradient needs \"from\" and \"to\"");
      return false;
    }
  } else if (auto it2 = j.find("radial"); it2 != j.end()) {
    p.kind = Paint::Radial;
    g = &*it2;
    // The contains test must come first: indexing a const json object with a missing key is
    // undefined.
    if (!ReadVec2(g->value("center", json()), p.a) || !g->contains("radius") || !(*g)["radius"].is_number()) {
      ctx.Warn("radial gradient needs \"center\" and \"radius\"");
      return false;
    }
    p.b = {(*g)["radius"].get<float>(), 0};
  } else {
    return false;
  }
  auto stops = g->find("stops");
  if (stops == g->end() || !stops->is_array() || stops->empty()) {
    ctx.Warn("gradient needs \"stops\"");
    return false;
  }
  for (auto& s : *stops) {
    Color c;
    if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !ReadColor(s[1], c)) {
      ctx.Warn("bad gradient stop " + s.dump());
      return false;
    }
    p.stops.emplace_back(s[0].get<float>(), c);
  }
  // Stable, so two stops at the same position keep their written order and make a hard edge: the
  // earlier colour applies up to that position, the later one just past it.
  std::stable_sort(p.stops.begin(), p.stops.end(), [](auto& x, auto& y) { return x.first < y.first; });
  p.color = p.stops.front().second;
  return true;
}

// ---------------------------------------------------------------- geometry

int Segments(float r) { return std::clamp(static_cast<int>(std::ceil(2 * kPi * r / 2.0f)), 12, 256); }

// Points run from +x towards +y, which SignedArea counts as positive for positive radii, the same
// winding DrawShape gives to polygon outlines.
std::vector<Vec2> EllipsePath(Vec2 c, float rx, float ry, float rotDeg) {
  std::vector<Vec2> pts;
  int n = Segments(std::max(rx, ry));
  float cr = std::cos(rotDeg * kDeg2Rad), sr = std::sin(rotDeg * kDeg2Rad);
  for (int i = 0; i < n; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    float x = std::cos(t) * rx, y = std::sin(t) * ry;
    pts.push_back({c.x + x * cr - y * sr, c.y + x * sr + y * cr});
  }
  return pts;
}

std::vector<Vec2> RoundRectPath(float x, float y, float w, float h, float r) {
  // A radius above half the shorter side would make the corner arcs overlap, so 50 on a 40 x 60
  // rectangle becomes 20.
  r = std::clamp(r, 0.0f, std::min(w, h) / 2);
  if (r <= 0.01f) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  std::vector<Vec2> pts;
  int n = std::max(3, Segments(r) / 4);
  // Corners in path order, with y down: top right, bottom right, bottom left, top left. `start`
  // holds the angle at which each quarter arc begins, and the straight sides arise from joining
  // one arc's end to the next one's start.
  const Vec2 centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
  const float start[4] = {-kPi / 2, 0, kPi / 2, kPi};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= n; ++i) {
      float t = start[k] + (kPi / 2) * static_cast<float>(i) / static_cast<float>(n);
      pts.push_back({centres[k].x + std::cos(t) * r, centres[k].y + std::sin(t) * r});
    }
  return pts;
}

// Shoelace formula. The sign gives the winding: with y down, a positive area runs clockwise on
// screen.
float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// A stroke as the union (max) of segment quads and round joints.
void StrokeMask(const std::vector<Vec2>& pts, bool closed, float width, bool roundCap, Coverage& cov,
                std::vector<float>& mask) {
  if (pts.size() < 2 || width <= 0) return;
  float hw = width / 2;
  // Each piece is rasterised alone and merged by max. In one shared sum, the partly covered edge
  // pixels of overlapping pieces would add up and show as darker seams.
  auto piece = [&](const std::vector<Vec2>& poly) {
    cov.Reset();
    cov.AddPath(poly);
    cov.Resolve(mask, [](float a, float b) { return std::max(a, b); });
  };
  size_t n = pts.size();
  // A closed path has one more segment, from the last point back to the first.
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % n];
    Vec2 d = (b - a).normalized();
    // Repeated points give no direction to build a quad from.
    if (d.sqrMagnitude() == 0) continue;
    // Overlap neighbours a little so gentle bends leave no notch.
    Vec2 ext = d * std::min(hw, 1.0f);
    // The free ends of an open path are not extended, so a butt cap stops exactly at the end
    // point.
    bool startOpen = !closed && i == 0, endOpen = !closed && i + 1 == segs;
    Vec2 a2 = startOpen ? a : a - ext, b2 = endOpen ? b : b + ext;
    Vec2 nrm{-d.y * hw, d.x * hw};
    piece({a2 + nrm, b2 + nrm, b2 - nrm, a2 - nrm});
  }
  for (size_t i = 0; i < n; ++i) {
    bool end = !closed && (i == 0 || i + 1 == n);
    // Without a cap piece the segment quad itself forms the flat end.
    if (end && !roundCap) continue;
    if (!end) {
      // Sharp turns get a round joint; gentle ones are covered by the overlap.
      Vec2 prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
      Vec2 d0 = (cur - prev).normalized(), d1 = (next - cur).normalized();
      // A dot product of 0.985 is a turn of about 10 degrees; anything sharper gets a full circle
      // at the corner.
      if (Vec2::Dot(d0, d1) > 0.985f) continue;
    }
    piece(EllipsePath(pts[i], hw, hw, 0));
  }
}

struct Canvas {
  int w, h;
  std::vector<float> rgba;  // premultiplied, 0..1
  // Blends source-over in premultiplied form, sampling the paint at pixel centres. Black at a =
  // 0.25 over opaque white leaves colour 0.75 and alpha 0.25 + 0.75 = 1.
  void Paint(const std::vector<float>& mask, const Paint& p, float opacity) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
        float m = mask[i];
        if (m <= 0) continue;
        Color c = p.At(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        float a = std::clamp(c.a, 0.0f, 1.0f) * m * opacity;
        if (a <= 0) continue;
        float* d = &rgba[i * 4];
        float ia = 1 - a;
        d[0] = std::clamp(c.r, 0.0f, 1.0f) * a + d[0] * ia;
        d[1] = std::clamp(c.g, 0.0f, 1.0f) * a + d[1] * ia;
        d[2] = std::clamp(c.b, 0.0f, 1.0f) * a + d[2] * ia;
        d[3] = a + d[3] * ia;
      }
  }
};

// Parses one shape and paints it over what is already on the canvas. Geometry is checked before
// anything is painted, but the fill goes down before the outline is read, so a bad outline returns
// false with the fill already in place. Values of the wrong JSON type may throw; FromJson catches
// that per shape.
bool DrawShape(const json& s, Canvas& canvas, Coverage& cov, Ctx& ctx) {
  if (!s.is_object()) {
    ctx.Warn("a shape must be an object");
    return false;
  }
  std::string type = s.value("type", std::string());
  std::vector<std::vector<Vec2>> rings;  // filled, nonzero
  std::vector<Vec2> outlinePath;
  bool isStroke = false;
  if (type == "rect" || type == "roundRect") {
    auto r = s.find("rect");
    if (r == s.end() || !r->is_array() || r->size() != 4) {
      ctx.Warn("rect needs \"rect\": [x, y, w, h]");
      return false;
    }
    // get throws on an entry that isn't a number, and the shape is then skipped.
    float x = (*r)[0].get<float>(), y = (*r)[1].get<float>(), w = (*r)[2].get<float>(), h = (*r)[3].get<float>();
    rings.push_back(RoundRectPath(x, y, w, h, s.value("radius", 0.0f)));
  } else if (type == "circle" || type == "ellipse") {
    Vec2 c;
    if (!ReadVec2(s.value("center", json()), c)) {
      ctx.Warn(type + " needs \"center\"");
      return false;
    }
    Vec2 radii;
    if (type == "circle") {
      float r = s.value("radius", 0.0f);
      radii = {r, r};
    } else if (!ReadVec2(s.value("radii", json()), radii)) {
      ctx.Warn("ellipse needs \"radii\"");
      return false;
    }
    if (radii.x <= 0 || radii.y <= 0) {
      ctx.Warn(type + " needs a positive radius");
      return false;
    }
    rings.push_back(EllipsePath(c, radii.x, radii.y, s.value("rotation", 0.0f)));
  } else if (type == "polygon") {
    std::vector<Vec2> pts;
    if (!ReadPoints(s.value("points", json()), pts) || pts.size() < 3) {
      ctx.Warn("polygon needs at least three \"points\"");
      return false;
    }
    // Outer ring and holes need opposite windings to cancel, whichever way the file lists them:
    // inside a hole the sum is 1 - 1 = 0.
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    rings.push_back(pts);
    if (auto holes = s.find("holes"); holes != s.end() && holes->is_array()) {
      for (auto& hj : *holes) {
        std::vector<Vec2> hole;
        if (!ReadPoints(hj, hole) || hole.size() < 3) {
          // A bad hole is left out, and the polygon is drawn without it.
          ctx.Warn("a hole needs at least three points");
          continue;
        }
        if (SignedArea(hole) > 0) std::reverse(hole.begin(), hole.end());
        rings.push_back(hole);
      }
    }
  } else if (type == "stroke") {
    isStroke = true;
    if (!ReadPoints(s.value("points", json()), outlinePath) || outlinePath.size() < 2) {
      ctx.Warn("stroke needs at least two \"points\"");
      return false;
    }
  } else {
    ctx.Warn("unknown shape type '" + type + "'");
    return false;
  }

  float opacity = std::clamp(s.value("opacity", 1.0f), 0.0f, 1.0f);
  std::vector<float> mask(static_cast<size_t>(canvas.w) * static_cast<size_t>(canvas.h), 0.0f);
  if (isStroke) {
    Paint p;
    // "color" takes precedence over "fill". The contains tests also guard the indexing, as the
    // object is const.
    const json* pj = s.contains("color") ? &s["color"] : s.contains("fill") ? &s["fill"] : nullptr;
    if (!pj || !ReadPaint(*pj, p, ctx)) {
      ctx.Warn("stroke needs a \"color\"");
      return false;
    }
    // Any cap other than "butt" counts as round.
    StrokeMask(outlinePath, s.value("closed", false), s.value("width", 1.0f), s.value("cap", std::string("round")) != "butt",
               cov, mask);
    canvas.Paint(mask, p, opacity);
    return true;
  }
  // Without a fill nothing is painted here, which allows shapes that are only an outline.
  Paint fill;
  bool hasFill = false;
  if (auto f = s.find("fill"); f != s.end()) {
    if (!ReadPaint(*f, fill, ctx)) {
      ctx.Warn("bad fill " + f->dump());
      return false;
    }
    hasFill = true;
  }
  if (hasFill) {
    cov.Reset();
    // All rings go into one sum before resolving; separate passes could not subtract the holes.
    for (auto& r : rings) cov.AddPath(r);
    cov.Resolve(mask, [](float, float b) { return b; });
    canvas.Paint(mask, fill, opacity);
  }
  if (auto o = s.find("outline"); o != s.end()) {
    Paint line;
    const json* pj = o->contains("color") ? &(*o)["color"] : o->contains("fill") ? &(*o)["fill"] : nullptr;
    if (!o->is_object() || !pj || !ReadPaint(*pj, line, ctx)) {
      ctx.Warn("outline needs a \"color\"");
      return false;
    }
    // The mask still holds the fill's coverage, which would otherwise be painted again in the
    // outline's colour.
    std::fill(mask.begin(), mask.end(), 0.0f);
    // Every ring is stroked, holes included, centred on its edge. Opacity applies to fill and
    // outline separately, so the fill shows through a translucent outline.
    for (auto& r : rings) StrokeMask(r, true, o->value("width", 2.0f), true, cov, mask);
    canvas.Paint(mask, line, opacity);
  }
  return true;
}

// ---------------------------------------------------------------- cache

struct Cache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Sprite>> sprites;
  std::set<std::string> logged;
};
// A function-local static is built on first call, so lookups made during static initialisation
// work too.
Cache& C() {
  static Cache c;
  return c;
}

// A magenta square with a darker frame, 32 pixels at 32 pixels per unit, so one world unit wide.
// It keeps the requested name, so FieldCodec::Write saves the original reference and not a
// substitute.
std::shared_ptr<Sprite> MakePlaceholder(const std::string& name) {
  Bitmap img(32, 32, PackPixel(255, 0, 255, 255));
  Pixel dark = PackPixel(120, 0, 120, 255);
  for (int i = 0; i < 32; ++i) {
    img.at(i, 0) = img.at(i, 31) = img.at(0, i) = img.at(31, i) = dark;
  }
  auto tex = std::make_shared<Texture>(std::move(img), "Placeholder");
  tex->filterMode = FilterMode::Point;
  auto s = Sprite::Create(tex, {0, 0, 32, 32}, {0.5f, 0.5f}, 32);
  s->name = name;
  s->placeholder = true;
  return s;
}

// Names become part of a file path: slashes allow subfolders, but dots, backslashes, colons and a
// leading slash are refused.
bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 200) return false;
  // isalnum is undefined for negative values, which plain char can hold, hence the cast.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == ' ')) return false;
  return name.find("..") == std::string::npos && name.front() != '/';
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       Vec4 border) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  // Sprite::size divides by this value, so zero and negative input falls back to 100.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->border = border;
  return s;
}

// Returns null only if the description isn't an object or lacks a usable size. Other bad values
// log a warning, after which the shape is skipped or a default is kept.
std::shared_ptr<Sprite> Sprite::FromJson(const json& j, const std::string& where) {
  Ctx ctx{where};
  if (!j.is_object()) {
    ctx.Warn("expected a JSON object");
    return nullptr;
  }
  Vec2 size;
  if (!ReadVec2(j.value("size", json()), size) || size.x < 1 || size.y < 1) {
    ctx.Warn("needs \"size\": [w, h] of at least one pixel");
    return nullptr;
  }
  if (size.x > kMaxSpriteSide || size.y > kMaxSpriteSide)
    ctx.Warn("size is limited to " + std::to_string(kMaxSpriteSide) + " pixels a side");
  // An oversized sprite is cropped, not scaled: shapes keep their coordinates and whatever lies
  // past the limit is lost.
  int w = std::min(kMaxSpriteSide, static_cast<int>(std::lround(size.x)));
  int h = std::min(kMaxSpriteSide, static_cast<int>(std::lround(size.y)));
  Canvas canvas{w, h, std::vector<float>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0.0f)};
  Coverage cov(w, h);
  if (auto shapes = j.find("shapes"); shapes != j.end()) {
    if (!shapes->is_array()) ctx.Warn("\"shapes\" must be an array");
    else
      for (auto& s : *shapes) {
        // One malformed shape must not cost the whole sprite; the shapes before and after it are
        // still drawn.
        try {
          DrawShape(s, canvas, cov, ctx);
        } catch (const std::exception& e) {
          ctx.Warn(std::string("bad shape: ") + e.what());
        }
      }
  }
  Bitmap img(w, h);
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    const float* c = &canvas.rgba[i * 4];
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    uint32_t a = b(c[3]);
    // Capping colour at alpha keeps the pixels valid as premultiplied after rounding.
    img.pixels[i] = PackPixel(std::min(a, b(c[0])), std::min(a, b(c[1])), std::min(a, b(c[2])), a);
  }
  // True when every row is a single colour, as in a vertical gradient. This has to be worked out
  // before `img` is moved into the texture.
  bool uniform = true;
  for (int y = 0; y < h && uniform; ++y) {
    const Pixel* r = img.row(y);
    for (int x = 1; x < w; ++x)
      if (r[x] != r[0]) {
        uniform = false;
        break;
      }
  }
  auto tex = std::make_shared<Texture>(std::move(img), where);
  tex->uniformRows = uniform;
  // Reads the texture's own copy, since `img` has been moved from by now.
  tex->opaque = std::all_of(tex->image.pixels.begin(), tex->image.pixels.end(), [](Pixel q) { return PixelA(q) == 255; });
  if (j.value("filter", std::string("bilinear")) == "point") tex->filterMode = FilterMode::Point;
  Vec2 pivot{0.5f, 0.5f};
  if (j.contains("pivot") && !ReadVec2(j["pivot"], pivot)) ctx.Warn("bad \"pivot\"");
  Vec4 border;
  if (auto b = j.find("border"); b != j.end()) {
    // Negative borders become 0, so the layout code never sees one from a description.
    if (b->is_array() && b->size() == 4 && std::all_of(b->begin(), b->end(), [](auto& e) { return e.is_number(); }))
      border = {std::max(0.0f, (*b)[0].get<float>()), std::max(0.0f, (*b)[1].get<float>()),
                std::max(0.0f, (*b)[2].get<float>()), std::max(0.0f, (*b)[3].get<float>())};
    else ctx.Warn("\"border\" must be [left, bottom, right, top]");
  }
  float ppu = 100;
  if (auto p = j.find("pixelsPerUnit"); p != j.end()) {
    if (p->is_number() && p->get<float>() > 0) ppu = p->get<float>();
    else ctx.Warn("\"pixelsPerUnit\" must be a positive number");
  }
  auto s = Create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)}, pivot, ppu, border);
  s->name = where;
  return s;
}

std::shared_ptr<Sprite> Sprite::Find(const std::string& name) {
  Cache& c = C();
  {
    // The lock covers only the map access, here and at the end, so reading and rasterising one
    // sprite doesn't hold up lookups of others.
    std::lock_guard lock(c.mutex);
    auto it = c.sprites.find(name);
    if (it != c.sprites.end()) return it->second;
  }
  std::shared_ptr<Sprite> s;
  if (!ValidName(name)) {
    Log::Warning("Sprite name '" + name + "' is not valid; drawing a placeholder");
  } else if (auto text = Resources::ReadAssetFile("sprites/" + name + ".json")) {
    // With exceptions turned off, a syntax error comes back as a discarded value.
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded()) Log::Warning("Sprite '" + name + "' is not valid JSON; drawing a placeholder");
    else s = FromJson(j, name);
  } else {
    Log::Warning("Sprite '" + name + "' not found in " + Resources::assetRoot() + "/sprites; drawing a placeholder");
  }
  // Placeholders are cached like real sprites, so a missing file is tried and logged once and not
  // on every lookup, until ClearCache.
  if (!s) s = MakePlaceholder(name);
  std::lock_guard lock(c.mutex);
  c.sprites[name] = s;
  return s;
}

// Checks only that the file is there; a file with broken JSON still counts. The error_code
// overload reports failure as false instead of throwing.
bool Sprite::Exists(const std::string& name) {
  if (!ValidName(name)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(Resources::assetRoot() + "/sprites/" + name + ".json", ec);
}

// A missing folder sets the error code and gives an empty list.
std::vector<std::string> Sprite::AllNames() {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::path root = Resources::assetRoot() + "/sprites";
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    auto rel = std::filesystem::relative(it->path(), root, ec);
    // Forms the name Find expects: sprites/ui/Button.json becomes "ui/Button", with forward
    // slashes on every platform.
    std::string n = rel.replace_extension().generic_string();
    names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Sprites still held elsewhere live on through their shared_ptr, so existing holders keep the old
// object while Find builds a new one.
void Sprite::ClearCache() {
  std::lock_guard lock(C().mutex);
  C().sprites.clear();
}

// Null and the empty string both mean no sprite. Any other name reads successfully, since Find
// supplies a placeholder for one that can't be loaded.
bool FieldCodec<std::shared_ptr<Sprite>>::Read(const json& j, std::shared_ptr<Sprite>& v, ReadContext&) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  v = j.get<std::string>().empty() ? nullptr : Sprite::Find(j.get<std::string>());
  return true;
}

json FieldCodec<std::shared_ptr<Sprite>>::Write(const std::shared_ptr<Sprite>& v, const WriteContext&) {
  if (!v) return nullptr;
  return v->name;
}

// Accepts the enum's number or its name. Write produces only names, so numeric values turn into
// names once saved again.
bool FieldCodec<SpriteDrawMode>::Read(const json& j, SpriteDrawMode& v, ReadContext&) {
  if (j.is_number_integer()) {
    int n = j.get<int>();
    if (n < 0 || n > 2) return false;
    v = static_cast<SpriteDrawMode>(n);
    return true;
  }
  if (!j.is_string()) return false;
  std::string s = j.get<std::string>();
  if (s == "Simple") v = SpriteDrawMode::Simple;
  else if (s == "Sliced") v = SpriteDrawMode::Sliced;
  else if (s == "Tiled") v = SpriteDrawMode::Tiled;
  else return false;
  return true;
}

json FieldCodec<SpriteDrawMode>::Write(SpriteDrawMode v, const WriteContext&) {
  switch (v) {
    case SpriteDrawMode::Sliced: return "Sliced";
    case SpriteDrawMode::Tiled: return "Tiled";
    default: return "Simple";
  }
}

// ---------------------------------------------------------------- layout

namespace {
// One axis of a layout: pieces of [start, start + length) with their texel ranges.
struct Span1 {
  float local0, local1, tex0, tex1;
};

// Texel axis: t0 (near the local origin) to t1. For y the caller flips.
void Axis(float start, float length, float t0, float t1, float b0, float b1, float upp, bool tile,
          std::vector<Span1>& out) {
  float l0 = b0 * upp, l1 = b1 * upp;
  // Borders too long for the space shrink in proportion and leave no middle: 30 and 10 in a length
  // of 20 become 15 and 5. Their texel ranges stay whole, so they are squeezed, not cut.
  if (l0 + l1 > length && l0 + l1 > 0) {
    float k = length / (l0 + l1);
    l0 *= k;
    l1 *= k;
  }
  float midLen = length - l0 - l1;
  float midTex0 = t0 + b0, midTex1 = t1 - b1;
  if (l0 > 0) out.push_back({start, start + l0, t0, t0 + b0});
  if (midLen > 1e-6f) {
    float tileLen = (midTex1 - midTex0) * upp;
    // Stretches the middle once if it has no texels to repeat or would need more than 1024 tiles.
    if (!tile || tileLen <= 1e-6f || midLen / tileLen > 1024) {
      out.push_back({start + l0, start + l0 + midLen, midTex0, midTex1});
    } else {
      float p = start + l0, end = start + l0 + midLen;
      // The tolerance stops float rounding from adding a sliver tile at the end.
      while (p < end - 1e-6f) {
        float q = std::min(end, p + tileLen);
        // The last tile is cut, not squeezed: a middle of 25 with tiles of 10 gives 10, 10 and 5,
        // the last using half the texels.
        float frac = (q - p) / tileLen;
        out.push_back({p, q, midTex0, midTex0 + (midTex1 - midTex0) * frac});
        p = q;
      }
    }
  }
  if (l1 > 0) out.push_back({start + length - l1, start + length, t1 - b1, t1});
}
}  // namespace

// Appends to `out` without clearing it. Simple mode and empty rectangles give a single piece that
// maps the whole sprite.
void LayoutSprite(const Sprite& s, Rect rect, SpriteDrawMode mode, float upp, std::vector<SpritePiece>& out) {
  const Rect& r = s.rect;
  if (mode == SpriteDrawMode::Simple || rect.width <= 0 || rect.height <= 0) {
    out.push_back({rect, r});
    return;
  }
  bool tile = mode == SpriteDrawMode::Tiled;
  std::vector<Span1> xs, ys;
  Axis(rect.x, rect.width, r.x, r.x + r.width, s.border.x, s.border.z, upp, tile, xs);
  // Local y runs up from the bottom; texel rows run down, so the bottom is r.y + r.height.
  Axis(rect.y, rect.height, 0, r.height, s.border.y, s.border.w, upp, tile, ys);
  // Both axes can tile, so piece counts multiply: 150 by 150 is already 22500. Past the limit the
  // sprite is stretched as one piece.
  if (xs.size() * ys.size() > 20000) {
    out.push_back({rect, r});
    return;
  }
  for (const Span1& y : ys)
    for (const Span1& x : xs) {
      // ys texels count up from the bottom row.
      float ty0 = r.y + r.height - y.tex1, ty1 = r.y + r.height - y.tex0;
      // Flips the vertical texel range: in a 64-texel sprite at r.y = 0, a bottom border of 8 has
      // ys texels 0..8 and reads rows 56..64.
      out.push_back({{x.local0, y.local0, x.local1 - x.local0, y.local1 - y.local0}, {x.tex0, ty0, x.tex1 - x.tex0, ty1 - ty0}});
    }
}

}  // namespace engine
