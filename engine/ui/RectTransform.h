// Layout of a UI element inside its parent's rectangle: anchors, pivot, size.
// Sits beside the object's Transform and drives its local position, so
// tweens of the Transform and anchored positions stay in step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  static void Reflect(class Fields<RectTransform>& f);

  // Position of the pivot relative to the anchor reference point, in canvas units.
  Vec2 anchoredPosition() const;
  void set_anchoredPosition(Vec2 p);
  // Anchors change without moving the element's anchored position.
  void SetAnchors(Vec2 min, Vec2 max);

  // The element's rectangle in its own local space (origin at the pivot).
  Rect rect() const;
  Vec2 size() const { Rect r = rect(); return {r.width, r.height}; }
  void SetSizeWithCurrentAnchors(int axis, float size);  // 0 horizontal, 1 vertical
  float width() const { return rect().width; }
  float height() const { return rect().height; }
  void set_width(float w) { SetSizeWithCurrentAnchors(0, w); }
  void set_height(float h) { SetSizeWithCurrentAnchors(1, h); }

  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  // Screen-space bounding box of the element.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vec2 screen) const;
  // A screen point in this element's local space (origin at the pivot).
  Vec2 ScreenToLocal(Vec2 screen) const;

  // The parent's rectangle (the canvas for a top element).
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;
  // Puts every child back at its anchored position after this rectangle changed.
  void ReflowChildren(Rect oldRect);

  void Awake() override;

 private:
  Vec2 AnchorReference(const Rect& parent) const;
  Vec2 stored_{};  // anchored position while the parent's size is unknown
};

// The RectTransform of an object, added when missing.
RectTransform& RectOf(class SceneObject& o);

}  // namespace engine
