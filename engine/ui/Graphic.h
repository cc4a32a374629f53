// Drawn UI elements: the base that raycasts and tints, images and texts.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  std::string material;  // "" plain, "GrayScale", …

  static void Reflect(class Fields<Graphic>& f);

  RectTransform& rectTransform() const;
  // Whether a screen point falls on this graphic (its rectangle, clipped by masks above it).
  virtual bool Raycast(Vec2 screen) const;
  // Drawn colour: the tint times every canvas group's alpha above it.
  Color effectiveColor() const;
  void CrossFadeColor(Color target) { color = target; }
  // Draws a graphic kind the UI renderer does not know (a plain rectangle by default).
  virtual void DrawGraphic(class ScreenCanvas& canvas, const Mat4& toScreen, Rect rect, Color color) const;
  void CrossFadeAlpha(float alpha) { color.a = alpha; }
};

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

  std::string sprite;
  std::string overrideSprite;  // shown instead of `sprite` when set
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool preserveAspect = false;

  static void Reflect(class Fields<Image>& f);
  const std::string& activeSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
  // Sizes the element to the sprite's own size in pixels.
  void SetNativeSize();
};

class Text : public Graphic {
 public:
  enum class Anchor {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
  };
  std::string text;
  std::string font = "DejaVuSans";
  int fontSize = 40;
  bool bold = false;
  Anchor alignment = Anchor::MiddleCenter;
  bool richText = true;
  float lineSpacing = 1;
  Color outlineColor = Color::clear();
  float outlineWidth = 0;

  Text() { raycastTarget = false; }
  static void Reflect(class Fields<Text>& f);
};

// Hooks the renderer fills: the pixel size of a sprite and of a text.
struct UIMeasure {
  static Vec2 SpriteSize(const std::string& sprite);
  static Vec2 TextSize(const Text& text, float maxWidth);
  static void SetSpriteSizeHook(Vec2 (*hook)(const std::string&));
  static void SetTextSizeHook(Vec2 (*hook)(const Text&, float));
};

}  // namespace engine
