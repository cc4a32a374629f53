// Skeletal figures and particle effects shown inside the UI.
#pragma once

#include "engine/anim/SkeletonHost.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A skeletal figure drawn in canvas units (pixelsPerUnit UI pixels per skeleton unit).
class SkeletonGraphic : public Graphic, public SkeletonHost {
 public:
  float pixelsPerUnit = 100;
  SkeletonGraphic() { raycastTarget = false; }
  static void Reflect(Fields<SkeletonGraphic>& f);
  bool Initialize(bool overwrite = false);
  void Awake() override;
  void Update() override;
  void DrawGraphic(ScreenCanvas& canvas, const Mat4& toScreen, Rect rect, Color color) const override;
};

// Shows the particle system on the same object inside the UI (cameras leave it alone);
// particles are simulated in the object's local space, in canvas units.
class UIParticleEffect : public Graphic {
 public:
  UIParticleEffect() { raycastTarget = false; }
  static void Reflect(Fields<UIParticleEffect>& f);
  void OnEnable() override;
  void DrawGraphic(ScreenCanvas& canvas, const Mat4& toScreen, Rect rect, Color color) const override;
};

}  // namespace engine
