// Stand-ins for what fluids act on in a level: a target that takes every fluid hazard
// and reports its end as an outcome, and a goal that reports when a fill trigger is full.
#pragma once

#include "engine/core/Component.h"
#include "game/fluids/ColliderFiller.h"
#include "game/level/ContactInterfaces.h"

class TestFluidTarget : public engine::Component, public IBurn, public IPoison, public IFreeze, public ICool {
 public:
  int reportAs = 1;  // Condition: 1 an enemy (its end wins enemy levels), 4 the hero (its end loses)
  int burns = 0, poisons = 0, freezes = 0, cools = 0;
  void OnBurn() override { ++burns; End(); }
  void OnPoison() override { ++poisons; End(); }
  void OnFreeze() override { ++freezes; End(); }
  void OnCool() override { ++cools; }

 private:
  void End();
  bool ended_ = false;
};

class TestFillGoal : public engine::Component {
 public:
  int fullReports = 0;
  void Awake() override;
};
