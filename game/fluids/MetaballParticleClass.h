// One pooled fluid drop and its kinds: water cools and turns to stone when burnt, magma
// burns and turns to stone when cooled, gas floats on drawn values, frost sinks slowly.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "framework/PoolManager.h"
#include "game/level/GasBody.h"
#include "game/level/ObjectInGame.h"

namespace Hydrel {
class Hydrel_Spawner;
}

class MetaballParticleClass : public ObjectInGame {
 public:
  engine::Ref<engine::SceneObject> MObject;
  engine::Ref<Hydrel::Hydrel_Spawner> SpawnerParent;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::TrailRenderer> tr;
  bool Dead = false;

  // Written by the spawner; the drop keeps them and acts on none.
  float LifeTime = -1;
  engine::Vec2 Velocity_Limiter_X{-300, 300};
  engine::Vec2 Velocity_Limiter_Y{-300, 300};
  bool ScaleDown = false;
  bool BlendingColor = false;
  bool witinTarget = false;

  bool Active() const { return _active; }
  void set_Active(bool v);

  // A drop acts on how contacts begin only, so its colliders are spared reporting every
  // neighbour of a pool on every step.
  void Awake() override;
  void Start() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}

 protected:
  // The ±0.1 shift every kind makes at its first start.
  void Jitter();
  // The body this drop moves with (taken at first start, else the template's).
  engine::Rigidbody2D* Body() const { return rb ? rb.get() : rb2d.get(); }
  // Turns this drop into a pooled stone; it goes back to the pool 0.3 s later.
  void TurnToStone(const Zeph::PoolTemplate& stone, bool magmaSound);
  // A dead drop stops where its next contact finds it.
  bool StopIfDead();

  bool _active = false;
};

class MetaballParticleClassWater : public MetaballParticleClass, public IBurn, public IInstantiate {
 public:
  Zeph::PoolTemplate stone;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnBurn() override { TurnToStone(stone, false); }
  void OnInstantiate() override { TurnToStone(stone, false); }
};

class MetaballParticleClassMagma : public MetaballParticleClass, public ICool {
 public:
  Zeph::PoolTemplate stone;
  Zeph::PoolTemplate smoke;
  Zeph::PoolTemplate burn;

  void Awake() override { MetaballParticleClass::Awake(); }
  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnCool() override { TurnToStone(stone, true); }
};

// Machines (the fan) push gas drops as they push gas bodies.
class MetaballParticleClassGas : public MetaballParticleClass, public IGasBody {
 public:
  float minMass = 0.5f, maxMass = 10;
  float minGravity = 0.01f, maxGravity = 0.1f;
  float minAngularDrag = 0, maxAngularDrag = 5;
  float minLinearDrag = 0, maxLinearDrag = 10;

  void Start() override;
  void AddForce(engine::Vec2 direction, float force) override;
};

class MetaballParticleClassFrost : public MetaballParticleClass {
 public:
  void Start() override;
};
