// Stand-ins for the kinds the hero meets that are built elsewhere: the princess and the
// enemies (characters on the real bases), and a sword, a chest, a gold pile and a hazard
// that call the hero the way those level objects will.
#pragma once

#include "game/characters/CharacterBase.h"
#include "game/level/CharacterTargets.h"
#include "game/level/ContactInterfaces.h"
#include "game/level/ObjectInGame.h"

// A princess or an enemy: stands still, reports its death once.
class StandInCharacter : public CharacterBase {
 public:
  int deaths = 0;
  ObjectType GetObjectType() override;
  void Die() override;
};

class StandInMove : public CharacterMove {
 public:
  void Initialize() override {}
  void Destroy() override {}
  void Updating() override {}
};

// An enemy's blow lands at once.
class StandInAttack : public CharacterAttack {
 public:
  int strikes = 0;
  void Attacking(::CharacterBase* opponent) override;
  void Destroy() override {}
  void Updating() override {}
};

// An enemy attacks whoever it meets; a princess only counts the meetings.
class StandInHitbox : public CharacterHitbox {
 public:
  int meetings = 0;
  void Destroy() override {}
  void Updating() override {}
  void Communicate(CharacterHitbox* opponent) override;
  void Collision(CollisionHitbox*) override {}
};

// A thing lying in a level that a character can seek.
class StandInThing : public ObjectInGame, public IObjectTarget {
 public:
  engine::Transform& GetTransform() override { return transform(); }
  void HaveHadTarget(CharacterBase*) override {}
  void ResetTarget() override {}
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
};

// A sword: a taker that enters it gains its points, then takes it.
class StandInSword : public StandInThing {
 public:
  int attackPoint = 10;
  ObjectType GetObjectType() override { return ObjectType::Sword; }
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

// A chest: a taker that bumps into it may open it.
class StandInChest : public StandInThing, public IChest {
 public:
  int opened = 0;
  ObjectType GetObjectType() override { return ObjectType::Chest; }
  void OpenChest() override { ++opened; }
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

// A gold pile: hides itself only when the taker accepts it.
class StandInGold : public StandInThing {
 public:
  ObjectType GetObjectType() override { return ObjectType::Coin; }
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

// A trigger that strikes (0), burns (1) or freezes (2) the body entering it.
class StandInHazard : public ObjectInGame {
 public:
  int kind = 0;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
