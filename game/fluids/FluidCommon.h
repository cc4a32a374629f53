// Small helpers the fluid kinds share: the level's object, pooled effects, the magma sound.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "framework/PoolManager.h"

namespace Hydrel::Common {

// The level on screen, which made things are parented under; none outside a level.
engine::Transform* LevelParent();
// Spawns an effect from the pool at a world point, plays it and takes it back after
// `seconds` of unscaled time. Nothing without a template.
void PlayPooledEffect(const Zeph::PoolTemplate& effect, engine::Vec3 position, float seconds,
                      engine::Transform* parent = nullptr);
// Takes a pooled object back after `seconds` of unscaled time, unless it is gone by then.
void RecycleLater(engine::SceneObject* copy, float seconds);
// MagmaCollision, as a new one-shot even while one plays.
void PlayMagmaSound();
// A stone for a fluid that turned solid: from the pool or a new copy, under the level,
// at scale `scale` and 0.1 above `at`, up to 0.05 to either side.
engine::SceneObject* MakeStone(const Zeph::PoolTemplate& stone, engine::Vec3 at, float scale, bool pooled);

}  // namespace Hydrel::Common
