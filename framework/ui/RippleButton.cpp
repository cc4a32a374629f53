/*
 * Turns pointer events into press feedback and clicks for two button types. Pointer down and up
 * drive only the look, through Press and Release, while the click event alone decides whether
 * onClick runs, through MayFire. Both types keep the same state: invoked blocks repeats when
 * invokeOnce is set, and pressed_ tells OnDisable whether a press is left to undo.
 * UtilityRippleButton changes the interactable flag and the materials together.
 */
#include "framework/ui/RippleButton.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/PressScale.h"
#include "framework/ui/UIHooks.h"

namespace {
engine::ComponentType<RippleButton> kRippleButton("RippleButton", [](auto& f) {
  f("invokeOnce", &RippleButton::invokeOnce);
  f("activeScale", &RippleButton::activeScale);
  f("interactable", &RippleButton::interactable);
});
engine::ComponentType<ChangeButton> kChangeButton("ChangeButton", [](auto& f) {
  f("invokeOnce", &ChangeButton::invokeOnce);
  f("activeScale", &ChangeButton::activeScale);
  f("interactable", &ChangeButton::interactable);
  f("img", &ChangeButton::img);
});

// Starts from the resting scale, not the current one, so repeated quick presses never add up: with
// a rest of 1 and a factor of 1.2 the target is 1.2 each time.
void Press(engine::Component& button, engine::Vec3 rest, float factor, float time) {
  button.StopRoutine(Zeph::Private::kStartClick);
  button.StartRoutine(Zeph::Private::PressScale(&button.transform(), rest, factor, time), Zeph::Private::kStartClick);
}

void Release(engine::Component& button, engine::Vec3 rest) {
  // The routine must stop before the scale is restored, or its next frame would enlarge the button
  // again.
  button.StopRoutine(Zeph::Private::kStartClick);
  button.transform().set_localScale(rest);
}

// The click fires unless the game's input is locked, the button is off, or it already fired once.
bool MayFire(bool interactable, bool invokeOnce, bool invoked) {
  if (Zeph::UIHooks::InputLocked()) return false;
  if (!interactable) return false;
  return !(invokeOnce && invoked);
}

void SetMaterials(engine::Component& button, bool isActive) {
  // Looked up once and used for every image found under the button, so icons change along with the
  // background.
  const std::string& material = Zeph::UIHooks::MatActive(isActive);
  for (engine::Image* image : button.GetComponentsInChildren<engine::Image>(true)) image->material = material;
}
}  // namespace

// ---------------------------------------------------------------- RippleButton

void RippleButton::Start() { baseScale = transform().localScale(); }

// Makes invokeOnce mean once per enabling: a button on a screen that is hidden and shown again can
// fire again.
void RippleButton::OnEnable() { invoked = false; }

void RippleButton::OnDisable() {
  // Switched off under the finger: the release will never come.
  if (!pressed_) return;
  pressed_ = false;
  transform().set_localScale(baseScale);
}

void RippleButton::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  if (!interactable) return;
  pressed_ = true;
  Press(*this, baseScale, activeScale, ZoomInTime);
}

void RippleButton::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  // No test of interactable here: a button locked while held must still return to its resting
  // scale.
  pressed_ = false;
  Release(*this, baseScale);
}

void RippleButton::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (!MayFire(interactable, invokeOnce, invoked)) return;
  // Marked first, so a handler that shows the button's screen again finds it reset.
  invoked = true;
  onClick.Invoke();
}

// ---------------------------------------------------------------- ChangeButton

void ChangeButton::Start() { baseScale = transform().localScale(); }

void ChangeButton::OnEnable() { invoked = false; }

void ChangeButton::OnDisable() {
  // Without a press there is nothing to undo, and the scale is left alone in case something else
  // set it.
  if (!pressed_) return;
  pressed_ = false;
  transform().set_localScale(baseScale);
  // The sprite has to go back as well, or the button would reappear with its pressed look.
  ShowSprite(0);
}

void ChangeButton::ShowSprite(size_t index) {
  auto* image = GetComponent<engine::Image>();
  // Each index is checked on its own: with a single entry in img, index 0 still works and index 1
  // leaves the current sprite in place. The warning is given once per button, since presses would
  // otherwise repeat it.
  if (!image || index >= img.size()) {
    if (!warned_) {
      warned_ = true;
      engine::Log::Warning("[ChangeButton] " + gameObject().name() + " needs an image and two sprites in img");
    }
    return;
  }
  image->sprite = img[index];
}

void ChangeButton::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  if (!interactable) return;
  pressed_ = true;
  Press(*this, baseScale, activeScale, ZoomInTime);
  // The sprite changes at once, while the scale takes ZoomInTime to grow.
  ShowSprite(1);
}

void ChangeButton::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  pressed_ = false;
  Release(*this, baseScale);
  ShowSprite(0);
}

void ChangeButton::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (!MayFire(interactable, invokeOnce, invoked)) return;
  // Set before the handlers run, as in RippleButton, so a reset made by a handler is not
  // overwritten.
  invoked = true;
  onClick.Invoke();
}

// ---------------------------------------------------------------- UtilityRippleButton

void UtilityRippleButton::ChangeInteractive(RippleButton* button, bool isActive) {
  if (!button) return;
  button->interactable = isActive;
  SetMaterials(*button, isActive);
}

void UtilityRippleButton::ChangeInteractive(ChangeButton* button, bool isActive) {
  if (!button) return;
  // Affects later presses and clicks; a press already under way keeps its look until release, but
  // its click is refused if the button is now off.
  button->interactable = isActive;
  SetMaterials(*button, isActive);
}
