// The red-dot badges: the lit test of a node's digits, acknowledging, and the badge on
// the result screen's home button going off when the result is shown.
#include <gtest/gtest.h>

#include "game/level/screens/ResultPanel.h"
#include "game/screens/UNoti.h"
#include "game/state/SaverData.h"
#include "tests/game/screens/ScreensTestKit.h"

namespace {

struct LitCase {
  const char* seen;
  const char* build;
  bool lit;
};

class LitTest : public ::testing::TestWithParam<LitCase> {};

TEST_P(LitTest, ADigitAboveTheSeenOneLights) {
  UNode node;
  EXPECT_EQ(node.ComparerVersion(GetParam().seen, GetParam().build), GetParam().lit);
}

INSTANTIATE_TEST_SUITE_P(Versions, LitTest,
                         ::testing::Values(LitCase{"0", "1", true}, LitCase{"10", "01", true},
                                           LitCase{"11", "10", false}, LitCase{"", "0", true},
                                           LitCase{"5", "", false}, LitCase{"1", "10", false},
                                           LitCase{"1", "11", true}, LitCase{"000", "010", true},
                                           LitCase{"x", "1", true}, LitCase{"9", "a", false}));

class BadgeTest : public screenstest::ScreensTest {};

TEST_F(BadgeTest, AcknowledgingPutsTheDotOutUntilSomethingImproves) {
  auto home = UNode::Load("Noti/Home");
  ASSERT_TRUE(home);
  ASSERT_EQ(home->GetChilds().size(), 3u);  // gacha, shop, house
  EXPECT_EQ(home->GetChilds()[0]->GetParent(), home.get());
  EXPECT_EQ(UNode::Load("Noti/Home"), home);  // shared

  SaverData::set_Coin(0);
  SaverData::set_TimeGacha(0);
  home->Build();
  EXPECT_EQ(home->BuildVersion(), "1000000");  // the free spin, four shop skins out of reach, the house furniture and decor
  EXPECT_TRUE(home->NewVersionAvailable());
  home->Update();
  EXPECT_EQ(home->Version(), "1000000");
  EXPECT_FALSE(home->NewVersionAvailable());
  home->Build();
  EXPECT_FALSE(home->NewVersionAvailable());  // still "1": nothing new

  SaverData::set_TimeGacha(600);
  home->Build();
  home->Update();  // "0" seen now
  SaverData::set_TimeGacha(0);
  home->Build();
  EXPECT_TRUE(home->NewVersionAvailable());
  home->Reset();
  EXPECT_EQ(home->Version(), "0");
}

TEST_F(BadgeTest, ABrokenOrCircularNodeAssetIsLoggedAndSkipped) {
  EXPECT_FALSE(UNode::Load("Noti/Missing"));
  EXPECT_TRUE(log.Contains("Cannot load node at resources path: Noti/Missing"));
}

TEST_F(BadgeTest, TheResultScreenAcknowledgesItsHomeBadgeAndAGachaEventRelightsIt) {
  SaverData::set_TimeGacha(0);  // a free spin is ready: the home badge lights
  ResultPanel* result = ui()->Show<ResultPanel>(UIManagerSystem::ShowType::DissmissCurrent);
  ASSERT_TRUE(result);
  rt().Frame();
  auto* badge = result->homeButton->GetComponent<UNoti>();
  ASSERT_TRUE(badge);
  EXPECT_TRUE(badge->Active());
  EXPECT_TRUE(badge->notiGraphic.graphic->activeSelf());

  result->InitData(true);
  EXPECT_FALSE(badge->Active());
  EXPECT_FALSE(badge->notiGraphic.graphic->activeSelf());

  // The spin is taken and comes back: the gacha listener rebuilds the badge.
  SaverData::set_TimeGacha(600);
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::GachaNoti{});
  EXPECT_FALSE(badge->Active());
  badge->UpdateNode();
  SaverData::set_TimeGacha(0);
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::GachaNoti{});
  EXPECT_TRUE(badge->Active());
}

}  // namespace
