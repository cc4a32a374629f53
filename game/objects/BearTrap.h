// A bear trap: two jaws that snap shut once when something steps into it or touches it,
// clamping every character in its box at that moment.
#pragma once

#include "engine/physics/Collider2D.h"
#include "game/level/ObjectInGame.h"
#include "game/objects/TriggerWatch.h"

class BearTrap : public ObjectInGame, public ICollision {
 public:
  // Designer fields (registered in BearTrap.cpp).
  engine::Ref<engine::BoxCollider2D> box;
  engine::Ref<engine::Transform> left;
  engine::Ref<engine::Transform> right;
  float durationActive = 0.3f;
  float angleTrap = 50;
  bool isActive = false;

  // How far up the clamp reaches.
  static constexpr float kClampReach = 0.5f;

  void FixedUpdate() override;
  void OnCollision() override { Active(); }
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}

  void Active();
  // A collider entering the box: snaps unless it is a coin, a bar, water, or the ground it stands on.
  void OnEnter(engine::Collider2D& other);

 private:
  TriggerWatch watch_;
  bool settled_ = false;
};
