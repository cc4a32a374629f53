// A view of the house's furniture slots for tests that also see the UI (the slots'
// text meshes and the UI headers do not mix in one file).
#pragma once

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace housetest {

struct SlotView {
  int id = -1;
  int zone = 0;
  std::string cost;
  bool decorShown = false;
  bool buttonShown = false;  // in the hierarchy
  bool buttonActiveSelf = false;
  float buttonScale = 1;
  float buttonWidth = 0, buttonHeight = 0;  // the collider, world units
  engine::SceneObject* button = nullptr;
};

std::vector<SlotView> SlotsOf(engine::SceneObject* house);

}  // namespace housetest
