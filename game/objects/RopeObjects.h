// The kinds hung on ropes. Most only tell the level loader which template to build;
// the mine, spiked-ball and wood kinds add keys of their own.
#pragma once

#include "engine/render/SpriteRenderer.h"
#include "game/level/ObjectInGame.h"

class RockRope : public ObjectInGameRope {};
class BarbellRope : public ObjectInGameRope {};
class ChestRope : public ObjectInGameRope {};

// Hangs the template's mine. The mine's blast values travel in this record and are
// set on the hung object by field name (the mine's own designer fields).
class MineRope : public ObjectInGameRope {
 public:
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
};

// A spiked ball on ropes. Its own keys repeat the ball's placement and are never read:
// the rope object's "object" keys place the ball.
class SpikeBallRope : public ObjectInGameRope {
 public:
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
};

// A wooden piece on ropes; its record carries the wood's size.
class WoodRope : public ObjectInGameRope {
 public:
  engine::Ref<engine::SpriteRenderer> sprWood;

  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
};
