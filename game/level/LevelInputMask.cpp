/*
 * Registers as a pointer target while enabled and keeps a shared count of registered masks, which
 * Blocking reads. The registered_ flag pairs each registration with one removal.
 */
#include "game/level/LevelInputMask.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace {
int& LiveMasks() {
  static int count = 0;
  return count;
}
}  // namespace

bool LevelInputMask::Blocking() { return LiveMasks() > 0; }

void LevelInputMask::OnEnable() {
  if (registered_) return;
  engine::Input::AddPointerTarget(this, kPriority);
  registered_ = true;
  ++LiveMasks();
}

void LevelInputMask::OnDisable() {
  if (!registered_) return;
  engine::Input::RemovePointerTarget(this);
  registered_ = false;
  --LiveMasks();
}

LevelInputMask::~LevelInputMask() {
  // Covers a mask destroyed while still registered, which would leave a dangling target and a
  // raised count.
  if (registered_) {
    engine::Input::RemovePointerTarget(this);
    --LiveMasks();
  }
}

bool LevelInputMask::OnPointerPress(engine::Vec2) { return isActiveAndEnabled(); }

static engine::ComponentType<LevelInputMask> kLevelInputMask("LevelInputMask");
