// The spiked slider: a slider that carries a spike and a wall of its own, placed and
// shaped from records nested inside its own level record ("spike", "wallBlock2").
// The spike and the wall are level objects of their own kinds, reached here only
// through the record operations every level object has.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/level/SliderBar.h"

class SpikeSlider : public SliderBarBase {
 public:
  static constexpr const char* kSpikeKey = "spike";
  static constexpr const char* kWallKey = "wallBlock2";

  engine::Ref<engine::SceneObject> spike;
  engine::Ref<engine::SceneObject> wall;

  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;

 private:
  // The level object a nested record belongs to (null, with a log line, when missing).
  ObjectInGame* Part(engine::SceneObject* holder, const char* what) const;
};
