/*
 * Resolves the named skeleton data, hands it to both the posed skeleton and the animation state,
 * and then steps animation, pose and world transforms together in that order.
 */
#include "engine/anim/SkeletonHost.h"

#include "engine/core/Log.h"

namespace engine {

bool SkeletonHost::InitializeSkeleton(bool overwrite, Object* owner, const std::string& where) {
  if (initialized_ && !overwrite) return valid();
  state_.SetOwner(owner);
  std::shared_ptr<const SkeletonData> data;
  if (skeletonDataAsset.empty()) {
    if (overwrite) Log::Warning(where + ": no skeleton data named");
  } else {
    data = skeletonDataAsset.GetSkeletonData();
    if (!data && (overwrite || triedName_ != skeletonDataAsset.name))
      Log::Error(where + ": skeleton data '" + skeletonDataAsset.name + "' could not be loaded; nothing is shown");
  }
  triedName_ = skeletonDataAsset.name;
  state_.SetData(data);
  skeleton_.SetData(data);
  // A named asset counts as initialised even when its load failed, so later calls without
  // overwrite return early instead of trying again.
  initialized_ = !skeletonDataAsset.empty();
  if (!data) return false;
  skeleton_.color = color;
  if (!initialSkinName.empty()) skeleton_.SetSkin(initialSkinName);
  if (!startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
  // A step of zero poses the figure at once.
  AdvanceSkeleton(0);
  return true;
}

void SkeletonHost::AdvanceSkeleton(float delta) {
  if (!valid()) return;
  state_.Update(delta * timeScale);
  state_.Apply(skeleton_);
  skeleton_.UpdateWorldTransform();
}

}  // namespace engine
