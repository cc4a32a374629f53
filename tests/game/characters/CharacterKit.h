// Fixture of the character tests: small levels on a floor, played headless through the
// level manager with the real hero, and finders for what the level built.
#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/characters/HeroAnimation.h"
#include "game/characters/HeroAttack.h"
#include "game/characters/HeroBase.h"
#include "game/characters/HeroMove.h"
#include "tests/game/characters/CharacterStandIns.h"
#include "tests/game/level/PlayKit.h"

namespace chartest {

using leveltest::Record;
using leveltest::Recorder;

// A static floor whose top is at y, from x - width/2 to x + width/2.
std::string Floor(float x, float y, float width, float height = 1);

class CharacterTest : public leveltest::PlayTest {
 protected:
  // A level with a 24-unit floor at y 0, the hero placed at heroX (it walks in from one
  // unit to its left) and these records; condition and target as given.
  LevelData* PlayOnFloor(float heroX, const std::vector<std::string>& records, const std::string& condition = "Princess",
                         int activeRequired = 1, std::vector<std::pair<std::string, std::string>> keys = {});

  HeroBase* Hero() const;
  // The part T of the level object built from record i.
  template <class T>
  T* Part(size_t i) {
    ObjectInGame* o = Object<ObjectInGame>(i);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Sends the hero on, as the level does when the required pins are out.
  void SendOn(int direction = 1);
  float HeroX() const;
};

}  // namespace chartest
