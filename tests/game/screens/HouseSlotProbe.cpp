/*
 * Copies the state of the furniture slots under a house into plain SlotView values. Only the
 * button pointer still leads to the live scene, so a test calls SlotsOf again to see what a tap
 * changed. A null house, or one without a container, gives an empty vector.
 */
#include "tests/game/screens/HouseSlotProbe.h"

#include "engine/physics/Collider2D.h"
#include "game/screens/house/HouseSlots.h"

namespace housetest {

std::vector<SlotView> SlotsOf(engine::SceneObject* house) {
  std::vector<SlotView> out;
  auto* container = house ? house->GetComponentInChildren<MyHouseContainer>(true) : nullptr;
  if (!container) return out;
  for (auto& ref : container->Item()) {
    ItemMyHouseNew* slot = ref.get();
    if (!slot) continue;
    SlotView v;
    v.id = slot->IdItem();
    v.zone = slot->Zone();
    if (engine::TextMesh* t = slot->costTxt.get()) v.cost = t->text;
    v.decorShown = slot->decor.get() && slot->decor->activeSelf();
    if (GameObjectButton* b = slot->buttonBuy.get()) {
      v.button = &b->gameObject();
      v.buttonShown = b->gameObject().activeInHierarchy();
      v.buttonActiveSelf = b->gameObject().activeSelf();
      v.buttonScale = b->transform().localScale().x;
      if (auto* box = b->GetComponent<engine::BoxCollider2D>()) {
        // Scales by the parents too, so a 2-unit box under a total scale of 0.5 counts as 1 world
        // unit.
        engine::Vec3 s = b->transform().lossyScale();
        v.buttonWidth = box->size().x * s.x;
        v.buttonHeight = box->size().y * s.y;
      }
    }
    out.push_back(v);
  }
  return out;
}

}  // namespace housetest
