// A skeletal figure in the scene: plays its animations every frame (in Update, on game
// time unless `unscaledTime`) and leaves the posed parts for the renderer to draw with
// the object's transform, sorting layer and order.
//
//   { "type": "SkeletonAnimation", "skeletonDataAsset": "hero", "initialSkinName": "Skin1",
//     "startingAnimation": "idle", "startingLoop": true, "sortingLayerName": "Character",
//     "sortingOrder": 2 }
#pragma once

#include <string>

#include "engine/anim/SkeletonHost.h"
#include "engine/core/Component.h"

namespace engine {

class SkeletonAnimation : public Component, public SkeletonHost {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // Builds the skeleton from the designer fields (again, with `overwrite`: after
  // skeletonDataAsset changed, to swap the figure's data).
  bool Initialize(bool overwrite = false);
  // Advances by `delta` seconds at once and poses the skeleton (0 refreshes the pose).
  void Update(float delta);

  void Awake() override;
  void Update() override;
};

}  // namespace engine
