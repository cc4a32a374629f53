// A 2D affine map (linear part and translation), the plane part of a transform's
// world matrix. Physics builds shapes and body poses from it.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Affine2 {
  // x' = a x + c y + tx,  y' = b x + d y + ty
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 FromMatrix(const Mat4& m) { return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]}; }
  static Affine2 Rigid(Vec2 t, float radians);

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  Affine2 operator*(const Affine2& o) const;  // this after o
  // Falls back to the identity when the map is singular.
  Affine2 Inverse() const;
  bool NearlyEquals(const Affine2& o, float eps) const;
  bool IsFinite() const;

  // Angle (radians) of the mapped y axis from "up". Mirrored placements keep a
  // readable angle this way: y-180 flips x but leaves the y axis alone.
  float Angle() const;
};

}  // namespace engine
