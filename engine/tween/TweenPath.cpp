/*
 * Builds path tweens from waypoint data and converts the tween enums to and from JSON. The field
 * list registered at the end ties JSON keys to the members that MoveAlong later hands to the
 * tween. Enum values may arrive as a name or a number, and the name tables serve reading and, for
 * path mode and loop type, writing too.
 */
#include "engine/tween/TweenPath.h"

#include "engine/core/Transform.h"

namespace engine {

Tween TweenPath::MoveAlong(Transform* mover, float duration) const {
  Tween t = local ? Tween::LocalPath(mover, waypoints, duration, pathType, pathMode, resolution)
                  : Tween::Path(mover, waypoints, duration, pathType, pathMode, resolution);
  return t.SetRelative(relative);
}

namespace {
// Returns false and leaves v untouched on an unknown name, a wrong JSON type or a number outside 0
// to N-1. With the three loop types, 2 is accepted and 3 is refused. Names must match exactly,
// including case.
template <class E, size_t N>
bool ReadNamed(const json& j, E& v, const std::pair<const char*, E> (&names)[N]) {
  if (j.is_number_integer()) {
    long long n = j.get<long long>();
    if (n < 0 || n >= static_cast<long long>(N)) return false;
    // The number is cast straight to the enum and not looked up in the table, so the table size
    // must match the enum's range from 0.
    v = static_cast<E>(n);
    return true;
  }
  if (!j.is_string()) return false;
  const std::string s = j.get<std::string>();
  for (auto& [name, value] : names)
    if (s == name) {
      v = value;
      return true;
    }
  return false;
}
constexpr std::pair<const char*, PathType> kPathTypes[] = {{"Linear", PathType::Linear},
                                                           {"CatmullRom", PathType::CatmullRom}};
// Write uses the enum value as an index here, so rows must stay in enum order. The same holds for
// kLoopTypes.
constexpr std::pair<const char*, PathMode> kPathModes[] = {
    {"Full3D", PathMode::Full3D}, {"TopDown2D", PathMode::TopDown2D}, {"Sidescroller2D", PathMode::Sidescroller2D}};
constexpr std::pair<const char*, LoopType> kLoopTypes[] = {
    {"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}};
}  // namespace

bool FieldCodec<Ease>::Read(const json& j, Ease& v, ReadContext&) {
  if (j.is_number_integer()) {
    long long n = j.get<long long>();
    // Flash serves as the upper bound, so an ease numbered above it would be refused as a number.
    if (n < 0 || n > static_cast<long long>(Ease::Flash)) return false;
    v = static_cast<Ease>(n);
    return true;
  }
  return j.is_string() && ParseEase(j.get<std::string>(), v);
}
bool FieldCodec<PathType>::Read(const json& j, PathType& v, ReadContext&) { return ReadNamed(j, v, kPathTypes); }
bool FieldCodec<PathMode>::Read(const json& j, PathMode& v, ReadContext&) { return ReadNamed(j, v, kPathModes); }
json FieldCodec<PathMode>::Write(PathMode v, const WriteContext&) { return kPathModes[static_cast<int>(v)].first; }
bool FieldCodec<LoopType>::Read(const json& j, LoopType& v, ReadContext&) { return ReadNamed(j, v, kLoopTypes); }
json FieldCodec<LoopType>::Write(LoopType v, const WriteContext&) { return kLoopTypes[static_cast<int>(v)].first; }

static ComponentType<TweenPath> kTweenPath("TweenPath", [](auto& f) {
  f("waypoints", &TweenPath::waypoints);
  f("pathType", &TweenPath::pathType);
  f("pathMode", &TweenPath::pathMode);
  f("resolution", &TweenPath::resolution);
  f("relative", &TweenPath::relative);
  f("local", &TweenPath::local);
});

}  // namespace engine
