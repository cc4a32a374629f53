// Writing levels (authoring): the level document of a built level, through every
// object's own SaveData, and the packed asset form of a level text.
#pragma once

#include <string>

#include "game/level/JsonNode.h"

class LevelData;

class LevelFile {
 public:
  // The level keys in the file's order, then "data" with each object's record in order.
  // The hero and the princess are written where their records placed them, also after
  // the build moved them to the entrance.
  static JsonNode SaveLevel(LevelData& level);
  // The asset text of a level text: its pieces and their length.
  static std::string AssetText(const std::string& levelText);
  // Writes the asset text to a file (whole, through a temporary file).
  static bool WriteAsset(const std::string& file, const std::string& levelText);
  // The condition's name as level files write it.
  static const char* ConditionName(int condition);
  // Level files name a Condition: kConditionNames[i] names the value i (read through
  // engine::ReadNamedEnum).
  static constexpr const char* kConditionNames[] = {"Princess", "Enemy", "Chest", "Coin", "Hero", "Other"};
};
