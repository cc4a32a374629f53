#include "tests/game/objects/ObjectStandIns.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/EventDispatcher.h"
#include "framework/EventKey.h"
#include "game/level/ObjectInGame.h"

void TestTaker::EquipWeapon(ObjectInGame* weapon) {
  ++weapons;
  // The weapon is switched off, not destroyed, so a test can still look at it afterwards.
  if (weapon) weapon->gameObject().SetActive(false);
}

void TestTaker::EquipChest(IChest* chest) {
  // A refused or null chest is neither counted nor opened, and no event goes out.
  if (!takesChests || !chest) return;
  ++chests;
  chest->OpenChest();
  EventKey::EffectToObject e;
  e.Type = ::Condition::Chest;
  e.Interactive = ::Interactive::Rescure;
  Zeph::EventDispatcher::Instance()->Dispatch(e);
}

void TestTaker::EquipGold() {
  ++gold;
  EventKey::EffectToObject e;
  e.Type = ::Condition::Coin;
  e.Interactive = ::Interactive::Rescure;
  Zeph::EventDispatcher::Instance()->Dispatch(e);
}

void TestMagma::OnTriggerEnter2D(engine::Collider2D& other) {
  // Bodies without IBurn pass through uncounted.
  if (IBurn* burn = Contact::Find<IBurn>(&other)) {
    ++burnt;
    burn->OnBurn();
  }
}

static engine::ComponentType<TestTaker> kTestTaker("TestTaker", [](auto& f) {
  f("takesChests", &TestTaker::takesChests);
  f("takesGold", &TestTaker::takesGold);
});
static engine::ComponentType<TestMagma> kTestMagma("TestMagma");
static engine::ComponentType<TestMineValues> kTestMineValues("TestMineValues", [](auto& f) {
  // Brings in the fields registered for ObjectInGame, so this kind loads like any other level
  // object.
  f.template Base<ObjectInGame>();
  f("blastRadius", &TestMineValues::blastRadius);
  f("blastForce", &TestMineValues::blastForce);
  f("layerBlock", &TestMineValues::layerBlock);
});
