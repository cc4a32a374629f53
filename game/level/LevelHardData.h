// One level file as packed with the game: the level's JSON text cut into pieces of
// 300 characters (the last holds the rest), joined again in order to read it.
#pragma once

#include <string>
#include <vector>

class LevelHardData {
 public:
  static constexpr int kLengthPerString = 300;

  std::vector<std::string> data;
  int lengthPerString = kLengthPerString;

  // Cuts `mainData` into pieces (authoring); an empty text gives no pieces.
  void InputData(const std::string& mainData);
  // The whole text.
  std::string OutputData() const;

  // Resource path of a level's asset, by the level's name ("Lv_001").
  static std::string AssetPath(const std::string& levelName) { return "LevelsHardData/" + levelName + "_Data"; }
  // "Lv_" and the 1-based number in three digits, from a 0-based index.
  static std::string LevelName(int index);
};
