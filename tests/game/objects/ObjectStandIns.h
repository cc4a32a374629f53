// Stand-ins for the characters and fluids the level objects meet: a taker that does what
// the hero does with a sword, a chest or gold (and takes blows), and magma that burns
// what enters it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/level/CharacterTargets.h"
#include "game/level/ContactInterfaces.h"
#include "game/level/ObjectInGame.h"

class TestTaker : public engine::Component, public IEquipable, public IHit, public ICollision {
 public:
  int hits = 0;
  int touches = 0;
  int gold = 0;
  int chests = 0;
  int weapons = 0;
  int priority = 0;
  bool takesChests = true;
  bool takesGold = true;

  void EquipWeapon(ObjectInGame* weapon) override;
  void DriveCar(ObjectInGame*) override {}
  void EquipChest(IChest* chest) override;
  void EquipGold() override;
  bool CanEquipGold() override { return takesGold; }
  void AddPriority(int point) override { priority += point; }
  void OnHit() override { ++hits; }
  void OnCollision() override { ++touches; }
};

// Burns every body that enters it, as magma does.
class TestMagma : public engine::Component {
 public:
  int burnt = 0;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

// A hung object with a mine's blast values, as the rope that hangs a mine finds them by name.
class TestMineValues : public ObjectInGame {
 public:
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  float blastRadius = 2;
  float blastForce = 2;
  int layerBlock = 0;
};
