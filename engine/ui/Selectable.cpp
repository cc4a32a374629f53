/*
 * Turns pointer events into the state, look and events of pressable widgets. Press, click and drag
 * handlers first ask IsInteractable, which joins the widget's own flag with the state of the
 * canvas groups around it. The base class keeps the pressed flag and tints the target graphic, and
 * derived overrides call it before adding their own work. A slider turns the pointer's place into
 * a fraction and then a value, and one setter clamps it, moves the visuals and notifies last.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
ComponentType<Selectable> kSelectable("Selectable", &Selectable::Reflect);
ComponentType<Button> kButton("Button", &Button::Reflect);
ComponentType<Toggle> kToggle("Toggle", &Toggle::Reflect);
ComponentType<Slider> kSlider("Slider", &Slider::Reflect);
}  // namespace

void Selectable::Reflect(Fields<Selectable>& f) {
  f("targetGraphic", &Selectable::targetGraphic);
  f("transition", &Selectable::transition);
  f("normalColor", &Selectable::normalColor);
  f("pressedColor", &Selectable::pressedColor);
  f("disabledColor", &Selectable::disabledColor);
  f.Property<bool>(
      "interactable", [](const Selectable& s) { return s.interactable(); },
      [](Selectable& s, const bool& v) { s.set_interactable(v); });
}

void Button::Reflect(Fields<Button>& f) { f.Base<Selectable>(); }

void Toggle::Reflect(Fields<Toggle>& f) {
  f.Base<Selectable>();
  f("isOn", &Toggle::isOn);
  f("graphic", &Toggle::graphic);
}

void Slider::Reflect(Fields<Slider>& f) {
  f.Base<Selectable>();
  f("minValue", &Slider::minValue);
  f("maxValue", &Slider::maxValue);
  f("wholeNumbers", &Slider::wholeNumbers);
  f("fillRect", &Slider::fillRect);
  f("handleRect", &Slider::handleRect);
  // Loading a value raises no onValueChanged, but still clamps it to the current range and moves
  // the visuals.
  f.Property<float>(
      "value", [](const Slider& s) { return s.value(); }, [](Slider& s, const float& v) { s.SetValueWithoutNotify(v); });
}

void Selectable::set_interactable(bool on) {
  interactable_ = on;
  // Forgets a press in progress, so enabling the widget again does not bring back the pressed
  // colour.
  if (!on) pressed_ = false;
  ApplyTint();
}

bool Selectable::IsInteractable() const { return interactable_ && GroupStateOf(gameObject()).interactable; }

void Selectable::ApplyTint() {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  // Disabled wins over pressed. The graphic's colour is replaced, not multiplied, so a colour set
  // on it directly is lost at the next tint.
  g->color = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::OnEnable() { ApplyTint(); }
void Selectable::OnDisable() { pressed_ = false; }

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

// Has no interactable check: a widget locked between press and release must still let go of its
// pressed state.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

void Toggle::SetIsOn(bool on, bool notify) {
  bool changed = on != isOn;
  // Stored before the graphic and the listeners are touched, so a listener reading isOn sees the
  // new state.
  isOn = on;
  if (Graphic* g = graphic.get()) g->gameObject().SetActive(on);
  if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // isOn can be loaded or written as a plain field, which leaves the graphic alone; this brings
  // the two into step.
  if (Graphic* g = graphic.get()) g->gameObject().SetActive(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn);
}

float Slider::normalizedValue() const {
  // An empty range gives 0 instead of 0 / 0. A reversed range works too: from 10 to 0, the value
  // 7.5 is -2.5 / -10 = 0.25.
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::Set(float v, bool notify) {
  // std::clamp needs its low bound first, and minValue may be the larger one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Compared after rounding: with whole numbers, a drag from 7.4 to 7.3 stays at 7 and raises no
  // event.
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
  float t = Mathf::Clamp01(normalizedValue());
  if (RectTransform* fill = fillRect.get()) {
    // The fill is stretched by its anchors, from the parent's left edge to the fraction t of its
    // width; the vertical anchors are kept.
    fill->anchorMin = {0, fill->anchorMin.y};
    fill->anchorMax = {t, fill->anchorMax.y};
  }
  if (RectTransform* h = handleRect.get()) {
    Vec2 ap = h->anchoredPosition();
    h->anchorMin = {t, h->anchorMin.y};
    h->anchorMax = {t, h->anchorMax.y};
    // Both x anchors sit at t, so a zero x offset puts the handle exactly there, while its y
    // offset is preserved.
    h->set_anchoredPosition({0, ap.y});
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::SetFromScreen(Vec2 screen) {
  RectTransform& rt = RectOf(gameObject());
  Vec2 l = rt.ScreenToLocal(screen);
  Rect r = rt.rect();
  if (r.width <= 0) return;
  // With a local rect from -100 and 200 wide, a pointer at 50 gives 150 / 200 = 0.75, which is 30
  // in a range of 0 to 40.
  set_normalizedValue(Mathf::Clamp01((l.x - r.x) / r.width));
}

void Slider::OnPointerDown(PointerEventData& e) {
  // The base call sets the pressed tint; after it the value jumps straight to the pointer, without
  // waiting for a drag.
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromScreen(e.position);
}

}  // namespace engine
