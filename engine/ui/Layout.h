// Layout groups that place and size their children, and the per-element hints they read.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  static void Reflect(class Fields<RectOffset>& f);
};

enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1, preferredWidth = -1, preferredHeight = -1, flexibleWidth = -1, flexibleHeight = -1;
  static void Reflect(class Fields<LayoutElement>& f);
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  static void Reflect(class Fields<LayoutGroup>& f);
  // Places the children now.
  virtual void Arrange() = 0;
  // Preferred size of the whole group along an axis.
  virtual float Preferred(int axis) = 0;
};

// Lines children up along one axis.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool reverseArrangement = false;
  static void Reflect(class Fields<HorizontalOrVerticalLayoutGroup>& f);
  void Arrange() override;
  float Preferred(int axis) override;

 protected:
  virtual bool vertical() const = 0;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 protected:
  bool vertical() const override { return false; }
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 protected:
  bool vertical() const override { return true; }
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  static void Reflect(class Fields<GridLayoutGroup>& f);
  void Arrange() override;
  float Preferred(int axis) override;
  int columns() const;
};

// Sizes its element to the preferred size of its layout group or text.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  static void Reflect(class Fields<ContentSizeFitter>& f);
};

// Lays out every group and fitter under `root`, children before parents.
void LayoutRebuild(SceneObject& root);
// Preferred size of one element along an axis (layout element, text, group, or its rect).
float PreferredSize(SceneObject& o, int axis);

}  // namespace engine
