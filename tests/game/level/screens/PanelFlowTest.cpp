// The level's side of the panel manager: the gift meter and the rate-popup pacing after
// a win, neither after a loss.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Clock.h"
#include "game/level/screens/ResultPanel.h"
#include "game/state/SaverData.h"
#include "tests/game/level/screens/ScreenTestKit.h"

namespace {

using leveltest::Recorder;

class PanelFlowTest : public screentest::ScreenTest {
 protected:
  static int Today() { return engine::Clock().LocalDayOfMonth(); }
  // A day number from 1 to 31 that is never today's: 15 gives 16 and 31 wraps to 1.
  static int OtherDay() { return Today() % 31 + 1; }
};

// `unlocked` is a count and `current` a zero-based index, so a first win has `unlocked` equal to
// `current` + 1, as in 7 and 6. With 7 and 2 an older level was replayed.
struct RateCase {
  const char* name;
  bool shownToday;  // the rate day is today's day number
  int unlocked;
  int current;
  int winsToday;
  bool opens;
};

class RateRuleTest : public PanelFlowTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateRuleTest, OffersTheRatingOnTheSeventhFirstWinOrTheThirdNewWinOfADay) {
  const RateCase& c = GetParam();
  SaverData::set_LastTimeShowPopupRate(c.shownToday ? Today() : OtherDay());
  SaverData::set_LevelUnlocked(c.unlocked);
  SaverData::set_NumberTimePlayOnDay(c.winsToday);
  // Set directly, with no level loaded: the rule is fed from this index and the saved values.
  manager()->currentLevel = c.current;
  flow().ShowResult(true);
  rt().RunSeconds(1.2f);
  if (c.opens) {
    EXPECT_EQ(SaverData::LastTimeShowPopupRate(), Today());
    EXPECT_EQ(SaverData::NumberTimePlayOnDay(), INT_MIN);  // cannot pass two again today
  } else {
    // Without an offer neither saved value may move, so a refused offer doesn't use up the day.
    EXPECT_EQ(SaverData::LastTimeShowPopupRate(), c.shownToday ? Today() : OtherDay());
    EXPECT_EQ(SaverData::NumberTimePlayOnDay(), c.winsToday);
  }
}

// The refusing rows pair with the offering ones: 2 wins against 3 at the same level, a replay
// against a first win at seven unlocked. The last row has 9 wins and is still refused, because the
// day already matches.
INSTANTIATE_TEST_SUITE_P(
    Wins, RateRuleTest,
    ::testing::Values(RateCase{"SeventhFirstWin", false, 7, 6, 1, true},
                      RateCase{"SeventhReplayed", false, 7, 2, 1, false},
                      RateCase{"ThirdNewWinToday", false, 12, 11, 3, true},
                      RateCase{"SecondNewWinToday", false, 12, 11, 2, false},
                      RateCase{"BelowSeven", false, 6, 5, 5, false},
                      RateCase{"AlreadyOfferedToday", true, 7, 6, 9, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelFlowTest, OnlyAWinMovesTheGiftMeter) {
  SaverData::set_LastTimeShowPopupRate(OtherDay());
  SaverData::set_LevelUnlocked(12);
  SaverData::set_NumberTimePlayOnDay(5);
  Recorder<EventKey::PercentGiftChange> gift;
  flow().ShowResult(false);
  rt().RunSeconds(2);
  EXPECT_TRUE(gift.empty());
  // An offer would have replaced the 5 with INT_MIN, so the unchanged count also shows that the
  // loss offered no rating.
  EXPECT_EQ(SaverData::NumberTimePlayOnDay(), 5);

  // Read before the win is shown, since that moves the saved percentage and the event has to start
  // from the old value.
  float before = SaverData::PercentGift();
  flow().ShowResult(true);
  rt().RunSeconds(1);
  ASSERT_EQ(gift.size(), 1u);
  EXPECT_FLOAT_EQ(gift.last().From, before);
  EXPECT_GT(gift.last().To, before);
  EXPECT_FALSE(gift.last().isNow);
}

}  // namespace
