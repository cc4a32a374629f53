// Clips the drawing and the presses of an element's children to its rectangle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Mask : public Component {
 public:
  bool showMaskGraphic = true;
  static void Reflect(class Fields<Mask>& f);
};

// Screen rectangle the masks above `o` leave visible (the whole screen when none).
Rect VisibleRect(const class SceneObject& o);
bool ClippedByMask(const class SceneObject& o, Vec2 screen);

}  // namespace engine
