// An arrow trap: watches sideways and, the first time a target is in sight with nothing
// in the way, fires all its arrows once. It may patrol up and down until then.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/ObjectInGame.h"

// One arrow of a trap: flies straight once fired, sticks into the first thing it
// touches and strikes it when that thing takes blows.
class ArrowInTrap : public engine::Component {
 public:
  float speedMove = 5;
  engine::Ref<engine::Rigidbody2D> rB2D;
  bool dealDamage = false;
  engine::Ref<engine::Collider2D> coll;

  void Initialized(engine::Vec2 direct);
  void SetSpeed(float speed) { speedMove = speed; }
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

class ArrowTrap : public ObjectInGame {
 public:
  // Designer fields (registered in ArrowTrap.cpp).
  std::vector<engine::Ref<engine::SceneObject>> arrows;
  engine::Vec2 boxSize{0.1f, 1};
  float firePer = 0.3f;
  int layerBlock = 0;
  int layerFindTarget = 0;
  bool isRight = false;
  float distanceMove = 0;
  float speedMove = 1;
  float speedArrow = 200;

  // Runtime state.
  std::vector<engine::RaycastHit2D> result;
  float lastTimeFire = 0;
  bool wasFire = false;

  // The farthest the trap looks.
  static constexpr float kSight = 10;

  void Start() override;
  void Update() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;

  void Move(float distance);
  void Check();
  void Fire();
};
