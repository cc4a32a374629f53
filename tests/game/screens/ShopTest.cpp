// The shop, driven by taps: buying hero skins with coins, claiming one by a rewarded
// video, putting skins in use, the pet page, and leaving the shop.
#include <gtest/gtest.h>

#include "engine/services/AdNetwork.h"
#include "engine/io/Resources.h"
#include "game/screens/HomePanel.h"
#include "game/screens/ShopBrowser.h"
#include "game/screens/ShopItems.h"
#include "game/screens/ShopPanel.h"
#include "game/state/SaverData.h"
#include "tests/game/screens/ScreensTestKit.h"

namespace {

// Keeps no state between calls: the helpers look the panel and its cards up anew each time, so a
// test can ask for a card before and after a tap without holding a pointer. What the shop should
// start with has to be in SaverData before OpenShop.
class ShopTest : public screenstest::ScreensTest {
 protected:
  // Reaches the shop as a player does, by a tap on the home screen's shop button. The two frames
  // run before the panel is looked up, and the tests assert the result before they use it.
  ShopPanel* OpenShop() {
    LoadHome();
    Tap(Loaded<HomePanel>()->buttonShop.get());
    rt().RunFrames(2);
    return Loaded<ShopPanel>();
  }
  // The lookup skips inactive objects, so the hidden places of the last row are not found. The
  // result is null for an id without a visible card, and the tests use it unchecked: pass ids 1 to
  // 7.
  ShopItemHero* HeroCard(int skin) {
    for (ShopItemHero* card : Loaded<ShopPanel>()->GetComponentsInChildren<ShopItemHero>())
      if (card->idSkin == skin) return card;
    return nullptr;
  }
  // A pet's card is known by the pair: (1, 0) is pet 1 in skin 0, while (0, 1) is pet 0 in skin 1.
  // Inactive objects are skipped, so the pet page has to be open.
  ShopItemPet* PetCard(int pet, int skin) {
    for (ShopItemPet* card : Loaded<ShopPanel>()->GetComponentsInChildren<ShopItemPet>())
      if (card->idPet == pet && card->idSkin == skin) return card;
    return nullptr;
  }
};

TEST_F(ShopTest, HeroSkinsAreShownInDisplayOrderWithTheirState) {
  ShopPanel* shop = OpenShop();
  ASSERT_TRUE(shop);
  std::vector<ShopItemHero*> cards = shop->GetComponentsInChildren<ShopItemHero>();
  ASSERT_EQ(cards.size(), 7u);  // 7 skins in 3 rows; the last two places of the third row are hidden
  // The argument true counts inactive objects too, so all 3 x 3 places appear.
  EXPECT_EQ(shop->GetComponentsInChildren<ShopItemHero>(true).size(), 9u);
  // Skin ids start at 1 and the vector at 0: cards[0] shows skin 1 and cards[6] skin 7.
  for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i]->idSkin, static_cast<int>(i) + 1);
  // The cards checked from here each stand for one state: 1 is in use, 2 costs coins, 4 is claimed
  // by a video and 7 is locked.
  EXPECT_EQ(HeroCard(1)->equip->text, "CHOSEN");
  EXPECT_EQ(HeroCard(2)->cost->text, "600");
  EXPECT_EQ(HeroCard(4)->cost->text, "CLAIM");
  EXPECT_TRUE(HeroCard(4)->video->activeSelf());
  EXPECT_FALSE(HeroCard(7)->buyButton->gameObject().activeSelf());  // locked: a silhouette
  // The qualified name reads the color of the Graphic base; a plain anim->color would be looked up
  // in the derived class first.
  EXPECT_EQ(HeroCard(7)->anim->engine::Graphic::color, engine::Color::black());
}

// coins is the balance before the shop opens, and bought tells whether skin 2, at 600 coins, is
// expected to be owned after one tap.
struct BuyCase {
  int coins;
  bool bought;
};
class ShopBuyTest : public ShopTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShopBuyTest, CoinsBuyTheSkinAndPutItInUse) {
  SaverData::set_Coin(GetParam().coins);
  ASSERT_TRUE(OpenShop());
  Tap(HeroCard(2)->buyButton.get());
  EXPECT_EQ(SaverData::SkinHeroOwned(0, 2), GetParam().bought);
  if (GetParam().bought) {
    // 600 coins must end at 0 and 5000 at 4400, which also shows that the price is taken once.
    EXPECT_EQ(SaverData::Coin(), GetParam().coins - 600);
    EXPECT_EQ(SaverData::GetCurrentSkinHero(0), 2);
    EXPECT_EQ(HeroCard(2)->equip->text, "CHOSEN");
    EXPECT_TRUE(HeroCard(2)->frameSelect->activeSelf());
    EXPECT_EQ(HeroCard(1)->equip->text, "EQUIP");
    EXPECT_FALSE(HeroCard(1)->frameSelect->activeSelf());
    EXPECT_EQ(Toast(), "UNLOCKED!");
    EXPECT_EQ(Pressed("shop_creen", "buy_btn"), 1);
    EXPECT_EQ(Events("ad_watch"), 0);  // a purchase is no video watch
    // Equipping the first skin again.
    Tap(HeroCard(1)->buyButton.get());
    EXPECT_EQ(SaverData::GetCurrentSkinHero(0), 1);
    EXPECT_EQ(HeroCard(2)->equip->text, "EQUIP");
  } else {
    EXPECT_EQ(SaverData::Coin(), GetParam().coins);
    EXPECT_EQ(Toast(), "NOT ENOUGH GOLD!");
    // A refused purchase leaves the price on the card, so it can be tried again.
    EXPECT_EQ(HeroCard(2)->cost->text, "600");
  }
}

// 600 is the exact price, so an equal balance has to be enough; 599 is one coin short, and 5000
// leaves change.
INSTANTIATE_TEST_SUITE_P(Balances, ShopBuyTest, ::testing::Values(BuyCase{600, true}, BuyCase{599, false},
                                                                  BuyCase{5000, true}));

// The card shows neither price nor coin icon. The balance of 50, far less than skin 2 costs, must
// be the same at the end, so the tap charged nothing.
TEST_F(ShopTest, APremiumSkinIsGrantedByOneTapAndPutInUse) {
  SaverData::set_Coin(50);
  ASSERT_TRUE(OpenShop());
  EXPECT_EQ(HeroCard(6)->cost->text, "");
  EXPECT_FALSE(HeroCard(6)->coin->activeSelf());
  Tap(HeroCard(6)->buyButton.get());
  EXPECT_TRUE(SaverData::SkinHeroOwned(0, 6));
  EXPECT_EQ(SaverData::GetCurrentSkinHero(0), 6);
  EXPECT_EQ(HeroCard(6)->equip->text, "CHOSEN");
  EXPECT_EQ(SaverData::Coin(), 50);
}

// BuySkin is called directly with hero, skin and price. 1000 coins cover the 600 in both calls, so
// it is the grant that fails and not the balance check.
TEST_F(ShopTest, AFailedGrantTakesNoCoins) {
  SaverData::set_Coin(1000);
  ASSERT_TRUE(OpenShop());
  HeroCard(2)->BuySkin(9, 2, 600);  // a hero the player record does not know
  EXPECT_EQ(SaverData::Coin(), 1000);
  EXPECT_TRUE(log.Contains("Hero Not Owned"));
  // Granting through the record takes no coins, so the balance is still 1000 when BuySkin is tried
  // on the owned skin.
  SaverData::BuyHeroSkin(0, 3);
  HeroCard(3)->BuySkin(0, 3, 600);  // owned already
  EXPECT_EQ(SaverData::Coin(), 1000);
}

TEST_F(ShopTest, AWatchedVideoClaimsTheGiftSkin) {
  ASSERT_TRUE(OpenShop());
  // The video has to be loaded before the tap; without one the tap grants nothing, as the next
  // test shows.
  LoadVideo();
  Tap(HeroCard(4)->buyButton.get());
  ASSERT_TRUE(engine::AdNetwork::Get().placeholder());
  // While the video is on screen the skin is not owned yet: the reward depends on its end, not on
  // its start.
  EXPECT_FALSE(SaverData::SkinHeroOwned(0, 4));
  rt().RunSeconds(2.0f);  // the video plays out, the reward follows 0.5 s later
  EXPECT_TRUE(SaverData::SkinHeroOwned(0, 4));
  EXPECT_EQ(SaverData::GetCurrentSkinHero(0), 4);
  EXPECT_EQ(HeroCard(4)->equip->text, "CHOSEN");
  EXPECT_EQ(Events("ad_watch", "id", "hero_4"), 1);
  // A claim by video is reported as get_it_btn, a purchase with coins as buy_btn.
  EXPECT_EQ(Pressed("shop_creen", "get_it_btn"), 1);
}

TEST_F(ShopTest, AVideoClosedEarlyOrMissingGrantsNothing) {
  ASSERT_TRUE(OpenShop());
  LoadVideo();
  Tap(HeroCard(4)->buyButton.get());
  ASSERT_TRUE(engine::AdNetwork::Get().placeholder());
  rt().RunSeconds(0.3f);
  engine::AdNetwork::Get().Close();
  // Longer than the 0.5 s between a video's end and its reward, so a reward still on its way would
  // have arrived by now.
  rt().RunSeconds(1.5f);
  EXPECT_FALSE(SaverData::SkinHeroOwned(0, 4));
  EXPECT_EQ(Events("ad_watch"), 0);

  // Loads fail from here on, so the next tap has no video to play and the card has to go on
  // offering the claim.
  engine::AdNetwork::Get().settings.failLoads = true;
  rt().RunSeconds(1.0f);
  Tap(HeroCard(4)->buyButton.get());
  rt().RunSeconds(1.5f);
  EXPECT_FALSE(SaverData::SkinHeroOwned(0, 4));
  EXPECT_EQ(HeroCard(4)->cost->text, "CLAIM");
}

TEST_F(ShopTest, OwnedPetSkinsArePutInUseAndOthersWaitToBeSummoned) {
  SaverData::BuyPetSkin(1, 0);
  ShopPanel* shop = OpenShop();
  ASSERT_TRUE(shop);
  // headers and contents share an index: 0 is the hero page, 1 the pet page.
  Tap(shop->headers[1].get());
  ASSERT_TRUE(shop->contents[1]->activeSelf());
  EXPECT_FALSE(shop->contents[0]->activeSelf());
  EXPECT_EQ(shop->GetComponentsInChildren<ShopItemPet>().size(), 8u);
  ShopItemPet* pip = PetCard(1, 0);
  ASSERT_TRUE(pip);
  EXPECT_EQ(pip->cost->text, "Equip");
  EXPECT_EQ(pip->description->text, "A little healing sprite.\nHearts refill in 12 minutes");
  // The pet's figure in its skin, in place of the skin's picture.
  EXPECT_TRUE(pip->anim->enabled());
  EXPECT_EQ(pip->anim->skeleton().skinName(), "Skin0");
  EXPECT_FALSE(pip->icon->gameObject().activeSelf());
  Tap(pip->buyButton.get());
  EXPECT_EQ(SaverData::CurrentPetSelect(), 1);
  EXPECT_EQ(pip->cost->text, "In effect");
  // With the button off, taps cannot choose the pet in use a second time.
  EXPECT_FALSE(pip->buyButton->interactable);
  // Only pet 1 in skin 0 was granted above, so this card offers no Equip and hides its effect.
  EXPECT_EQ(PetCard(0, 1)->cost->text, "Summoning");
  EXPECT_EQ(PetCard(0, 1)->description->text, "Unknown effect");
}

TEST_F(ShopTest, BackReturnsHomeAndLeavesNoStaleStackEntry) {
  ShopPanel* shop = OpenShop();
  ASSERT_TRUE(shop);
  // The recorders start after the shop has opened, so that only events caused by Back are counted.
  leveltest::Recorder<EventKey::TurnOff> off;
  leveltest::Recorder<EventKey::CoinChanged> coins;
  Tap(shop->btnBack.get());
  EXPECT_TRUE(Open<HomePanel>());
  EXPECT_FALSE(Open<ShopPanel>());
  EXPECT_EQ(off.size(), 1u);
  ASSERT_FALSE(coins.empty());
  EXPECT_EQ(coins.last().Value, 0);  // every coin display refreshes
  EXPECT_EQ(Pressed("shop_creen", "back_btn"), 1);
  // A closed panel could still have an entry in the stack, so the stack is searched as well.
  for (Panel* p : ui()->ActivingStack()) EXPECT_NE(p, shop);
  EXPECT_EQ(ui()->Top(), Loaded<HomePanel>());
}

TEST_F(ShopTest, TheSecondBrowserSellsTheChosenSkinAtItsPrice) {
  SaverData::set_Coin(1000);
  LoadHome();
  engine::SceneObject* browser = engine::Resources::Instantiate("Prefabs/UI/ShopPanel/ShopHeroBrowser", &ui()->transform());
  ASSERT_TRUE(browser);
  auto* heroes = browser->GetComponentInChildren<ShopHeroes>();
  auto* skins = browser->GetComponentInChildren<ShopHeroSkins>();
  ASSERT_TRUE(heroes && skins);
  // The two lists refer to each other. Both are given their partner before SelectCurrent, which
  // leads to the skin list being filled too.
  skins->Initilized(nullptr, heroes);
  heroes->Initialized(nullptr, skins);
  heroes->SelectCurrent();
  ASSERT_EQ(heroes->listItems.size(), 1u);
  ASSERT_EQ(skins->listItems.size(), 7u);  // three made at first, the rest as the hero needs them
  ASSERT_TRUE(skins->itemSelect);
  EXPECT_EQ(skins->itemSelect->hardData->id, 1);  // the skin in use
  EXPECT_TRUE(skins->itemSelect->goSelected->activeSelf());
  EXPECT_FALSE(skins->btnBuy->gameObject().activeSelf());  // owned: nothing to buy

  // Index 1 is skin 2, since the ids start at 1.
  Tap(skins->listItems[1]->btnSelect.get());
  EXPECT_EQ(skins->itemSelect->hardData->id, 2);
  EXPECT_FALSE(skins->listItems[0]->goSelected->activeSelf());
  ASSERT_TRUE(skins->btnBuy->gameObject().activeSelf());
  EXPECT_EQ(skins->txtPrice->text, "600");
  EXPECT_TRUE(skins->btnBuy->interactable);
  Tap(skins->btnBuy.get());
  EXPECT_TRUE(SaverData::SkinHeroOwned(0, 2));
  EXPECT_EQ(SaverData::GetCurrentSkinHero(0), 2);
  EXPECT_EQ(SaverData::Coin(), 400);
  EXPECT_FALSE(skins->btnBuy->gameObject().activeSelf());

  Tap(skins->listItems[2]->btnSelect.get());  // 1200 with 400 coins
  EXPECT_FALSE(skins->btnBuy->interactable);
  // The button is disabled, so the method is called directly: it has to check the balance itself
  // and refuse 1200 against 400.
  skins->ButtonBuy();
  EXPECT_FALSE(SaverData::SkinHeroOwned(0, 3));
  EXPECT_EQ(SaverData::Coin(), 400);
}

}  // namespace
