// A car standing in a level: a character that takes things gets in when it touches the
// car's trigger. The car hands itself over, adds its points to the character's priority,
// comes to the front and stops being findable; the driving is the character's.
#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Collider2D.h"
#include "game/level/CharacterTargets.h"
#include "game/level/ObjectInGame.h"
#include "game/objects/TriggerWatch.h"

class CarIngame : public ObjectInGame, public IObjectTarget, public ICollision {
 public:
  // Designer fields (registered in CarIngame.cpp).
  int attackPoint = 0;
  engine::Ref<engine::SkeletonAnimation> carSkeleton;
  engine::Ref<engine::SceneObject> findTarget;
  engine::Ref<engine::Collider2D> trigger;

  // Where the taken car draws: in front of the level, over the character inside.
  static constexpr const char* kDriveSortingLayer = "Chest";
  static constexpr int kDriveSortingOrder = 10;
  static constexpr const char* kDriveAnimation = "drive";

  void FixedUpdate() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}

  ObjectType GetObjectType() override { return ObjectType::Car; }
  engine::Transform& GetTransform() override { return transform(); }
  void HaveHadTarget(CharacterBase*) override {}
  void ResetTarget() override {}
  void OnCollision() override {}

  void DeactiveTarget();
  // A collider entering the trigger: a character that takes things gets in. Every new
  // entry does so again; staying inside is one entry.
  void OnEnter(engine::Collider2D& other);

 private:
  // Found by query each step: a car standing still (a static body) and a character on a
  // kinematic body make no Box2D contact.
  TriggerWatch watch_;
};
