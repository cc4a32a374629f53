/*
 * Registers the drawn UI elements and gives them hit tests, group-faded colours and sizes.
 * Measuring goes through two function pointers shared by the whole program, which a renderer can
 * set. Until then text gets a rough estimate and sprites get a default size, which SetNativeSize
 * ignores unless it is positive.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
ComponentType<Graphic> kGraphic("Graphic", &Graphic::Reflect);
ComponentType<Image> kImage("Image", &Image::Reflect);
ComponentType<Text> kText("Text", &Text::Reflect);

Vec2 (*gSpriteSize)(const std::string&) = nullptr;
Vec2 (*gTextSize)(const Text&, float) = nullptr;
}  // namespace

void Graphic::Reflect(Fields<Graphic>& f) {
  f("color", &Graphic::color);
  f("raycastTarget", &Graphic::raycastTarget);
  f("material", &Graphic::material);
}

void Image::Reflect(Fields<Image>& f) {
  // Brings in the colour, raycast flag and material fields, so they are not listed again here.
  f.Base<Graphic>();
  f("sprite", &Image::sprite);
  f("overrideSprite", &Image::overrideSprite);
  f("imageType", &Image::type);  // "type" names the component itself
  f("fillMethod", &Image::fillMethod);
  f("fillOrigin", &Image::fillOrigin);
  f("fillAmount", &Image::fillAmount);
  f("preserveAspect", &Image::preserveAspect);
}

void Text::Reflect(Fields<Text>& f) {
  f.Base<Graphic>();
  f("text", &Text::text);
  f("font", &Text::font);
  f("fontSize", &Text::fontSize);
  f("bold", &Text::bold);
  f("alignment", &Text::alignment);
  f("richText", &Text::richText);
  f("lineSpacing", &Text::lineSpacing);
  f("outlineColor", &Text::outlineColor);
  f("outlineWidth", &Text::outlineWidth);
}

RectTransform& Graphic::rectTransform() const { return RectOf(gameObject()); }

// The rectangle test comes first, so the masks are checked only for points inside it.
bool Graphic::Raycast(Vec2 screen) const {
  if (!rectTransform().ContainsScreenPoint(screen)) return false;
  return !ClippedByMask(gameObject(), screen);
}

Color Graphic::effectiveColor() const {
  // Works on a copy, leaving the stored tint alone. A tint alpha of 0.8 under a group at 0.5 draws
  // at 0.4.
  Color c = color;
  c.a *= GroupStateOf(gameObject()).alpha;
  return c;
}

void Image::SetNativeSize() {
  Vec2 s = UIMeasure::SpriteSize(activeSprite());
  if (s.x <= 0 || s.y <= 0) return;
  RectTransform& rt = rectTransform();
  // With both anchors at one point there is no parent-sized span between them, so sizeDelta alone
  // sets the size.
  rt.anchorMax = rt.anchorMin;
  rt.sizeDelta = s;
}

Vec2 UIMeasure::SpriteSize(const std::string& sprite) { return gSpriteSize ? gSpriteSize(sprite) : Vec2{}; }
Vec2 UIMeasure::TextSize(const Text& text, float maxWidth) {
  if (gTextSize) return gTextSize(text, maxWidth);
  // Without a font engine: a rough estimate so layouts still work.
  return {static_cast<float>(text.text.size()) * text.fontSize * 0.55f, text.fontSize * 1.2f};
}
void UIMeasure::SetSpriteSizeHook(Vec2 (*hook)(const std::string&)) { gSpriteSize = hook; }
void UIMeasure::SetTextSizeHook(Vec2 (*hook)(const Text&, float)) { gTextSize = hook; }

}  // namespace engine
