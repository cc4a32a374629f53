// The hero's walking: each step it walks toward its target or stands, it falls and
// lands, walks in and out of the level, and weighs itself so that it pushes loose
// things but not a stone ahead of it.
#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/characters/CharacterBase.h"

class HeroBase;

class HeroMove : public CharacterMove {
 public:
  engine::Ref<::HeroBase> heroBase;
  int layerCheckMass = 0;
  bool isIdle = false;
  bool isMoveFollowCondition = false;
  bool enableMove = false;
  bool isFreeDown = false;
  float startMass = 1;
  engine::Tween tweenStartMove;
  bool canMoveToward = false;
  bool enableMoveDelay = false;

  // The first walk of a level waits this long (unscaled).
  static constexpr float kStartDelay = 0.2f;
  // Standing on anything but a chest, a stone or a barbell the hero is this heavy.
  static constexpr float kHeavyMass = 10000;
  static constexpr float kLightMass = 1;
  static constexpr float kMassTweenTime = 0.1f;
  // The exit's result request comes this long after the walk starts.
  static constexpr float kOutroResultDelay = 2.5f;

  ::HeroBase* HeroBase();

  void Initialize() override;
  void Destroy() override {}
  void Updating() override;
  void MoveFront() override;
  void StopMove() override;

  void ChangeMass(bool ignorFace);
  void MoveIntroPhysic(engine::Vec3 pathStart, float moveSpeed);
  void MoveOutroPhysic(engine::Vec3 outroPosEnd, float moveSpeed);
  void MoveIntroOutro();
  void DirectionJumpDown();
  void SetEnableMove(bool on) { enableMove = on; }
  void StartMove() { isMoveFollowCondition = true; }
  void StopMoveFollowCondition() { isMoveFollowCondition = false; }

 private:
  void Landing();
  engine::Tween massTween_;
};
