// Whole fluid bodies and the triggers fluid templates carry: water and magma that turn
// to stone, gas pushed about at intervals, gas and frost triggers that poison and freeze,
// and stones that strike what they fall on.
#pragma once

#include <vector>

#include "framework/PoolManager.h"
#include "game/level/GasBody.h"
#include "game/level/ObjectInGame.h"

class ObjectWater : public ObjectInGame, public IBurn, public IInstantiate {
 public:
  Zeph::PoolTemplate stone;
  bool Dead = false;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnBurn() override;
  void OnInstantiate() override { OnBurn(); }
};

class ObjectWaterInvisible : public ObjectInGame, public IBurn, public IInstantiate {
 public:
  Zeph::PoolTemplate stone;
  engine::Ref<engine::SceneObject> parent;
  bool Dead = false;
  void OnEnable() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnBurn() override;
  void OnInstantiate() override { OnBurn(); }
};

class ObjectMagma : public engine::Component, public ICool {
 public:
  Zeph::PoolTemplate stone;
  bool Dead = false;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnCool() override;
};

class ObjectMagmaInvisible : public ObjectInGame, public ICool {
 public:
  Zeph::PoolTemplate stone;
  engine::Ref<engine::SceneObject> parent;
  Zeph::PoolTemplate burn;
  bool Dead = false;
  void OnEnable() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCool() override;
};

class ObjectGas : public ObjectInGame, public IGasBody {
 public:
  float force = 0.5f;
  float timerPerForce = 1;
  engine::Vec2 bonusDirection;
  float percent = 0;
  void Start() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void AddForce(float x, float y, float f);
  // The fan pulls through this.
  void AddForce(engine::Vec2 direction, float f) override { AddForce(direction.x, direction.y, f); }

 private:
  engine::Routine Push();
};

class ObjectGasInvisible : public ObjectInGame {
 public:
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

class ObjectGasTops : public ObjectInGame {
 public:
  std::vector<engine::Ref<ObjectGas>> list;
  engine::Vec2 bonusDirection;
  float percent = 0;
  float force = 40;
  void Start() override;
  void EnableCollision2D() override;
  void DisableCollision2D() override;
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
};

class ObjectFreeze : public ObjectInGame {
 public:
  void Start() override {}
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  // Draws this body's values from the ranges; nothing calls it in play.
  void UpdateUI(float minMass, float maxMass, float minGravity, float maxGravity, float minAngularDrag,
                float maxAngularDrag, float minLinearDrag, float maxLinearDrag);
};

class ObjectFreezeInvisible : public ObjectInGame {
 public:
  Zeph::PoolTemplate frozenPc;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

class ObjectStone : public ObjectInGame {
 public:
  Zeph::PoolTemplate spawn;
  void Start() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

class ObjectStoneInvisible : public ObjectInGame {
 public:
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

// A block of placed water drops; nothing reads its values in play.
class ObjectWaterBlock : public engine::Component {
 public:
  engine::Color GlowColor{1, 1, 1, 0.4f};
  engine::Color StrokeColor{4 / 255.0f, 156 / 255.0f, 1, 1};
  std::vector<engine::Ref<engine::SceneObject>> WaterDropsObjects;
};

// A group of frost bodies with value ranges; its start pass walks the list and keeps
// the bodies' template values.
class ObjectFreezes : public engine::Component {
 public:
  std::vector<engine::Ref<ObjectFreeze>> list;
  float minMass = 0.5f, maxMass = 10, minGravity = 0.01f, maxGravity = 0.1f;
  float minAngularDrag = 0, maxAngularDrag = 5, minLinearDrag = 0, maxLinearDrag = 10;
  void Start() override {}
};
