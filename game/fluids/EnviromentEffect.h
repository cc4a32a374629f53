// Scene-wide effects: a weather effect that changes with each new level and goes away
// while a story or a meta screen is up, the finger trail and the win celebration.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "framework/EventKey.h"
#include "framework/Singleton.h"
#include "framework/Subscriptions.h"

class EnviromentEffect : public Zeph::SingletonFreeAlive<EnviromentEffect> {
 public:
  engine::Ref<engine::Transform> trail;
  engine::Ref<engine::ParticleSystem> win;
  std::vector<engine::Ref<engine::SceneObject>> efxWeather;
  int currentBackground = 0;
  int oldLevel = -1;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ActiveEnviromentParticle(engine::ParticleSystem* effect);
  void ChangeBackground(int level);
  void ChangeActiveEffect(bool on);

 private:
  void FinishLevel(const EventKey::EndGame& e);
  void OnStartNewLevel(const EventKey::StartNewLevel& e) { ChangeBackground(e.Level); }
  void OnShowStory() { ChangeActiveEffect(false); }
  void OnEndStory() { ChangeActiveEffect(true); }
  void OnTurnOff() { ChangeActiveEffect(false); }
  void OnTurnOn() { ChangeActiveEffect(false); }
  engine::SceneObject* Current() const;
  Zeph::Subscriptions subs_;
};
