// The level's input mask: while its object is active it takes every press on the world
// (the UI still answers first), so the player cannot act on the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Input.h"

class LevelInputMask : public engine::Component, public engine::PointerTarget {
 public:
  // Asked before the world's colliders, after the UI.
  static constexpr int kPriority = 50;

  // Whether any mask is up now (ropes test it before a swipe cuts them).
  static bool Blocking();

  void OnEnable() override;
  void OnDisable() override;
  ~LevelInputMask() override;

  bool OnPointerPress(engine::Vec2 screen) override;
  void OnPointerMove(engine::Vec2) override {}
  void OnPointerRelease(engine::Vec2) override {}

 private:
  bool registered_ = false;
};
