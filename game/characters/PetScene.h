// Puts the selected pet into the scene where levels are played: the flying companion
// and the resting one, each built from its template when the home scene is built.
#pragma once

class PetScene {
 public:
  static constexpr const char* ContentKey = "Pets";
  static constexpr const char* FlyingPetPath = "LevelPlay/Pet";
  static constexpr const char* RestingPetPath = "LevelPlay/PetStay";

  // Adds the pets to the home scene's content (cheap to call again).
  static void Register();
  // Builds both pets now.
  static void Build();
};
