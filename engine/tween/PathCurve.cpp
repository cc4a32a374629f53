/*
 * Measures a path through waypoints so that it can be walked by distance. Build stores the points
 * and fills two parallel tables, curve parameter and length so far; AtFraction searches the
 * lengths, interpolates the parameter and passes it to AtParameter, which evaluates the curve.
 */
#include "engine/tween/PathCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PathCurve::Build(std::vector<Vec3> points, PathType type, int resolution) {
  points_ = std::move(points);
  type_ = type;
  sampleU_.clear();
  sampleLength_.clear();
  length_ = 0;
  if (points_.empty()) return;
  int steps = type_ == PathType::Linear ? 1 : std::max(1, resolution);
  int segs = segments();
  sampleU_.push_back(0);
  sampleLength_.push_back(0);
  Vec3 prev = points_.front();
  for (int s = 0; s < segs; ++s) {
    for (int k = 1; k <= steps; ++k) {
      // The last k of a segment gives a whole u, so waypoints themselves are sampled.
      float u = static_cast<float>(s) + static_cast<float>(k) / static_cast<float>(steps);
      Vec3 p = AtParameter(u);
      length_ += Vec3::Distance(prev, p);
      sampleU_.push_back(u);
      sampleLength_.push_back(length_);
      prev = p;
    }
  }
}

Vec3 PathCurve::AtParameter(float u) const {
  if (points_.empty()) return {};
  int segs = segments();
  if (segs == 0) return points_.front();
  u = std::clamp(u, 0.0f, static_cast<float>(segs));
  // Keeps u = segs in the last segment with t = 1; otherwise points_[i + 1] would be past the end.
  int i = std::min(static_cast<int>(std::floor(u)), segs - 1);
  float t = u - static_cast<float>(i);
  const Vec3& p1 = points_[i];
  const Vec3& p2 = points_[i + 1];
  if (type_ == PathType::Linear) return Vec3::LerpUnclamped(p1, p2, t);
  // Phantom end points mirror the neighbours, so the curve leaves and arrives along the path.
  Vec3 p0 = i > 0 ? points_[i - 1] : p1 * 2.0f - p2;
  Vec3 p3 = i + 2 <= segs ? points_[i + 2] : p2 * 2.0f - p1;
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

Vec3 PathCurve::AtFraction(float fraction) const {
  if (points_.empty()) return {};
  if (length_ <= 0) return fraction >= 1 ? points_.back() : points_.front();
  float target = std::clamp(fraction, 0.0f, 1.0f) * length_;
  // Lengths never decrease, as the search requires. For x = 0, 1, 4 on a straight path, fraction
  // 0.5 gives target 2, k = 2, lambda 1/3 and u = 1.33, which is x = 2.
  auto it = std::lower_bound(sampleLength_.begin(), sampleLength_.end(), target);
  if (it == sampleLength_.end()) return points_.back();
  size_t k = static_cast<size_t>(it - sampleLength_.begin());
  if (k == 0) return points_.front();
  float l0 = sampleLength_[k - 1], l1 = sampleLength_[k];
  float lambda = l1 > l0 ? (target - l0) / (l1 - l0) : 1.0f;
  return AtParameter(sampleU_[k - 1] + (sampleU_[k] - sampleU_[k - 1]) * lambda);
}

}  // namespace engine
