/*
 * Switches the scene's weather effects in answer to game events, plays the win particles and moves
 * a trail with the pointer. Start subscribes the handlers, and those for levels and stories act on
 * the one effect that currentBackground selects. The trail is independent of them and is polled in
 * Update.
 */
#include "game/fluids/EnviromentEffect.h"

#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/LineRenderer.h"

void EnviromentEffect::Start() {
  subs_.Add<EventKey::EndGame>(this, &EnviromentEffect::FinishLevel);
  subs_.Add<EventKey::StartNewLevel>(this, &EnviromentEffect::OnStartNewLevel);
  subs_.Add<EventKey::ShowStory>(this, &EnviromentEffect::OnShowStory);
  subs_.Add<EventKey::EndStory>(this, &EnviromentEffect::OnEndStory);
  subs_.Add<EventKey::TurnOff>(this, &EnviromentEffect::OnTurnOff);
  subs_.Add<EventKey::TurnOn>(this, &EnviromentEffect::OnTurnOn);
  if (engine::SceneObject* e = Current()) e->SetActive(false);
}

// The handlers are bound to this object, so they are dropped before the base class cleans up.
void EnviromentEffect::OnDestroy() {
  subs_.Clear();
  Zeph::SingletonFreeAlive<EnviromentEffect>::OnDestroy();
}

// Gives null for an index outside the list or an empty slot, which is why callers test the result.
engine::SceneObject* EnviromentEffect::Current() const {
  if (currentBackground < 0 || currentBackground >= static_cast<int>(efxWeather.size())) return nullptr;
  return efxWeather[static_cast<size_t>(currentBackground)].get();
}

void EnviromentEffect::FinishLevel(const EventKey::EndGame& e) {
  if (e.isWin) ActiveEnviromentParticle(win.get());
}

void EnviromentEffect::ActiveEnviromentParticle(engine::ParticleSystem* effect) {
  if (!effect) {
    engine::Log::Error("Missing particle");
    return;
  }
  effect->Play(true);
}

void EnviromentEffect::ChangeBackground(int level) {
  bool same = level == oldLevel;
  // The level is stored before the size check, so it counts as seen even when nothing can change.
  oldLevel = level;
  if (same) return;
  // With fewer than two effects the loop below could never find a different one and would not end.
  if (efxWeather.size() < 2) return;
  if (engine::SceneObject* e = Current()) e->SetActive(false);
  int n = static_cast<int>(efxWeather.size());
  int pick = currentBackground;
  while (pick == currentBackground) pick = engine::Rand().Range(0, n);
  currentBackground = pick;
  if (engine::SceneObject* e = Current()) e->SetActive(true);
}

void EnviromentEffect::ChangeActiveEffect(bool on) {
  if (engine::SceneObject* e = Current()) e->SetActive(on);
}

void EnviromentEffect::Update() {
  engine::Transform* t = trail.get();
  if (!t || !engine::Input::GetMouseButton(0)) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Vec2 m = engine::Input::mousePosition();
  engine::Vec3 w = cam->ScreenToWorldPoint({m.x, m.y, 0});
  t->set_position({w.x, w.y, 0});
  // Cleared after the move, so a new press does not draw a line from where the last one ended.
  if (engine::Input::GetMouseButtonDown(0))
    if (auto* tr = t->gameObject().GetComponent<engine::TrailRenderer>()) tr->Clear();
}

static engine::ComponentType<EnviromentEffect> kEnv("EnviromentEffect", [](auto& f) {
  f("trail", &EnviromentEffect::trail);
  f("win", &EnviromentEffect::win);
  f("efxWeather", &EnviromentEffect::efxWeather);
  f("currentBackground", &EnviromentEffect::currentBackground);
});
