// What the house panel asks of the furniture slots without seeing their types (the
// slots' text meshes and the UI's headers do not mix).
#pragma once

#include <vector>

namespace engine {
class SceneObject;
}

// The zones of the slots of `house` bound to furniture `id`, in slot order.
std::vector<int> HouseZonesOfItem(engine::SceneObject* house, int id);
