// Fluid tests in the level scene: records for spawners, walls, pins and stand-ins, and
// counts of what the fluids left behind.
#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/fluids/FluidBodies.h"
#include "game/fluids/Hydrel_Spawner.h"
#include "game/fluids/MetaballParticleClass.h"
#include "game/level/JsonNode.h"
#include "tests/game/level/PlayKit.h"

namespace fluidtest {

using leveltest::Record;
using Keys = std::vector<std::pair<std::string, std::string>>;

inline std::string Spawner(const std::string& kind, float x, float y, int count, float speed, float angle = 0) {
  return Record("Spawner" + kind, x, y,
                {{"rotationZ", JsonNode::FormatFloat(angle)}, {"particalesCount", std::to_string(count)},
                 {"speed", JsonNode::FormatFloat(speed)}});
}
// A static wall of `length` centred at (x, y); `angle` 90 stands it up.
inline std::string Wall(float x, float y, float length, float angle = 0) {
  return Record("TestFluidWall", x, y, {{"rotationZ", JsonNode::FormatFloat(angle)},
                                        {"scaleX", JsonNode::FormatFloat(length)}});
}
// A pin lying from (x, y) to (x + length, y), sliding out toward −x.
inline std::string Pin(float x, float y, float length) {
  return Record("PullBar", x, y, {{"rotationZ", "0"}, {"activeRequired", "True"},
                                  {"sizeBarX", JsonNode::FormatFloat(length)}, {"sizeBarY", "0.3"},
                                  {"isThick", "False"}, {"immuneActive", "False"}});
}
// A cup: floor at `floorY` from x0 to x1 and two walls up to `topY`.
inline std::vector<std::string> Cup(float x0, float x1, float floorY, float topY) {
  float mid = (floorY + topY) / 2, h = topY - floorY;
  return {Wall((x0 + x1) / 2, floorY, x1 - x0 + 0.3f), Wall(x0, mid, h, 90), Wall(x1, mid, h, 90)};
}

class FluidTest : public leveltest::PlayTest {
 protected:
  template <class T>
  std::vector<T*> All() {
    return engine::FindObjectsOfType<T>();
  }
  // Stones made from drops (scaled 0.16) now in the level.
  int DropStones() {
    int n = 0;
    for (ObjectStone* s : All<ObjectStone>())
      if (std::abs(s->transform().localScale().x - 0.16f) < 1e-4f) ++n;
    return n;
  }
  int ActiveDrops(Hydrel::Hydrel_Spawner* s) {
    int n = 0;
    for (size_t i = 0; i < s->WaterDropsObjects.size(); ++i)
      if (MetaballParticleClass* d = s->Drop(i); d && d->Active()) ++n;
    return n;
  }
};

}  // namespace fluidtest
