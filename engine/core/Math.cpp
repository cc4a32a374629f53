/*
 * Holds the longer rotation, matrix and colour routines behind the inline types of the header.
 * Angles come in and go out in degrees and are turned into radians only around the trigonometric
 * calls. Quaternions are taken to be of unit length, and matrices are stored column by column.
 * Euler and EulerAngles must keep the same turn order, or angles would not survive a round trip.
 */
#include "engine/core/Math.h"

#include <cstdio>

namespace engine {

// The axis may have another length than 1, since it is normalized here. A quaternion stores half
// the angle: 90 degrees about Z gives about (0, 0, 0.707, 0.707).
Quat Quat::AngleAxis(float deg, Vec3 axis) {
  Vec3 a = axis.normalized();
  float h = deg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  if (xDeg == 0 && yDeg == 0) {
    // A turn in the plane alone (every 2D body, every step): the same quaternion
    // without the two identity factors. "+ 0.0f" gives the product's +0 for a -0.
    float h = zDeg * kDeg2Rad * 0.5f;
    return {0, 0, std::sin(h) + 0.0f, std::cos(h)};
  }
  Quat qx = AngleAxis(xDeg, {1, 0, 0});
  Quat qy = AngleAxis(yDeg, {0, 1, 0});
  Quat qz = AngleAxis(zDeg, {0, 0, 1});
  return qy * qx * qz;
}

// Reads the angles from the entries of the equivalent rotation matrix. r12 is minus the sine of
// the X angle, so it alone gives X, while Y and Z come from atan2 of entry pairs.
Vec3 Quat::EulerAngles() const {
  float r12 = 2 * (y * z - w * x);
  float ex, ey, ez;
  // With X near 90 or -90 degrees, Y and Z turn about the same line and cannot be told apart, so Z
  // becomes 0 and Y takes the whole turn. The limit is reached within about 0.26 degrees of the
  // pole, where X is reported as exactly 90 or, after wrapping, 270.
  if (std::fabs(r12) > 0.99999f) {
    ex = r12 < 0 ? 90.0f : -90.0f;
    ez = 0;
    float r20 = 2 * (x * z - w * y);
    float r00 = 1 - 2 * (y * y + z * z);
    ey = std::atan2(-r20, r00) * kRad2Deg;
  } else {
    ex = std::asin(-r12) * kRad2Deg;
    ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * kRad2Deg;
    ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * kRad2Deg;
  }
  auto clean = [](float v) {
    float r = Mathf::Repeat360(v);
    // Keep round trips exact for the common right angles.
    float nearest = std::round(r * 1000.0f) / 1000.0f;
    // Snaps to three decimals only when already very close: 89.9999 becomes 90, but 12.3456 stays
    // as it is.
    if (std::fabs(nearest - r) < 2e-4f) r = nearest;
    // Snapping can lift 359.9999 to 360, which must wrap to 0 to stay in range.
    return r >= 360.0f ? 0.0f : r;
  };
  return {clean(ex), clean(ey), clean(ez)};
}

float Quat::Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped. The result lies
  // between 0 and 180 degrees.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  // Rounding can push the dot product just above 1, where acos would return NaN.
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

// Scales first, then rotates, then translates. The first three columns are the rotated axes, each
// multiplied by its own scale, and the fourth is the translation.
Mat4 Mat4::TRS(Vec3 t, const Quat& q, Vec3 s) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[1] = (2 * (xy + wz)) * s.x;
  r.m[2] = (2 * (xz - wy)) * s.x;
  r.m[3] = 0;
  r.m[4] = (2 * (xy - wz)) * s.y;
  r.m[5] = (1 - 2 * (xx + zz)) * s.y;
  r.m[6] = (2 * (yz + wx)) * s.y;
  r.m[7] = 0;
  r.m[8] = (2 * (xz + wy)) * s.z;
  r.m[9] = (2 * (yz - wx)) * s.z;
  r.m[10] = (1 - 2 * (xx + yy)) * s.z;
  r.m[11] = 0;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  r.m[15] = 1;
  return r;
}

Mat4 Mat4::operator*(const Mat4& b) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float v = 0;
      // Row of the left matrix times column of the right, so the product applies b to a point
      // first and this matrix second.
      for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = v;
    }
  return r;
}

// Builds the adjugate from cofactors and divides it by the determinant. It handles a general 4x4,
// not only the affine ones that TRS makes.
Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // The first column of the matrix times the first row of the adjugate, which reuses cofactors
  // already computed.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // The determinant of a uniform scale is its cube, so scales below about 0.0001 also land here.
  if (std::fabs(det) < 1e-12f) return r;  // degenerate (zero scale): identity is the safe answer
  float id = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * id;
  return r;
}

// The leading '#' is optional and digits may be in either case. out is written only on success, so
// a caller keeps its old colour on failure.
bool Color::FromHex(const std::string& hex, Color& out) {
  std::string h = hex;
  if (!h.empty() && h[0] == '#') h = h.substr(1);
  if (h.size() != 6 && h.size() != 8) return false;
  // Alpha starts at 255, so six digits give an opaque colour: "#ff8000" becomes 255, 128, 0, 255.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < h.size() / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      char c = h[i * 2 + k];
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      byte = byte * 16 + static_cast<unsigned>(d);
    }
    v[i] = byte;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

std::string Color::ToHex() const {
  // Clamps before scaling, as a channel above 1 would need more than two digits. 0.5 gives 127.5,
  // which rounds to 128, or "80".
  auto b = [](float f) { return static_cast<unsigned>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
  char buf[16];
  // The lambda b hides the blue member, hence this->b. Alpha is written even when opaque.
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(r), b(g), b(this->b), b(a));
  return buf;
}

}  // namespace engine
