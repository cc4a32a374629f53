// Splits a polygon path into convex pieces small enough for Box2D (at most
// eight vertices each), and checks that a convex piece is one Box2D accepts.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::polygon {

struct Pieces {
  std::vector<std::vector<Vec2>> convex;  // counter-clockwise
  std::string error;                      // why the path was rejected ("" when fine)
  bool ok() const { return error.empty(); }
};

// Drops repeated and collinear points, orients the path counter-clockwise and
// splits it (ear clipping, then merging neighbours while they stay convex).
// Paths with fewer than three distinct points, no area, or crossing edges are
// rejected with a reason.
Pieces Decompose(std::span<const Vec2> path, int maxVertices = 8);

float SignedArea(std::span<const Vec2> path);
bool IsConvex(std::span<const Vec2> ccwPath);

// True when Box2D's polygon set-up takes these points without tripping its
// checks (after welding near points it must keep three hull points and a real area).
bool Acceptable(std::span<const Vec2> points);

}  // namespace engine::polygon
