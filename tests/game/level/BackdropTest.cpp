// The backdrops: city, time of day and building from the saved level, the hide rules of
// the screens and stories, and the location others read.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/level/Backdrops.h"
#include "game/level/LevelManager.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "tests/game/level/LevelTestKit.h"

namespace {

class BackdropTest : public leveltest::LevelTest {
 protected:
  // Asserts that each part exists before the tests use it through raw pointers. The objects belong
  // to the scene, and the fixture does not delete them.
  void SetUp() override {
    LevelTest::SetUp();
    root = Spawn("LevelPlay/LevelManager");
    ASSERT_TRUE(root);
    manager = root->GetComponent<LevelManager>();
    city = root->GetComponentInChildren<InGameBackGround>();
    tower = root->GetComponentInChildren<TowerBackground>();
    ASSERT_TRUE(manager && city && tower);
    sky = city->bgs.at(0).get();
    rt().Frame();  // the backdrops start and listen
  }
  // The level is saved before the event goes out, since the backdrops and the manager go by the
  // saved level and would otherwise show the previous one.
  void StartLevel(int saved) {
    SaverData::set_Level(saved);
    EventKey::StartNewLevel e;
    e.Level = saved;
    Zeph::EventDispatcher::Instance()->Dispatch(e);
  }
  // Reads the object's own switch, not whether its parents are on; an empty reference counts as
  // off.
  static bool On(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
  // Joins the names of the cities that are on, so two at once give "NewYorkParis" and fail a
  // comparison with one name, and none gives an empty string.
  std::string Shown() {
    std::string out;
    for (auto [name, o] : {std::pair{"NewYork", city->newyorkBG}, std::pair{"Paris", city->parisBG},
                           std::pair{"London", city->londonBG}, std::pair{"Italy", city->italyBG}})
      if (On(o)) out += name;
    return out;
  }
  // Gives the index of the time that is on, or -1 when none or more than one is, so an overlap
  // cannot pass as a valid time.
  int Time() {
    int shown = -1, count = 0;
    for (int i = 0; i < 3; ++i)
      if (On(sky->bgTime[static_cast<size_t>(i)])) {
        shown = i;
        ++count;
      }
    return count == 1 ? shown : -1;
  }

  engine::SceneObject* root = nullptr;
  LevelManager* manager = nullptr;
  InGameBackGround* city = nullptr;
  TowerBackground* tower = nullptr;
  TopBackground* sky = nullptr;
};

struct DressCase {
  int level;
  const char* city;
  int time;
  LocationBG location;
  const char* locationName;
};

class BackdropDress : public BackdropTest, public ::testing::WithParamInterface<DressCase> {};

TEST_P(BackdropDress, CityTimeAndBuildingFollowTheSavedLevel) {
  const DressCase& c = GetParam();
  StartLevel(c.level);
  EXPECT_EQ(Shown(), c.city);
  // The std::string makes this a comparison of text; two const char pointers would be compared by
  // address.
  EXPECT_EQ(city->BgTop(), c.city == std::string("NewYork") ? city->newyorkBG.get()
                           : c.city == std::string("Paris") ? city->parisBG.get()
                           : c.city == std::string("London") ? city->londonBG.get()
                                                             : city->italyBG.get());
  EXPECT_TRUE(On(city->blackLine));
  EXPECT_EQ(Time(), c.time);
  // Sun and moon belong to times 1 and 2, so at time 0 both must be off.
  EXPECT_EQ(On(sky->sun), c.time == 1);
  EXPECT_EQ(On(sky->moon), c.time == 2);
  EXPECT_EQ(tower->LocationBG(), c.location);
  EXPECT_EQ(manager->Location(), c.location);
  EXPECT_EQ(manager->LocationLevel(), c.locationName);
}

// The rows follow level / 50 for the city, level % 3 for the time and (level / 5) % 3 for the
// building. Level 49 gives New York, 1 and 9 % 3 = 0, Bank; level 50 gives Paris, 2 and 10 % 3 =
// 1, Castle. The two sit on either side of a city change.
INSTANTIATE_TEST_SUITE_P(Table, BackdropDress,
                         ::testing::Values(DressCase{0, "NewYork", 0, LocationBG::Bank, "Bank"},
                                           DressCase{4, "NewYork", 1, LocationBG::Bank, "Bank"},
                                           DressCase{5, "NewYork", 2, LocationBG::Castle, "Castle"},
                                           DressCase{10, "NewYork", 1, LocationBG::Museum, "Museum"},
                                           DressCase{15, "NewYork", 0, LocationBG::Bank, "Bank"},
                                           DressCase{49, "NewYork", 1, LocationBG::Bank, "Bank"},
                                           DressCase{50, "Paris", 2, LocationBG::Castle, "Castle"},
                                           DressCase{100, "London", 1, LocationBG::Museum, "Museum"},
                                           DressCase{150, "Italy", 0, LocationBG::Bank, "Bank"},
                                           DressCase{189, "Italy", 0, LocationBG::Castle, "Castle"}));

TEST_F(BackdropTest, WallTilesComeFromTheBuildingsSets) {
  const LocationEnvironment* env = ResourcesData::Instance()->Location();
  ASSERT_TRUE(env);
  // Levels 0, 5 and 10 are the first of each building, so the three rows cover all the tile sets.
  for (auto [level, first, second] : {std::tuple{0, env->Bg1Bank(), env->Bg2Bank()},
                                      std::tuple{5, env->Bg1Castle(), env->Bg2Castle()},
                                      std::tuple{10, env->Bg1Museum(), env->Bg2Museum()}}) {
    StartLevel(level);
    // An empty list would let the loop below pass without checking a tile.
    ASSERT_FALSE(tower->bg1.empty());
    for (auto& r : tower->bg1) {
      ASSERT_TRUE(r && r->sprite);
      // Any tile of the building's set will do; the test does not fix which one a wall gets.
      EXPECT_NE(std::find(first.begin(), first.end(), r->sprite->name), first.end()) << r->sprite->name;
      EXPECT_FALSE(r->sprite->placeholder) << r->sprite->name;
    }
    for (auto& r : tower->bg2) {
      ASSERT_TRUE(r && r->sprite);
      EXPECT_NE(std::find(second.begin(), second.end(), r->sprite->name), second.end()) << r->sprite->name;
      EXPECT_FALSE(r->sprite->placeholder) << r->sprite->name;
    }
  }
}

TEST_F(BackdropTest, ScreensAndStoriesHideWhatTheyCover) {
  StartLevel(0);
  // TurnOn hides the city with its black line, the story hides the building, and TurnOff hides
  // both. Starting a level before each event brings everything back, so no result depends on the
  // event before it.
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::TurnOn{});
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(On(city->blackLine));
  EXPECT_TRUE(On(tower->Container));  // the building stays

  StartLevel(0);
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::ShowStory{});
  EXPECT_EQ(Shown(), "NewYork");  // the city stays
  EXPECT_FALSE(On(tower->Container));
  EXPECT_FALSE(On(tower->ContainerBG2));

  StartLevel(0);
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::TurnOff{});
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(On(tower->Container));

  StartLevel(0);  // the next level brings both back
  EXPECT_EQ(Shown(), "NewYork");
  EXPECT_TRUE(On(tower->Container));
}

TEST_F(BackdropTest, DestroyedBackdropsHearNothing) {
  auto* d = Zeph::EventDispatcher::Instance();
  // Counts are taken while both backdrops live and compared as differences, because other objects
  // may listen to the same events.
  size_t start = d->ListenerCount<EventKey::StartNewLevel>();
  size_t story = d->ListenerCount<EventKey::ShowStory>();
  // Destroyed at once, so the listeners must already be gone when the counts are read below.
  engine::DestroyImmediate(&city->gameObject());
  engine::DestroyImmediate(&tower->gameObject());
  EXPECT_EQ(d->ListenerCount<EventKey::StartNewLevel>(), start - 2);
  // One fewer, not two: the building listens for stories and the city does not, which is why the
  // city stayed on in the story case.
  EXPECT_EQ(d->ListenerCount<EventKey::ShowStory>(), story - 1);
  // These events must reach no destroyed backdrop. Level 3 also sets up the next check: 3 / 5 = 0,
  // Bank.
  StartLevel(3);
  d->Dispatch(EventKey::TurnOn{});
  d->Dispatch(EventKey::TurnOff{});
  d->Dispatch(EventKey::ShowStory{});
  // Without its building the manager still tells the location.
  EXPECT_EQ(manager->Location(), LocationBG::Bank);
  // No event follows this save, so the manager must work the location out when asked: 7 / 5 = 1,
  // Castle.
  SaverData::set_Level(7);
  EXPECT_EQ(manager->Location(), LocationBG::Castle);
}

TEST_F(BackdropTest, MissingLocationAssetLeavesTheTilesAndSaysSo) {
  // The path is changed after the backdrops have started, so this test relies on it being read
  // when a level starts.
  tower->locationSetting = "HardData/NoSuchLocations";
  engine::Sprite* before = tower->bg1.at(0)->sprite.get();
  // Level 5 would dress the building as a Castle, so unchanged tiles show that the failed load
  // left them alone.
  StartLevel(5);
  EXPECT_EQ(tower->bg1.at(0)->sprite.get(), before);
  // A failed load costs the new tiles but does not keep the building hidden.
  EXPECT_TRUE(On(tower->Container));
  EXPECT_TRUE(log.Contains("Cannot load resources path: HardData/NoSuchLocations"));
}

TEST(LocationFormula, FloorOfLevelByFiveModThree) {
  for (auto [level, loc] : std::vector<std::pair<int, LocationBG>>{
           {0, LocationBG::Bank}, {4, LocationBG::Bank}, {5, LocationBG::Castle}, {9, LocationBG::Castle},
           {10, LocationBG::Museum}, {14, LocationBG::Museum}, {15, LocationBG::Bank}, {49, LocationBG::Bank},
           {50, LocationBG::Castle}}) {
    // The pairs stand at the ends of each run of five levels: 14 / 5 = 2 gives Museum, 15 / 5 = 3
    // wraps to 0, Bank, and 50 / 5 = 10 gives 1, Castle.
    EXPECT_EQ(TowerBackground::LocationFor(level), loc) << level;
  }
}

}  // namespace
