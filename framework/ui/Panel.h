// Screens and popups of the panel stack: each is loaded once from its template,
// kept under the manager and shown or hidden by the stack.
#pragma once

#include <any>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace engine {
class ParticleSystem;
}

class Panel : public engine::Component {
 public:
  Panel() { tapToHide = true; }

  bool tapToHide = true;         // kept for the templates; the stack never reads it
  bool physicBackEnable = true;  // whether the back action may close this panel
  bool duplicated = false;       // a copy: hiding destroys it instead of switching it off

  // First run; screens that need it override.
  void Start() override {}
  // Overrides call this first, then fill the screen from `data`.
  virtual void Show(const std::any& data, bool isDuplicated);
  virtual void Hide(const std::any& data);
  // Hides the panel when it allows the back action.
  virtual void Back();
  virtual bool PhysicBackEnable() const { return physicBackEnable; }
};

// A panel whose backdrop fades in while its body settles from a little too large.
class Popup : public Panel {
 public:
  static constexpr float kBackdropAlpha = 0.9f;
  static constexpr float kBodyStartScale = 1.2f;

  Popup() {
    tapToHide = true;
    physicBackEnable = true;
  }

  engine::Ref<engine::Image> backGround;          // the dimming backdrop
  engine::Ref<engine::Transform> mainPanel;       // the body
  engine::Ref<engine::ParticleSystem> particle;   // may be absent: played once the body has settled
  float duration = 0.25f;

  float durationFade() const { return duration; }

  void Show(const std::any& data, bool isDuplicated) override;
  void Hide(const std::any& data) override;

 private:
  engine::Tween backdropFade_;
  engine::Tween bodyScale_;
};
