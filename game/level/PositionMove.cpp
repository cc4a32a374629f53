/*
 * Turns the children of two holder transforms into world-space paths, and the first child of each
 * into a single point, reading the hierarchy afresh at each call.
 */
#include "game/level/PositionMove.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace {
// World positions in child order. A missing or childless holder gives an empty vector with no log
// line, unlike FirstPoint, so callers of the path getters must cope with an empty path.
std::vector<engine::Vec3> Points(const engine::Ref<engine::Transform>& holder) {
  std::vector<engine::Vec3> out;
  if (const engine::Transform* h = holder.get())
    for (const engine::Transform* child : h->children()) out.push_back(child->position());
  return out;
}
bool HasChild(const engine::Ref<engine::Transform>& holder) {
  const engine::Transform* h = holder.get();
  return h && !h->children().empty();
}
}  // namespace

// HasChild has to pass before front() is taken, since front() on an empty list is undefined. The
// `which` word only goes into the log line.
engine::Vec3 PositionMove::FirstPoint(const engine::Ref<engine::Transform>& holder, const char* which) const {
  if (HasChild(holder)) return holder->children().front()->position();
  engine::Log::Error("PositionMove '" + gameObject().name() + "' has no " + which + " point; its own position is used");
  return transform().position();
}

engine::Vec3 PositionMove::getIntroPos() const { return FirstPoint(startTrans, "entrance"); }
engine::Vec3 PositionMove::getOutroPos() const { return FirstPoint(winTrans, "exit"); }
std::vector<engine::Vec3> PositionMove::getPathMoveStart() const { return Points(startTrans); }
std::vector<engine::Vec3> PositionMove::getPathMoveWin() const { return Points(winTrans); }
bool PositionMove::HasPoints() const { return HasChild(startTrans) && HasChild(winTrans); }

static engine::ComponentType<PositionMove> kPositionMove("PositionMove", [](auto& f) {
  f("startTrans", &PositionMove::startTrans);
  f("winTrans", &PositionMove::winTrans);
  f("beginPos", &PositionMove::beginPos);
  f("endPos", &PositionMove::endPos);
});
