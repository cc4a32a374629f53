// Pressable widgets: buttons, toggles and sliders.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Graphic;
class RectTransform;

// Base of the widgets below. A subclass that overrides OnPointerDown, OnPointerUp, OnEnable or
// OnDisable must call the version here, or the pressed flag and the tint fall out of step.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // With None the graphic's colour is left alone in every state.
  enum class Transition { None = 0, ColorTint = 1 };
  Ref<Graphic> targetGraphic;
  Transition transition = Transition::ColorTint;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  static void Reflect(class Fields<Selectable>& f);

  bool interactable() const { return interactable_; }
  void set_interactable(bool on);
  // Interactable and not locked by a canvas group above.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void ApplyTint();
  // The widget's own switch only; input handlers must ask IsInteractable, which also covers the
  // groups.
  bool interactable_ = true;
  bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  static void Reflect(class Fields<Button>& f);
  void OnPointerClick(PointerEventData& e) override;
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  // Writing this directly neither updates the graphic nor raises the event; SetIsOn does both.
  bool isOn = false;
  Ref<Graphic> graphic;  // shown while on
  Event<bool> onValueChanged;
  static void Reflect(class Fields<Toggle>& f);
  // With notify false the graphic still follows, but listeners are not called.
  void SetIsOn(bool on, bool notify = true);
  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;
};

class Slider : public Selectable, public IDragHandler {
 public:
  // The left end stands for minValue even when it is the larger. Changing either does not touch
  // the stored value, which is clamped at the next set.
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;
  static void Reflect(class Fields<Slider>& f);

  float value() const { return value_; }
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  // A fraction of 0.25 in a range of 10 to 30 sets 15. Listeners are notified if the value
  // changes.
  void set_normalizedValue(float t) { set_value(minValue + (maxValue - minValue) * t); }

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromScreen(Vec2 screen);
  // Written by Set alone, which keeps the visuals in step with it.
  float value_ = 0;
};

}  // namespace engine
