// The two ropes of the hero's entrance and exit: rope 1 shows while the hero comes in,
// rope 2 springs from the hero back to its anchor when the level is decided.
#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "game/level/ObjectInGame.h"
#include "game/level/Rope.h"

class RopeMove : public ObjectInGame {
 public:
  std::vector<engine::Ref<Rope>> ropes;
  engine::Ref<ObjectInGame> hero;
  engine::Vec3 lastPosRopeOut;

  void Start() override;
  void OnDestroy() override;
  void EnableCollision2D() override;
  void DisableCollision2D() override;
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;

  ObjectInGame* Hero() const { return hero.get(); }
  const std::vector<engine::Ref<Rope>>& Ropes() const { return ropes; }

 private:
  void OnStopIntro();
  void OnEndGame();
  Rope* RopeAt(size_t i) const { return i < ropes.size() ? ropes[i].get() : nullptr; }
  Zeph::Subscriptions subs_;
};
