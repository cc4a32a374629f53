/*
 * Drives the home scene and the house on behalf of the tests. BuildHome has to come first, because
 * OpenHouse taps a button of the loaded HomePanel. House, Strip and Figures start from the loaded
 * MyHousePanel and return null when there is none.
 */
#include "tests/game/screens/HouseTestKit.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/WorldPointer.h"
#include "game/screens/HomePanel.h"
#include "game/state/Mediation.h"
#include "game/state/SaverData.h"
#include "game/state/Scenes.h"

namespace housetest {

void HouseTest::SetUp() {
  ScreensTest::SetUp();
  Scenes::Register(rt());
}

void HouseTest::BuildHome(int unlocked, int coins) {
  // Saved before the scene loads, so the home screen starts with these values.
  SaverData::set_LevelUnlocked(unlocked);
  SaverData::set_Coin(coins);
  rt().LoadSceneNow(static_cast<int>(SceneDefined::Index::Home));
  rt().RunFrames(2);
}

MyHousePanel* HouseTest::OpenHouse() {
  HomePanel* home = Loaded<HomePanel>();
  // ASSERT_TRUE cannot be used in a function that returns a value, hence the check and the
  // separate return.
  EXPECT_TRUE(home);
  if (!home) return nullptr;
  Tap(home->buttonMyHouse.get());
  rt().RunFrames(2);
  return Loaded<MyHousePanel>();
}

engine::SceneObject* HouseTest::House() {
  MyHousePanel* panel = Loaded<MyHousePanel>();
  return panel ? panel->House() : nullptr;
}

MyHouseController* HouseTest::Strip() {
  engine::SceneObject* h = House();
  return h ? h->GetComponentInChildren<MyHouseController>(true) : nullptr;
}

CharactersMyHouse* HouseTest::Figures() {
  engine::SceneObject* h = House();
  return h ? h->GetComponentInChildren<CharactersMyHouse>(true) : nullptr;
}

void HouseTest::TapWorld(engine::SceneObject* target) {
  // A failed assertion leaves only this function; the calling test carries on.
  ASSERT_TRUE(target);
  rt().Frame();
  auto* collider = target->GetComponentInChildren<engine::Collider2D>();
  ASSERT_TRUE(collider) << target->name();
  engine::Bounds2D b = collider->bounds();
  engine::WorldPointer::QueueTap(b.center);
  rt().RunFrames(2);
}

void HouseTest::WaitForVideo() {
  Mediation* ads = Mediation::Instance();
  ASSERT_TRUE(rt().RunUntil([&] { return ads->HasRewardVideo(); }, 600));
}

}  // namespace housetest
