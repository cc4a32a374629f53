// The hero's fighting and meeting parts: it strikes the enemies it meets one after
// another, each blow landing on the attack animation's event, and rescues the princess.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/characters/CharacterBase.h"

class HeroBase;

class HeroHitbox : public CharacterHitbox {
 public:
  engine::Ref<::HeroBase> heroBase;

  ::HeroBase* HeroBase();

  void Initialize() override {}
  void Destroy() override {}
  void Updating() override {}
  void Communicate(CharacterHitbox* opponent) override;
  void Collision(CollisionHitbox*) override {}
};

class HeroAttack : public CharacterAttack {
 public:
  std::vector<std::function<void()>> listAttack;
  bool attacking = false;
  engine::Ref<::HeroBase> heroBase;

  // After the last blow the hero waits this long before it idles.
  static constexpr float kEndWait = 0.6f;

  ::HeroBase* HeroBase();

  void Initialize() override;
  void Attacking(::CharacterBase* opponent) override;
  void EndAttack() override;
  void Destroy() override {}
  void Updating() override {}
  void AddSword() {}

  void RunAttack();

 private:
  engine::Routine EndRoutine();
};
