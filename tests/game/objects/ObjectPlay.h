// Level objects in a played test level: the play fixture with a floor, stand-in
// characters and magma placed by record, and swipes through the real pointer.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/WorldPointer.h"
#include "game/level/ObjectInGame.h"
#include "tests/game/level/PlayKit.h"

namespace objecttest {

using Keys = std::vector<std::pair<std::string, std::string>>;
using leveltest::Record;

class ObjectPlayTest : public leveltest::PlayTest {
 protected:
  // A floor whose top is at y = -2.75.
  static std::string Floor() { return Record("TestFloor", 0, -3); }

  // Press at the first point, move through the others frame by frame, release.
  void Swipe(const std::vector<engine::Vec2>& points) {
    if (points.empty()) return;
    engine::WorldPointer::QueuePress(points.front());
    rt().Frame();
    for (size_t i = 1; i < points.size(); ++i) {
      engine::WorldPointer::QueueMove(points[i]);
      rt().Frame();
    }
    engine::WorldPointer::QueueRelease(points.back());
    rt().Frame();
  }

  // The first object of the level that has component T.
  template <class T>
  T* Find() {
    LevelData* level = manager->CurLvlGO();
    if (!level) return nullptr;
    for (ObjectInGame* o : level->ObjectInGames())
      if (T* t = o ? o->gameObject().GetComponentInChildren<T>(true) : nullptr) return t;
    return nullptr;
  }
};

}  // namespace objecttest
