// The story manager and the story scenes, headless: the opening of a new player and
// what follows it, a level's own cut-scene, the house and world-map stories that come
// first, the free and the ad-backed skip, a missing template, and every shipped story
// template played to its end without a missing part.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/services/AdNetwork.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/IngamePanel.h"
#include "game/screens/HomePanel.h"
#include "game/screens/MetaPanels.h"
#include "game/screens/story/StoryManager.h"
#include "game/screens/worldmap/WorldMap.h"
#include "game/state/SaverData.h"
#include "tests/game/screens/StoryMapTestKit.h"

namespace {

using leveltest::Recorder;

class StoryTest : public storytest::StoryMapTest {
 protected:
  StoryPanel* Panel() { return Loaded<StoryPanel>(); }
  // Null until a story panel has been loaded. Both helpers look it up at each call, so nothing is
  // kept from an earlier showing.
  RippleButton* Skip() {
    StoryPanel* p = Panel();
    return p ? p->skipButton.get() : nullptr;
  }
};

TEST_F(StoryTest, ANewPlayerSeesTheOpeningThenLevelOne) {
  // The recorders have to exist before GoHome, because the opening is shown while that call runs
  // and a later recorder would miss it.
  Recorder<EventKey::ShowStory> shown;
  Recorder<EventKey::EndStory> ended;
  Recorder<EventKey::StartNewLevel> started;
  GoHome(true);
  ASSERT_TRUE(StoryManager::Initialized());
  StoryDataNew* story = StoryManager::Instance()->story.get();
  ASSERT_TRUE(story);
  // The opening has story id 1, although the level it leads into has index 0.
  EXPECT_EQ(story->idStory, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown.last().isSkipAd);
  ASSERT_TRUE(Panel());
  EXPECT_EQ(ui()->Top(), Panel());
  HomePanel* home = Loaded<HomePanel>();
  // Home may not have been loaded at all, or be loaded and switched off; both count as not shown.
  // The pointer is used again for the same check at the end.
  EXPECT_TRUE(!home || !home->gameObject().activeSelf());
  EXPECT_TRUE(started.empty());

  // The opening plays by itself to its end, then level 1 is built; home never shows.
  ASSERT_TRUE(rt().RunUntil([&] { return !started.empty(); }, 60 * 30));
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_FALSE(ended.last().isShowHome);
  // EndStory carries the index of the level to build, so story 1 reports 0 here.
  EXPECT_EQ(ended.last().level, 0);
  EXPECT_EQ(started.last().Level, 0);
  // The story object and its panel get one more frame to go away after the level has started.
  rt().Frame();
  EXPECT_FALSE(StoryManager::Instance()->story);
  EXPECT_FALSE(Panel()->gameObject().activeSelf());
  EXPECT_EQ(ui()->Top(), Loaded<IngamePanel>());
  EXPECT_TRUE(!home || !home->gameObject().activeSelf());
}

TEST_F(StoryTest, AReturningPlayerGetsTheHomeScreenAndNoStory) {
  Recorder<EventKey::ShowStory> shown;
  GoHome(false);
  // A few more frames, so that a story starting late would be noticed too.
  rt().RunFrames(3);
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(StoryManager::Instance()->story);
  ASSERT_TRUE(Loaded<HomePanel>());
  EXPECT_EQ(ui()->Top(), Loaded<HomePanel>());
}

TEST_F(StoryTest, AStoryLevelPlaysItsSceneThenTheLevel) {
  GoHome(false);
  // With this flag on, the house or the map story could come first; switched off, LoadLevel gets
  // to the level's own scene.
  SaverData::set_CanShowStoryHouse(false);
  Recorder<EventKey::EndStory> ended;
  Recorder<EventKey::StartNewLevel> started;
  LevelManager* m = LevelManager::Instance();
  // Level 50 (index 49) opens with its cut-scene; here its file is missing, so the level
  // manager then goes home, as for any missing level.
  leveltest::HiddenLevel hidden("Lv_050");
  m->LoadLevel(49, false, true, false, true);
  ASSERT_TRUE(StoryManager::Instance()->story);
  // Apart from the opening, a story's id is the zero-based level index: level 50 has story 49.
  EXPECT_EQ(StoryManager::Instance()->story->idStory, 49);
  EXPECT_TRUE(started.empty());
  // No level object exists while the scene plays; building waits for EndStory.
  EXPECT_FALSE(m->CurLvlGO());
  ASSERT_TRUE(rt().RunUntil([&] { return !ended.empty(); }, 60 * 30));
  EXPECT_EQ(ended.last().level, 49);
  EXPECT_FALSE(ended.last().isShowHome);
  EXPECT_EQ(SaverData::Level(), 49);
  // One call of the home hook: the scene ended, the level file could not be found, and the level
  // manager went home.
  EXPECT_EQ(hooks.home, 1);
}

TEST_F(StoryTest, AShippedStoryLevelIsBuiltWhenItsSceneEnds) {
  // Level 10 ships and opens with its cut-scene.
  GoHome(false);
  SaverData::set_CanShowStoryHouse(false);
  Recorder<EventKey::StartNewLevel> started;
  LevelManager* m = LevelManager::Instance();
  m->LoadLevel(9, false, true, false, true);
  EXPECT_TRUE(started.empty());
  ASSERT_TRUE(m->TopBackGround());
  // The level's top background stays off during the cut-scene and is on again once the level is
  // built.
  EXPECT_FALSE(m->TopBackGround()->gameObject().activeSelf());
  ASSERT_TRUE(rt().RunUntil([&] { return !started.empty(); }, 60 * 30));
  EXPECT_EQ(started.last().Level, 9);
  ASSERT_TRUE(m->CurLvlGO());
  // Level files are numbered from 1 with three digits, so index 9 is Lv_010.
  EXPECT_EQ(m->LevelGo()->name(), "Lv_010");
  EXPECT_TRUE(m->TopBackGround()->gameObject().activeSelf());
  rt().Frame();
  EXPECT_EQ(ui()->Top(), Loaded<IngamePanel>());
  EXPECT_FALSE(Panel()->gameObject().activeSelf());
}

TEST_F(StoryTest, AStoryWhoseTemplateIsMissingGoesOnToTheLevel) {
  GoHome(false);
  SaverData::set_CanShowStoryHouse(false);
  auto list = std::make_shared<StoryHardData>();
  // The list promises a story for index 2, but no StoryNew2 template exists. The load has to carry
  // on as if the level had no story.
  list->levelHaveStory = {0, 2};
  StoryManager::Instance()->storyHardData = list;
  Recorder<EventKey::StartNewLevel> started;
  Recorder<EventKey::ShowStory> shown;
  LevelManager::Instance()->LoadLevel(2, false, true, false, true);
  // No frames are run before this check: with no scene to wait for, the level has to start within
  // LoadLevel itself.
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.last().Level, 2);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(log.Has("[StoryManager] no story scene Story/StoryNew2; the level goes on without it"));
  EXPECT_EQ(ui()->Top(), Loaded<IngamePanel>());
}

TEST_F(StoryTest, LevelOneChosenOutsideNormalPlayReplaysTheOpeningWithAFreeSkip) {
  GoHome(false);
  // The saved flag asks for an ad-backed skip. The replayed opening does not follow it: the tap
  // below reports skip_btn, the free one.
  SaverData::set_SkipStoryByAds(true);
  Recorder<EventKey::StartNewLevel> started;
  // The last argument says whether this is normal play. False brings the opening back for level 1;
  // the same call with true, further down, shows no story.
  LevelManager::Instance()->LoadLevel(0, false, true, false, false);
  ASSERT_TRUE(StoryManager::Instance()->story);
  EXPECT_EQ(StoryManager::Instance()->story->idStory, 1);
  EXPECT_TRUE(log.Has("Story/StoryNew1"));
  RunTo(Now(), StoryPanel::SkipDelay + 0.05);
  Tap(Skip());
  EXPECT_EQ(Pressed("story_screen", "skip_btn"), 1);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.last().Level, 0);

  // In normal play level 1 has no story of its own.
  Recorder<EventKey::ShowStory> shown;
  LevelManager::Instance()->LoadLevel(0, false, true, false, true);
  EXPECT_TRUE(shown.empty());
  // Two starts in all, one after the skipped opening and one directly.
  EXPECT_EQ(started.size(), 2u);
}

// One skip of a story, with the saved SkipStoryByAds flag before and after it. A free skip sets
// the flag, an ad-backed skip that shows its ad clears it, and one without an ad leaves it set.
// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct SkipCase {
  const char* name;
  bool skipByAdsBefore;
  bool adLoaded;
  bool adShown;
  bool skipByAdsAfter;
  const char* button;  // the analytics id reported, or ""
};

class StorySkipTest : public StoryTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(StorySkipTest, SkipsFreelyOrAfterAnInterstitial) {
  const SkipCase& c = GetParam();
  // Set before the scene is built, so that the loads started there fail already.
  if (!c.adLoaded) engine::AdNetwork::Get().settings.failLoads = true;
  GoHome(false);
  if (c.adLoaded) LoadAds();
  SaverData::set_CanShowStoryHouse(false);
  SaverData::set_SkipStoryByAds(c.skipByAdsBefore);
  Recorder<EventKey::EndStory> ended;
  LevelManager::Instance()->LoadLevel(9, false, true, false, true);
  ASSERT_TRUE(Panel());
  double t0 = Now();
  // Both waits count from t0: the button must be hidden 0.1 s before the delay is over and visible
  // 0.05 s after it, so the second wait adds only 0.15 s.
  RunTo(t0, StoryPanel::SkipDelay - 0.1);
  EXPECT_FALSE(Skip()->gameObject().activeSelf());
  RunTo(t0, StoryPanel::SkipDelay + 0.05);
  ASSERT_TRUE(Skip()->gameObject().activeSelf());
  // The ad history is never cleared here, so the count before the tap is taken off the count after
  // it.
  int opened = AdsOpened("Interstitial");
  Tap(Skip());
  // The story ends at once in every case; a missing ad must not hold the player in the scene.
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended.last().level, 9);
  EXPECT_EQ(AdsOpened("Interstitial") - opened, c.adShown ? 1 : 0);
  EXPECT_EQ(SaverData::SkipStoryByAds(), c.skipByAdsAfter);
  // Both button ids are checked each time, so a press reported under the wrong one fails as well.
  for (const char* b : {"skip_btn", "skip_ad_btn"})
    EXPECT_EQ(Pressed("story_screen", b), std::string(c.button) == b ? 1 : 0) << b;
  // A second press in the same showing does nothing.
  StoryPanel* p = Panel();
  p->SkipStory();
  p->SkipStoryByAd();
  EXPECT_EQ(ended.size(), 1u);
  EXPECT_FALSE(p->gameObject().activeSelf());
}

// The first two rows make a cycle: a free skip makes the next one ad-backed, and the shown ad
// makes the one after it free again.
INSTANTIATE_TEST_SUITE_P(
    Skips, StorySkipTest,
    ::testing::Values(SkipCase{"FreeSkipMakesTheNextOneAdBacked", false, true, false, true, "skip_btn"},
                      SkipCase{"AdBackedSkipShowsTheInterstitial", true, true, true, false, "skip_ad_btn"},
                      SkipCase{"AdBackedSkipWithoutAnAdStaysAdBacked", true, false, false, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// unlocked serves both as the saved highest level and as the level asked for; canShow is the saved
// flag, and normal is the play mode.
struct FirstCase {
  const char* name;
  int unlocked;
  bool canShow;
  bool normal;
  const char* opens;  // "house", "map" or "" (the level's own check)
};

class StoryFirstTest : public StoryTest, public ::testing::WithParamInterface<FirstCase> {};

TEST_P(StoryFirstTest, TheHouseThenTheMapStoryComeBeforeTheLevel) {
  const FirstCase& c = GetParam();
  GoHome(false);
  SaverData::set_LevelUnlocked(c.unlocked);
  SaverData::set_CanShowStoryHouse(c.canShow);
  // Created after GoHome, so that panels opened with the home scene are not counted.
  Recorder<EventKey::TurnOn> on;
  // True means that a house or map story opened in place of the level.
  bool took = StoryManager::Instance()->CheckAndLoadStory(c.unlocked, c.normal);
  std::string opens = c.opens;
  EXPECT_EQ(took, !opens.empty());
  MyHousePanel* house = Loaded<MyHousePanel>();
  WorldMapPanel* map = Loaded<WorldMapPanel>();
  // Either panel may not be loaded at all, so a null pointer counts as closed.
  EXPECT_EQ(house && house->gameObject().activeSelf(), opens == "house");
  EXPECT_EQ(map && map->gameObject().activeSelf(), opens == "map");
  if (opens.empty()) return;
  ASSERT_EQ(on.size(), 1u);
  EXPECT_FALSE(on.last().ignoreScale);
  // Opening one of the stories uses up the flag, so it does not open again at the next load.
  EXPECT_FALSE(SaverData::CanShowStoryHouse());
  if (opens == "map") {
    EXPECT_TRUE(map->IsStory());
  }
}

// The three rows with level 100 differ from one another through a single field changed from the
// first: flag off or normal play off is enough to keep the map closed. Level 12 has both on and
// still opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Order, StoryFirstTest,
    ::testing::Values(FirstCase{"ExhibitLevel", 8, true, true, "house"},
                      FirstCase{"LevelFiveAlwaysOpensTheHouse", 5, true, true, "house"},
                      FirstCase{"ZoneCompleted", 100, true, true, "map"},
                      FirstCase{"ZoneCompletedSeenAlready", 100, false, true, ""},
                      FirstCase{"OutsideNormalPlayNeither", 100, true, false, ""},
                      FirstCase{"PlainLevel", 12, true, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the scenes themselves

TEST_F(StoryTest, EveryShippedStoryPlaysToItsEndWithNothingMissing) {
  auto list = engine::Resources::LoadData<StoryHardData>("HardData/StoriesData");
  ASSERT_TRUE(list);
  ASSERT_FALSE(list->levelHaveStory.empty());
  // Level index 1 has no scene of its own: the opening leads into index 0.
  EXPECT_EQ(std::count(list->levelHaveStory.begin(), list->levelHaveStory.end(), 1), 0);
  // This test builds no home scene, so the camera has to be spawned before the stories are drawn.
  Spawn("LevelPlay/HeroCamera");
  for (int entry : list->levelHaveStory) {
    // Entry 0 is the opening, whose newer template is StoryNew1 and whose older one is Story0.
    // Other entries use their own number in both, such as StoryNew9 and Story9 for entry 9.
    int n = entry == 0 ? 1 : entry;
    for (bool older : {false, true}) {
      std::string path = (older ? "Story/Story" + std::to_string(entry) : "Story/StoryNew" + std::to_string(n));
      SCOPED_TRACE(path);
      // Cleared for each template, so that Problems() below speaks of this one alone.
      log.Clear();
      Recorder<EventKey::EndStory> ended;
      engine::SceneObject* o = engine::Resources::Instantiate(path);
      ASSERT_TRUE(o);
      if (!older) {
        auto* s = o->GetComponent<StoryDataNew>();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->idStory, n);
        ASSERT_FALSE(s->listAction.empty());
        // CompleteStory is the action that fires EndStory. A list without it at its end would let
        // the wait below run out.
        EXPECT_EQ(s->listAction.back().funtionName, StoryDataNew::FunctionName::CompleteStory);
      } else {
        ASSERT_TRUE(o->GetComponent<StoryData>());
      }
      bool drawn = false, shot = false;
      double t0 = Now();
      const char* dir = std::getenv("PINWORKS_SHOT_DIR");
      ASSERT_TRUE(rt().RunUntil([&] {
        if (!drawn) {
          engine::RenderSystem::Get().RenderNow();  // every sprite and part is drawn once
          drawn = true;
        }
        // With PINWORKS_SHOT_DIR set, a picture of the scene in the middle of its talk.
        if (dir && !shot && Now() > t0 + 4.5) {
          engine::RenderSystem::Get().RenderNow();
          // The file is named by the part after the slash: Story/StoryNew1 gives StoryNew1.png.
          std::string name = path.substr(path.find('/') + 1);
          engine::RenderSystem::Get().WritePng(std::string(dir) + "/" + name + ".png");
          shot = true;
        }
        return !ended.empty();
      }, 60 * 40));
      rt().Frame();
      // n is 1 for both forms of the opening, so Story0 and StoryNew1 must both report level 0.
      EXPECT_EQ(ended.last().level, n == 1 ? 0 : n);
      EXPECT_EQ(Problems(), "");
    }
  }
}

TEST_F(StoryTest, TheTimelineRunsEachActionAfterTheDelaysBeforeIt) {
  // A timeDelay is the wait after its own action: the first runs at 0 s, the second at 0 + 1 = 1
  // s, the third at 1 + 2 = 3 s. Nothing waits for the last delay of 5.
  auto tmpl = engine::json::parse(R"({"name": "Timed", "components": [{"type": "StoryDataNew", "idStory": 12,
      "listAction": [{"funtionName": 3, "timeDelay": 1}, {"funtionName": 4, "timeDelay": 2},
                     {"funtionName": 10, "timeDelay": 5}]}]})");
  std::map<std::string, double> at;
  int token = engine::Log::AddListener([&](engine::LogType, const std::string& m, const std::string&) {
    // 13 is the length of the prefix with its space, so the key is the bare action name. A
    // repeated name would overwrite its time, hence three different actions.
    if (m.rfind("functionName ", 0) == 0) at[m.substr(13)] = engine::Time::unscaledTimeAsDouble();
  });
  Recorder<EventKey::EndStory> ended;
  double t0 = Now();
  ASSERT_TRUE(engine::Instantiate(tmpl, nullptr, "Timed"));
  RunTo(t0, 3.2);
  // The listener writes to the local map, so it has to be removed before the map goes out of
  // scope.
  engine::Log::RemoveListener(token);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at["BossHappy"] - t0, 0, 0.05);
  EXPECT_NEAR(at["BossAngry"] - t0, 1, 0.05);
  EXPECT_NEAR(at["CompleteStory"] - t0, 3, 0.05);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended.last().level, 12);
  EXPECT_FALSE(ended.last().isShowHome);
}

TEST_F(StoryTest, TheOlderOpeningInNormalPlayGoesHome) {
  Spawn("LevelPlay/LevelManager");
  // In normal play the older opening ends with isShowHome set, while the newer one, run by the
  // story manager, goes straight to level 1.
  LevelManager::Instance()->set_IsPlayNormal(true);
  Recorder<EventKey::EndStory> ended;
  Recorder<EventKey::TurnOff> off;
  auto* story = engine::Resources::Instantiate("Story/Story0")->GetComponent<StoryData>();
  ASSERT_TRUE(story);
  EXPECT_EQ(story->idStory, 1);
  rt().Frame();
  story->SkipStory();
  // The second call must do nothing: one EndStory and one TurnOff are expected for both together.
  story->SkipStory();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_TRUE(ended.last().isShowHome);
  EXPECT_EQ(ended.last().level, 0);
  EXPECT_EQ(off.size(), 1u);
}

TEST_F(StoryTest, SwitchingTheBackdropLeavesOnlyTheChosenCityAndTimeOfDay) {
  engine::SceneObject* o = engine::Resources::Instantiate("Story/StoryNew1");
  ASSERT_TRUE(o);
  BackGroundStory* bg = o->GetComponentInChildren<BackGroundStory>();
  ASSERT_TRUE(bg);
  // Sunset comes first so that the sun and its mask are on, and the next switch has something to
  // turn off.
  bg->SwitchBackGround(StoryNational::Paris, StoryDayTime::SunSet);
  EXPECT_TRUE(bg->sun->activeSelf());
  EXPECT_TRUE(bg->maskTime[1]->activeSelf());
  bg->SwitchBackGround(StoryNational::Paris, StoryDayTime::Morning);
  // Times of day go by index, with morning 0 and sunset 1; exactly one mask and one sky may stay
  // on.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bg->maskTime[i]->activeSelf(), i == 0) << i;
    EXPECT_EQ(bg->bgTime[i]->activeSelf(), i == 0) << i;
  }
  EXPECT_TRUE(bg->cloudTime[0]->activeSelf());
  EXPECT_FALSE(bg->cloudTime[1]->activeSelf());
  EXPECT_FALSE(bg->sun->activeSelf());
  EXPECT_FALSE(bg->moon->activeSelf());
  // Paris is city 1 of the four, and the houses of the other three must be off.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bg->houseNational[i]->activeSelf(), i == 1) << i;
  EXPECT_EQ(bg->bgMain->sprite->name, "CityParis");
  EXPECT_EQ(bg->bgTime[0]->GetComponent<engine::SpriteRenderer>()->sprite->name, "SkyDay");
  // Rome has no morning sky of its own: the picture stays.
  bg->SwitchBackGround(StoryNational::Rome, StoryDayTime::Morning);
  EXPECT_EQ(bg->bgTime[0]->GetComponent<engine::SpriteRenderer>()->sprite->name, "SkyDay");
  EXPECT_EQ(bg->bgMain->sprite->name, "CityItaly");
}

}  // namespace
