// The player's house driven by taps from the home screen: its look, furniture bought
// with and without coins and by level, the drag and focus of the strip, the exhibit
// story in every branch, the decor shop and the house badge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/IngamePanel.h"
#include "game/screens/GameScreens.h"
#include "game/screens/HomePanel.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/UIManagerSystem.h"
#include "tests/game/screens/HouseSlotProbe.h"
#include "tests/game/screens/HouseTestKit.h"

namespace {

using leveltest::Recorder;
using housetest::HouseTest;

using housetest::SlotsOf;

// Follows the round trip from the home screen to the house and back. The recorders are created
// after BuildHome, so they count just the events of opening and closing, one TurnOn and one
// TurnOff.
TEST_F(HouseTest, OpensFromHomeWithFingerSizedButtonsAndComesBack) {
  BuildHome(6, 1250);
  Recorder<EventKey::TurnOn> on;
  Recorder<EventKey::TurnOff> off;
  MyHousePanel* panel = OpenHouse();
  ASSERT_TRUE(panel);
  ASSERT_EQ(ui()->Top(), panel);
  ASSERT_EQ(on.size(), 1u);
  EXPECT_FALSE(on.last().ignoreScale);
  engine::SceneObject* house = House();
  ASSERT_TRUE(house);
  EXPECT_TRUE(house->activeInHierarchy());
  // Not level 5: no intro, and the first visit is over.
  EXPECT_FALSE(SaverData::FirstTimeHouse());
  rt().RunSeconds(1.0f);

  ExpectFingerSizedButtons(*panel);
  // The buy buttons in the house are finger-sized too (pixels per world unit).
  engine::Camera* cam = engine::Camera::main();
  ASSERT_TRUE(cam);
  // orthographicSize is half the height of the view, so the full height of 1920 pixels covers
  // twice that many units. With a size of 9.6 a unit is 100 pixels, and a button needs 1.2 units
  // to reach 120.
  float ppu = 1920.0f / (2 * cam->orthographicSize);
  for (const auto& slot : SlotsOf(house)) {
    EXPECT_GE(slot.buttonWidth * ppu, 120) << slot.id;
    EXPECT_GE(slot.buttonHeight * ppu, 120) << slot.id;
  }
  // The frame is rendered on every run; the variable decides only whether a picture is written.
  engine::RenderSystem::Get().RenderNow();
  if (const char* dir = std::getenv("PINWORKS_SHOT_DIR")) {
    EXPECT_TRUE(engine::RenderSystem::Get().WritePng(std::string(dir) + "/HouseFromHome.png"));
  }

  Tap(panel->btnBack.get());
  EXPECT_FALSE(panel->gameObject().activeSelf());
  // The panel and the house are separate scene objects, so both are checked for having been
  // switched off.
  EXPECT_FALSE(house->activeSelf());
  EXPECT_EQ(ui()->Top(), Loaded<HomePanel>());
  EXPECT_EQ(off.size(), 1u);
  rt().RunSeconds(0.5f);
  engine::RenderSystem::Get().RenderNow();
  if (const char* dir = std::getenv("PINWORKS_SHOT_DIR")) {
    EXPECT_TRUE(engine::RenderSystem::Get().WritePng(std::string(dir) + "/HomeAfterHouse.png"));
  }
}

TEST_F(HouseTest, BelowLevelFiveTheHouseStaysShut) {
  BuildHome(4, 5000);
  MyHousePanel* panel = OpenHouse();
  // Either outcome counts as shut: the panel was never loaded, or it is loaded but inactive. The
  // 5000 coins show that money does not open the house.
  EXPECT_TRUE(!panel || !panel->gameObject().activeSelf());
  EXPECT_TRUE(Loaded<HomePanel>()->gameObject().activeSelf());
}

// One purchase attempt: the saved state before it and what the tap must leave behind. When
// buttonShown is false the test ends before the tap, so owned and coinsAfter matter only for rows
// with a visible button.
struct BuyCase {
  const char* name;
  int unlocked;
  int coins;
  bool buttonShown;
  bool owned;
  int coinsAfter;
};

class BuyFurnitureTest : public HouseTest, public ::testing::WithParamInterface<BuyCase> {};

// Item 0 costs 300 and is sold from unlocked level 8.
TEST_P(BuyFurnitureTest, BuysByTapWhenLevelAndCoinsAllow) {
  const BuyCase& c = GetParam();
  BuildHome(c.unlocked, c.coins);
  ASSERT_TRUE(OpenHouse());
  auto slot = SlotsOf(House()).at(0);
  ASSERT_EQ(slot.id, 0);
  EXPECT_EQ(slot.cost, "300");
  EXPECT_FALSE(slot.decorShown);
  ASSERT_EQ(slot.buttonShown, c.buttonShown);
  if (!c.buttonShown) return;
  // TapWorld presses at the button's place in the world, so the strip is first moved to the item's
  // zone. The 0.6 seconds let that move finish; a tap during it would meet a moving target.
  Strip()->FocusOn(1);
  rt().RunSeconds(0.6f);
  TapWorld(slot.button);
  EXPECT_EQ(SaverData::ItemHouseOwned(0), c.owned);
  // The first view is a copy taken before the tap and has to be read again.
  slot = SlotsOf(House()).at(0);
  EXPECT_EQ(slot.decorShown, c.owned);
  EXPECT_EQ(slot.buttonActiveSelf, !c.owned);
  EXPECT_EQ(SaverData::Coin(), c.coinsAfter);
}

// The rows sit on both sides of each limit. 300 coins at level 8 pay exactly and leave 0, while
// 299 still show the button but buy nothing. Level 7 hides the button however many coins there
// are.
INSTANTIATE_TEST_SUITE_P(House, BuyFurnitureTest,
                         ::testing::Values(BuyCase{"ExactPrice", 8, 300, true, true, 0},
                                           BuyCase{"Rich", 9, 1000, true, true, 700},
                                           BuyCase{"TooFewCoins", 8, 299, true, false, 299},
                                           BuyCase{"LevelTooLow", 7, 5000, false, false, 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HouseTest, DragStopsAtTheLimitsAndFocusPairsZones) {
  BuildHome(6, 0);
  ASSERT_TRUE(OpenHouse());
  MyHouseController* strip = Strip();
  ASSERT_TRUE(strip);
  // limit is a range for the strip's x position: limit.x is the lower end and limit.y the upper.
  // Positions far outside on either side must land exactly on the nearer end.
  strip->SetPosition(-100);
  EXPECT_FLOAT_EQ(strip->transform().position().x, strip->limit.x);
  strip->SetPosition(100);
  EXPECT_FLOAT_EQ(strip->transform().position().x, strip->limit.y);
  // Two neighbouring zones share one strip position, so the entry is (zone - 1) / 2 in whole
  // numbers: zones 3 and 4 both give 1, and zone 8 gives 3.
  struct { int zone; size_t entry; } table[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {8, 3}};
  for (auto& row : table) {
    strip->FocusOn(row.zone);
    EXPECT_TRUE(strip->isRunToTarget);
    strip->SetPosition(5);  // ignored during the move
    rt().RunSeconds(0.6f);
    EXPECT_FALSE(strip->isRunToTarget);
    EXPECT_NEAR(strip->transform().position().x, strip->zonePos[row.entry], 1e-4) << row.zone;
  }
  // A zone with no strip position is skipped with a log line.
  float x = strip->transform().position().x;
  strip->FocusOn(42);
  strip->FocusOn(0);
  EXPECT_FALSE(strip->isRunToTarget);
  EXPECT_FLOAT_EQ(strip->transform().position().x, x);
  EXPECT_TRUE(log.Contains("no strip position for zone 42"));

  // A finger drag pans the strip.
  strip->FocusOn(1);
  rt().RunSeconds(0.6f);
  // Each phase gets its own frame, so the press, the move and the release arrive one after
  // another. The finger travels 180 pixels to the left, from 700 to 520, and the strip must end up
  // left of -0.5.
  engine::Input::QueuePointer(engine::PointerPhase::Down, {700, 900});
  rt().Frame();
  engine::Input::QueuePointer(engine::PointerPhase::Move, {520, 900});
  rt().Frame();
  engine::Input::QueuePointer(engine::PointerPhase::Up, {520, 900});
  rt().Frame();
  EXPECT_LT(strip->transform().position().x, -0.5f);
}

}  // namespace

namespace {

// The house's popups and a furnished house, as the player sees them: whole templates
// and finger-sized buttons. With PINWORKS_SHOT_DIR set, each picture is written there.
struct HouseLook {
  // Serves both as the test's name suffix and as the picture's file name, so it has to be unique
  // and made of letters, digits or underscores.
  const char* name;
  // Brings up the panel to look at and returns it; a null result fails the test.
  std::function<Panel*(UIManagerSystem&)> show;
};

class HouseLooksTest : public HouseTest, public ::testing::WithParamInterface<HouseLook> {};

TEST_P(HouseLooksTest, BuildsWholeWithFingerSizedButtons) {
  // The purchases are saved before the home scene is built, so the house is furnished from its
  // first frame.
  SaverData::BuyItemHouse(0);
  SaverData::BuyItemHouse(2);
  SaverData::BuyDecorHouse(1);
  SaverData::BuyDecorHouse(3);
  SaverData::set_FirstTimeCharTut(false);
  BuildHome(40, 5000);
  ASSERT_TRUE(OpenHouse());
  Strip()->FocusOn(3);
  rt().RunSeconds(1.0f);
  Panel* panel = GetParam().show(*ui());
  ASSERT_TRUE(panel);
  rt().RunSeconds(0.8f);
  EXPECT_TRUE(panel->gameObject().activeInHierarchy());
  ExpectFingerSizedButtons(*panel);
  engine::RenderSystem::Get().RenderNow();
  if (const char* dir = std::getenv("PINWORKS_SHOT_DIR")) {
    EXPECT_TRUE(engine::RenderSystem::Get().WritePng(std::string(dir) + "/" + GetParam().name + ".png"));
  }
  // Checked last, so it covers everything logged while the house and the panel were built and
  // shown.
  EXPECT_FALSE(log.Contains("Prefabs/UI/")) << "a template is missing a part";
}

using Show = UIManagerSystem::ShowType;

INSTANTIATE_TEST_SUITE_P(
    House, HouseLooksTest,
    ::testing::Values(HouseLook{"FurnishedHouse", [](UIManagerSystem& ui) -> Panel* { return ui.GetPanel<MyHousePanel>(); }},
                      HouseLook{"ThiefPopup", [](UIManagerSystem& ui) -> Panel* {
                                  // KeepCurrent leaves the house open under the popup. The visit
                                  // panel's row calls HideAll first and so stands alone.
                                  return ui.Show<ThiefFoundPopup>(Show::KeepCurrent);
                                }},
                      HouseLook{"ExhibitPopup", [](UIManagerSystem& ui) -> Panel* {
                                  // The popup is fetched in a second step, through GetPanel, once
                                  // the flow has opened it.
                                  MetaPanelFlow::Of(ui).ShowExhibitsGift(1, "exhibit_crown");
                                  return ui.GetPanel<ExhibitsPopup>();
                                }},
                      HouseLook{"VisitPanel", [](UIManagerSystem& ui) -> Panel* {
                                  ui.HideAll();
                                  return ui.Show<VisitHousePanel>(Show::KeepCurrent);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The same Back button as on the way from home, but with a level underneath: the level must return
// and the camera be reset, and TurnOff must not be sent.
TEST_F(HouseTest, BackFromAHouseOpenedInALevelRestoresTheLevelWithoutTurnOff) {
  BuildHome(6, 0);
  LevelManager* level = LevelManager::Instance();
  level->LoadLevel(0, false, true, false, true);
  rt().RunSeconds(3.5f);
  IngamePanel* bars = Loaded<IngamePanel>();
  ASSERT_TRUE(bars);
  ASSERT_TRUE(level->CurLvlGO());
  Tap(bars->topPanel->myHouseButton.get());
  MyHousePanel* panel = Loaded<MyHousePanel>();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->gameObject().activeSelf());
  EXPECT_FALSE(panel->IsBackToHome());
  // The level is switched off but not destroyed, which lets Back bring it up again.
  EXPECT_FALSE(level->LevelGo()->activeSelf());
  rt().RunSeconds(0.5f);
  engine::RenderSystem::Get().RenderNow();
  if (const char* dir = std::getenv("PINWORKS_SHOT_DIR")) {
    EXPECT_TRUE(engine::RenderSystem::Get().WritePng(std::string(dir) + "/HouseFromLevel.png"));
  }
  // Created only now, so events sent while the level loaded or the house opened are not counted.
  Recorder<EventKey::TurnOff> off;
  Recorder<EventKey::CameraReset> reset;
  Tap(panel->btnBack.get());
  EXPECT_TRUE(level->CurLvlGO()->gameObject().activeInHierarchy());
  EXPECT_EQ(ui()->Top(), bars);
  EXPECT_EQ(reset.size(), 1u);
  EXPECT_TRUE(off.empty());
  EXPECT_FALSE(House()->activeSelf());
}

}  // namespace
