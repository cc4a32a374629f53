// Two turning objects: a plank on a hinge that bodies push round within its angle limits,
// and a saw blade that turns endlessly by half turns and strikes whatever body enters it.
#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/level/ObjectInGame.h"
#include "game/objects/TriggerWatch.h"

class SpinWood : public ObjectInGame {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::SceneObject> spin;
  engine::Ref<engine::SceneObject> wood;

  void EnableCollision2D() override;
  void DisableCollision2D() override;
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
  // The plank's box takes the sprite's size.
  void UpdateCollider();

 private:
  engine::HingeJoint2D* Hinge() const;
};

class Saw : public ObjectInGame {
 public:
  float TimeHalfRound = 1;

  // Each tween turns the blade this far.
  static constexpr float kTurn = 179;

  void Start() override;
  void FixedUpdate() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;

  void Rotation();
  // The blade's own trigger (the first one on it or under it).
  engine::Collider2D* Trigger() const;

 private:
  TriggerWatch watch_;
  engine::Ref<engine::Collider2D> trigger_;
};
