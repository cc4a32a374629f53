// The house's story mode and its exhibit offer, in every branch: taken by video, let go,
// nothing to offer, a second story over the first, and the intro run beside the offer.
#include <gtest/gtest.h>

#include "game/level/LevelManager.h"
#include "game/screens/GameScreens.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/UIManagerSystem.h"
#include "tests/game/screens/HouseSlotProbe.h"
#include "tests/game/screens/HouseTestKit.h"

namespace {

using housetest::HouseTest;
using housetest::SlotsOf;
using leveltest::Recorder;

class HouseStoryTest : public HouseTest {
 protected:
  // Furniture 0 becomes the exhibit of unlocked level `level` (a level that ships).
  void SetUp() override {
    HouseTest::SetUp();
    MyHouseHardData* data = ResourcesData::Instance()->Houses();
    ASSERT_TRUE(data);
    saved_ = data->levelsExhibits;
    data->levelsExhibits.at(0) = kLevel;
  }
  void TearDown() override {
    ResourcesData::Instance()->Houses()->levelsExhibits = saved_;
    HouseTest::TearDown();
  }
  // The story manager's way in: every panel hidden, then the house in story mode.
  MyHousePanel* StartStory() {
    ui()->HideAll();
    MetaPanelFlow::Of(*ui()).ShowStoryHouse();
    return Loaded<MyHousePanel>();
  }
  static constexpr int kLevel = 3;
  std::vector<int> saved_;
};

TEST_F(HouseStoryTest, OffersTheExhibitOfTheLevelAndLettingItGoLoadsTheLevelOnce) {
  BuildHome(kLevel, 0);
  SaverData::set_FirstTimeHouse(false);
  Recorder<EventKey::StartExhibits> started;
  Recorder<EventKey::ForcusItemUnlock> focus;
  Recorder<EventKey::LoseItExhibits> lost;
  Recorder<EventKey::StartNewLevel> levels;
  MyHousePanel* panel = StartStory();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->IsStory());
  EXPECT_FALSE(panel->btnBack->gameObject().activeSelf());
  rt().RunSeconds(0.9f);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.last().idItem, 0);
  ASSERT_FALSE(focus.empty());
  EXPECT_EQ(focus.last().zone, 1);
  EXPECT_EQ(SlotsOf(House()).at(0).buttonScale, 0);
  ExhibitsPopup* popup = Loaded<ExhibitsPopup>();
  ASSERT_TRUE(popup);
  ASSERT_EQ(ui()->Top(), popup);
  EXPECT_EQ(popup->idExhibits, 0);

  Tap(popup->buttonLoseIt.get());
  EXPECT_FALSE(popup->gameObject().activeSelf());
  ASSERT_EQ(lost.size(), 1u);
  ASSERT_TRUE(rt().RunUntil([&] { return !levels.empty(); }, 600));
  EXPECT_EQ(levels.last().Level, kLevel);
  rt().RunSeconds(2.0f);
  EXPECT_EQ(levels.size(), 1u);
  EXPECT_FALSE(SaverData::ItemHouseOwned(0));
}

TEST_F(HouseStoryTest, TheExhibitTakenByVideoIsOwnedOnce) {
  BuildHome(kLevel, 0);
  SaverData::set_FirstTimeHouse(false);
  WaitForVideo();
  Recorder<EventKey::UnlockExhibits> won;
  Recorder<EventKey::StartNewLevel> levels;
  ASSERT_TRUE(StartStory());
  rt().RunSeconds(0.9f);
  ExhibitsPopup* popup = Loaded<ExhibitsPopup>();
  ASSERT_TRUE(popup);
  Tap(popup->buttonGetIt.get());
  Tap(popup->buttonGetIt.get());  // a second press while the video plays
  ASSERT_TRUE(rt().RunUntil([&] { return !won.empty(); }, 600));
  EXPECT_EQ(won.last().idExhibits, 0);
  EXPECT_TRUE(SaverData::ItemHouseOwned(0));
  EXPECT_TRUE(SlotsOf(House()).at(0).decorShown);
  ASSERT_TRUE(rt().RunUntil([&] { return !levels.empty(); }, 600));
  rt().RunSeconds(3.0f);
  EXPECT_EQ(won.size(), 1u);
  EXPECT_EQ(levels.size(), 1u);
}

TEST_F(HouseStoryTest, WithNothingToOfferTheControlsComeBack) {
  BuildHome(kLevel + 1, 0);
  SaverData::set_FirstTimeHouse(false);
  Recorder<EventKey::StartExhibits> started;
  MyHousePanel* panel = StartStory();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->btnBack->gameObject().activeSelf());
  rt().RunSeconds(1.0f);
  EXPECT_TRUE(started.empty());
  EXPECT_FALSE(panel->IsStory());
  EXPECT_TRUE(panel->btnBack->gameObject().activeInHierarchy());
  // And Back leads out.
  Tap(panel->btnBack.get());
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(HouseStoryTest, ASecondStoryDoesNotOpenOverTheFirst) {
  BuildHome(kLevel, 0);
  SaverData::set_FirstTimeHouse(false);
  Recorder<EventKey::StartExhibits> started;
  ASSERT_TRUE(StartStory());
  MetaPanelFlow::Of(*ui()).ShowStoryHouse();
  rt().RunSeconds(1.0f);
  EXPECT_EQ(started.size(), 1u);
  EXPECT_TRUE(log.Contains("the house story is already running"));
}

TEST_F(HouseStoryTest, TheIntroAndTheOfferLoadTheLevelOnlyOnce) {
  MyHouseHardData* data = ResourcesData::Instance()->Houses();
  data->levelsExhibits.at(0) = MyHousePanel::IntroLevel;
  BuildHome(MyHousePanel::IntroLevel, 0);
  ASSERT_TRUE(SaverData::FirstTimeHouse());
  Recorder<EventKey::PositionTarget> zoom;
  MyHousePanel* panel = StartStory();
  ASSERT_TRUE(panel);
  rt().RunSeconds(0.9f);
  ExhibitsPopup* popup = Loaded<ExhibitsPopup>();
  ASSERT_TRUE(popup);
  Tap(popup->buttonLoseIt.get());
  // The offer's load comes first; the intro ends later and loads nothing more.
  rt().RunSeconds(8.0f);
  EXPECT_EQ(zoom.size(), 1u);
  EXPECT_FALSE(SaverData::FirstTimeHouse());
  EXPECT_EQ(log.CountContaining("the unlocked level is already on its way"), 1);
}

TEST_F(HouseStoryTest, TheFirstVisitAtLevelFiveRunsTheIntroIntoTheLevel) {
  BuildHome(MyHousePanel::IntroLevel, 0);
  ASSERT_TRUE(SaverData::FirstTimeHouse());
  // The level just won asks for the house story as well: the intro's load brings it.
  SaverData::set_CanShowStoryHouse(true);
  Recorder<EventKey::PositionTarget> zoom;
  Recorder<EventKey::StartExhibits> offered;
  MyHousePanel* panel = OpenHouse();
  ASSERT_TRUE(panel);
  MyHouseController* strip = Strip();
  ASSERT_TRUE(strip);
  EXPECT_FALSE(strip->dianmond->activeSelf());
  rt().RunSeconds(1.05f);
  EXPECT_NEAR(strip->transform().position().x, strip->limit.x, 0.05f);
  EXPECT_TRUE(SaverData::FirstTimeHouse());
  rt().RunSeconds(2.6f);
  ASSERT_EQ(zoom.size(), 1u);
  EXPECT_NEAR(zoom.last().Position.x, 0.15f, 1e-5);
  EXPECT_NEAR(zoom.last().Position.y, 2.47f, 1e-5);
  EXPECT_FALSE(SaverData::FirstTimeHouse());
  rt().RunSeconds(1.0f);
  EXPECT_TRUE(strip->dianmond->activeSelf());
  rt().RunSeconds(1.6f);
  // The unlocked level's load opens the house story; level 5 has no exhibit, so the
  // controls come back rather than leaving the player without a way out.
  ASSERT_TRUE(panel->gameObject().activeSelf());
  EXPECT_FALSE(SaverData::CanShowStoryHouse());
  rt().RunSeconds(0.5f);
  EXPECT_TRUE(offered.empty());
  EXPECT_FALSE(panel->IsStory());
  EXPECT_TRUE(panel->btnBack->gameObject().activeInHierarchy());
}

}  // namespace

namespace {

// A catalogue that outgrows the house's slots or its unlock levels: the extra entries
// are skipped with a log line and the rest of the house works.
TEST_F(HouseTest, ACatalogueLongerThanTheHouseIsSkippedWithALogLine) {
  MyHouseHardData* data = ResourcesData::Instance()->Houses();
  struct Restore {
    MyHouseHardData* d;
    std::vector<MyHouseInfoData> items;
    std::vector<int> levels;
    ~Restore() {
      d->myHouseInfoDatas = items;
      d->levelsExhibits = levels;
    }
  } restore{data, data->myHouseInfoDatas, data->levelsExhibits};
  data->myHouseInfoDatas.push_back({9, "exhibit_vase", 100});
  data->levelsExhibits.resize(3);
  BuildHome(40, 5000);
  ASSERT_TRUE(OpenHouse());
  auto slots = SlotsOf(House());
  EXPECT_TRUE(log.Contains("no slot for furniture item 9"));
  EXPECT_TRUE(log.Contains("furniture 5 has no unlock level; not for sale"));
  EXPECT_TRUE(slots.at(2).buttonActiveSelf);
  EXPECT_FALSE(slots.at(5).buttonActiveSelf);
}

}  // namespace
