// Small movers that sit on parts of level templates: an upright keeper, a body that
// swings to and fro, an opener that swings out once and back, an endless spinner, a wall
// brick that takes the location's look. None is a level record of its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/level/ObjectInGame.h"

// Keeps its object upright whatever its parent does, after every frame's updates.
class AlwaysFaceUp : public engine::Component {
 public:
  void LateUpdate() override;
};

// Swings its body between -30 and +30 degrees, 0.8 degrees a physics step, resting 11
// steps at the start and at each turn.
class BalancingMovement : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> rb;
  float angle = 0;
  float wise = 1;
  int deadFrames = 10;
  int deadFramesCount = 0;

  static constexpr float kStep = 0.8f;
  static constexpr float kLimit = 30;

  void Start() override;
  void FixedUpdate() override;
};

// Once started, rests 11 steps, opens its body to 140 degrees, rests again, closes back to
// 0 and stops, 0.8 degrees a physics step.
class SimpleRotation : public engine::Component {
 public:
  // The spawner whose end should start the swing; kept with the template, not read.
  engine::Ref<ObjectInGame> hydrel;
  engine::Ref<engine::Rigidbody2D> rb;
  float angle = 0;
  float wise = 1;
  int deadFrames = 10;
  int deadFramesCount = 0;
  bool canRotate = false;

  static constexpr float kStep = 0.8f;
  static constexpr float kOpen = 140;

  void Start() override;
  void FixedUpdate() override;
  // Wired by the template to what should start the swing.
  void StartRotation();
};

// Turns half a turn every 2 s, linearly, for as long as it is enabled.
class Rotate : public engine::Component {
 public:
  engine::Tween t;

  static constexpr float kHalfTurnSeconds = 2;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Step();
};

// A wall brick drawn with brick number `index` of the level's location.
class BrickChange : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> renderer;
  int index = 0;

  void OnEnable() override;
  // Authoring: the brick's renderer is the one on its own object.
  void Reset();
};
