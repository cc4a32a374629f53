/*
 * Pairs mouse down with mouse up through pressed_: a press starts the shared scale routine, and
 * the release, or being disabled first, ends the press and restores the scale that Start recorded.
 */
#include "framework/ui/GameObjectButton.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "framework/ui/PressScale.h"

namespace {
engine::ComponentType<GameObjectButton> kGameObjectButton("GameObjectButton", [](auto& f) {
  f("activeScale", &GameObjectButton::activeScale);
});
}  // namespace

void GameObjectButton::Start() { baseScale = transform().localScale(); }

void GameObjectButton::OnDisable() {
  if (!pressed_) return;
  pressed_ = false;
  transform().set_localScale(baseScale);
}

void GameObjectButton::OnMouseDown() {
  pressed_ = true;
  // A press that follows quickly must not leave two routines writing the same scale.
  StopRoutine(Zeph::Private::kStartClick);
  StartRoutine(Zeph::Private::PressScale(&transform(), baseScale, activeScale, ZoomInTime),
               Zeph::Private::kStartClick);
}

void GameObjectButton::OnMouseUp() {
  // Only the release of a press that began here.
  if (!pressed_) return;
  // Cleared before the handlers run, so a handler that disables this object finds no press left
  // for OnDisable to undo.
  pressed_ = false;
  onClick.Invoke();
  StopRoutine(Zeph::Private::kStartClick);
  transform().set_localScale(baseScale);
}
