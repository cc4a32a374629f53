// The goblin archer: the standing ranged enemy. It watches both ways, turns to the
// nearest thing it may target and looses one pooled arrow per 1.1 s cycle at its attack
// animation's event. Its arrow flies straight and strikes the first body that takes blows.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/PoolManager.h"
#include "game/characters/CharacterBase.h"
#include "game/characters/GolbinBase.h"
#include "game/level/ContactInterfaces.h"

class GolbinArcherAnimation;

class GolbinArcherBase : public CharacterBase {
 public:
  engine::Ref<GolbinArcherAnimation> characterAnimation;

  GolbinArcherAnimation* CharacterAnimation();

  void Die() override;
  ObjectType GetObjectType() override { return ObjectType::Golbin; }
};

// It never moves under its own power.
class GolbinArcherMove : public CharacterMove {
 public:
  void Initialize() override {}
  void Destroy() override {}
  void Updating() override {}
};

class GolbinArcherAttack : public CharacterAttack {
 public:
  enum class Status { Detect = 0, Attack = 1, Idle = 2 };

  Status status = Status::Detect;
  engine::Ref<GolbinArcherBase> golbinArcherBase;
  engine::Ref<engine::Transform> pointSpawm;
  Zeph::PoolTemplate bulletPrefab;
  std::string eventAttack;  // not used

  // One shot per cycle (game time).
  static constexpr float kCycle = 1.1f;

  void Initialize() override;
  void Attacking(::CharacterBase*) override {}
  void Destroy() override {}
  void Updating() override;

  void SetStatusDetect();
  void SetStatusAttack();
  void OnCreateBullet();

 private:
  engine::Routine DetectLater();
  // -1 when the target lies to the left, else 1 (straight above or below shoots right).
  float TargetSide() const;
};

class GolbinArcherHitbox : public CharacterHitbox,
                           public IHit,
                           public IPoison,
                           public IBurn,
                           public IFreeze,
                           public IExplosion,
                           public IClamp {
 public:
  engine::Ref<GolbinArcherBase> golbinArcherBase;
  bool isDie = false;  // not used

  void Initialize() override;
  void Destroy() override {}
  void Updating() override {}
  void Communicate(CharacterHitbox*) override {}
  void Collision(CollisionHitbox*) override {}

  void OnHit() override;
  void OnPoison() override;
  void OnBurn() override;
  void OnFreeze() override;
  void OnExplosion(engine::Vec2 posBlast) override;
  void OnClamp() override;

  // An arrow that touches the archer goes back to its pool.
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  ::CharacterBase* Archer();
};

class GolbinArcherAnimation : public EnemyAnimation {
 public:
  // The length its caller could wait for (nobody does).
  float PlayAttack(std::function<void()> attack);
  void PlayIdle() { Play(idleAnim, true); }
};

// The pooled arrow (the dragon head's flame is launched the same way).
class GolbinarcherBullet : public engine::Component, public ICollision {
 public:
  bool ignoreDeltaTime = false;
  float speedMove = 5;
  engine::Ref<engine::Rigidbody2D> rb2D;

  void Initialized(engine::Vec2 direction);
  void OnCollision() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
