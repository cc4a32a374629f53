// Draws the UI through the renderer's screen passes: canvases in sorting order,
// then the advertisement placeholder and the developer windows on top.
#pragma once

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {

class ScreenCanvas;

class UIRenderer : public RuntimeExtension {
 public:
  UIRenderer();
  ~UIRenderer() override;
  // Draws the UI from now on (the UI system installs it when the first canvas appears).
  static void Install();
  static void DrawCanvases(ScreenCanvas& canvas);
  static void DrawAdPlaceholder(ScreenCanvas& canvas);
  // The placeholder advertisement's close button, in screen pixels.
  static Rect AdCloseButton();

 private:
  int canvasPass_ = 0;
  int overlayPass_ = 0;
};

// The full-screen advertisement takes every press while it shows.
class AdOverlayInput : public RuntimeExtension, public PointerTarget {
 public:
  AdOverlayInput();
  ~AdOverlayInput() override;
  bool OnPointerPress(Vec2 screen) override;
  void OnPointerMove(Vec2) override {}
  void OnPointerRelease(Vec2 screen) override;

 private:
  bool pressedClose_ = false;
};

}  // namespace engine
