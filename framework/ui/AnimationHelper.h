// Guarded shortcuts on a skeleton's animation state, used by figures and screens.
#pragma once

#include <functional>
#include <string>

namespace engine {
class AnimationState;
}

namespace Helper {

class AnimationHelper {
 public:
  // Plays `animName` on `track`, looping or not; nothing without a state, with a
  // negative track or an empty name.
  static void PlayAnimation(engine::AnimationState* state, int track, const std::string& animName, bool isLoop);
  // From now on runs `onEvent` whenever any track of `state` raises an event named
  // exactly `eventName`. Nothing without a state or with an empty name; never removed.
  static void AddEvent(engine::AnimationState* state, const std::string& eventName, std::function<void()> onEvent);
};

}  // namespace Helper
