/*
 * Checks arguments before passing them to an animation state, so bad input is dropped silently.
 */
#include "framework/ui/AnimationHelper.h"

#include "engine/anim/AnimationState.h"

namespace Helper {

void AnimationHelper::PlayAnimation(engine::AnimationState* state, int track, const std::string& animName,
                                    bool isLoop) {
  if (!state || track < 0 || animName.empty()) return;
  state->SetAnimation(track, animName, isLoop);
}

void AnimationHelper::AddEvent(engine::AnimationState* state, const std::string& eventName,
                               std::function<void()> onEvent) {
  if (!state || eventName.empty()) return;
  // The handler owns copies of the name and callback, so the caller's may go away; an empty
  // callback is tested when the event fires.
  state->Event.Add([eventName, onEvent = std::move(onEvent)](engine::TrackEntry&, const engine::SkeletonEvent& e) {
    if (e.name == eventName && onEvent) onEvent();
  });
}

}  // namespace Helper
