// The world map, headless: the zone states and the level list for a record, the focus,
// next and previous, dragging within the limits, a tapped level starting, Back going
// home once, the zone-completed flight with the new level after it, and the screen's look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Input.h"
#include "engine/physics/WorldPointer.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/IngamePanel.h"
#include "game/screens/HomePanel.h"
#include "game/screens/story/StoryManager.h"
#include "game/screens/worldmap/ItemLevelWorldMap.h"
#include "game/screens/worldmap/WorldMap.h"
#include "game/state/SaverData.h"
#include "tests/game/screens/StoryMapTestKit.h"

namespace {

using leveltest::Recorder;
using Show = UIManagerSystem::ShowType;

class WorldMapTest : public storytest::StoryMapTest {
 protected:
  // The map over the home screen, or alone as the developer tools open it.
  WorldMapPanel* Open(int unlocked, bool overHome = true) {
    // The order matters: home is loaded first, then the record gets its level, and only then is
    // the map shown, so the panel opens with that record.
    GoHome(false);
    if (!overHome) ui()->HideAll();
    SaverData::set_LevelUnlocked(unlocked);
    WorldMapPanel* p = ui()->Show<WorldMapPanel>(Show::KeepCurrent);
    rt().Frame();
    return p;
  }
  static ItemWorldMap* Zone(WorldMapPanel* p, int i) { return p->WorldMap()->arrayZone[i].get(); }
  // Answers with the first marker found on, in the order locked, current, done; a zone with two
  // markers on is named by the earlier one.
  static std::string State(ItemWorldMap* z) {
    if (z->Lock->activeSelf()) return "locked";
    if (z->Current->activeSelf()) return "current";
    if (z->Done->activeSelf()) return "done";
    return "?";
  }
  // Items go by their place in the zone, from 0: k = 2 in the first zone is level 3.
  static ItemLevelWorldMap* Item(WorldMapPanel* p, int k) {
    return p->content->GetChild(k)->gameObject().GetComponent<ItemLevelWorldMap>();
  }
  // The map scrolls by moving its background. x is 0 for the first zone and 6 less for each
  // further one.
  float BgX(WorldMapPanel* p) { return p->WorldMap()->bg->localPosition().x; }
};

TEST_F(WorldMapTest, ARecordAtLevel73ShowsItsZonesAndListAndStartsATappedLevel) {
  // 72 is the index of level 73. Zones hold 50 levels, so 72 / 50 = 1 makes the second zone the
  // current one.
  WorldMapPanel* p = Open(72);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->WorldMap()->arrayZone.size(), 4u);
  EXPECT_EQ(State(Zone(p, 0)), "done");
  EXPECT_EQ(State(Zone(p, 1)), "current");
  EXPECT_EQ(State(Zone(p, 2)), "locked");
  EXPECT_EQ(State(Zone(p, 3)), "locked");
  EXPECT_FLOAT_EQ(BgX(p), -6);
  EXPECT_FALSE(p->listLevel->activeSelf());

  // The current zone's list opens 0.8 s after the screen.
  RunTo(Now(), ItemWorldMap::ShowListDelay + 0.05);
  ASSERT_TRUE(p->listLevel->activeSelf());
  // currentZone is static and outlives the panel, so it is read after this panel has opened a
  // list.
  EXPECT_EQ(WorldMapPanel::currentZone, 1);
  EXPECT_EQ(p->nameZone->text, "Paris");
  EXPECT_EQ(p->content->childCount(), 50);
  // An open list locks the map, so that a drag does not move it behind the list.
  EXPECT_TRUE(p->WorldMap()->IsLock());
  for (int k = 0; k < 50; ++k) {
    ItemLevelWorldMap* item = Item(p, k);
    // The second zone starts at level 51. Item 22 is level 73, the blue one, with 22 brown items
    // before it and 27 gray ones after it.
    int n = 51 + k;
    SCOPED_TRACE(n);
    EXPECT_EQ(item->index, n);
    EXPECT_EQ(item->brown->activeSelf(), n < 73);
    EXPECT_EQ(item->blue->activeSelf(), n == 73);
    EXPECT_EQ(item->gray->activeSelf(), n > 73);
    EXPECT_EQ(item->numberTxt->text, n > 73 ? "?" : std::to_string(n));
    EXPECT_FALSE(item->story->activeSelf());  // level 100's story is locked yet
  }

  // Back to the first zone: its story levels are marked, and a tap starts level 3.
  Tap(p->btnPre.get());
  EXPECT_EQ(WorldMapPanel::currentZone, 0);
  EXPECT_FALSE(p->btnPre->interactable);
  EXPECT_TRUE(p->btnNext->interactable);
  EXPECT_EQ(p->content->childCount(), 50);  // the items are used again
  // In the first zone item k is level k + 1, so these are levels 10 and 25.
  EXPECT_TRUE(Item(p, 9)->story->activeSelf());
  EXPECT_TRUE(Item(p, 24)->story->activeSelf());
  EXPECT_FALSE(Item(p, 10)->story->activeSelf());
  Recorder<EventKey::StartNewLevel> started;
  Tap(Item(p, 2)->btn.get());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.last().Level, 2);
  // A level picked on the map is not normal play, the mode in which neither the house nor the map
  // story opens.
  EXPECT_FALSE(LevelManager::Instance()->IsPlayNormal());
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_FALSE(p->WorldMap()->gameObject().activeSelf());
  EXPECT_EQ(ui()->Top(), Loaded<IngamePanel>());
}

TEST_F(WorldMapTest, NextAndPreviousStopAtTheEndsAndClosingTheListFreesTheMap) {
  // 160 / 50 = 3, the last zone, which holds levels 151 to 190.
  WorldMapPanel* p = Open(160);
  EXPECT_EQ(State(Zone(p, 3)), "current");
  RunTo(Now(), ItemWorldMap::ShowListDelay + 0.05);
  ASSERT_EQ(WorldMapPanel::currentZone, 3);
  EXPECT_EQ(p->content->childCount(), 40);  // the last zone ends at level 190
  EXPECT_FALSE(p->btnNext->interactable);
  // A tap on the disabled button must not step past the last zone.
  Tap(p->btnNext.get());
  EXPECT_EQ(WorldMapPanel::currentZone, 3);
  for (int z : {2, 1, 0}) {
    Tap(p->btnPre.get());
    EXPECT_EQ(WorldMapPanel::currentZone, z);
    EXPECT_EQ(p->content->childCount(), 50);
  }
  // Back on the last zone the ten items it does not need are switched off.
  p->InitLevelZone(3);
  // The list keeps its 50 items, so childCount no longer tells the zone's size; the active ones
  // are added up, each counting 1.
  int shown = 0;
  for (int k = 0; k < p->content->childCount(); ++k) shown += p->content->GetChild(k)->gameObject().activeSelf();
  EXPECT_EQ(shown, 40);
  p->InitLevelZone(0);
  EXPECT_FALSE(p->btnPre->interactable);
  Tap(p->btnCloseList.get());
  EXPECT_FALSE(p->listLevel->activeSelf());
  EXPECT_FALSE(p->WorldMap()->IsLock());

  // A tap on a zone of the map opens its list.
  engine::Vec3 at = Zone(p, 3)->transform().position();
  // World taps take a position in the world, so the zone's own position is used as it is.
  engine::WorldPointer::QueueTap({at.x, at.y});
  rt().RunFrames(3);
  EXPECT_TRUE(p->listLevel->activeSelf());
  EXPECT_EQ(WorldMapPanel::currentZone, 3);
}

TEST_F(WorldMapTest, TheMapFocusesTheZoneOfTheHighestUnlockedLevel) {
  struct Case {
    int unlocked;
    float x;
  };
  // Indexes 49 and 50 lie on either side of a zone border, 0 and -6. 189 is the last level, and
  // 190 and 400 lie past it: the focus has to stay on the last zone at -18.
  for (Case c :
       {Case{0, 0}, Case{49, 0}, Case{50, -6}, Case{149, -12}, Case{189, -18}, Case{190, -18}, Case{400, -18}}) {
    SCOPED_TRACE(c.unlocked);
    SaverData::set_LevelUnlocked(c.unlocked);
    engine::SceneObject* o = engine::Resources::Instantiate("Prefabs/WorldMap/WorldMap");
    ASSERT_TRUE(o);
    EXPECT_FLOAT_EQ(o->GetComponent<WorldMap>()->bg->localPosition().x, c.x);
    // Destroyed at once, so that the next map is not built beside this one.
    engine::DestroyImmediate(o);
  }
}

TEST_F(WorldMapTest, DraggingStaysWithinTheLimitsAndStopsWhileAListIsOpen) {
  WorldMapPanel* p = Open(0);
  WorldMap* map = p->WorldMap();
  rt().RunFrames(2);
  // Drags level with the screen, centred on x = 540. For dx = -400 the pointer goes down at 740,
  // moves by 100 in each of four frames and is let go at 340.
  auto drag = [&](float dx) {
    engine::Vec2 from{540 - dx / 2, 150};
    engine::Input::QueuePointer(engine::PointerPhase::Down, from);
    rt().Frame();
    for (int i = 1; i <= 4; ++i) {
      engine::Input::QueuePointer(engine::PointerPhase::Move, {from.x + dx * i / 4, from.y});
      rt().Frame();
    }
    engine::Input::QueuePointer(engine::PointerPhase::Up, {from.x + dx, from.y});
    rt().Frame();
  };
  RunTo(Now(), ItemWorldMap::ShowListDelay + 0.05);
  Tap(p->btnCloseList.get());  // the first zone's list opened by itself
  drag(-400);
  float x = BgX(p);
  EXPECT_LT(x, 0);
  EXPECT_FLOAT_EQ(map->bg->localPosition().y, WorldMap::DragHeight);
  for (int i = 0; i < 12; ++i) drag(-800);
  // None of the drags may pass for a tap on a zone, which would open its list and lock the map.
  EXPECT_FALSE(p->listLevel->activeSelf());
  EXPECT_FALSE(map->IsLock());
  // limit.x is the lowest x and limit.y the highest. Twelve long drags push well against the edge,
  // and the background has to stop exactly on it.
  EXPECT_FLOAT_EQ(BgX(p), map->limit.x);
  for (int i = 0; i < 12; ++i) drag(800);
  EXPECT_FLOAT_EQ(BgX(p), map->limit.y);
  map->set_IsLock(true);
  // From limit.y this drag would have room to move the map left, so standing still is the work of
  // the lock.
  drag(-400);
  EXPECT_FLOAT_EQ(BgX(p), map->limit.y);
}

TEST_F(WorldMapTest, BackGoesHomeOnce) {
  GoHome(false);
  HomePanel* home = Loaded<HomePanel>();
  ASSERT_TRUE(home);
  WorldMapPanel* p = ui()->Show<WorldMapPanel>(Show::KeepCurrent);
  rt().Frame();
  Recorder<EventKey::TurnOff> off;
  Tap(p->buttonBack.get());
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_FALSE(p->WorldMap()->gameObject().activeSelf());
  EXPECT_EQ(ui()->Top(), home);
  EXPECT_TRUE(home->gameObject().activeSelf());
  int homes = 0;
  // Back has to uncover the home panel already in the stack; showing it anew could add a second
  // entry.
  for (Panel* shown : ui()->ActivingStack()) homes += shown == home;
  EXPECT_EQ(homes, 1);
  EXPECT_EQ(off.size(), 1u);
  EXPECT_EQ(Pressed("worldmap_screen", "back_btn"), 1);
}

TEST_F(WorldMapTest, CompletingAZoneFliesTheMarkerOnAndStartsTheNewLevel) {
  GoHome(false);
  SaverData::set_LevelUnlocked(100);
  SaverData::set_CanShowStoryHouse(true);
  Recorder<EventKey::ShowStory> stories;
  // Index 100 is the first level of the third zone. Reached in normal play with the flag set, it
  // opens the map story and the level has to wait.
  LevelManager::Instance()->LoadLevel(100, false, true, false, true);
  WorldMapPanel* p = Loaded<WorldMapPanel>();
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->gameObject().activeSelf());
  EXPECT_TRUE(p->IsStory());
  // Without a Back button the flight cannot be left halfway.
  EXPECT_FALSE(p->buttonBack->gameObject().activeSelf());
  EXPECT_TRUE(p->WorldMap()->IsLock());
  EXPECT_FALSE(SaverData::CanShowStoryHouse());
  ItemWorldMap* from = Zone(p, 1);
  ItemWorldMap* to = Zone(p, 2);
  // The map starts on the zone just finished, at -6, although the record already belongs to 100 /
  // 50 = 2, which would be -12.
  EXPECT_FLOAT_EQ(BgX(p), -6);
  EXPECT_TRUE(from->Current->activeSelf());
  EXPECT_EQ(from->Current->GetComponent<engine::SpriteRenderer>()->sprite->name, "map_plane");
  EXPECT_FALSE(to->Current->activeSelf());
  engine::Vec3 start = from->Current->transform().position();
  double t0 = Now();
  // All times count from t0: the marker is under way at 1.5 s and has landed by 2.6 s, and the
  // level starts between 3.4 and 3.6 s.
  RunTo(t0, 1.5);
  EXPECT_GT(from->Current->transform().position().x, start.x);  // on its way
  RunTo(t0, 2.6);
  EXPECT_FALSE(from->Current->activeSelf());
  EXPECT_TRUE(to->Current->activeSelf());
  // The zone's list stays closed in story mode.
  EXPECT_FALSE(p->listLevel->activeSelf());
  Recorder<EventKey::StartNewLevel> started;
  RunTo(t0, 3.4);
  EXPECT_TRUE(started.empty());
  RunTo(t0, 3.6);
  // Then level 101 starts.
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.last().Level, 100);
  EXPECT_EQ(hooks.home, 0);
  EXPECT_EQ(SaverData::Level(), 100);
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_FALSE(p->WorldMap()->IsLock());
  // The flight is played by the map itself, so no ShowStory is fired.
  EXPECT_TRUE(stories.empty());
}

TEST_F(WorldMapTest, TheScreenBuildsWholeWithFingerSizedButtons) {
  WorldMapPanel* p = Open(72, false);
  // Past the 0.8 s after which the current zone's list opens, so its items are measured too.
  RunTo(Now(), 1.2);
  ASSERT_TRUE(p->listLevel->activeSelf());
  ExpectFingerSizedButtons(*p);
  for (engine::Text* t : p->GetComponentsInChildren<engine::Text>()) {
    // The huge width keeps the text from wrapping, so need.x is its full length. One unit of slack
    // allows for rounding.
    engine::Vec2 need = engine::UIMeasure::TextSize(*t, 1e9f);
    engine::Rect box = engine::RectOf(t->gameObject()).rect();
    EXPECT_LE(need.x, box.width + 1) << t->gameObject().name() << " '" << t->text << "'";
    EXPECT_LE(need.y, box.height + 1) << t->gameObject().name() << " '" << t->text << "'";
  }
  engine::RenderSystem::Get().RenderNow();
  // Pictures are written only when the variable is set. The list is closed for the second one,
  // after all the checks of its layout.
  if (const char* dir = std::getenv("PINWORKS_SHOT_DIR")) {
    engine::RenderSystem::Get().WritePng(std::string(dir) + "/WorldMapList.png");
    Tap(p->btnCloseList.get());
    engine::RenderSystem::Get().RenderNow();
    engine::RenderSystem::Get().WritePng(std::string(dir) + "/WorldMap.png");
  }
  EXPECT_EQ(Problems(), "");
}

}  // namespace
