// The screen the game draws to: size in pixels, dpi and safe area.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static Rect safeArea();
  static void SetSize(int w, int h);
  static void SetDpi(float dpi);
  static void SetSafeArea(Rect r);  // width 0 means the whole screen
};

}  // namespace engine
