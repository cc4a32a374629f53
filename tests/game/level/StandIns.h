// Stand-ins for the characters and for level kinds that come later, as level play
// relies on them: the hero walks in and out and asks for the result, the princess
// walks in, a hint block plays its hint step, a walker carries the goblins' switch.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/EventKey.h"
#include "game/level/ObjectInGame.h"

class StandInHero : public engine::Component {
 public:
  float winLength = 0.5f;  // the win animation's length
  int movePlayerCount = 0;
  int lastDirection = -1;
  bool walking = false;
  bool arrived = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnMoveIntro(const EventKey::MoveIntro& e);
  void OnMoveOutro(const EventKey::MoveOutro& e);
  void OnSmoke(const EventKey::SmokeMagicPlayer& e);
  void OnMovePlayer(const EventKey::MovePlayer& e);
  engine::Routine Outro(engine::Vec3 end, float speed);
  engine::Routine SmokeOut();
  engine::Routine SmokeIn();
  engine::Vec3 target_;
  float speed_ = 0;
  bool intro_ = false;
};

class StandInPrincess : public engine::Component {
 public:
  bool walking = false;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnMoveIntro(const EventKey::PrincessMoveIntro& e);
  engine::Vec3 target_;
  float speed_ = 0;
};

// A level object that plays a hint step itself and remembers when.
class TestHintBlock : public ObjectInGame, public HintObject {
 public:
  std::vector<double> hintTimes;
  int collisionSwitches = 0;
  void EnableCollision2D() override { ++collisionSwitches; }
  void DisableCollision2D() override { ++collisionSwitches; }
  void OnActiveHint() override;
};

// A character part that carries the walking goblins' re-targeting switch.
class TestWalker : public engine::Component, public IUpdateCheck {
 public:
  bool check = false;
  bool UpdateCheck() const override { return check; }
  void set_UpdateCheck(bool on) override { check = on; }
};

// Takes blows and touches, and counts them.
class TestTarget : public engine::Component, public IHit, public ICollision {
 public:
  int hits = 0;
  int touches = 0;
  void OnHit() override { ++hits; }
  void OnCollision() override { ++touches; }
};
