// The goblin: the walking melee enemy. It looks both ways for a weaker character, walks
// to it, stops at contact and strikes on its attack animation's event. Hazards kill it;
// each death is reported once and counts toward enemy levels.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/characters/CharacterBase.h"
#include "game/level/ContactInterfaces.h"
#include "game/level/ObjectInGame.h"
#include "game/state/SoundManager.h"

class GolbinAttack;
class GolbinMove;
class GolbinHitbox;
class GolbinAnimation;

class GolbinBase : public CharacterBase {
 public:
  engine::Ref<::GolbinAttack> golbinAttack;
  engine::Ref<::GolbinMove> golbinMove;
  engine::Ref<::GolbinHitbox> golbinHitbox;
  engine::Ref<::GolbinAnimation> golbinAnimation;

  ::GolbinAttack* GolbinAttack();
  ::GolbinMove* GolbinMove();
  ::GolbinHitbox* GolbinHitbox();
  ::GolbinAnimation* GolbinAnimation();

  void Die() override;
  ObjectType GetObjectType() override { return ObjectType::Golbin; }
};

class GolbinMove : public CharacterMove, public IUpdateCheck {
 public:
  bool updateCheck = false;
  bool enableMove = false;

  bool UpdateCheck() const override { return updateCheck; }
  void set_UpdateCheck(bool on) override { updateCheck = on; }
  bool EnableMove() const { return enableMove; }
  void set_EnableMove(bool on) { enableMove = on; }

  void MoveFront() override;
  void StopMove() override;
  void Initialize() override { enableMove = true; }
  void Destroy() override {}
  void Updating() override;

 private:
  ::GolbinBase* Golbin();
};

class GolbinAttack : public CharacterAttack {
 public:
  // The attack animation's length before the goblin looks again (game time).
  static constexpr float kAttackTime = 1;

  void Attacking(::CharacterBase* opponent) override;
  void EndAttack() override;
  void Destroy() override {}
  void Updating() override {}

 private:
  engine::Routine EndLater();
  ::GolbinBase* Golbin();
};

class GolbinHitbox : public CharacterHitbox,
                     public IHit,
                     public IPoison,
                     public IBurn,
                     public IFreeze,
                     public IExplosion,
                     public IClamp {
 public:
  bool isDie = false;

  void Destroy() override {}
  void Updating() override {}
  void Communicate(CharacterHitbox* opponent) override;
  void Collision(CollisionHitbox*) override {}

  void OnHit() override;
  void OnPoison() override;
  void OnBurn() override;
  void OnFreeze() override;
  void OnExplosion(engine::Vec2 posBlast) override;
  void OnClamp() override;
};

// The skeleton of an enemy: attack (its blow on `attackEvent`), walk, idle and a tinted
// death. Goblins and bugs share it.
class EnemyAnimation : public engine::Component {
 public:
  engine::Ref<engine::SkeletonAnimation> skeletonAnim;
  std::string attackAnim, moveAnim, idleAnim, deadAnim;
  std::string attackEvent;
  std::function<void()> onAttack;
  bool isMoving = false;
  engine::Color colorDead = engine::Color::white();

  void PlayAttack(std::function<void()> attack);
  // An attack whose blow kills `foe`, with `clip` as it lands.
  void PlayKillingBlow(::CharacterBase* foe, AudioClipDefine clip);
  void PlayMove();
  void PlayIdle();
  void PlayDead();
  void StopMove() { isMoving = false; }
  // Runs a blow that is still waiting for its event at once (false when none waits).
  bool LandPendingBlow();

  void Start() override;

 protected:
  // Goblins forget their walk when they idle; bugs keep it.
  virtual bool IdleStopsMove() const { return true; }
  void Play(const std::string& name, bool loop);
};

class GolbinAnimation : public EnemyAnimation {};
