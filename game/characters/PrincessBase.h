// The princess: the character the hero rescues. She never fights and never seeks; she
// walks in and out beside the hero, vanishes with him in smoke, and dies when a hazard
// or an enemy reaches her first. Her death is reported once and loses the level.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "framework/Subscriptions.h"
#include "game/characters/CharacterBase.h"
#include "game/level/ContactInterfaces.h"
#include "game/state/Catalogues.h"

class PrincessAttack;
class PrincessMove;
class PrincessHitbox;
class PrincessAnimation;

class PrincessBase : public CharacterBase, public IEquipable {
 public:
  bool preFinish = false;
  engine::Ref<engine::ParticleSystem> smokeParticle;
  engine::Ref<engine::ParticleSystem> heartParticle;
  engine::Tween t;
  engine::Ref<::PrincessAttack> princessAttack;
  engine::Ref<::PrincessMove> princessMove;
  engine::Ref<::PrincessHitbox> princessHitbox;
  engine::Ref<::PrincessAnimation> princessAnimation;

  static constexpr float kSmokeShrink = 0.2f;

  ::PrincessAttack* PrincessAttack();
  ::PrincessMove* PrincessMove();
  ::PrincessHitbox* PrincessHitbox();
  ::PrincessAnimation* PrincessAnimation();

  // IEquipable: she takes nothing; a car only puffs.
  void EquipWeapon(ObjectInGame*) override {}
  void DriveCar(ObjectInGame* car) override;
  void EquipChest(IChest*) override {}
  void EquipGold() override;
  // She takes no gold, so a pile that asks first stays in the level for the hero.
  bool CanEquipGold() override { return false; }
  void AddPriority(int) override {}

  void Die() override;
  void Rescure();
  ObjectType GetObjectType() override { return ObjectType::Princess; }

  void MoveIntroPhySics(const EventKey::PrincessMoveIntro& moveInfo);
  void MoveOuttroPhySics(const EventKey::PrincessMoveOutro& moveInfo);
  void MagicIntroOutro();

  void Awake() override;
  void OnDestroy() override;

 private:
  Zeph::Subscriptions fromCreation_;
};

class PrincessMove : public CharacterMove {
 public:
  engine::Ref<::PrincessBase> princessBase;

  ::PrincessBase* PrincessBase();

  void Initialize() override {}
  void Destroy() override {}
  void Updating() override;
  // Starts a walk to posEnd when it lies to her right; otherwise she only plays the walk.
  void MoveIntroOutroPhysic(engine::Vec3 posEnd, float moveSpeed);
};

class PrincessAttack : public CharacterAttack {
 public:
  engine::Ref<::PrincessBase> princessBase;

  ::PrincessBase* PrincessBase();

  // She never gains weight and never strikes.
  void AddPriority(int) override {}
  void Attacking(::CharacterBase*) override {}
  void Destroy() override {}
  void Updating() override {}
};

class PrincessHitbox : public CharacterHitbox, public IHit {
 public:
  engine::Ref<::PrincessBase> princessBase;

  ::PrincessBase* PrincessBase();

  void Destroy() override {}
  void Updating() override {}
  void Communicate(CharacterHitbox* opponent) override;
  void Collision(CollisionHitbox*) override {}
  void OnHit() override;
};

class PrincessAnimation : public engine::Component {
 public:
  engine::Ref<engine::SkeletonAnimation> skeletonAnim;
  std::vector<DataSkinPrincess> data;
  std::string idleAnim, loseAnim, winAnim, rescureAnim, moveAnim;
  bool isMoving = false;

  // After the rescue, the win loop (unscaled).
  static constexpr float kRescureToWin = 0.6f;

  void PlayIdle();
  void PlayDead();
  void PlayLose();
  void PlayWin();
  void PlayRescure();
  void PlayMove();

  // The skin band of the level being played: the last band whose level is reached.
  static const DataSkinPrincess* PickBand(const std::vector<DataSkinPrincess>& bands, int level);

  void OnEnable() override;

 private:
  void Play(const std::string& name, bool loop);
};
