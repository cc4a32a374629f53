// Weights that strike what they land on: a rock, and a barbell (heavy to the hero).
#pragma once

#include "engine/physics/Collision2D.h"
#include "game/level/ObjectInGame.h"

class Rock : public ObjectInGame {
 public:
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

class Barbell : public ObjectInGame {
 public:
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
