// The hero's path points of a level: the children of one holder lead in, those of the
// other lead out, in child order. The level data's authoring aid reads the first of each.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class PositionMove : public engine::Component {
 public:
  engine::Ref<engine::Transform> startTrans;
  engine::Ref<engine::Transform> winTrans;
  // Kept with the template; nothing reads them.
  engine::Vec3 beginPos;
  engine::Vec3 endPos;

  // World position of the first entrance point. A holder that is missing or empty gives
  // this object's own position, with a log line.
  engine::Vec3 getIntroPos() const;
  // World position of the first exit point (same fallback).
  engine::Vec3 getOutroPos() const;
  std::vector<engine::Vec3> getPathMoveStart() const;
  std::vector<engine::Vec3> getPathMoveWin() const;
  // Both holders are set and hold at least one point.
  bool HasPoints() const;

 private:
  engine::Vec3 FirstPoint(const engine::Ref<engine::Transform>& holder, const char* which) const;
};
