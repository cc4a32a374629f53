// Small helpers beside a spawner: fill-colour animators, the example starter, a sound per
// event and a box that swallows drops with a puff of steam.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/fluids/Hydrel_Spawner.h"

class AlphaChannelPicker : public engine::Component {
 public:
  engine::Ref<Hydrel::Hydrel_Spawner> WSpawner;
  engine::Color color;
  int wise = 1;
  void Update() override;
};

namespace Hydrel {

class ColorPicker : public engine::Component {
 public:
  engine::Ref<Hydrel_Spawner> Hyl;
  float Delay = 1;
  std::vector<engine::Color> Colors;
  float delta = 0;
  void Update() override;
};

class _SpawnExampleController : public engine::Component {
 public:
  void Start() override;
};

}  // namespace Hydrel

class PlaySoundOnEverySpawn : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> sfx;
  void PlaySound();
};

class DeleteTriggerBoundingBox : public engine::Component {
 public:
  std::vector<engine::Ref<engine::ParticleSystem>> SteamPS;
  void Start() override;
  void Delete(engine::SceneObject* drop, engine::SceneObject* another);
  void DeleteOnCollide(engine::SceneObject* drop, engine::SceneObject* other) { Delete(drop, other); }
};
