// The meta-game's openers as the level flow reaches them: the rate popup half a second
// after its rule decides, and the story screens that use up the story flag.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/LevelPanelFlow.h"
#include "game/screens/GameScreens.h"
#include "game/screens/MetaPanels.h"
#include "game/screens/RateMe.h"
#include "game/state/SaverData.h"
#include "game/state/Scenes.h"
#include "tests/game/screens/ScreensTestKit.h"

namespace {

class MetaFlowTest : public screenstest::ScreensTest {
 protected:
  void Home() {
    Scenes::Register(rt());
    rt().LoadSceneNow(static_cast<int>(SceneDefined::Index::Home));
    rt().RunFrames(2);
  }
  bool RateOpen() {
    RateMe* rate = Loaded<RateMe>();
    return rate && rate->gameObject().activeSelf();
  }
};

TEST_F(MetaFlowTest, TheRatePopupOpensHalfASecondAfterItsRule) {
  Home();
  const int today = engine::Clock().LocalDayOfMonth();
  SaverData::set_LastTimeShowPopupRate(today % 31 + 1);
  SaverData::set_LevelUnlocked(LevelPanelFlow::RateMeLevel);
  LevelManager::Instance()->currentLevel = LevelPanelFlow::RateMeLevel - 1;  // its first win
  LevelPanelFlow::Of(*ui()).ShowResult(true);
  // The rule runs with the result screen and marks the day at once.
  ASSERT_TRUE(rt().RunUntil([&] { return SaverData::LastTimeShowPopupRate() == today; }, 300));
  double ruled = Now();
  EXPECT_FALSE(RateOpen());
  RunTo(ruled, 0.45);
  EXPECT_FALSE(RateOpen());
  RunTo(ruled, 0.55);
  EXPECT_TRUE(RateOpen());
  // A second win on the same day offers nothing more.
  ui()->HideAll();
  LevelPanelFlow::Of(*ui()).ShowResult(true);
  rt().RunSeconds(2);
  EXPECT_FALSE(RateOpen());
}

TEST_F(MetaFlowTest, TheStoryScreensUseUpTheStoryFlag) {
  Home();
  for (bool house : {true, false}) {
    SCOPED_TRACE(house ? "house" : "world map");
    SaverData::set_CanShowStoryHouse(true);
    SaverData::set_LevelUnlocked(2);
    if (house) MetaPanelFlow::Of(*ui()).ShowStoryHouse();
    else MetaPanelFlow::Of(*ui()).ShowStoryWorldMap();
    EXPECT_FALSE(SaverData::CanShowStoryHouse());
    // The house with no exhibit to offer ends its story where it is; the map hands over
    // to the unlocked level.
    rt().RunSeconds(4);
    if (!house) {
      EXPECT_TRUE(LevelManager::Instance()->CurLvlGO());
    }
    EXPECT_FALSE(SaverData::CanShowStoryHouse());
    ui()->HideAll();
  }
}

}  // namespace
