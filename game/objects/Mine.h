// A mine: armed a second after it is made, it explodes when struck, touched by something
// that sets it off, or hit hard. The blast flings every dynamic body around it and reaches
// those not shielded by a blocking layer. A red brick is a wall piece a blast removes.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/PoolManager.h"
#include "game/level/ObjectInGame.h"

class SliderBar;

class Mine : public ObjectInGame, public IHit, public ICollision {
 public:
  // Designer fields (registered in Mine.cpp).
  Zeph::PoolTemplate explosivePrefab;
  float blastRadius = 2;
  float blastForce = 2;
  int layerBlock = 0;

  // Runtime state.
  std::vector<engine::Ref<engine::Transform>> rigids;
  bool isExplosive = false;
  bool canExplosive = false;

  // Seconds (unscaled) from creation to arming.
  static constexpr float kArmDelay = 1;
  // Contacts faster than this set it off by themselves.
  static constexpr float kTriggerSpeed = 3;
  // A blocker nearer than this share of the way to a body shields it.
  static constexpr float kShieldShare = 0.75f;
  // How long the blast effect shows before it goes back to its pool.
  static constexpr float kEffectLifetime = 1.5f;

  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnHit() override { CreateMine(); }
  void OnCollision() override { CreateMine(); }

  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;

  void CreateMine();
  // Flings and reaches what is around `centre` (also used by the rope object's mine).
  void Blast(engine::Vec2 centre);
  void SetBlastValues(float radius, float force, int block) {
    blastRadius = radius;
    blastForce = force;
    layerBlock = block;
  }
};

class RedBrick : public ObjectInGame, public IExplosion {
 public:
  engine::Ref<engine::BoxCollider2D> box;
  engine::Ref<engine::SpriteRenderer> renderer;
  float size = 5;
  engine::Ref<SliderBar> sliderBar;

  void Start() override;
  void OnExplosion(engine::Vec2 posBlast) override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
  // The sprite takes the width `size`, the box the sprite's size.
  void ApplySize();
};
