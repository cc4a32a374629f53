// How characters and level objects find and use each other. Level play holds these
// types so that level objects, fluids and characters, which never link one another,
// can meet through them.
#pragma once

#include "engine/core/Transform.h"

class CharacterBase;  // a character's identity part; characters define it
class ObjectInGame;

// What a character can seek as its target.
enum class ObjectType {
  Hero = 0,
  Princess = 1,
  Golbin = 2,
  Chest = 3,
  Coin = 4,
  Sword = 5,
  Bug = 6,
  Collider = 7,
  Car = 8,
};

// The kind of a character.
enum class CharacterType {
  Golbin = 0,
  Hero = 1,
  Princess = 2,
  Bug = 3,
};

// Anything a character can seek. Looked up on the object that carries the thing's body.
class IObjectTarget {
 public:
  virtual ~IObjectTarget() = default;
  virtual ObjectType GetObjectType() = 0;
  virtual engine::Transform& GetTransform() = 0;
  // `c` has just chosen this thing as its target.
  virtual void HaveHadTarget(CharacterBase* c) = 0;
  // The character that had chosen this thing chose another one or none.
  virtual void ResetTarget() = 0;
};

// What a character may do with a chest it reaches; the chest opens itself.
class IChest {
 public:
  virtual ~IChest() = default;
  virtual void OpenChest() = 0;
};

// A character that takes things (hero, princess). The sword and the car are passed as
// their level-object part: a character only switches the sword off and reads where
// the car is; the chest is passed through what it lets a character do.
class IEquipable {
 public:
  virtual ~IEquipable() = default;
  virtual void EquipWeapon(ObjectInGame* weapon) = 0;
  virtual void DriveCar(ObjectInGame* car) = 0;
  virtual void EquipChest(IChest* chest) = 0;
  virtual void EquipGold() = 0;
  // Asked by a gold pile before it hides itself, so that a refused pile stays in the
  // level (hiding it first would leave the level's goal gone with no outcome).
  virtual bool CanEquipGold() { return true; }
  virtual void AddPriority(int point) = 0;
};
