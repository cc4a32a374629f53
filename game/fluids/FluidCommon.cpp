/*
 * Puts stones and short-lived effects into the level for the fluids. PlayPooledEffect spawns a
 * copy, plays its particles and hands it to RecycleLater, whose timer gives it back to the pool.
 * MakeStone places its stone under LevelParent and leaves its lifetime to the caller.
 */
#include "game/fluids/FluidCommon.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/level/LevelManager.h"
#include "game/state/SoundManager.h"

namespace Hydrel::Common {

// Without a level manager or a level object the answer is null, and MakeStone then makes its stone
// with no parent.
engine::Transform* LevelParent() {
  if (!LevelManager::Initialized()) return nullptr;
  engine::SceneObject* level = LevelManager::Instance()->LevelGo();
  return level ? &level->transform() : nullptr;
}

void RecycleLater(engine::SceneObject* copy, float seconds) {
  if (!copy) return;
  // The timer holds a reference, not the bare pointer: if the object is destroyed before the call
  // fires, get() gives null and nothing is recycled.
  engine::Ref<engine::SceneObject> ref(copy);
  engine::Tween::DelayedCall(seconds, [ref] {
    if (engine::SceneObject* o = ref.get()) Zeph::PoolExtensions::Recycle(o);
  });
}

void PlayPooledEffect(const Zeph::PoolTemplate& effect, engine::Vec3 position, float seconds,
                      engine::Transform* parent) {
  if (!effect) return;
  engine::SceneObject* copy = Zeph::PoolExtensions::Spawn(effect, parent, position, engine::Vec3::one(),
                                                          engine::Quat::identity(), true);
  if (!copy) return;
  copy->transform().set_localScale(engine::Vec3::one());
  if (auto* ps = copy->GetComponentInChildren<engine::ParticleSystem>()) ps->Play(true);
  RecycleLater(copy, seconds);
}

void PlayMagmaSound() {
  if (SoundManager* s = SoundManager::Instance())
    s->PlayAudioClip(AudioClipDefine::MagmaCollision, SoundManager::PlaySoundType::Duplicate);
}

engine::SceneObject* MakeStone(const Zeph::PoolTemplate& stone, engine::Vec3 at, float scale, bool pooled) {
  if (!stone) {
    engine::Log::Warning("A fluid turned solid without a stone template");
    return nullptr;
  }
  engine::Transform* level = LevelParent();
  engine::Vec3 pos = at + engine::Vec3{engine::Rand().Range(-0.05f, 0.05f), 0.1f, 0};
  engine::SceneObject* s = nullptr;
  if (pooled) {
    s = Zeph::PoolExtensions::Spawn(stone, level, pos, engine::Vec3::one(), engine::Quat::identity(), true);
  } else if (stone.isResource()) {
    s = engine::Resources::Instantiate(stone.path(), level);
  } else if (stone.object()) {
    s = engine::Instantiate(stone.object(), level);
  }
  if (!s) return nullptr;
  s->transform().set_localScale({scale, scale, scale});
  // Set here for all three branches, since the two Instantiate calls take no position. For `at` =
  // (2, 3, 0) the stone lands at y 3.1 with x between 1.95 and 2.05.
  s->transform().set_position(pos);
  return s;
}

}  // namespace Hydrel::Common
