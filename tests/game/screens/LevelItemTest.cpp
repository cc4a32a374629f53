// The level items of the level list: played, current or locked for the highest unlocked
// level, the story mark, and what a tap on each does.
#include <gtest/gtest.h>

#include "engine/io/Resources.h"
#include "game/level/LevelManager.h"
#include "game/screens/worldmap/ItemLevelWorldMap.h"
#include "game/state/SaverData.h"
#include "tests/game/screens/ScreensTestKit.h"

namespace {

using leveltest::Recorder;

struct ItemCase {
  const char* name;
  int unlocked;  // SaverData::LevelUnlocked, 0-based
  int number;    // the item's 1-based level number
  const char* look;  // "played", "current" or "locked"
  const char* text;
  bool story;
  bool starts;  // a tap builds its level (levels 1 to 10 ship)
};

class LevelItemTest : public screenstest::ScreensTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(LevelItemTest, ShowsItsStateAndStartsOnlyAnUnlockedLevel) {
  const ItemCase& c = GetParam();
  Spawn("LevelPlay/LevelManager");
  SaverData::set_LevelUnlocked(c.unlocked);
  engine::SceneObject* o = engine::Resources::Instantiate("Prefabs/UI/ProcessLevelsPopup/ItemLevelZone",
                                                          &ui()->transform());
  ASSERT_TRUE(o);
  auto* item = o->GetComponent<ItemLevelWorldMap>();
  ASSERT_TRUE(item);
  item->set_index(c.number);
  item->InitData();
  std::string look = c.look;
  EXPECT_EQ(item->brown->activeSelf(), look == "played");
  EXPECT_EQ(item->blue->activeSelf(), look == "current");
  EXPECT_EQ(item->gray->activeSelf(), look == "locked");
  EXPECT_EQ(item->numberTxt->text, c.text);
  EXPECT_EQ(item->story->activeSelf(), c.story);

  Recorder<EventKey::StartNewLevel> started;
  Tap(item);
  if (!c.starts) {
    EXPECT_TRUE(started.empty());
    return;
  }
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.last().Level, c.number - 1);
  EXPECT_FALSE(LevelManager::Instance()->IsPlayNormal());

  // Bound again for another zone, it keeps one tap action.
  item->InitData();
  LevelManager::Instance()->Clear();
  Tap(item);
  EXPECT_EQ(started.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    States, LevelItemTest,
    ::testing::Values(ItemCase{"PlayedWithStory", 3, 1, "played", "1", true, true},
                      ItemCase{"Played", 3, 3, "played", "3", false, true},
                      ItemCase{"Current", 3, 4, "current", "4", false, true},
                      ItemCase{"Locked", 3, 5, "locked", "?", false, false},
                      ItemCase{"CurrentWithStory", 9, 10, "current", "10", true, true},
                      ItemCase{"LockedStoryHidden", 8, 10, "locked", "?", false, false},
                      ItemCase{"FirstOfAll", 0, 1, "current", "1", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
