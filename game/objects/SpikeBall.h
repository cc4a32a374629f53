// A spiked ball: whatever body it collides with and can take a blow gets one.
#pragma once

#include "engine/physics/Collision2D.h"
#include "game/level/ObjectInGame.h"

class SpikeBall : public ObjectInGame {
 public:
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
