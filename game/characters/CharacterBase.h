// The four parts every character of a level is made of (identity and search, walking,
// fighting, meeting others), each an abstract base the kinds fill in.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "game/level/CharacterTargets.h"

class CharacterAttack;
class CharacterMove;
class CharacterHitbox;

class CharacterBase : public engine::Component, public IObjectTarget {
 public:
  engine::Ref<::CharacterAttack> characterAttack;
  engine::Ref<::CharacterMove> characterMove;
  engine::Ref<::CharacterHitbox> characterHitbox;
  engine::Ref<engine::Component> stateController;  // no kind uses one
  ::CharacterType type = ::CharacterType::Golbin;
  std::vector<ObjectType> targets;
  engine::Vec2 boxSize{1, 1};
  int layerFindTarget = 0;
  int layerGround = 0;
  engine::Ref<engine::Transform> pointLeft;
  engine::Ref<engine::Transform> pointRight;
  engine::Ref<engine::Collider2D> colliderWithGround;
  std::vector<engine::Ref<engine::Collider2D>> colliderNeedDeactive;
  engine::Ref<engine::SceneObject> ice;
  bool haveDoneInit = false;
  bool isInitialized = false;
  bool isFinishGame = false;
  bool isDead = false;
  engine::Ref<engine::Transform> target;
  std::vector<engine::RaycastHit2D> targethits;
  engine::Ref<::CharacterBase> whoTarget;

  // The longest a search looks on each side.
  static constexpr float kSearchDistance = 10;

  ::CharacterAttack* CharacterAttack();
  ::CharacterMove* CharacterMove();
  ::CharacterHitbox* CharacterHitbox();
  ::CharacterType CharacterType() const { return type; }
  engine::Collider2D* ColliderWithGround() const { return colliderWithGround.get(); }
  bool IsFinishGame() const { return isFinishGame; }
  void set_IsFinishGame(bool on) { isFinishGame = on; }
  engine::Transform* Target() const { return target.get(); }
  CharacterBase* WhoTarget() const { return whoTarget.get(); }

  // IObjectTarget
  engine::Transform& GetTransform() final { return transform(); }
  void HaveHadTarget(CharacterBase* c) final { whoTarget = c; }
  void ResetTarget() override { whoTarget = nullptr; }
  ObjectType GetObjectType() override = 0;

  virtual void Initialize();
  virtual void Destroy();
  virtual void Updating();
  virtual bool IsDead() { return isDead; }
  virtual void Die() = 0;
  virtual void DieMagma() { Die(); }
  virtual void EndGame(const EventKey::EndGame& result);

  void FindTarget(bool isPlayer, bool hasWeapon);
  void LookLeft();
  void LookRight();
  void RemoveCollider();

  // Hazards, all ignored once the level's result has reached the character.
  void OnBurn();
  void OnHit();
  void OnExplosion();
  void OnPoison();
  void OnClamp();
  void OnFreeze();
  void OnCollision() {}

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  // The hero and the princess keep stepping after the result (their exits walk).
  bool StepsAfterFinish() const { return type == ::CharacterType::Hero || type == ::CharacterType::Princess; }

 private:
  // One side of the search: its hits of a wanted kind, nearest first.
  void SearchSide(engine::Vec2 start, engine::Vec2 direction);

  Zeph::Subscriptions whileEnabled_;
};

class CharacterMove : public engine::Component {
 public:
  float timeWait = 0.15f;
  bool isIntro = false;
  engine::Vec3 targetPos;
  engine::Ref<::CharacterBase> characterBase;
  float moveSpeed = 1;
  float speedDrop = -2;
  engine::Vec2 lastPos;
  float countMove = 0;
  bool canJump = true;
  bool checkDown = false;
  bool onlyJumpSmall = false;
  engine::Ref<engine::Rigidbody2D> myRigi;
  int countJump = 0;

  // Hop speeds: the first two hops of a life are small.
  static constexpr float kSmallHop = 4;
  static constexpr float kBigHop = 10;
  static constexpr int kSmallHops = 3;
  static constexpr float kPushDown = -4;
  // Moved less than this in a walking step counts as stuck.
  static constexpr float kStuckDistance = 0.001f;

  ::CharacterBase* CharacterBase();
  engine::Rigidbody2D* MyRigi();
  bool IsIntro() const { return isIntro; }
  void set_IsIntro(bool on) { isIntro = on; }
  engine::Vec3 TargetPos() const { return targetPos; }
  void set_TargetPos(engine::Vec3 p) { targetPos = p; }
  float MoveSpeed() const { return moveSpeed; }
  void set_MoveSpeed(float s) { moveSpeed = s; }

  virtual void PushUp();
  virtual void MoveFront();
  virtual void StopMove();
  virtual void Initialize() = 0;
  virtual void Destroy() = 0;
  virtual void Updating() = 0;

  void MoveToTarget();
  void LookTarget(engine::Vec2 targetPoint);
  void ResetCount() { countMove = timeWait; }
  bool IsFreeDrop();

 private:
  float lastStepAt_ = -1;  // the physics step the last walking step saw
  int lastWalkFrame_ = -10;
};

class CharacterAttack : public engine::Component {
 public:
  engine::Ref<::CharacterBase> characterBase;
  int startAttackPriority = 0;
  int currentAttackPriority = 0;
  bool isAttacking = false;

  ::CharacterBase* CharacterBase();
  int OrginAttackPriority() const { return startAttackPriority; }
  int CurrentAttackPriority() const { return currentAttackPriority; }
  bool IsAttacking() const { return isAttacking; }

  virtual void AddPriority(int addPriority) { currentAttackPriority += addPriority; }
  virtual void Attacking(::CharacterBase* opponent) = 0;
  virtual void EndAttack() { isAttacking = false; }
  virtual void Initialize() { currentAttackPriority = startAttackPriority; }
  virtual void Destroy() = 0;
  virtual void Updating() = 0;

  // Strikes only an opponent of strictly lower current priority; faces it in any case.
  void Attack(::CharacterBase* opponent);
  bool CanAttack(int oppenentPriority) const { return oppenentPriority < currentAttackPriority; }
};

class CollisionHitbox;

class CharacterHitbox : public engine::Component {
 public:
  engine::Ref<::CharacterBase> characterBase;

  ::CharacterBase* CharacterBase();

  virtual void Initialize() {}
  virtual void Destroy() = 0;
  virtual void Updating() = 0;
  virtual void Communicate(CharacterHitbox* opponent) = 0;
  virtual void Collision(CollisionHitbox* collisionHitbox) = 0;
};
