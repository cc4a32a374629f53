// A dragon head: rests, then breathes fire sideways, in a cycle. While it breathes it
// measures how far the flame reaches before a wall, shortens the flame to match and
// burns every body inside the flame's box.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/ObjectInGame.h"

class DragonHead : public ObjectInGame {
 public:
  // Designer fields (registered in DragonHead.cpp).
  engine::Ref<engine::ParticleSystem> particleFlame;
  engine::Vec2 boxSize{0.1f, 1};
  float timeStay = 3;
  float timeRest = 2;
  int layerBlock = 0;
  int layerBlockCheck = 0;
  std::string fireAnim;
  std::string idleAnim;
  engine::Ref<engine::SkeletonAnimation> anim;
  bool isRight = false;
  float maxSize = 3.5f;

  // Runtime state.
  std::vector<engine::MinMaxCurve> curve;
  std::vector<engine::Ref<engine::ParticleSystem>> pars;
  std::vector<engine::RaycastHit2D> result;
  float timer = 0;
  bool isActive = false;
  // The flame length of the last burn pass.
  float flameLength = 0;

  // How far ahead of the head the burn box starts.
  static constexpr float kMouth = 0.1f;

  void Start() override;
  void Update() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;

  void Check();
};
