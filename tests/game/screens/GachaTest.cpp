// The gacha: the scripted first spins and their payouts, the cooldown and its countdown
// kept across a restart, and the jackpot's gift from the gift track in every case.
#include <gtest/gtest.h>

#include "game/screens/GachaPanel.h"
#include "game/screens/HomePanel.h"
#include "game/screens/SkinPopups.h"
#include "game/state/GiftFinishLevel.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "tests/game/screens/ScreensTestKit.h"

namespace {

// Drives the gacha through the home screen's own buttons, and can move the gift track so that a
// chosen kind of gift is next.
class GachaTest : public screenstest::ScreensTest {
 protected:
  GachaPanel* OpenGacha() {
    // The cooldown is cleared before the home screen loads, so the panel opens with a spin ready.
    SaverData::set_TimeGacha(0);
    LoadHome();
    rt().RunSeconds(0.2f);
    Tap(Loaded<HomePanel>()->buttonGacha.get());
    return Loaded<GachaPanel>();
  }
  // The track's head becomes the first gift of the kind `type`, by taking every gift before it.
  void HeadOfTrack(const char* type) {
    // Marks each head gift as skipped and refreshes the track until GetGift returns the wanted
    // kind. The guard ends the search after 32 gifts if that kind never comes up. The helper must
    // return void, because ASSERT_TRUE and FAIL leave only the function they stand in.
    ResourcesData* data = ResourcesData::Instance();
    for (int guard = 0; guard < 32; ++guard) {
      auto gift = data->GetGift();
      ASSERT_TRUE(gift);
      if (std::string(gift->Action()->TypeName()) == type) return;
      SaverData::AddNewIDRewardSkip(gift->Action()->GetID());
      data->Gifts()->UpdateData();
    }
    FAIL() << "no " << type << " on the track";
  }
};

// The symbols on the three reels and the value Gift must return for them.
struct PayCase {
  int r1, r2, r3, prize;
};
class GachaPayTest : public ::testing::TestWithParam<PayCase> {};

TEST_P(GachaPayTest, EachCombinationPaysItsPrize) {
  // A bare panel without a scene is enough, since Gift is handed all three symbols.
  GachaPanel panel;
  const PayCase& c = GetParam();
  EXPECT_EQ(panel.Gift(c.r1, c.r2, c.r3), c.prize);
}

// A pair on the first two reels pays by its symbol: {1, 1, 0} and {1, 1, 2} both give 250. Three
// different symbols give 50 in either order tried, and three 2s give -1 instead of a coin amount.
INSTANTIATE_TEST_SUITE_P(Combinations, GachaPayTest,
                         ::testing::Values(PayCase{0, 0, 1, 200}, PayCase{0, 0, 0, 500}, PayCase{1, 1, 0, 250},
                                           PayCase{1, 1, 1, 1000}, PayCase{2, 2, 0, 100}, PayCase{0, 1, 2, 50},
                                           PayCase{2, 2, 2, -1}, PayCase{1, 1, 2, 250}, PayCase{0, 2, 1, 50}));

TEST_F(GachaTest, TheFirstSpinPaysFiveHundredAndRestartsTheCountdown) {
  SaverData::set_Coin(0);
  GachaPanel* gacha = OpenGacha();
  ASSERT_TRUE(gacha && gacha->gameObject().activeInHierarchy());
  // Later waits are measured from this moment, not from one another, so their small margins don't
  // add up.
  double start = Now();
  Tap(gacha->buttonStart.get());
  EXPECT_TRUE(UIManagerSystem::IsLock());
  // The spin is counted and the cooldown set at the tap, before any result is shown.
  EXPECT_EQ(SaverData::SpinCountGacha(), 1);
  EXPECT_EQ(SaverData::TimeGacha(), 600);
  RunTo(start, GachaPanel::CoinsDelay + 0.05f);
  EXPECT_FALSE(UIManagerSystem::IsLock());
  EXPECT_EQ(gacha->resultTxt->text, "500");
  // The text shows the prize before the coins arrive: they are credited only CoinCreditDelay
  // later.
  EXPECT_EQ(SaverData::Coin(), 0);
  RunTo(start, GachaPanel::CoinsDelay + GachaPanel::CoinCreditDelay + 0.05f);
  EXPECT_EQ(SaverData::Coin(), 500);
  for (auto& row : gacha->rows) EXPECT_NEAR(row->transform().localPosition().y, -630, 1);  // symbol 0 on every reel
  RunTo(start, 4.2f);
  EXPECT_TRUE(gacha->timeTxt->gameObject().activeSelf());
  EXPECT_EQ(gacha->timeTxt->text, HomePanel::CountDownText(SaverData::TimeGacha()));
  EXPECT_LT(SaverData::TimeGacha(), 600);

  Tap(gacha->buttonStart.get());
  EXPECT_EQ(Toast(), "ON COOLDOWN");
  // The refused tap must not use up a spin, so the count stays at 1.
  EXPECT_EQ(SaverData::SpinCountGacha(), 1);

  // The countdown is saved with the configuration and read back.
  int64_t left = SaverData::TimeGacha();
  SaverData::SaveConfigInGame();
  // Zeroing the value in memory proves that the one read back comes from the saved configuration.
  SaverData::set_TimeGacha(0);
  SaverData::LoadConfigInGame();
  EXPECT_EQ(SaverData::TimeGacha(), left);
}

TEST_F(GachaTest, RandomSpinsNeverShowTheThirdSymbol) {
  GachaPanel panel;
  panel.percentCoin = 55;
  panel.percentBag = 100;
  // The result is random, so a single draw would show little; 400 make a stray third symbol likely
  // to appear.
  for (int i = 0; i < 400; ++i) EXPECT_NE(panel.RandomResult(), 2);
}

TEST_F(GachaTest, AJackpotHeroSkinOpensTheSkinPopupAndAdvancesTheTrack) {
  GachaPanel* gacha = OpenGacha();
  ASSERT_TRUE(gacha);
  HeadOfTrack("GiftActionHero");
  // Taken before the spin, because the jackpot moves the track on and GetGift would then return
  // another gift.
  auto* hero = dynamic_cast<GiftActionHero*>(ResourcesData::Instance()->GetGift()->Action());
  // Read after HeadOfTrack has finished, so the expected step of 1 belongs to the jackpot alone.
  int index = SaverData::IndexGift();
  SaverData::set_SpinCountGacha(2);  // the scripted jackpot
  double start = Now();
  Tap(gacha->buttonStart.get());
  RunTo(start, GachaPanel::JackpotDelay + 0.1f);
  EXPECT_TRUE(SaverData::SkinHeroOwned(hero->indexHero, hero->indexSkin));
  EXPECT_EQ(SaverData::IndexGift(), index + 1);
  GachaSkinPopup* popup = Loaded<GachaSkinPopup>();
  ASSERT_TRUE(popup && popup->gameObject().activeInHierarchy());
  EXPECT_NE(SaverData::GetCurrentSkinHero(hero->indexHero), hero->indexSkin);  // owned, not yet in use
  // Equip reports the take only, and puts the skin in use.
  Tap(popup->buttonEquip.get());
  EXPECT_EQ(SaverData::GetCurrentSkinHero(hero->indexHero), hero->indexSkin);
  EXPECT_EQ(Toast(), "EQUIPPED");
  // Equipping must log one press of the accept button and none of the refusing one.
  EXPECT_EQ(Pressed("announce_screen", "get_it_btn"), 1);
  EXPECT_EQ(Pressed("announce_screen", "lose_it_btn"), 0);
}

// Two jackpots in one test: the first takes a pet from the track, the second finds the track
// empty.
TEST_F(GachaTest, AJackpotPetIsGrantedAndAnEmptyTrackGrantsNothing) {
  GachaPanel* gacha = OpenGacha();
  ASSERT_TRUE(gacha);
  HeadOfTrack("GiftActionPet");
  auto* pet = dynamic_cast<GiftActionPet*>(ResourcesData::Instance()->GetGift()->Action());
  int index = SaverData::IndexGift();
  SaverData::set_SpinCountGacha(2);
  double start = Now();
  Tap(gacha->buttonStart.get());
  RunTo(start, GachaPanel::JackpotDelay + 0.1f);
  EXPECT_TRUE(SaverData::SkinPetOwned(pet->indexPet, pet->indexSkin));
  EXPECT_EQ(SaverData::IndexGift(), index + 1);

  // Nothing on the track: the spin is spent, nothing is granted, the track stays.
  GiftFinishLevel* gifts = ResourcesData::Instance()->Gifts();
  // A copy of the designed gifts, put back at the end because the track belongs to the shared
  // ResourcesData instance.
  auto designed = gifts->data;
  gifts->data.clear();
  // `data` and `Data()` are cleared separately, so that neither list still offers a gift.
  gifts->Data().clear();
  // The first spin restarted the cooldown, so it is cleared again before the panel is reopened.
  SaverData::set_TimeGacha(0);
  gacha->OnClose();
  rt().RunSeconds(0.3f);
  Tap(Loaded<HomePanel>()->buttonGacha.get());
  // The first jackpot moved the spin count on, so it is set back to reach the scripted jackpot
  // again.
  SaverData::set_SpinCountGacha(2);
  start = Now();
  Tap(gacha->buttonStart.get());
  RunTo(start, GachaPanel::JackpotDelay + 0.1f);
  // Still one step past the start, from the pet alone. The screen must also be unlocked, so an
  // empty track can't leave the player stuck.
  EXPECT_EQ(SaverData::IndexGift(), index + 1);
  EXPECT_FALSE(UIManagerSystem::IsLock());
  EXPECT_TRUE(log.Contains("the jackpot grants nothing"));
  gifts->data = designed;
}

}  // namespace
