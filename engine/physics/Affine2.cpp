/*
 * Builds, composes, inverts and compares 2D affine maps stored as two column vectors and a
 * translation: (a, b) is where the x axis goes, (c, d) where the y axis goes.
 */
#include "engine/physics/Affine2.h"

#include <cmath>

namespace engine {

Affine2 Affine2::Rigid(Vec2 t, float radians) {
  float s = std::sin(radians), co = std::cos(radians);
  return {co, s, -s, co, t.x, t.y};
}

Affine2 Affine2::operator*(const Affine2& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
          b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
  float det = Determinant();
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return {};
  float inv = 1.0f / det;
  Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  // The translation is undone through the inverted linear part, so r.a to r.d must be set first. A
  // scale of 2 with tx = 6 gives r.a = 0.5 and r.tx = -3.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

bool Affine2::NearlyEquals(const Affine2& o, float eps) const {
  auto near = [eps](float x, float y) { return std::fabs(x - y) <= eps * (1.0f + std::fabs(x) + std::fabs(y)); };
  return near(a, o.a) && near(b, o.b) && near(c, o.c) && near(d, o.d) && near(tx, o.tx) && near(ty, o.ty);
}

bool Affine2::IsFinite() const {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
         std::isfinite(ty);
}

float Affine2::Angle() const {
  // Rigid stores c = -sin and d = cos, so this returns its angle; the x axis serves only when the
  // y axis has collapsed.
  if (c * c + d * d > 1e-12f) return std::atan2(-c, d);
  if (a * a + b * b > 1e-12f) return std::atan2(b, a);
  return 0;
}

}  // namespace engine
