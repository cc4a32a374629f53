// The decor shop in the house drawer (coins or a video), the pieces that grow once
// owned, the house badge's build text, and the visit panel's own tweens.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Tween.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/UIManagerSystem.h"
#include "tests/game/screens/HouseTestKit.h"

namespace {

using housetest::HouseTest;
using leveltest::Recorder;

// The drawer's cells on offer, laid out as the next drawn frame lays them out.
std::vector<ItemDecorHouse*> Offered(MyHousePanel* panel) {
  // Without a drawn frame the cells would keep their earlier places, and a tap on a cell's button
  // could land elsewhere.
  for (auto* shop : panel->GetComponentsInChildren<DecorHouseContainer>())
    if (auto* h = shop->horizontal.get()) h->Arrange();
  std::vector<ItemDecorHouse*> out;
  // Inactive cells are left out, so the size of the result is the number of pieces on offer, and
  // its order is the one the tests index by.
  for (auto* c : panel->GetComponentsInChildren<ItemDecorHouse>())
    if (c->gameObject().activeSelf()) out.push_back(c);
  return out;
}

DecorObject* Piece(engine::SceneObject* house, int id) {
  // The search includes inactive objects, so a piece is found even while it is switched off. Null
  // means that the house has no piece with this id.
  for (auto* d : house->GetComponentsInChildren<DecorObject>(true))
    if (d->idItemDecor == id) return d;
  return nullptr;
}

TEST_F(HouseTest, TheDrawerOffersTheFirstThreePiecesNotOwned) {
  // Bought before BuildHome, so the house and the drawer find these pieces owned when they first
  // read the save.
  SaverData::BuyDecorHouse(1);
  SaverData::BuyDecorHouse(2);
  BuildHome(6, 0);
  MyHousePanel* panel = OpenHouse();
  ASSERT_TRUE(panel);
  rt().RunSeconds(0.6f);
  auto cells = Offered(panel);
  ASSERT_EQ(cells.size(), 3u);
  DecorHouseHardData* data = ResourcesData::Instance()->Decors();
  // Data indices start at 0 while piece ids start at 1: with pieces 1 and 2 owned, the first one
  // left is at index 2.
  EXPECT_EQ(cells[0]->nameTxt->text, data->GetDecorDataIndex(2)->name);
  EXPECT_EQ(cells[1]->nameTxt->text, data->GetDecorDataIndex(3)->name);
  EXPECT_EQ(cells[2]->costTxt->text, "GET IT");  // the video cell
  EXPECT_TRUE(panel->btnArrow->gameObject().activeSelf());
  // Owned pieces stand at full height, the others are flat.
  EXPECT_GT(Piece(House(), 1)->transform().localScale().y, 0.5f);
  EXPECT_EQ(Piece(House(), 3)->transform().localScale().y, 0);
}

TEST_F(HouseTest, BuyingAPieceClosesTheDrawerGrowsItAndPansToIt) {
  BuildHome(6, 1000);
  MyHousePanel* panel = OpenHouse();
  ASSERT_TRUE(panel);
  rt().RunSeconds(0.6f);
  auto cells = Offered(panel);
  ASSERT_EQ(cells.size(), 3u);
  // Nothing is owned yet, so the first cell and index 0 are the same piece.
  DecorHouseInfoData* first = ResourcesData::Instance()->Decors()->GetDecorDataIndex(0);
  DecorObject* piece = Piece(House(), first->idItem);
  ASSERT_TRUE(piece);
  // The recorder has to exist before the tap, because the focus event is sent during the purchase.
  Recorder<EventKey::ForcusItemUnlock> focus;
  Tap(cells[0]->buttonBuy.get());
  EXPECT_TRUE(SaverData::DecorHouseOwned(first->idItem));
  EXPECT_EQ(SaverData::Coin(), 1000 - first->Cost());
  EXPECT_FALSE(panel->isContentShow);
  // One purchase sends one focus event, and its zone, taken from the piece itself, tells the view
  // where to pan.
  ASSERT_EQ(focus.size(), 1u);
  EXPECT_EQ(focus.last().zone, piece->zone);
  // Ownership and coins change at the tap, but the growth takes time; lastScale holds the height
  // the piece must end at.
  rt().RunSeconds(1.1f);
  EXPECT_NEAR(piece->transform().localScale().y, piece->lastScale.y, 1e-4);
  // The shop moved on to the next pieces.
  EXPECT_NE(Offered(panel)[0]->nameTxt->text, first->name);

  // Too few coins: a toast and nothing else.
  SaverData::set_Coin(1);
  // The cells were refilled after the purchase, so they are fetched again and the old list is not
  // reused.
  Tap(Offered(panel)[0]->buttonBuy.get());
  EXPECT_EQ(SaverData::Coin(), 1);
  EXPECT_EQ(Offered(panel).size(), 3u);
}

TEST_F(HouseTest, TheArrowSlidesTheDrawerOutAndBack) {
  BuildHome(6, 0);
  MyHousePanel* panel = OpenHouse();
  ASSERT_TRUE(panel);
  rt().RunSeconds(0.6f);
  engine::Transform& drawer = panel->DecorContent->transform();
  // Taken after the opening slide has come to rest, so both later positions are measured from the
  // fully open drawer.
  float x = drawer.localPosition().x;
  Tap(panel->btnArrow.get());
  EXPECT_FALSE(panel->isContentShow);
  rt().RunSeconds(0.6f);
  EXPECT_NEAR(drawer.localPosition().x, x - panel->DecorContent->width(), 1.0f);
  EXPECT_NEAR(panel->Arrow->transform().localEulerAngles().y, 0, 1e-3);
  Tap(panel->btnArrow.get());
  EXPECT_TRUE(panel->isContentShow);
  // No time has run since the tap: the arrow turns at once while the drawer is still sliding. The
  // absolute value accepts 180 and -180, which are the same turn.
  EXPECT_NEAR(std::abs(panel->Arrow->transform().localEulerAngles().y), 180, 1e-3);
  rt().RunSeconds(0.6f);
  EXPECT_NEAR(drawer.localPosition().x, x, 1.0f);
}

TEST_F(HouseTest, AVideoCellGivesItsPieceOnceAndNoCoinsChange) {
  BuildHome(6, 50);
  WaitForVideo();
  MyHousePanel* panel = OpenHouse();
  ASSERT_TRUE(panel);
  rt().RunSeconds(0.6f);
  // The third cell is the video cell, and with nothing owned it holds index 2. The call to at()
  // throws if fewer cells are on offer, where plain indexing would read past the end.
  ItemDecorHouse* cell = Offered(panel).at(2);
  int id = ResourcesData::Instance()->Decors()->GetDecorDataIndex(2)->idItem;
  Recorder<EventKey::UnlockDecorHouse> unlocked;
  Tap(cell->buttonBuy.get());
  // The piece comes only after the video, so the test waits for the unlock event and not for a
  // fixed time.
  ASSERT_TRUE(rt().RunUntil([&] { return !unlocked.empty(); }, 600));
  EXPECT_EQ(unlocked.last().idDecor, id);
  EXPECT_TRUE(SaverData::DecorHouseOwned(id));
  EXPECT_EQ(SaverData::Coin(), 50);
  rt().RunSeconds(2.0f);
  // Two more seconds pass before this count, so a reward given twice would show up as a second
  // event.
  EXPECT_EQ(unlocked.size(), 1u);
}

TEST_F(HouseTest, EveryPieceOwnedHidesTheDrawerButton) {
  // Ids run from 1 up to and including NumberDecor.
  for (int k = 1; k <= ResourcesData::Instance()->Decors()->NumberDecor(); ++k) SaverData::BuyDecorHouse(k);
  BuildHome(6, 0);
  MyHousePanel* panel = OpenHouse();
  rt().RunSeconds(0.6f);
  EXPECT_TRUE(Offered(panel).empty());
  EXPECT_FALSE(panel->btnArrow->gameObject().activeSelf());
}

// The badge's build text: the furniture form by level and coins, the decor form by the
// price of the stackId-th piece not yet owned.
struct BadgeCase {
  const char* name;
  bool isDecor;
  int unlocked, coins, stackId, owned;  // owned: pieces 1..owned
  const char* text;
};
class HouseBadgeTest : public HouseTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(HouseBadgeTest, BuildsItsDigits) {
  const BadgeCase& c = GetParam();
  SaverData::set_LevelUnlocked(c.unlocked);
  SaverData::set_Coin(c.coins);
  for (int k = 1; k <= c.owned; ++k) SaverData::BuyDecorHouse(k);
  // The node is made by hand and its cost is never set, so it keeps the default of 1500. That is
  // why 1500 coins light the furniture form at level 8 and 1499 do not.
  auto node = std::make_shared<HouseNotiData>();
  node->isDecor = c.isDecor;
  node->levelCanBuy = 8;
  node->stackId = c.stackId;
  node->Build();
  // Owned pieces are skipped before stackId counts. With none owned, stackId 1 means decor 2, so
  // 200 coins give 01; with piece 1 owned, stackId 0 also lands on decor 2, and 199 coins fall
  // short.
  EXPECT_EQ(node->BuildVersion(), c.text);
}

// Decor 1 costs 150, decor 2 costs 200.
INSTANTIATE_TEST_SUITE_P(
    House, HouseBadgeTest,
    ::testing::Values(BadgeCase{"FurnitureAtCost", false, 8, 1500, 0, 0, "1"},
                      BadgeCase{"FurnitureOneShort", false, 8, 1499, 0, 0, "0"},
                      BadgeCase{"FurnitureLevelLow", false, 7, 5000, 0, 0, "0"},
                      BadgeCase{"DecorBelowLevelFive", true, 4, 5000, 0, 0, "0"},
                      BadgeCase{"DecorAtPrice", true, 5, 150, 0, 0, "01"},
                      BadgeCase{"DecorShort", true, 5, 149, 0, 0, "0"},
                      BadgeCase{"DecorNextNotOwned", true, 5, 199, 0, 1, "0"},
                      BadgeCase{"DecorSecondInLine", true, 5, 200, 1, 0, "01"},
                      BadgeCase{"DecorAllOwned", true, 5, 99999, 0, 9, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HouseTest, TheVisitPanelKillsOnlyItsOwnTweens) {
  BuildHome(6, 0);
  int paid = 0;
  // A tween that has nothing to do with the panel; if hiding the panel killed every tween, paid
  // would stay 0.
  engine::Tween other = engine::Tween::DelayedCall(5.0f, [&] { ++paid; });
  VisitHousePanel* visit = ui()->Show<VisitHousePanel>(UIManagerSystem::ShowType::KeepCurrent);
  ASSERT_TRUE(visit);
  rt().RunSeconds(0.2f);
  EXPECT_EQ(visit->skin, "Skin1");
  visit->Hide({});
  EXPECT_TRUE(other.IsActive());
  rt().RunSeconds(5.0f);
  EXPECT_EQ(paid, 1);
  // Shown again it changes skin.
  visit = ui()->Show<VisitHousePanel>(UIManagerSystem::ShowType::KeepCurrent);
  EXPECT_EQ(visit->skin, "Skin2");
}

TEST_F(HouseTest, TheVisitorLetInPaysAndWalksIntoTheHouse) {
  SaverData::set_FirstTimeCharTut(false);
  BuildHome(6, 0);
  WaitForVideo();
  ASSERT_TRUE(OpenHouse());
  // The house panel is hidden too, so finding it active at the end shows that accepting the
  // visitor brought it back.
  ui()->HideAll();
  VisitHousePanel* visit = ui()->Show<VisitHousePanel>(UIManagerSystem::ShowType::KeepCurrent);
  ASSERT_TRUE(visit);
  Recorder<EventKey::VisitHouse> came;
  Tap(visit->buttonAccept.get());
  // VisitHouse carries the skin from the panel to the house figures, which is why the event and
  // the new visitor are both checked for Skin1.
  ASSERT_TRUE(rt().RunUntil([&] { return !came.empty(); }, 900));
  EXPECT_EQ(SaverData::Coin(), VisitHousePanel::Reward);
  EXPECT_EQ(came.last().skinName, "Skin1");
  EXPECT_FALSE(visit->gameObject().activeSelf());
  EXPECT_TRUE(Loaded<MyHousePanel>()->gameObject().activeSelf());
  ASSERT_TRUE(Figures()->visitorGO.get());
  EXPECT_EQ(Figures()->visitorGO->GetComponent<engine::SkeletonAnimation>()->skeleton().skinName(), "Skin1");
}

}  // namespace

namespace {

TEST(HouseNotiDataAsset, ReadsItsOwnKeysAndKeepsDefaultsForTheRest) {
  auto node = HouseNotiData::FromJson(engine::json::parse(R"({"isDecor": true, "stackId": 2, "cost": "x"})"));
  EXPECT_TRUE(node->isDecor);
  EXPECT_EQ(node->stackId, 2);
  EXPECT_EQ(node->cost, 1500);  // not a number: the default stays
  auto plain = HouseNotiData::FromJson(engine::json::parse(R"({"levelCanBuy": 8})"));
  EXPECT_FALSE(plain->isDecor);
  EXPECT_EQ(plain->levelCanBuy, 8);
  // An array has none of the keys, so every field keeps its default and the call still returns a
  // node.
  EXPECT_EQ(HouseNotiData::FromJson(engine::json::array())->cost, 1500);
}

}  // namespace

namespace {

// The older slot form, which no container binds: its exhibit reaction and its coin buy.
TEST_F(HouseTest, TheOlderSlotFormOwnsAWonExhibitAfterItsDelayAndTellsTheBadge) {
  BuildHome(8, 1000);
  SaverData::set_FirstTimeHouse(true);
  engine::SceneObject* root = engine::SceneObject::Create("OldSlot");
  engine::SceneObject* decor = engine::SceneObject::Create("Decor");
  decor->transform().SetParent(&root->transform());
  engine::SceneObject* buy = engine::SceneObject::Create("Buy");
  buy->AddComponent<engine::RectTransform>();
  auto* button = buy->AddComponent<RippleButton>();
  buy->transform().SetParent(&root->transform());
  // The root stays off while its slot is added and wired, so the slot first becomes active with
  // decor and button already in place.
  root->SetActive(false);
  auto* slot = root->AddComponent<ItemMyHouse>();
  slot->decor = decor;
  slot->buttonBuy = button;
  root->SetActive(true);
  // Until InitData is called, the slot shows neither its decor nor its button.
  EXPECT_FALSE(decor->activeSelf());
  EXPECT_FALSE(buy->activeSelf());

  int refreshed = 0;
  slot->InitData(1, 450, [&] { ++refreshed; });
  EXPECT_FALSE(buy->activeSelf());  // item 1 is sold from level 15
  // The same slot is set up again for item 0, which level 8 allows, and the hidden button comes
  // back.
  slot->InitData(0, 300, [&] { ++refreshed; });
  EXPECT_TRUE(buy->activeSelf());
  Recorder<EventKey::HouseNoti> badge;
  button->onClick.Invoke();
  EXPECT_TRUE(SaverData::ItemHouseOwned(0));
  // 1000 coins less the price of 300 passed to InitData.
  EXPECT_EQ(SaverData::Coin(), 700);
  EXPECT_EQ(badge.size(), 1u);
  EXPECT_EQ(refreshed, 1);

  // The slot answers an exhibit event for its own item, so its id is set to match the event.
  slot->idItem = 1;
  EventKey::UnlockExhibits won;
  won.idExhibits = 1;
  Zeph::EventDispatcher::Instance()->Dispatch(won);
  // The win is not stored at once: ownership, the badge event and the refresh all follow within
  // the next 2.1 s, each adding one to its count.
  EXPECT_FALSE(SaverData::ItemHouseOwned(1));
  rt().RunSeconds(2.1f);
  EXPECT_TRUE(SaverData::ItemHouseOwned(1));
  EXPECT_EQ(badge.size(), 2u);
  EXPECT_EQ(refreshed, 2);
}

}  // namespace
