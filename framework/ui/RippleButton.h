// The game's usual UI buttons: they grow while pressed and fire on a completed click
// unless the game's input is locked. ChangeButton also swaps its sprite while pressed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"

class RippleButton : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler {
 public:
  static constexpr float ZoomInTime = 0.1f;
  static constexpr float ZoomOutTime = 0.1f;

  bool invokeOnce = false;
  float activeScale = 1.2f;
  bool interactable = true;
  engine::Event<> onClick;
  bool invoked = false;
  engine::Vec3 baseScale{1, 1, 1};  // the resting scale, taken when the button first runs

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void ResetInvokeState() { invoked = false; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool pressed_ = false;
};

class ChangeButton : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler {
 public:
  static constexpr float ZoomInTime = 0.1f;
  static constexpr float ZoomOutTime = 0.1f;

  bool invokeOnce = false;
  float activeScale = 1.2f;
  bool interactable = true;
  engine::Event<> onClick;
  bool invoked = false;
  engine::Vec3 baseScale{1, 1, 1};
  std::vector<std::string> img;  // [0] the normal sprite, [1] the pressed one

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void ResetInvokeState() { invoked = false; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowSprite(size_t index);
  bool pressed_ = false;
  bool warned_ = false;
};

// Switches a button on or off together with its look (the active or the grey material).
class UtilityRippleButton {
 public:
  static void ChangeInteractive(RippleButton* button, bool isActive);
  static void ChangeInteractive(ChangeButton* button, bool isActive);
};
