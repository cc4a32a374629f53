// What the house panel asks of the furniture slots without seeing their types (the
// slots' text meshes and the UI's headers do not mix).
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
class SceneObject;
}

// The zones of the slots of `house` bound to furniture `id`, in slot order.
std::vector<int> HouseZonesOfItem(engine::SceneObject* house, int id);

// Pays `cost` for furniture `id` and owns it (the unlock effect plays); a short purse
// shows the not-enough-gold notice instead. True when bought.
bool BuyHouseDecor(int id, int cost, engine::ParticleSystem* unlockEffect);

// Binds a slot's buy button: the purchase, then the catalogue's refresh. The refresh
// rebinds the slot, so it runs from a copy.
template <class Slot, class Button>
void BindHouseBuyButton(Button& button, Slot* slot, int id, int cost) {
  engine::Ref<Slot> self(slot);
  button.onClick.AddListener([self, id, cost] {
    if (Slot* s = self.get()) s->BuyDecor(id, cost);
  });
  button.onClick.AddListener([self] {
    Slot* s = self.get();
    if (s && s->UpdateAll) {
      auto refresh = s->UpdateAll;
      refresh();
    }
  });
}
