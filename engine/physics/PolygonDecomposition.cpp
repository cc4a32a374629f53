/*
 * Turns an outline into convex index lists and then into point lists. Decompose drives it: the
 * path is cleaned, rejected if it crosses itself or has no area, and turned counter-clockwise. A
 * small convex outline is returned whole; any other is cut into triangles, which are then joined
 * greedily across shared edges. Triangles and merged pieces hold indexes into the cleaned points,
 * so shared edges are matched by integer and not by coordinate. Acceptable has the last word on
 * what is returned.
 */
#include "engine/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>

namespace engine::polygon {
namespace {

constexpr float kWeld = 0.005f;      // Box2D's linear slop
constexpr float kMinArea = 1e-5f;    // smaller pieces are dropped

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Positive when a, b, c turn left.
float Turn(Vec2 a, Vec2 b, Vec2 c) { return Cross(b - a, c - b); }

// The tolerance grows with both edge lengths, so this tests the sine of the angle between them and
// not a distance. A path that doubles straight back on itself also counts as collinear.
bool Collinear(Vec2 a, Vec2 b, Vec2 c) {
  float t = Turn(a, b, c);
  float scale = (b - a).magnitude() * (c - b).magnitude();
  return std::fabs(t) <= 1e-6f * scale;
}

std::vector<Vec2> Clean(std::span<const Vec2> path) {
  std::vector<Vec2> p;
  p.reserve(path.size());
  for (Vec2 v : path) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
    // Compares with the last point kept, not the last one read, so a run of tiny steps still
    // yields a point once it has moved 0.005 away.
    if (!p.empty() && (v - p.back()).sqrMagnitude() < kWeld * kWeld) continue;
    p.push_back(v);
  }
  while (p.size() > 1 && (p.front() - p.back()).sqrMagnitude() < kWeld * kWeld) p.pop_back();
  // Drop collinear points until none is left.
  bool changed = true;
  // Removing a point gives its neighbours new edges, which may now be straight, so passes repeat
  // until one removes nothing.
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      size_t n = p.size();
      Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      if (Collinear(a, b, c)) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
        // Looks at the same slot again, which now holds the next point. At i = 0 the unsigned
        // value wraps and the loop's ++i brings it back to 0.
        --i;
      }
    }
  }
  return p;
}

// Each pair of cross products tells on which side of one segment the ends of the other lie;
// opposite signs in both pairs mean a crossing. For (0,0)-(2,0) and (1,-1)-(1,1), d1 and d2 are -2
// and 2, d3 and d4 are 2 and -2.
bool SegmentsCross(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2) {
  float d1 = Cross(p2 - p1, q1 - p1), d2 = Cross(p2 - p1, q2 - p1);
  float d3 = Cross(q2 - q1, p1 - q1), d4 = Cross(q2 - q1, p2 - q1);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  // Touching counts too: a path that meets itself cannot be split cleanly.
  auto onSegment = [](Vec2 a, Vec2 b, Vec2 p, float d) {
    // A near-zero cross product only puts the point on the endless line, so the bounds test is
    // needed to keep it between the segment's ends.
    return std::fabs(d) <= 1e-7f * (1 + (b - a).sqrMagnitude()) && std::min(a.x, b.x) - 1e-6f <= p.x &&
           p.x <= std::max(a.x, b.x) + 1e-6f && std::min(a.y, b.y) - 1e-6f <= p.y && p.y <= std::max(a.y, b.y) + 1e-6f;
  };
  return onSegment(p1, p2, q1, d1) || onSegment(p1, p2, q2, d2) || onSegment(q1, q2, p1, d3) ||
         onSegment(q1, q2, p2, d4);
}

bool SelfIntersects(const std::vector<Vec2>& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = p[i], b = p[(i + 1) % n];
    for (size_t j = i + 1; j < n; ++j) {
      if (j == i || (j + 1) % n == i || (i + 1) % n == j) continue;  // neighbours share a point
      if (SegmentsCross(a, b, p[j], p[(j + 1) % n])) return true;
    }
  }
  return false;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Inclusive of the edges, so a vertex touching a would-be ear blocks it.
  return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}

using Piece = std::vector<int>;

// Lets corners bend inwards by a rounding error, so a merge that leaves a nearly straight corner
// is not refused.
bool PieceConvex(const std::vector<Vec2>& pts, const Piece& piece) {
  size_t n = piece.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = pts[piece[(i + n - 1) % n]], b = pts[piece[i]], c = pts[piece[(i + 1) % n]];
    if (Turn(a, b, c) < -1e-7f * (1 + (b - a).magnitude() * (c - b).magnitude())) return false;
  }
  return true;
}

// Joins two pieces that share the edge u-v (u→v in `p`, v→u in `q`).
bool TryMerge(const std::vector<Vec2>& pts, const Piece& p, const Piece& q, int maxVertices, Piece& out) {
  size_t np = p.size(), nq = q.size();
  // The two shared corners are counted once: two triangles join into 3 + 3 - 2 = 4 points.
  if (static_cast<int>(np + nq - 2) > maxVertices) return false;
  for (size_t i = 0; i < np; ++i) {
    int u = p[i], v = p[(i + 1) % np];
    for (size_t j = 0; j < nq; ++j) {
      if (q[j] != v || q[(j + 1) % nq] != u) continue;
      out.clear();
      // p from v round to u, then q's points strictly between u and v.
      for (size_t k = 0; k < np; ++k) out.push_back(p[(i + 1 + k) % np]);
      // With p = {0,1,2} and q = {0,2,3} the shared edge has u = 2 and v = 0: p gives 0, 1, 2 and
      // q adds 3. `out` is overwritten even when the result turns out not to be convex, so use it
      // only on true.
      for (size_t k = 2; k < nq; ++k) out.push_back(q[(j + k) % nq]);
      return PieceConvex(pts, out);
    }
  }
  return false;
}

}  // namespace

// Shoelace sum, positive for counter-clockwise paths. It adds in double because the products can
// be large and nearly cancel far from the origin.
float SignedArea(std::span<const Vec2> path) {
  double a = 0;
  size_t n = path.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 p = path[i], q = path[(i + 1) % n];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return static_cast<float>(a * 0.5);
}

// Expects counter-clockwise order; a clockwise polygon fails on its first real corner. Flat
// corners pass.
bool IsConvex(std::span<const Vec2> p) {
  size_t n = p.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i)
    if (Turn(p[(i + n - 1) % n], p[i], p[(i + 1) % n]) < 0) return false;
  return true;
}

bool Acceptable(std::span<const Vec2> input) {
  // Mirrors the welding and gift wrapping Box2D runs on a polygon, in the
  // same float arithmetic, so a piece that passes here never trips its asserts.
  if (input.size() < 3 || input.size() > 8) return false;
  Vec2 ps[8];
  int n = 0;
  const float weld = 0.5f * kWeld;
  for (Vec2 v : input) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    bool unique = true;
    for (int j = 0; j < n; ++j)
      if ((v - ps[j]).sqrMagnitude() < weld * weld) {
        unique = false;
        break;
      }
    if (unique) ps[n++] = v;
  }
  if (n < 3) return false;
  int i0 = 0;
  float x0 = ps[0].x;
  for (int i = 1; i < n; ++i) {
    float x = ps[i].x;
    // The rightmost point, lowest on a tie, is sure to be a hull corner, so the wrap can start
    // there and end on returning to it.
    if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
      i0 = i;
      x0 = x;
    }
  }
  int hull[8];
  int m = 0;
  int ih = i0;
  for (;;) {
    // Keeps the write below inside hull[8] if rounding stops the wrap from returning to its start.
    if (m >= 8) return false;
    hull[m] = ih;
    int ie = 0;
    for (int j = 1; j < n; ++j) {
      // A candidate equal to the current corner gives no direction to compare with, so the next
      // point replaces it.
      if (ie == ih) {
        ie = j;
        continue;
      }
      Vec2 r = ps[ie] - ps[hull[m]];
      Vec2 v = ps[j] - ps[hull[m]];
      float c = Cross(r, v);
      // Takes whichever point lies furthest clockwise, which makes the hull run counter-clockwise.
      // On a tie in direction the next line takes the farther point, leaving points in the middle
      // of an edge out.
      if (c < 0.0f) ie = j;
      if (c == 0.0f && v.sqrMagnitude() > r.sqrMagnitude()) ie = j;
    }
    ++m;
    ih = ie;
    if (ie == i0) break;
  }
  if (m < 3) return false;
  Vec2 hv[8];
  for (int i = 0; i < m; ++i) hv[i] = ps[hull[i]];
  for (int i = 0; i < m; ++i) {
    Vec2 e = hv[(i + 1) % m] - hv[i];
    if (e.sqrMagnitude() <= 1e-10f) return false;
  }
  // Measuring from the first corner keeps the float products small, so the area does not lose
  // digits far from the origin.
  Vec2 s = hv[0];
  float area = 0;
  for (int i = 0; i < m; ++i) {
    Vec2 p1 = hv[0] - s, p2 = hv[i] - s, p3 = (i + 1 < m ? hv[i + 1] : hv[0]) - s;
    area += 0.5f * Cross(p2 - p1, p3 - p1);
  }
  return area > kMinArea;
}

// On return either `convex` has at least one piece or `error` is set, never both.
Pieces Decompose(std::span<const Vec2> path, int maxVertices) {
  Pieces out;
  // With a limit of 3 no merge can fit, so the result is plain triangles.
  maxVertices = std::clamp(maxVertices, 3, 8);
  std::vector<Vec2> pts = Clean(path);
  if (pts.size() < 3) {
    out.error = "fewer than three distinct points";
    return out;
  }
  if (SelfIntersects(pts)) {
    out.error = "edges cross each other";
    return out;
  }
  float area = SignedArea(pts);
  if (std::fabs(area) < kMinArea) {
    out.error = "no area";
    return out;
  }
  // The ear test reads a positive turn as an outward corner, which holds only for
  // counter-clockwise order.
  if (area < 0) std::reverse(pts.begin(), pts.end());
  // Left turns alone would also admit a star that winds round twice; the crossing test above has
  // already ruled that out.
  if (IsConvex(pts) && static_cast<int>(pts.size()) <= maxVertices) {
    if (Acceptable(pts)) out.convex.push_back(pts);
    else out.error = "too thin";
    return out;
  }

  // Ear clipping.
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  std::vector<Piece> pieces;
  // Each pass removes a point or returns, so the loop needs at most n - 3 passes and this bound is
  // only a backstop.
  size_t guard = pts.size() * pts.size() + 16;
  while (ring.size() > 3 && guard-- > 0) {
    size_t n = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
      Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
      if (Turn(a, b, c) <= 0) continue;  // reflex or flat: not an ear
      bool blocked = false;
      for (size_t k = 0; k < n && !blocked; ++k) {
        int ik = ring[k];
        if (ik == ia || ik == ib || ik == ic) continue;
        blocked = InTriangle(pts[ik], a, b, c);
      }
      if (blocked) continue;
      // The new triangle holds the cut as ic→ia while the remaining ring holds it as ia→ic.
      // TryMerge relies on that opposite direction to find shared edges.
      pieces.push_back({ia, ib, ic});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
      // The ring has shifted and n is stale, so the search starts again from the first corner.
      break;
    }
    if (!clipped) {
      out.error = "could not be split into convex pieces";
      return out;
    }
  }
  if (ring.size() == 3) pieces.push_back(ring);

  // Merge neighbours while the result stays convex and small enough.
  bool merged = true;
  Piece joined;
  while (merged) {
    // Every merge moves later pieces down, so the pair scan restarts. Taking the first fit does
    // not promise the fewest pieces.
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i)
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j)
        if (TryMerge(pts, pieces[i], pieces[j], maxVertices, joined)) {
          pieces[i] = joined;
          pieces.erase(pieces.begin() + static_cast<long>(j));
          merged = true;
        }
  }

  for (const Piece& piece : pieces) {
    std::vector<Vec2> poly;
    poly.reserve(piece.size());
    for (int idx : piece) poly.push_back(pts[idx]);
    if (Acceptable(poly)) out.convex.push_back(std::move(poly));  // slivers add nothing
  }
  // Dropped slivers alone are no error; the path is rejected only when no piece is left.
  if (out.convex.empty()) out.error = "too thin";
  return out;
}

}  // namespace engine::polygon
