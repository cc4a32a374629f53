/*
 * Ties the skeleton host to the component life cycle: Awake builds the figure and makes sure a
 * renderer sits beside it, then each frame Update builds the figure if that is still to be done
 * and advances it by game or unscaled time.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/anim/SkeletonRenderer.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

bool SkeletonAnimation::Initialize(bool overwrite) {
  return InitializeSkeleton(overwrite, this, "SkeletonAnimation on '" + gameObject().name() + "'");
}

void SkeletonAnimation::Update(float delta) {
  if (!initialized()) Initialize(false);
  AdvanceSkeleton(delta);
}

void SkeletonAnimation::Awake() {
  if (!skeletonDataAsset.empty()) Initialize(false);
  // The figure draws through a renderer beside it.
  if (!GetComponent<SkeletonRenderer>()) {
    // The sorting values go only into a renderer created here; one already on the object keeps its
    // own.
    auto* r = gameObject().AddComponent<SkeletonRenderer>();
    r->sortingOrder = sortingOrder;
    r->set_sortingLayerName(sortingLayerName);
  }
}

void SkeletonAnimation::Update() {
  if (!initialized() && !skeletonDataAsset.empty()) Initialize(false);
  AdvanceSkeleton(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

static ComponentType<SkeletonAnimation> kSkeletonAnimation("SkeletonAnimation", [](auto& f) {
  SkeletonHost::ReflectSkeletonFields(f);
  f("sortingLayerName", &SkeletonAnimation::sortingLayerName);
  f("sortingOrder", &SkeletonAnimation::sortingOrder);
});

}  // namespace engine
