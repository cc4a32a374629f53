// A path drawn in a template: waypoints a tween moves an object along.
//
//   { "type": "TweenPath", "waypoints": [[0, 0, 0], [2, 1, 0]], "pathType": "CatmullRom",
//     "pathMode": "TopDown2D", "resolution": 10, "relative": false, "local": false }
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PathCurve.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenPath : public Component {
 public:
  std::vector<Vec3> waypoints;
  PathType pathType = PathType::CatmullRom;
  PathMode pathMode = PathMode::TopDown2D;
  int resolution = 10;
  bool relative = false;  // waypoints are offsets from where the mover starts
  bool local = false;     // waypoints are local positions

  // Moves this object along the waypoints.
  Tween DoPath(float duration) { return MoveAlong(&transform(), duration); }
  // Moves `mover` along the waypoints.
  Tween MoveAlong(Transform* mover, float duration) const;
};

// Ease, path and loop names in designer data ("OutQuad", "CatmullRom", "Yoyo"), or their numbers.
template <>
struct FieldCodec<Ease> {
  static bool Read(const json& j, Ease& v, ReadContext&);
  static json Write(Ease v, const WriteContext&) { return EaseName(v); }
};
template <>
struct FieldCodec<PathType> {
  static bool Read(const json& j, PathType& v, ReadContext&);
  static json Write(PathType v, const WriteContext&) { return v == PathType::Linear ? "Linear" : "CatmullRom"; }
};
template <>
struct FieldCodec<PathMode> {
  static bool Read(const json& j, PathMode& v, ReadContext&);
  static json Write(PathMode v, const WriteContext&);
};
template <>
struct FieldCodec<LoopType> {
  static bool Read(const json& j, LoopType& v, ReadContext&);
  static json Write(LoopType v, const WriteContext&);
};

}  // namespace engine
