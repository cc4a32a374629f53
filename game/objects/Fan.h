// A fan that sucks gas: switched on or off by a tap or by the hint replay. While on, its
// propeller spins up and keeps spinning, it pulls every gas body in its radius toward
// itself, swallows gas that comes close, and strikes the hero entering its trigger.
#pragma once

#include "engine/core/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/level/ObjectInGame.h"
#include "game/objects/TriggerWatch.h"

class Fan : public ObjectInGame, public HintObject {
 public:
  // Designer fields (registered in Fan.cpp).
  bool isActive = false;
  float speedRotate = 180;
  float timeToMax = 1;
  int layerGas = 0;
  engine::Ref<engine::SpriteRenderer> propeller;
  float radius = 0;
  float force = 1;
  // The trigger that strikes the hero (and takes presses).
  engine::Ref<engine::Collider2D> trigger;

  // Runtime state.
  engine::RoutineId activeFan;
  engine::Tween rotateFan;

  // How far the fan sits behind the level's plane.
  static constexpr float kDepth = 2;
  // Each propeller tween turns it this far.
  static constexpr float kTurn = 179;
  // Loops of one full-speed run before it is started again.
  static constexpr int kRunLoops = 100;

  void Start() override;
  void FixedUpdate() override;
  void OnMouseDown() override { ActivePullAir(); }
  void EnableCollision2D() override;
  void DisableCollision2D() override;
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
  void OnActiveHint() override { ActivePullAir(); }

  void ActivePullAir();
  void RotateToStart();
  void RotateMaxSpeed();
  void RotateToStop();
  engine::Routine ActiveFan();
  // One pull: gas in the radius is drawn in, gas near the centre is swallowed.
  void PullPass();
  bool Running() const { return activeFan && IsRoutineRunning(activeFan); }

 private:
  engine::Tween Turn(float duration);
  TriggerWatch watch_;
};
