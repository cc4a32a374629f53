// The gift meter on the result screen and the announcement of the gift it grants.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/services/AdNetwork.h"
#include "game/level/screens/ResultPanel.h"
#include "game/screens/ItemGiftPercent.h"
#include "game/screens/SkinPopups.h"
#include "game/state/Mediation.h"
#include "game/state/SaverData.h"
#include "tests/game/screens/ScreensTestKit.h"

namespace {

// Checks the rounding of the percent label from a table of cases, then runs the meter inside a
// shown ResultPanel and lastly the popup that offers a skin. PercentGiftChange events reach the
// meter, which holds them until UpdateData plays them, or plays them at once when isNow is set.
// The meter tests then run time and read the slider, the label and SaverData, so a change has to
// be dispatched before UpdateData, and time has to pass after it.
struct TextCase {
  float value;
  const char* text;
};

class PercentTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PercentTextTest, RoundsAHalfAwayFromZero) {
  EXPECT_EQ(ItemGiftPercent::PercentText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, PercentTextTest,
                         ::testing::Values(TextCase{0, "0%"}, TextCase{0.4f, "0%"}, TextCase{12.5f, "13%"},
                                           TextCase{99.5f, "100%"}, TextCase{100, "100%"}));

class GiftMeterTest : public screenstest::ScreensTest {
 protected:
  ItemGiftPercent* Meter() {
    ResultPanel* result = ui()->Show<ResultPanel>(UIManagerSystem::ShowType::DissmissCurrent);
    // ASSERT_TRUE needs a void function, so this helper records the failure and returns null for
    // the caller's own ASSERT_TRUE to stop on.
    EXPECT_TRUE(result);
    if (!result) return nullptr;
    result->rectResulth->gameObject().SetActive(true);  // as a win's entrance shows it
    return result->GetComponentInChildren<ItemGiftPercent>();
  }
  void Change(float from, float to, bool now = false) {
    EventKey::PercentGiftChange c;
    c.From = from;
    c.To = to;
    c.isNow = now;
    Zeph::EventDispatcher::Instance()->Dispatch(c);
  }
};

TEST_F(GiftMeterTest, AFullBarGrantsTheHeadGiftAndStartsAgainFromZero) {
  SaverData::set_PercentGift(130);
  // Read before the change, because granting the gift moves the index on by one.
  int index = SaverData::IndexGift();
  ItemGiftPercent* meter = Meter();
  ASSERT_TRUE(meter);
  EXPECT_EQ(meter->percentGift->text, "100%");  // a saved full meter shows full
  EXPECT_TRUE(meter->imgReward->gameObject().activeSelf());

  Change(80, 130);
  meter->UpdateData();
  rt().RunSeconds(0.25f);
  float mid = meter->slider->value();
  // After 0.25 s the slider must be under way, past its start at 80 but not yet full; the grant is
  // expected by 0.55 s.
  EXPECT_GT(mid, 80);
  EXPECT_LT(mid, 100);
  rt().RunSeconds(0.3f);
  // The 30 beyond 100 are lost; the head gift (pet 0's first skin) is offered.
  EXPECT_EQ(SaverData::PercentGift(), 0);
  EXPECT_EQ(SaverData::IndexGift(), index + 1);
  EXPECT_NE(std::find(SaverData::GiftHaveNotGot().begin(), SaverData::GiftHaveNotGot().end(), index),
            SaverData::GiftHaveNotGot().end());
  auto& skip = SaverData::GiftSkipID();
  EXPECT_NE(std::find(skip.begin(), skip.end(), "p00"), skip.end());
  auto* announce = Loaded<AnnouncePopup>();
  ASSERT_TRUE(announce);
  EXPECT_EQ(ui()->Top(), announce);
  EXPECT_FALSE(announce->isHero);
  rt().RunSeconds(0.3f);
  EXPECT_EQ(meter->percentGift->text, "0%");

  // A second UpdateData for the same change animates nothing.
  meter->UpdateData();
  rt().RunSeconds(0.6f);
  EXPECT_EQ(SaverData::IndexGift(), index + 1);
}

TEST_F(GiftMeterTest, OnlyTheLastChangeIsAnimatedAndAnUrgentOneAtOnce) {
  ItemGiftPercent* meter = Meter();
  ASSERT_TRUE(meter);
  Change(0, 0);
  meter->UpdateData();
  EXPECT_FALSE(meter->isActive);

  // Both changes wait for one UpdateData, and the second replaces the first, so the label ends at
  // 40%.
  Change(10, 20);
  Change(20, 40);
  meter->UpdateData();
  rt().RunSeconds(0.6f);
  EXPECT_EQ(meter->percentGift->text, "40%");

  Change(40, 60, true);
  // No UpdateData is called here: isNow alone starts the animation.
  EXPECT_TRUE(meter->isActive);
  rt().RunSeconds(0.6f);
  EXPECT_EQ(meter->percentGift->text, "60%");
}

TEST_F(GiftMeterTest, APetOfferedByTheAnnouncementGrantsThePetSkin) {
  Mediation* ads = Mediation::Instance();
  ASSERT_TRUE(rt().RunUntil([&] { return ads->HasRewardVideo(); }, 600));
  int heroSkin = SaverData::CurrentSkinHeroSelect();
  bool owned = SaverData::SkinPetOwned(1, 1);
  // Without this precondition the ownership check at the end would pass with nothing granted.
  ASSERT_FALSE(owned);
  int finished = 0;
  auto* popup = ui()->Show<AnnouncePopup>(UIManagerSystem::ShowType::KeepCurrent);
  ASSERT_TRUE(popup);
  popup->InitData(SkinOffer{1, 1, false}, [&] { ++finished; });
  rt().RunSeconds(0.5f);
  Tap(popup->buttonGetIt.get());
  ASSERT_TRUE(engine::AdNetwork::Get().placeholder());
  ASSERT_TRUE(rt().RunUntil([] { return !engine::AdNetwork::Get().placeholder(); }, 300));
  rt().RunSeconds(0.6f);
  EXPECT_TRUE(SaverData::SkinPetOwned(1, 1));
  EXPECT_EQ(SaverData::CurrentSkinHeroSelect(), heroSkin);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(finished, 1);
}

}  // namespace
