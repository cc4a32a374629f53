// A path through waypoints, straight or Catmull-Rom, walked by length so that
// a path tween moves at an even speed and passes every waypoint.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };
// The 2D modes keep the mover's z where it started: the path runs in the x/y plane.
enum class PathMode { Full3D, TopDown2D, Sidescroller2D };

class PathCurve {
 public:
  // `resolution` is the number of samples per segment used to measure a curved path
  // (at least 1; straight paths need none).
  void Build(std::vector<Vec3> points, PathType type, int resolution);

  // The point at a fraction [0, 1] of the path's length.
  Vec3 AtFraction(float fraction) const;
  // The point at curve parameter u in [0, segments] (u = i is waypoint i).
  Vec3 AtParameter(float u) const;
  float length() const { return length_; }
  const std::vector<Vec3>& points() const { return points_; }
  int segments() const { return points_.empty() ? 0 : static_cast<int>(points_.size()) - 1; }

 private:
  std::vector<Vec3> points_;
  PathType type_ = PathType::Linear;
  // Samples along the curve: parameter and cumulative length.
  std::vector<float> sampleU_;
  std::vector<float> sampleLength_;
  float length_ = 0;
};

}  // namespace engine
