// Switch an object, or its button, off by the build's flags.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Zeph::Common {

// Deactivates its object each time it is enabled, when its flag matches the build.
class DisableWhen : public engine::Component {
 public:
  bool adsEnable = false;   // in builds with advertisements
  bool adsDisable = false;  // in builds without them

  void OnEnable() override;
};

// Switches the button of its own object off when it starts, when its flag matches the build.
class DisableButtonWhen : public engine::Component {
 public:
  bool adsEnable = false;
  bool adsDisable = false;
  engine::Ref<engine::Component> button;

  void Start() override;

  // How the object's button is found; by default the first component registered
  // as "Button" or as a type derived from it.
  static void SetButtonFinder(std::function<engine::Component*(engine::SceneObject&)> finder);
};

}  // namespace Zeph::Common
