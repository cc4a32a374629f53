// The root of a UI tree drawn over the world in screen space, its scaler,
// and canvas groups that fade and lock whole subtrees.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;      // canvases with a higher order draw later and take presses first
  bool overrideSorting = false;  // a nested canvas with its own order

  static void Reflect(class Fields<Canvas>& f);

  // A canvas with no canvas above it.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  float scaleFactor() const;
  // The canvas in canvas units (the screen divided by the scale factor).
  Vec2 canvasSize() const;
  // Places the root canvas over the screen (done before every raycast and draw).
  void UpdatePlacement();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Rect lastRect_{};
  bool hasLast_ = false;
};

// Scales the canvas with the screen against a reference resolution.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0 width, 1 height
  float scaleFactor = 1;         // for ConstantPixelSize

  static void Reflect(class Fields<CanvasScaler>& f);
  float ComputeScale(int screenW, int screenH) const;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void Reflect(class Fields<CanvasGroup>& f);
};

// What canvas groups above an object make of it.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const class SceneObject& o);

}  // namespace engine
