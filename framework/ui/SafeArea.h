// Fits its rectangle to the part of the screen free of notches and rounded corners,
// once, when it is created.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

class SafeArea : public engine::Component {
 public:
  // A device whose safe area the editor pretends to have.
  enum class SimDevice { None = 0, iPhoneX = 1 };
  static inline SimDevice Sim = SimDevice::None;

  // The iPhone X safe area as fractions of the screen: [0] portrait, [1] landscape.
  static constexpr engine::Rect NSA_iPhoneX[2] = {
      {0.0f, 102.0f / 2436.0f, 1.0f, 2202.0f / 2436.0f},
      {132.0f / 2436.0f, 63.0f / 1125.0f, 2172.0f / 2436.0f, 1062.0f / 1125.0f},
  };

  engine::Ref<engine::RectTransform> Panel;
  engine::Rect LastSafeArea{0, 0, 0, 0};  // in pixels

  void Awake() override;
  // Applies the safe area when it changed since the last time.
  void Refresh();
  // The device's safe area in pixels (the simulated one inside the editor).
  engine::Rect GetSafeArea() const;
  void ApplySafeArea(engine::Rect r);
};
