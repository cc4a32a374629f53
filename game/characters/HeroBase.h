// The hero: the character the player steers by pulling pins. It answers the level's
// orders (walk in, go on, walk out, smoke in and out), takes swords, cars, the chest
// and gold, rescues the princess, dies by hazards and enemies, and reports each outcome
// of the level's goal once.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "framework/Subscriptions.h"
#include "game/characters/CharacterBase.h"
#include "engine/anim/SkeletonAnimation.h"

class HeroAttack;
class HeroMove;
class HeroHitbox;
class HeroAnimation;

class HeroBase : public CharacterBase, public IEquipable {
 public:
  engine::Tween t;
  engine::Ref<::HeroAttack> heroAttack;
  engine::Ref<::HeroMove> heroMove;
  engine::Ref<::HeroHitbox> heroHitbox;
  engine::Ref<::HeroAnimation> heroAnimation;
  bool isEquipWeapon = false;
  engine::Ref<engine::ParticleSystem> smokeParticle;
  bool directionJumpDown = false;
  bool jumpDownMoveLeft = false;
  bool preFinish = false;
  bool isHitWithEnemy = false;

  // A preset sword's weight in a fight.
  static constexpr int kSwordPriority = 10;
  // Delays (unscaled unless said otherwise).
  static constexpr float kPickUpIdle = 0.73333f;  // game time
  static constexpr float kReportDelay = 1;        // rescue and chest
  static constexpr float kLoseDelay = 0.5f;
  static constexpr float kOutroAfterAttack = 0.8f;
  static constexpr float kEffectEndAfterAttack = 2;
  static constexpr float kEffectEnd = 1;
  static constexpr float kSmokeIntro = 0.5f;
  static constexpr float kSmokeShrink = 0.2f;
  static constexpr float kSmokeResult = 0.5f;

  ::HeroAttack* HeroAttack();
  ::HeroMove* HeroMove();
  ::HeroHitbox* HeroHitbox();
  ::HeroAnimation* HeroAnimation();
  bool IsHitWithEnemy() const { return isHitWithEnemy; }
  void set_IsHitWithEnemy(bool on) { isHitWithEnemy = on; }

  // IEquipable
  void EquipWeapon(ObjectInGame* weapon) override;
  void DriveCar(ObjectInGame* car) override;
  // The car the hero drives goes along under him.
  void LateUpdate() override;
  void EquipChest(IChest* chest) override;
  void EquipGold() override;
  bool CanEquipGold() override;
  void AddPriority(int point) override;

  void OpenChest();
  void Rescure();
  void Die() override;
  void DieMagma() override;
  void EndGame(const EventKey::EndGame& result) override;
  void Lose();
  void Win();
  ObjectType GetObjectType() override { return ObjectType::Hero; }
  void ResetTarget() override;

  void StartMove(const EventKey::MovePlayer& moveData);
  void ImmuneMove();
  void StopIntro(const EventKey::StopIntro& stopIntro);
  void MoveIntroPhySics(const EventKey::MoveIntro& moveInfo);
  void MoveOutroPhySics(const EventKey::MoveOutro& moveInfo);
  void MagicIntroOutro(const EventKey::SmokeMagicPlayer& data);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The goal reached: the hero stops, plays its rescue and reports `kind` a second later.
  void ReachGoal(Condition kind);
  void ReportDeath();
  engine::Routine PickUpIdle();
  engine::Tween Later(float seconds, std::function<void()> fn);
  engine::SkeletonAnimation* Figure();

  Zeph::Subscriptions fromCreation_;
  Zeph::Subscriptions fromStart_;
  engine::Ref<ObjectInGame> car_;
  float carOffset_ = 0;
};
