// The level list: which zone it opens at, the item that grows, where it scrolls, the
// automatic start in normal play and the zone browser.
#include <gtest/gtest.h>

#include "game/level/screens/ProcessLevelsPopup.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "tests/game/level/screens/ScreenTestKit.h"

namespace {

using leveltest::Recorder;

// Fixture for the list's tests. `Open` asks the panel flow for the list instead of creating it
// directly, so the flow's own handling is exercised too. With false the list focuses on a level
// and starts it by itself; with true it stays open for browsing.
class LevelListTest : public screentest::ScreenTest {
 protected:
  ProcessLevelsPopup* Open(bool isNormal) {
    flow().ShowProcessLevel(isNormal);
    return ui()->GetPanel<ProcessLevelsPopup>();
  }
};

// One row per progress state. The started index is `unlocked` capped at the last level, its zone
// is that index divided by 50, and the grown child is the remainder: 190 unlocked gives level 189,
// zone 3, child 39.
struct ZoneCase {
  const char* name;
  int unlocked;
  int zone;
  const char* zoneName;
  int items;
  int grown;     // child of the content that grows
  float scroll;  // content y once focused
  int started;   // level index the list starts
};

class AutoStartTest : public LevelListTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(AutoStartTest, OpensAtTheZoneOfTheLevelToPlayGrowsItsItemAndStartsIt) {
  const ZoneCase& c = GetParam();
  SaverData::set_LevelUnlocked(c.unlocked);
  Recorder<EventKey::StartNewLevel> started;
  // Taken before the list opens, so the times below count from the request itself.
  double t0 = Now();
  ProcessLevelsPopup* list = Open(false);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->currentZone, c.zone);
  EXPECT_EQ(list->nameZone->text, c.zoneName);
  EXPECT_FALSE(list->buttonClose->gameObject().activeSelf());
  EXPECT_FALSE(list->buttonNext->gameObject().activeSelf());
  engine::Transform* content = list->content.get();
  ASSERT_EQ(content->childCount(), c.items);

  // At 0.6 s the growth and the scroll must be finished while the start, due at 0.75 s, must not
  // have happened yet.
  RunTo(t0, 0.6);
  EXPECT_NEAR(content->GetChild(c.grown)->localScale().x, 1.3f, 1e-4f);
  for (int i = 0; i < content->childCount(); ++i) {
    if (i != c.grown) {
      EXPECT_EQ(content->GetChild(i)->localScale().x, 1.0f) << i;
    }
  }
  EXPECT_NEAR(content->localPosition().y, c.scroll, 1e-4f);
  EXPECT_TRUE(started.empty());

  RunTo(t0, 0.78);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.last().Level, c.started);
  // The tolerance is just under two frames of 1/60 s, since the start can only land on a frame.
  EXPECT_NEAR(started.entries[0].at - t0, 0.75, 0.03);
  EXPECT_TRUE(manager()->IsPlayNormal());
  EXPECT_FALSE(list->gameObject().activeSelf());  // the in-level panel took its place
}

// The rows sit on the edges: index 4 leaves the content at 0 while index 5 moves it to 130, 50 is
// the first index of the second zone, and 190 lies one past the last index.
INSTANTIATE_TEST_SUITE_P(
    Unlocked, AutoStartTest,
    ::testing::Values(ZoneCase{"First", 0, 0, "New York", 50, 0, 0, 0},
                      ZoneCase{"Fifth", 4, 0, "New York", 50, 4, 0, 4},
                      ZoneCase{"Sixth", 5, 0, "New York", 50, 5, 130, 5},
                      ZoneCase{"SecondZone", 50, 1, "Paris", 50, 0, 0, 50},
                      ZoneCase{"AllDone", 190, 3, "Rome", 40, 39, 1170, 189}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelListTest, BrowsingGrowsNothingStartsNothingAndStopsAtTheEnds) {
  Recorder<EventKey::StartNewLevel> started;
  ProcessLevelsPopup* list = Open(true);
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->buttonClose->gameObject().activeSelf());
  EXPECT_FALSE(list->buttonPrevious->interactable);
  EXPECT_TRUE(list->buttonNext->interactable);
  // Twice the 0.75 s after which the automatic start would have come, so an empty recorder means
  // that it is off.
  rt().RunSeconds(1.5f);
  EXPECT_TRUE(started.empty());
  for (int i = 0; i < list->content->childCount(); ++i) EXPECT_EQ(list->content->GetChild(i)->localScale().x, 1.0f);

  // Three taps on next reach the last zone, whose shorter list reuses the items.
  for (int i = 0; i < 3; ++i) Tap(list->buttonNext.get());
  EXPECT_EQ(list->currentZone, 3);
  EXPECT_EQ(list->nameZone->text, "Rome");
  EXPECT_FALSE(list->buttonNext->interactable);
  EXPECT_TRUE(list->buttonPrevious->interactable);
  // The ten items that the 40 levels of the last zone don't need stay as inactive children, so
  // only the count of active ones tells the length of the list.
  EXPECT_EQ(list->content->childCount(), 50);
  int shown = 0;
  for (int i = 0; i < list->content->childCount(); ++i) shown += list->content->GetChild(i)->gameObject().activeSelf();
  EXPECT_EQ(shown, 40);
  // Called directly because the button no longer takes taps here: the method has to hold the upper
  // bound by itself.
  list->ButtonNextZone();
  EXPECT_EQ(list->currentZone, 3);

  Recorder<EventKey::TurnOff> off;
  Tap(list->buttonClose.get());
  EXPECT_FALSE(list->gameObject().activeSelf());
  EXPECT_EQ(off.size(), 1u);
  EXPECT_TRUE(started.empty());
}

TEST_F(LevelListTest, AZoneWithoutARecordKeepsTheListAndLogs) {
  ProcessLevelsPopup* list = Open(true);
  ASSERT_TRUE(list);
  // Zones run from 0 to 3, so 7 has no record. `currentZone` takes the new number all the same,
  // while the name keeps the text of zone 0 from the opening.
  list->InitData(true, 7);
  EXPECT_EQ(list->currentZone, 7);
  EXPECT_EQ(list->nameZone->text, "New York");
  EXPECT_TRUE(log.Contains("no zone record for zone 7"));
}

}  // namespace
