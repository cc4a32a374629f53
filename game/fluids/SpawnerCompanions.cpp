/*
 * Drives a spawner's fill colour and starts its looped spawning, restarts a sound on demand, and
 * turns a drop reported inside a box into a puff of steam. The colour animators write straight
 * into the spawner's FillColor and do nothing while their reference is empty. The steam box fills
 * its list with copies at Start, and Delete then uses that list as a pool.
 */
#include "game/fluids/SpawnerCompanions.h"

#include "engine/core/Clock.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/fluids/MetaballParticleClass.h"

void AlphaChannelPicker::Update() {
  Hydrel::Hydrel_Spawner* s = WSpawner.get();
  if (!s) return;
  color = s->FillColor;
  // The sign of wise is the direction and its size the speed: 1 adds 0.01 to alpha per Update, -3
  // takes away 0.03, whatever the frame time.
  color.a += static_cast<float>(wise) * 0.01f;
  if (color.a >= 1 || color.a <= 0) wise = -wise;
  s->FillColor = color;
}

namespace Hydrel {

void ColorPicker::Update() {
  Hydrel_Spawner* s = Hyl.get();
  if (!s) return;
  if (delta < Delay) {
    delta += engine::Time::deltaTime();
    return;
  }
  // delta is kept while the list is empty, so colours added later show on the next Update without
  // another Delay.
  if (Colors.empty()) return;
  s->FillColor = Colors[static_cast<size_t>(engine::Rand().Range(0, static_cast<int>(Colors.size())))];
  delta = 0;
}

void _SpawnExampleController::Start() {
  if (Hydrel_Spawner* s = Hydrel_Spawner::instance.get()) {
    s->Loop = true;
    s->Spawn(s->DefaultCount);
  }
}

}  // namespace Hydrel

void PlaySoundOnEverySpawn::PlaySound() {
  if (engine::AudioSource* a = sfx.get()) {
    a->Stop();
    a->Play();
  }
}

void DeleteTriggerBoundingBox::Start() {
  if (SteamPS.empty() || !SteamPS[0]) return;
  // Held apart from the list because the first pass overwrites slot 0: four slots end up with four
  // copies, none with the template.
  engine::SceneObject* first = &SteamPS[0]->gameObject();
  for (auto& slot : SteamPS) {
    engine::SceneObject* copy = engine::Instantiate(first, first->transform().parent());
    slot = copy ? copy->GetComponent<engine::ParticleSystem>() : nullptr;
  }
}

void DeleteTriggerBoundingBox::Delete(engine::SceneObject* drop, engine::SceneObject* another) {
  if (another != &gameObject() || !drop) return;
  auto* d = drop->GetComponent<MetaballParticleClass>();
  if (!d) return;
  engine::Vec3 at = drop->transform().position();
  d->set_Active(false);
  for (auto& slot : SteamPS) {
    engine::ParticleSystem* ps = slot.get();
    // Skipping a playing system lets its puff finish; when all are busy the drop still goes,
    // without steam.
    if (!ps || ps->isPlaying()) continue;
    ps->transform().set_position(at);
    ps->Play(true);
    return;
  }
}

static engine::ComponentType<AlphaChannelPicker> kAlpha("AlphaChannelPicker", [](auto& f) {
  f("WSpawner", &AlphaChannelPicker::WSpawner);
  f("wise", &AlphaChannelPicker::wise);
});
static engine::ComponentType<Hydrel::ColorPicker> kColor("ColorPicker", [](auto& f) {
  f("Hyl", &Hydrel::ColorPicker::Hyl);
  f("Delay", &Hydrel::ColorPicker::Delay);
  f("Colors", &Hydrel::ColorPicker::Colors);
});
static engine::ComponentType<Hydrel::_SpawnExampleController> kExample("_SpawnExampleController", [](auto&) {});
static engine::ComponentType<PlaySoundOnEverySpawn> kSound("PlaySoundOnEverySpawn",
                                                           [](auto& f) { f("sfx", &PlaySoundOnEverySpawn::sfx); });
static engine::ComponentType<DeleteTriggerBoundingBox> kDelete("DeleteTriggerBoundingBox", [](auto& f) {
  f("SteamPS", &DeleteTriggerBoundingBox::SteamPS);
});
