// The selected pet's company in a level: it flies from perch to perch (tops of the
// "wall_brick 2" walls and pins well off the middle), rests, and leaves a pin the moment
// that pin is pulled. Also the decorative pet that shuttles between two points.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"

class PullBar;

class PetController : public engine::Component {
 public:
  // Walls whose tops are perches carry this in their object's name.
  static constexpr const char* kPerchName = "wall_brick 2";
  static constexpr float kParkX = 5, kParkY = 5;
  static constexpr float kFirstRest = 0.5f;
  static constexpr float kShortRest = 0.1f;
  // A landing this far above anything is no perch.
  static constexpr float kPerchDistance = 0.5f;

  engine::Ref<engine::SkeletonAnimation> skeleton;
  int _barLayer = 0;
  int _groundLayer = 0;
  std::vector<engine::Vec2> _posCanSpawn;
  float timeWait = 5;
  std::string idleAnim;
  float speedFly = 3;
  std::string flyAnim;
  engine::Tween Tween;
  engine::Ref<PullBar> curPullBar;

  void Start() override;
  void OnDestroy() override;

  void StartLevel();
  // Rests for `wait` seconds (unscaled), then takes off.
  void StartMove(float wait);
  void TakeOff();
  void Landing();
  void FindPositionForPet();

  // The middle point of a flight from s to the perch p (arcs at or above the perch).
  static engine::Vec3 ControlPoint(engine::Vec3 s, engine::Vec3 p);
  // Yaw while flying from s to p, and while resting at x.
  static float FlightYaw(engine::Vec3 s, engine::Vec3 p) { return p.x > s.x ? 180.0f : 0.0f; }
  static float RestYaw(float x) { return x > 0 ? 0.0f : 180.0f; }
  // The tops of the perch walls found by 11 casts down from y 10, without repeats.
  static std::vector<engine::Vec2> TopPerches(int groundLayer);

 private:
  void Face(float yaw);
  void Play(const std::string& anim);
  Zeph::Subscriptions subs_;
};

// Shuttles between two local points for ever, facing the way it flies.
class PetFlyAround : public engine::Component {
 public:
  static constexpr float kLegTime = 3;

  engine::Vec2 posLeft;
  engine::Vec2 posRight;
  std::string animMove;

  void Start() override;
  void FlyLeft();
  void FlyRight();

 private:
  engine::Ref<engine::SkeletonAnimation> skeleton_;
  engine::Tween leg_;
};
