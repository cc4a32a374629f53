// The home screen: its level label, the free-spin countdown restored once per return,
// its buttons, and the red-dot badges on the shop, house and gacha buttons, which
// persist with the player's data.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/io/Prefs.h"
#include "game/screens/GachaPanel.h"
#include "game/screens/HomePanel.h"
#include "game/screens/SettingPopup.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/UNoti.h"
#include "game/state/SaverData.h"
#include "game/state/Tracking.h"
#include "tests/game/screens/ScreensTestKit.h"

namespace {

constexpr int64_t kNow = 1767225600;

class HomeScreenTest : public screenstest::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    auto clock = std::make_unique<engine::ManualClock>(kNow);
    clock_ = clock.get();
    rt().SetClock(std::move(clock));
  }
  HomePanel* Home() { return Loaded<HomePanel>(); }
  engine::ManualClock* clock_ = nullptr;
};

struct LevelCase {
  int unlocked;
  const char* text;
};
class HomeLevelTest : public HomeScreenTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(HomeLevelTest, ShowsTheNextLevelUpToTheLast) {
  SaverData::set_LevelUnlocked(GetParam().unlocked);
  LoadHome();
  ASSERT_TRUE(Home());
  EXPECT_EQ(Home()->levelText->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Levels, HomeLevelTest,
                         ::testing::Values(LevelCase{0, "Level 1"}, LevelCase{189, "Level 190"},
                                           LevelCase{190, "Level 190"}, LevelCase{400, "Level 190"}));

TEST_F(HomeScreenTest, TheTimeAwayIsTakenFromTheCountdownOncePerReturn) {
  SaverData::set_TimeGacha(300);
  SaverData::set_LastTimePlayGame(kNow - 120);
  LoadHome();
  rt().RunSeconds(HomePanel::CheckGachaDelay + 1.05f);
  EXPECT_EQ(Home()->coundDownGacha->text, "02:59");
  EXPECT_EQ(SaverData::TimeGacha(), 179);

  // The home screen is built again (a scene load): the countdown goes on where it was.
  LoadHome();
  rt().RunSeconds(HomePanel::CheckGachaDelay + 0.05f);
  EXPECT_GE(SaverData::TimeGacha(), 177);
  EXPECT_LE(SaverData::TimeGacha(), 179);
  EXPECT_EQ(HomePanel::CountDownText(600), "10:00");
  EXPECT_EQ(HomePanel::CountDownText(3725), "02:05");  // hours are not shown
}

TEST_F(HomeScreenTest, AReadySpinReadsFreeSpinAndOpensTheGachaWhileACooldownOnlyToasts) {
  SaverData::set_TimeGacha(0);
  LoadHome();
  rt().RunSeconds(0.2f);
  EXPECT_EQ(Home()->coundDownGacha->text, HomePanel::FreeSpin);
  Tap(Home()->buttonGacha.get());
  EXPECT_TRUE(Open<GachaPanel>());
  Loaded<GachaPanel>()->OnClose();
  rt().RunSeconds(0.3f);

  SaverData::set_TimeGacha(1);
  Tap(Home()->buttonGacha.get());
  EXPECT_EQ(Toast(), "ON COOLDOWN");
  EXPECT_FALSE(Open<GachaPanel>());
}

TEST_F(HomeScreenTest, ASpinThatBecomesReadyLightsTheGachaBadge) {
  SaverData::set_TimeGacha(2);
  SaverData::set_LastTimePlayGame(kNow);
  LoadHome();
  LoadHome();  // a home screen built again: listeners of the first one are gone
  auto* gacha = Home()->buttonGacha->GetComponent<UNoti>();
  ASSERT_TRUE(gacha);
  rt().RunSeconds(0.5f);
  EXPECT_FALSE(gacha->Active());
  rt().RunSeconds(2.5f);
  EXPECT_EQ(SaverData::TimeGacha(), 0);
  EXPECT_EQ(Home()->coundDownGacha->text, HomePanel::FreeSpin);
  EXPECT_TRUE(gacha->Active());
  // A spin restarts the countdown: the badge goes out.
  Tap(Home()->buttonGacha.get());
  Tap(Loaded<GachaPanel>()->buttonStart.get());
  rt().RunSeconds(0.2f);
  EXPECT_FALSE(gacha->Active());
}

TEST_F(HomeScreenTest, TheButtonsOpenTheirScreensAndReportThePress) {
  SaverData::set_LevelUnlocked(4);
  LoadHome();
  Tap(Home()->buttonMyHouse.get());
  EXPECT_EQ(Toast(), "COMPLETE LEVEL 5 TO UNLOCK!");
  EXPECT_EQ(Pressed("home_screen", "open_myhouse_btn"), 1);

  Tap(Home()->settingButton.get());
  EXPECT_TRUE(Open<SettingPopup>());
  EXPECT_EQ(Pressed("home_screen", "open_setting_btn"), 1);
  Loaded<SettingPopup>()->OnClose();
  rt().RunSeconds(0.4f);

  Tap(Home()->buttonShop.get());
  EXPECT_TRUE(Open<ShopPanel>());
  EXPECT_FALSE(Open<HomePanel>());
  EXPECT_EQ(Pressed("home_screen", " open_shop_btn"), 1);  // the id starts with a blank
}

TEST_F(HomeScreenTest, WhatTheBalanceAffordsLightsTheShopBadgeEachTimeHomeComesBack) {
  SaverData::set_Coin(1000);
  LoadHome();
  auto* shop = Home()->buttonShop->GetComponent<UNoti>();
  ASSERT_TRUE(shop);
  EXPECT_TRUE(shop->Active());  // skin 2 costs 600
  EXPECT_TRUE(shop->notiGraphic.graphic->activeSelf());
  shop->UpdateNode();
  EXPECT_FALSE(shop->Active());

  Tap(Home()->buttonShop.get());
  Tap(Loaded<ShopPanel>()->btnBack.get());
  ASSERT_TRUE(Open<HomePanel>());
  EXPECT_FALSE(Open<ShopPanel>());
  EXPECT_TRUE(shop->Active());
  EXPECT_EQ(SaverData::Coin(), 1000);

  // At the cost exactly the badge lights, as the shop sells there; one coin less it does not.
  SaverData::set_Coin(600);
  EXPECT_EQ(UNode::Load("Noti/ShopSkin2")->BuildVersion(), "1");
  SaverData::set_Coin(599);
  EXPECT_EQ(UNode::Load("Noti/ShopSkin2")->BuildVersion(), "0");
}

TEST_F(HomeScreenTest, SeenVersionsAreStoredAndComeBackInTheNextRun) {
  SaverData::set_TimeGacha(0);
  SaverData::set_Coin(700);
  LoadHome();
  auto home = UNode::Load("Noti/Home");
  home->Build();
  home->Update();
  std::string saved = engine::Prefs::GetString(UNodeData::PrefsKey);
  auto j = engine::json::parse(saved);
  ASSERT_TRUE(j.contains("d"));
  ASSERT_EQ(j["d"].size(), 1u);
  EXPECT_EQ(j["d"][0]["i"], "home");
  EXPECT_EQ(j["d"][0]["d"][0], home->Version());
  EXPECT_EQ(home->Version(), "1100000");

  // A new run loads the nodes afresh and reads their seen versions from the store.
  UNode::UnloadAll();
  ASSERT_TRUE(UNodeData::Game());
  EXPECT_EQ(UNode::Load("Noti/Home")->Version(), "1100000");
  UNode::Load("Noti/Home")->Build();
  EXPECT_FALSE(UNode::Load("Noti/Home")->NewVersionAvailable());

  // Unreadable or empty text starts every badge unseen.
  UNodeData* data = UNodeData::Game();
  data->LoadFromJson("{broken");
  EXPECT_EQ(UNode::Load("Noti/Home")->Version(), "0");
  data->LoadFromJson("");
  EXPECT_EQ(data->SaveToJson(), R"({"d":[{"i":"home","d":["0","0","0","0","0","0","0","0"]}]})");
  // A saved tree with fewer versions than nodes resets the rest.
  data->LoadFromJson(R"({"d":[{"i":"home","d":["101","1"]}]})");
  EXPECT_EQ(UNode::Load("Noti/Home")->Version(), "101");
  EXPECT_EQ(UNode::Load("Noti/Gacha")->Version(), "1");
  EXPECT_EQ(UNode::Load("Noti/Shop")->Version(), "0");
}

}  // namespace
