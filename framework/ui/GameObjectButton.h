// A scene object with a collider that acts as a button: it grows while touched and
// fires when that touch is released, wherever.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"

class GameObjectButton : public engine::Component {
 public:
  static constexpr float ZoomInTime = 0.1f;
  static constexpr float ZoomOutTime = 0.1f;

  engine::Event<> onClick;
  float activeScale = 1.2f;
  engine::Vec3 baseScale{1, 1, 1};  // the resting scale, taken when the button first runs

  void Start() override;
  void OnDisable() override;
  void OnMouseDown() override;
  void OnMouseUp() override;

 private:
  bool pressed_ = false;
};
