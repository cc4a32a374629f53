// Level-progress gifts: ids, meter steps, the track and its rebuild, and what each
// gift does.
#include "engine/services/Analytics.h"
#include "game/state/GiftFinishLevel.h"
#include "game/state/ResourcesData.h"
#include "tests/game/state/StateTest.h"

namespace statetest {
namespace {

// Builds a small gift catalogue from JSON and walks a player along the gift track. The player's
// saved skip list and owned skins decide what the track holds, and UpdateData has to run after a
// change to the skip list before the track shows it. GrantHead bundles these steps in the order
// the tests rely on.
class GiftTest : public StateTest {
 protected:
  ResourcesData* Res() { return ResourcesData::Instance(); }

  // Hero 0 with skins 1 to 4, pet 1 with skin 0, and a track of the given gifts.
  void UseSmallCatalogue(const std::string& gifts, const std::string& percent = "[10, 20]",
                         const std::string& loop = "[5, 7, 9]") {
    WriteResource("HardData/HeroesData", R"({"Heroes": [{"id": 0, "name": "Knight", "skins": [
        {"id": 1, "name": "a"}, {"id": 2, "name": "b"}, {"id": 3, "name": "c"}, {"id": 4, "name": "d"}]}]})");
    WriteResource("HardData/PetsData", R"({"Pets": [{"id": 1, "name": "Pip", "skins": [{"id": 0, "name": "Pip"}]}]})");
    // The three arguments are pasted in as raw JSON, so callers must pass valid array text.
    WriteResource("HardData/GiftFinishLevel", R"({"data": )" + gifts + R"(, "percentGet": )" + percent +
                                                  R"(, "percentGetLoop": )" + loop + "}");
    // The switch comes after the three files are written, so they are in place when the game reads
    // its catalogue from the temporary folder.
    UseTempAssets();
  }
  // Joined with append: some compilers warn falsely on chains of string +.
  static std::string List(std::initializer_list<std::string> items) {
    std::string out = "[";
    for (const auto& i : items) {
      // A size above 1 means that something already follows the opening bracket. The comma
      // therefore goes before each item but the first, and an empty list gives "[]".
      if (out.size() > 1) out.append(",");
      out.append(i);
    }
    out.append("]");
    return out;
  }
  static std::string Hero(int skin) {
    return R"({"action": {"type": "GiftActionHero", "indexHero": 0, "indexSkin": )" + std::to_string(skin) + "}}";
  }
  static std::string Pet(int pet, int skin) {
    return R"({"action": {"type": "GiftActionPet", "indexPet": )" + std::to_string(pet) +
           R"(, "indexSkin": )" + std::to_string(skin) + "}}";
  }
  static std::string Immune() { return R"({"action": {"type": "GiftActionUnlimitedHeart"}})"; }

  // Reads the filtered track through Data(), in track order. The authored data list can hold more,
  // such as entries without an action.
  std::vector<std::string> Track() {
    std::vector<std::string> ids;
    for (auto& g : Res()->Gifts()->Data()) ids.push_back(g->Action()->GetID());
    return ids;
  }
  // What the result screen's meter does when it fills.
  void GrantHead() {
    auto gift = Res()->GetGift();
    ASSERT_NE(gift, nullptr);
    // The index is recorded before it is raised below, so three grants from 0 leave 0, 1, 2 in the
    // list and the index at 3.
    SaverData::GiftHaveNotGot().push_back(SaverData::IndexGift());
    // The id must be on the skip list before UpdateData runs, or the head would stay on the track
    // and be granted again.
    SaverData::AddNewIDRewardSkip(gift->Action()->GetID());
    // With both flags false a hero or pet gift is announced but not granted, which is why the
    // tests buy the skin themselves afterwards.
    gift->Action()->MakeAction(false, false);
    Res()->Gifts()->UpdateData();
    SaverData::set_IndexGift(SaverData::IndexGift() + 1);
    SaverData::set_PercentGift(0);
  }
};

TEST_F(GiftTest, IdsJoinPrefixIdAndSkin) {
  EXPECT_EQ(GiftConstant::HeroID(0, 3), "h03");
  EXPECT_EQ(GiftConstant::PetID(2, 10), "p210");
  // No separator: these two name the same gift.
  EXPECT_EQ(GiftConstant::HeroID(1, 11), GiftConstant::HeroID(11, 1));
  EXPECT_EQ(GiftActionUnlimitedHeart().GetID(), "ulh");
}

TEST_F(GiftTest, MeterStepsRunThroughTheFixedListThenLoop) {
  UseSmallCatalogue(List({Hero(2)}));
  struct Case {
    int index, step;
  };
  // With two fixed steps, index 3 is loop position 3 - 2 = 1 and gives 7. Index 5 is position 3,
  // which wraps to 0 and gives 5. A negative index gives 0.
  for (Case c : {Case{0, 10}, Case{1, 20}, Case{2, 5}, Case{3, 7}, Case{4, 9}, Case{5, 5}, Case{-1, 0}}) {
    EXPECT_EQ(Res()->GetPercent(c.index), c.step) << "index " << c.index;
  }
}

TEST_F(GiftTest, WithoutALoopTheMeterStopsAfterTheFixedSteps) {
  UseSmallCatalogue(List({Hero(2)}), "[10]", "[]");
  EXPECT_EQ(Res()->GetPercent(0), 10);
  // Index 1 is past the single fixed step and there is no loop to wrap into, so the step is 0 and
  // the meter stands still.
  EXPECT_EQ(Res()->GetPercent(1), 0);
}

TEST_F(GiftTest, ANewPlayersTrackSkipsTheOwnedSkin) {
  UseSmallCatalogue(List({Hero(1), Hero(2), Immune()}));
  // This call puts the ids of owned skins on the skip list. A new player owns hero 0 with skin 1,
  // so "h01" is skipped and two of the three gifts remain.
  Res()->ControlIDNewReward(false);
  EXPECT_EQ(SaverData::GiftSkipID(), (std::vector<std::string>{"h01"}));
  EXPECT_EQ(Track(), (std::vector<std::string>{"h02", "ulh"}));
  EXPECT_EQ(Res()->NumberGift(), 2);
}

TEST_F(GiftTest, AnEmptyTrackIsRebuiltFromWhatIsStillNotOwned) {
  UseSmallCatalogue(List({Hero(2), Immune(), Pet(1, 0)}));
  Res()->ControlIDNewReward(false);
  ASSERT_EQ(Track(), (std::vector<std::string>{"h02", "ulh", "p10"}));

  GrantHead();
  SaverData::BuyHeroSkin(0, 2);  // the announcement popup gives the skin
  // GrantHead put "h02" on the skip list, so the next gift has moved up to the head.
  EXPECT_EQ(Res()->GetGift()->Action()->GetID(), "ulh");
  GrantHead();
  GrantHead();
  // The pet skin is bought before the rebuild so that the rebuild finds it owned. "ulh" stands for
  // no skin, so it alone returns to the track.
  SaverData::BuyPetSkin(1, 0);
  EXPECT_TRUE(Track().empty());
  EXPECT_EQ(SaverData::IndexGift(), 3);
  EXPECT_EQ(SaverData::GiftHaveNotGot(), (std::vector<int>{0, 1, 2}));

  // Taking the head of an empty track rebuilds it: the skip list holds only owned skins again.
  auto head = Res()->GetGift();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->Action()->GetID(), "ulh");
  EXPECT_EQ(Track(), (std::vector<std::string>{"ulh"}));
  EXPECT_EQ(SaverData::GiftSkipID(), (std::vector<std::string>{"h01", "h02", "p10"}));
}

TEST_F(GiftTest, AGiftHeldByACallerOutlivesItsRemovalFromTheTrack) {
  UseSmallCatalogue(List({Hero(2), Hero(3)}));
  Res()->ControlIDNewReward(false);
  auto head = Res()->GetGift();
  SaverData::AddNewIDRewardSkip(head->Action()->GetID());
  // This drops "h02" from the track while head still points to it, and its action has to stay
  // readable afterwards.
  Res()->Gifts()->UpdateData();
  EXPECT_EQ(head->Action()->GetID(), "h02");
  EXPECT_EQ(Track(), (std::vector<std::string>{"h03"}));
}

TEST_F(GiftTest, TheShippedTrackStartsAfterTheNewPlayersOwnSkin) {
  Res()->ControlIDNewReward(false);
  EXPECT_EQ(SaverData::GiftSkipID(), (std::vector<std::string>{"h01"}));
  ASSERT_GT(Res()->NumberGift(), 0);
  // Equal counts mean that no shipped entry is held back from a new player, neither for being
  // owned already nor for lacking an action.
  EXPECT_EQ(Res()->NumberGift(), static_cast<int>(Res()->Gifts()->data.size()));
  EXPECT_EQ(Res()->GetPercent(0), Res()->Gifts()->percentGet.front());
}

// Keeps the screens that were asked for as text, in call order, so one comparison covers both
// which screens appeared and their order.
struct Shown {
  std::vector<std::string> calls;
};

// Replaces the three screen hooks with recorders, so an action can run without any UI. The
// recorders drop the completion callback they are given, so nothing that waits for a popup to
// close takes place in these tests.
class GiftActionTest : public GiftTest {
 protected:
  void SetUp() override {
    GiftTest::SetUp();
    // The level shows up as the first half of the unlock texts, as in "6:pet_1".
    SaverData::set_LevelUnlocked(6);
    // Turns a tuple into text such as "announce 0,2,hero": the kind of screen, the id, the skin
    // and whether it is a hero or a pet.
    auto name = [](const char* what, const std::optional<StateHooks::SkinTuple>& t) {
      auto [id, skin, isHero] = *t;
      return std::string(what) + " " + std::to_string(id) + "," + std::to_string(skin) + (isHero ? ",hero" : ",pet");
    };
    StateHooks::Get().ShowAnnounceGift = [this, name](const auto& t, std::function<void()>) {
      shown.calls.push_back(name("announce", t));
    };
    StateHooks::Get().ShowGachaSkinGift = [this, name](const auto& t, std::function<void()>) {
      shown.calls.push_back(name("gacha", t));
    };
    StateHooks::Get().ShowImmune = [this] { shown.calls.push_back("immune"); };
  }
  // Joins the first two parameters of the unlock events as "level:content". They are read by
  // position and as strings, and std::get throws if one of them holds another type.
  std::vector<std::string> Unlocks() {
    std::vector<std::string> out;
    for (auto& e : engine::AnalyticsClient::Get().events())
      if (e.name == "content_unlock")
        out.push_back(std::get<std::string>(e.parameters[0].value) + ":" + std::get<std::string>(e.parameters[1].value));
    return out;
  }
  Shown shown;
};

TEST_F(GiftActionTest, EachKindShowsItsScreen) {
  // One row holds the two flags in the order MakeAction takes them, then the screens and unlock
  // events expected from that single call.
  struct Case {
    std::shared_ptr<ActionGiftLevel> action;
    bool ignorePopup, gacha;
    std::vector<std::string> calls, unlocks;
  };
  auto hero = std::make_shared<GiftActionHero>();
  hero->indexHero = 0;
  hero->indexSkin = 2;
  auto pet = std::make_shared<GiftActionPet>();
  pet->indexPet = 1;
  pet->indexSkin = 0;
  auto immune = std::make_shared<GiftActionUnlimitedHeart>();
  // Hero actions report no unlock here, whichever flags are set. The pet reports one just when its
  // announcement is shown, and the immunity gift ignores both flags.
  std::vector<Case> cases = {
      {hero, false, false, {"announce 0,2,hero"}, {}},
      {hero, false, true, {"gacha 0,2,hero"}, {}},
      {hero, true, false, {}, {}},
      {pet, false, false, {"announce 1,0,pet"}, {"6:pet_1"}},
      {pet, false, true, {}, {}},
      {pet, true, false, {}, {}},
      {immune, false, false, {"immune"}, {"6:immune_heart"}},
      {immune, true, true, {"immune"}, {"6:immune_heart"}},
  };
  for (auto& c : cases) {
    shown.calls.clear();
    // Events pile up in the analytics client across the rows, so the count before the call marks
    // where this row's own events begin.
    size_t before = Unlocks().size();
    c.action->MakeAction(c.ignorePopup, c.gacha);
    auto unlocks = Unlocks();
    unlocks.erase(unlocks.begin(), unlocks.begin() + static_cast<long>(before));
    EXPECT_EQ(shown.calls, c.calls) << c.action->GetID() << " " << c.ignorePopup << c.gacha;
    EXPECT_EQ(unlocks, c.unlocks) << c.action->GetID() << " " << c.ignorePopup << c.gacha;
  }
  // The announcement does not grant the skin by itself.
  EXPECT_FALSE(SaverData::SkinHeroOwned(0, 2));
  EXPECT_TRUE(hero->CompareAction(0, 2));
  // The order is hero, then skin, so the swapped pair must not match.
  EXPECT_FALSE(hero->CompareAction(2, 0));
  EXPECT_FALSE(immune->CompareAction(0, 0));
  EXPECT_TRUE(immune->IsGot());
}

TEST_F(GiftActionTest, AHeroRewardGrantsTheSkinThenAnnouncesIt) {
  GiftActionHero hero;
  hero.indexHero = 0;
  hero.indexSkin = 4;
  EXPECT_FALSE(hero.IsGot());
  // Unlike MakeAction, GetReward hands over the skin itself, so IsGot changes without a purchase.
  // It must also cope with a null callback.
  hero.GetReward(nullptr);
  EXPECT_TRUE(hero.IsGot());
  EXPECT_EQ(shown.calls, (std::vector<std::string>{"announce 0,4,hero"}));
  // The hero event carries the bare skin number, 4, where the pet event has a prefix as in
  // "pet_1".
  EXPECT_EQ(Unlocks(), (std::vector<std::string>{"6:4"}));
}

TEST_F(GiftTest, AuthoringCommandsEditTheDesignersList) {
  GiftFinishLevel g;
  // Resizing leaves both entries without an action. The next line fills the second, so
  // RemoveNullAction drops the first.
  g.data.resize(2);
  g.data[1].action = std::make_shared<GiftActionUnlimitedHeart>();
  g.RemoveNullAction();
  ASSERT_EQ(g.data.size(), 1u);
  // indexAdd is the place of insertion: 0 puts the new entry in front of the one that is left.
  g.indexAdd = 0;
  g.InsertNew();
  ASSERT_EQ(g.data.size(), 2u);
  EXPECT_EQ(g.data[0].announce, "NEW SKIN");
  EXPECT_EQ(g.data[0].action, nullptr);
  // A gift without an action never reaches the track.
  g.Reload();
  EXPECT_EQ(g.Data().size(), 1u);
}

}  // namespace
}  // namespace statetest
