// The save model over the owned-item records: hearts, coins, skins, house and decor.
#include "engine/services/Analytics.h"
#include "framework/EventKey.h"
#include "game/state/CountDownManager.h"
#include "game/state/ResourcesData.h"
#include "tests/game/state/StateTest.h"

namespace statetest {
namespace {

using Id = Zeph::Observer::CallbackId;

// Exercises SaverData together with the parts that react to it: the heart countdown, the event
// dispatcher, the gift track and the analytics client. A test typically makes one change through
// SaverData and then looks at both the saved value and its side effects. The expectations assume
// the new player's state at the start, with hero 0 wearing skin 1 and no pet. Two tests skip
// SaverData and use the hero and pet lists directly.
class SaverDataTest : public StateTest {
 protected:
  // Counts over the client's whole event history, so callers compare running totals: a refused
  // purchase leaves the count where it was.
  int UnlockEvents() {
    int n = 0;
    for (auto& e : engine::AnalyticsClient::Get().events())
      if (e.name == "content_unlock") ++n;
    return n;
  }
};

TEST_F(SaverDataTest, HeartsAboveFullAreCappedAndNeedNoRefill) {
  // 7 is cut to the full 5, and -1 is the refill time that stands for no refill running.
  SaverData::set_Heart(7);
  EXPECT_EQ(SaverData::Heart(), 5);
  EXPECT_EQ(SaverData::UpdateHeartTime(), -1);
}

TEST_F(SaverDataTest, NegativeHeartsAreZeroAndStartTheRefill) {
  SaverData::set_Heart(-3);
  EXPECT_EQ(SaverData::Heart(), 0);
  EXPECT_EQ(SaverData::UpdateHeartTime(), kNow);
  // Asked before the test itself calls Instance(), so the test has not brought the manager up on
  // its own.
  ASSERT_TRUE(CountDownManager::Initialized());
  EXPECT_TRUE(CountDownManager::Instance()->Timer(CountDownKey::Normal_Heart).StillCountDown());
  EXPECT_EQ(CountDownManager::Instance()->TimeRemainCountHeart(), 900);
}

TEST_F(SaverDataTest, LosingAHeartStartsOnePeriodAndAnotherLossLeavesItRunning) {
  SaverData::set_Heart(4);
  EXPECT_EQ(SaverData::UpdateHeartTime(), kNow);
  EXPECT_EQ(CountDownManager::Instance()->TimeRemainCountHeart(), 900);
  // The extra 0.1 seconds carries the run clearly past the second tick, so 900 becomes 898 without
  // depending on rounding.
  rt().RunSeconds(2.1f);
  EXPECT_EQ(CountDownManager::Instance()->TimeRemainCountHeart(), 898);

  // Read again rather than compared with kNow, since the running countdown may have moved it.
  int64_t lastTick = SaverData::UpdateHeartTime();
  // The clock jumps but no frame runs, so the countdown stays at 898. A restart by the second loss
  // would show as 900 and a new refill time.
  clock().Advance(10);
  SaverData::set_Heart(3);
  EXPECT_EQ(SaverData::Heart(), 3);
  EXPECT_EQ(SaverData::UpdateHeartTime(), lastTick);
  EXPECT_EQ(CountDownManager::Instance()->TimeRemainCountHeart(), 898);
}

TEST_F(SaverDataTest, CoinChangesAreAnnouncedAsDifferences) {
  std::vector<int> seen;
  Zeph::EventDispatcher::Instance()->AddListener<EventKey::CoinChanged>(
      Id::Keyed("coins"), [&](const EventKey::CoinChanged& e) { seen.push_back(e.Value); });
  SaverData::set_Coin(120);
  SaverData::set_Coin(70);
  SaverData::set_Coin(70);
  // Setting the same amount again still raises an event, with a difference of 0.
  EXPECT_EQ(seen, (std::vector<int>{120, -50, 0}));
  EXPECT_EQ(SaverData::Coin(), 70);
}

TEST_F(SaverDataTest, BuyingANewHeroSkinMarksItsGiftAndReportsTheUnlock) {
  SaverData::set_LevelUnlocked(11);
  EXPECT_TRUE(SaverData::BuyHeroSkin(0, 3));
  // The gift id joins a letter, the hero and the skin: hero 0 with skin 3 gives "h03", as pet 1
  // with skin 0 gives "p10" further down.
  EXPECT_EQ(SaverData::GiftSkipID(), (std::vector<std::string>{"h03"}));
  ASSERT_EQ(UnlockEvents(), 1);
  const auto& e = engine::AnalyticsClient::Get().events().back();
  ASSERT_EQ(e.parameters.size(), 2u);
  EXPECT_EQ(e.parameters[0].name, "level");
  // Numbers are reported as text. std::get throws if the parameter holds another type, so a change
  // of type fails here too.
  EXPECT_EQ(std::get<std::string>(e.parameters[0].value), "11");
  EXPECT_EQ(e.parameters[1].name, "type");
  EXPECT_EQ(std::get<std::string>(e.parameters[1].value), "3");
}

TEST_F(SaverDataTest, BuyingAnOwnedOrUnknownSkinGrantsNothing) {
  EXPECT_TRUE(SaverData::BuyHeroSkin(0, 3));
  EXPECT_FALSE(SaverData::BuyHeroSkin(0, 3));
  EXPECT_FALSE(SaverData::BuyHeroSkin(0, 1));  // the new player's own
  EXPECT_EQ(SaverData::GiftSkipID(), (std::vector<std::string>{"h03"}));
  EXPECT_EQ(UnlockEvents(), 1);

  log.Clear();
  // An unowned hero is not added by buying one of its skins, unlike a pet, which arrives with its
  // first skin.
  EXPECT_FALSE(SaverData::BuyHeroSkin(2, 1));
  EXPECT_EQ(log.Count("Hero Not Owned"), 1);
  EXPECT_EQ(SaverData::GetHero(2), nullptr);
  EXPECT_EQ(SaverData::GiftSkipID().size(), 1u);
  EXPECT_EQ(UnlockEvents(), 1);
}

TEST_F(SaverDataTest, ABoughtHeroSkinLeavesTheGiftTrackAtOnce) {
  ResourcesData* res = ResourcesData::Instance();
  // Rebuilds the gift track, which must happen before the lookups below mean anything.
  res->ControlIDNewReward(false);
  auto hasGift = [&](const std::string& id) {
    for (auto& g : res->Gifts()->Data())
      if (g->Action()->GetID() == id) return true;
    return false;
  };
  // The gift has to be present first, or its absence after the purchase would prove nothing.
  ASSERT_TRUE(hasGift("h02"));
  SaverData::BuyHeroSkin(0, 2);
  EXPECT_FALSE(hasGift("h02"));
  // A pet skin bought in the shop stays on the track until the next rebuild.
  ASSERT_TRUE(hasGift("p10"));
  SaverData::BuyPetSkin(1, 0);
  EXPECT_TRUE(hasGift("p10"));
  res->ControlIDNewReward(false);
  EXPECT_FALSE(hasGift("p10"));
}

TEST_F(SaverDataTest, SelectingSkinsAlwaysAnnouncesTheChange) {
  int heroEvents = 0, petEvents = 0;
  auto* d = Zeph::EventDispatcher::Instance();
  d->AddListener<EventKey::ChangeSkinHero>(Id::Keyed("hero"), [&] { ++heroEvents; });
  d->AddListener<EventKey::ChangeSkinPet>(Id::Keyed("pet"), [&] { ++petEvents; });

  EXPECT_FALSE(SaverData::SetCurrentHeroSkin(0, 9));
  EXPECT_EQ(SaverData::CurrentSkinHeroSelect(), 1);
  SaverData::BuyHeroSkin(0, 4);
  EXPECT_TRUE(SaverData::SetCurrentHeroSkin(0, 4));
  EXPECT_EQ(SaverData::CurrentSkinHeroSelect(), 4);
  // One event comes from the refused selection of skin 9 and one from the accepted selection of
  // skin 4, so listeners cannot take the event as proof of a change.
  EXPECT_EQ(heroEvents, 2);

  log.Clear();
  EXPECT_FALSE(SaverData::SetCurrentPetSkin(4, 0));
  EXPECT_EQ(log.Count("Pet Not Owned"), 1);
  EXPECT_EQ(petEvents, 1);
}

TEST_F(SaverDataTest, OwnedItemsForANewPlayer) {
  EXPECT_TRUE(SaverData::SkinHeroOwned(0, 1));
  EXPECT_FALSE(SaverData::SkinHeroOwned(0, 2));
  EXPECT_EQ(SaverData::CurrentHeroSelect(), 0);
  EXPECT_EQ(SaverData::CurrentSkinHeroSelect(), 1);
  EXPECT_EQ(SaverData::CurrentPetSelect(), -1);
  EXPECT_EQ(SaverData::CurrentSkinPetSelect(), -1);
  EXPECT_EQ(SaverData::GetCurrentSkinPet(0), -1);

  log.Clear();
  EXPECT_EQ(SaverData::GetCurrentSkinHero(5), -1);
  EXPECT_FALSE(SaverData::SkinHeroOwned(5, 1));
  // Two lookups, one message each. The log was cleared after the pet queries above, so the zero
  // for pets covers only these hero lookups.
  EXPECT_EQ(log.Count("Hero Not Owned"), 2);
  EXPECT_EQ(log.Count("Pet Not Owned"), 0);
}

TEST_F(SaverDataTest, HeroSkinsAreOwnedInTheOrderBought) {
  // A separate list that SaverData does not see. It starts with hero 0 and skin 1, hence {1, 3}
  // after one purchase.
  HeroesSoftData heroes;
  EXPECT_TRUE(heroes.BuySkin(0, 3));
  EXPECT_FALSE(heroes.BuySkin(0, 3));
  EXPECT_EQ(heroes.GetHero(0)->listSkins(), (std::vector<int>{1, 3}));
  EXPECT_FALSE(heroes.SetCurrentSkin(0, 9));
  EXPECT_EQ(heroes.GetHero(0)->CurrentSkin(), 1);
}

TEST_F(SaverDataTest, AFirstPetSkinBringsThePetWithItsBaseSkin) {
  ListPetSoftData pets;
  // Buying adds the pet with skin 0 and then skin 2, but selects neither the pet nor the new skin.
  EXPECT_TRUE(pets.BuySkin(4, 2));
  ASSERT_NE(pets.GetPet(4), nullptr);
  EXPECT_EQ(pets.GetPet(4)->listSkins(), (std::vector<int>{0, 2}));
  EXPECT_EQ(pets.GetPet(4)->CurrentSkin(), 0);
  EXPECT_EQ(pets.CurrentPetSelect(), -1);

  EXPECT_FALSE(pets.BuySkin(5, 0));  // added with skin 0, which it then already owns
  ASSERT_NE(pets.GetPet(5), nullptr);
  EXPECT_EQ(pets.GetPet(5)->listSkins(), (std::vector<int>{0}));

  // Selecting picks the pet first, even when the skin is not owned.
  EXPECT_FALSE(pets.SetCurrentSkin(4, 7));
  EXPECT_EQ(pets.CurrentPetSelect(), 4);
  EXPECT_EQ(pets.GetPet(4)->CurrentSkin(), 0);
  EXPECT_TRUE(pets.SetCurrentSkin(4, 2));
  EXPECT_EQ(pets.CurrentSkinPetSelect(), 2);
}

// The same number 12 is used for both lists, so a shared list would show up as a decor piece owned
// too early.
TEST_F(SaverDataTest, HouseItemsAndDecorAreSeparateLists) {
  EXPECT_TRUE(SaverData::BuyItemHouse(12));
  EXPECT_FALSE(SaverData::BuyItemHouse(12));
  EXPECT_TRUE(SaverData::ItemHouseOwned(12));
  EXPECT_FALSE(SaverData::DecorHouseOwned(12));
  EXPECT_TRUE(SaverData::BuyDecorHouse(12));
  EXPECT_TRUE(SaverData::DecorHouseOwned(12));
}

TEST_F(SaverDataTest, SkipListAddsAnIdOnce) {
  // The result tells whether the id was already listed: false on the first call and true on the
  // repeat, the reverse of the Buy methods.
  EXPECT_FALSE(SaverData::AddNewIDRewardSkip("ulh"));
  EXPECT_TRUE(SaverData::AddNewIDRewardSkip("ulh"));
  EXPECT_EQ(SaverData::GiftSkipID(), (std::vector<std::string>{"ulh"}));
}

}  // namespace
}  // namespace statetest
