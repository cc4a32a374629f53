// The bug enemy: a small walking biter. It walks to its target like a goblin, but its
// first meeting with any character stops it for good; from then on it bites, where it
// stands, whatever weaker character comes into contact. Hazards reach it through its
// body's CollisionHitbox.
#pragma once

#include "engine/core/Object.h"
#include "game/characters/CharacterBase.h"
#include "game/characters/GolbinBase.h"

class BugAttack;
class BugMove;
class BugHitbox;
class BugAnimation;

class BugBase : public CharacterBase {
 public:
  engine::Ref<::BugAttack> bugAttack;
  engine::Ref<::BugMove> bugMove;
  engine::Ref<::BugHitbox> bugHitbox;
  engine::Ref<::BugAnimation> bugAnimation;

  ::BugAttack* BugAttack();
  ::BugMove* BugMove();
  ::BugHitbox* BugHitbox();
  ::BugAnimation* BugAnimation();

  void Die() override;
  ObjectType GetObjectType() override { return ObjectType::Bug; }
};

class BugMove : public CharacterMove {
 public:
  bool updateCheck = false;
  bool enableMove = false;

  void MoveFront() override;
  void StopMove() override;
  void Initialize() override { enableMove = true; }
  void Destroy() override {}
  void Updating() override;

 private:
  ::BugBase* Bug();
};

class BugAttack : public CharacterAttack {
 public:
  static constexpr float kBiteTime = 1;  // game time

  void Attacking(::CharacterBase* opponent) override;
  void EndAttack() override;
  void Destroy() override {}
  void Updating() override {}

 private:
  engine::Routine EndLater();
  ::BugBase* Bug();
};

class BugHitbox : public CharacterHitbox {
 public:
  void Destroy() override {}
  void Updating() override {}
  void Communicate(CharacterHitbox* opponent) override;
  void Collision(CollisionHitbox*) override {}
};

class BugAnimation : public EnemyAnimation {
 protected:
  bool IdleStopsMove() const override { return false; }
};
