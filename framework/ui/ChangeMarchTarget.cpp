/*
 * Picks, once in Start, the screen side that the CanvasScaler on the same object follows; a later
 * change in IsTablet's answer is not picked up.
 */
#include "framework/ui/ChangeMarchTarget.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/UIHooks.h"

namespace {
engine::ComponentType<ChangeMarchTarget> kChangeMarchTarget("ChangeMarchTarget");
}  // namespace

void ChangeMarchTarget::Start() {
  auto* scaler = GetComponent<engine::CanvasScaler>();
  if (!scaler) {
    // Without a scaler the object is left as it is.
    engine::Log::Warning("[ChangeMarchTarget] " + gameObject().name() + " has no CanvasScaler");
    return;
  }
  scaler->matchWidthOrHeight = Zeph::UIHooks::IsTablet() ? 1.0f : 0.0f;
}
