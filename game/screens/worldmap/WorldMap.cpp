/*
 * Runs the world map: a background dragged sideways with zones on it, and the panel that owns it
 * and lists the levels of a zone. The panel builds the map on first use, and on each enable marks
 * the zones done, current or locked from the unlocked level. A zone does not know the panel; it
 * dispatches a ShowListLevel event with its index, and the panel fills the list in response. The
 * map's drag is locked while that list is open. When a story leads into a new zone, the map flies
 * a marker there while the panel waits on its own timer to load the level.
 */
#include "game/screens/worldmap/WorldMap.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenPath.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/MetaScreens.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
using engine::Ref;
using engine::SceneObject;

engine::ComponentType<ZoneContainer> kZoneContainer("ZoneContainer");
engine::ComponentType<ItemWorldMap> kItemWorldMap("ItemWorldMap", [](auto& f) {
  f("Unlock", &ItemWorldMap::Unlock);
  f("Lock", &ItemWorldMap::Lock);
  f("Done", &ItemWorldMap::Done);
  f("Current", &ItemWorldMap::Current);
  f("index", &ItemWorldMap::index);
  f("btnZone", &ItemWorldMap::btnZone);
  f("smoke", &ItemWorldMap::smoke);
});
engine::ComponentType<WorldMap> kWorldMap("WorldMap", [](auto& f) {
  f("limit", &WorldMap::limit);
  f("bg", &WorldMap::bg);
  f("arrayZone", &WorldMap::arrayZone);
  f("posZone", &WorldMap::posZone);
  f("icon_Plane", &WorldMap::icon_Plane);
  f("isLock", &WorldMap::isLock);
});
engine::ComponentType<WorldMapPanel> kWorldMapPanel("WorldMapPanel", [](auto& f) {
  // Brings in the fields of the base Panel as well. The template keyword is required because the
  // type of f is itself a template parameter here.
  f.template Base<Panel>();
  f("worldMapGO", &WorldMapPanel::worldMapGO);
  f("buttonBack", &WorldMapPanel::buttonBack);
  f("btnNext", &WorldMapPanel::btnNext);
  f("btnPre", &WorldMapPanel::btnPre);
  f("btnCloseList", &WorldMapPanel::btnCloseList);
  f("listLevel", &WorldMapPanel::listLevel);
  f("content", &WorldMapPanel::content);
  f("itemLevelZone", &WorldMapPanel::itemLevelZone);
  f("nameZone", &WorldMapPanel::nameZone);
  f("imageZone", &WorldMapPanel::imageZone);
  f("iconMoveBG", &WorldMapPanel::iconMoveBG);
});

void SetActive(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* s = o.get()) s->SetActive(on);
}
Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }
}  // namespace

// ---------------------------------------------------------------- ItemWorldMap

void ItemWorldMap::Start() {
  if (GameObjectButton* b = btnZone.get()) b->onClick.AddListener(this, &ItemWorldMap::ShowListLevel);
}

void ItemWorldMap::OnDestroy() {
  if (GameObjectButton* b = btnZone.get()) b->onClick.RemoveListener(this, &ItemWorldMap::ShowListLevel);
}

void ItemWorldMap::setUnlocked() {
  SetActive(Unlock, true);
  SetActive(Done, true);
  SetActive(Current, false);
  SetActive(Lock, false);
}

// Besides the look, this opens the zone's level list by itself after a short delay, so the player
// lands on the levels in progress.
void ItemWorldMap::setCurrent() {
  SetActive(Unlock, true);
  SetActive(Current, true);
  SetActive(Done, false);
  SetActive(Lock, false);
  Ref<ItemWorldMap> self(this);
  // The panel calls this each time it is enabled. Killing the earlier timer keeps two delayed
  // calls from opening the list one after the other.
  showList_.Kill();
  // The callback holds a Ref and checks it, since the zone may be destroyed before the delay is
  // over.
  showList_ = engine::Tween::DelayedCall(ShowListDelay, [self] {
    if (ItemWorldMap* z = self.get()) z->ShowListLevel();
  }, true).SetLink(this);
}

void ItemWorldMap::setLock() {
  SetActive(Unlock, false);
  SetActive(Current, false);
  SetActive(Done, false);
  SetActive(Lock, true);
}

void ItemWorldMap::PlaySmoke() {
  if (engine::ParticleSystem* s = smoke.get()) s->Play();
}

void ItemWorldMap::ShowListLevel() {
  EventKey::ShowListLevel e;
  e.indexZone = index;
  Events().Dispatch(e);
}

// ---------------------------------------------------------------- WorldMap

ItemWorldMap* WorldMap::Zone(int i) const {
  // Returns null for an index outside the list. ShowStoryZone relies on this, as it asks for zone
  // -1 when the player is still in the first one.
  return i >= 0 && i < static_cast<int>(arrayZone.size()) ? arrayZone[i].get() : nullptr;
}

void WorldMap::Awake() {
  int unlocked = SaverData::LevelUnlocked();
  // Counts 50 levels to a zone, so 120 unlocked levels give zone 2. ShowStoryZone uses the same
  // figure, while the panel reads level ranges from the zone data, so the data must keep to zones
  // of 50. Once all levels are unlocked the division could point past the end, so the last zone is
  // shown.
  if (unlocked < ResourcesData::Instance()->MaxLevel()) Focus(unlocked / 50);
  else Focus(static_cast<int>(arrayZone.size()) - 1);
}

void WorldMap::Focus(int zone) {
  engine::Transform* back = bg.get();
  // An index without a stored position leaves the background where it is.
  if (!back || zone < 0 || zone >= static_cast<int>(posZone.size())) return;
  back->set_localPosition(posZone[zone]);
}

// Drags the background by the pointer's movement since the last frame, measured in world units. If
// the pointer goes from 2.0 to 2.5, a background at x 1.0 moves to 1.5, then is held between
// limit.x and limit.y. limit.x must not be greater than limit.y, which std::clamp requires.
void WorldMap::Update() {
  engine::Camera* cam = engine::Camera::main();
  engine::Transform* back = bg.get();
  if (!cam || !back) return;
  engine::Vec2 p = engine::Input::mousePosition();
  float x = cam->ScreenToWorldPoint({p.x, p.y, 0}).x;
  if (engine::Input::GetMouseButtonDown(0)) {
    // The frame of the press only records the position. Moving already here would make the map
    // jump by the distance from the last drag.
    lastPos = x;
  } else if (engine::Input::GetMouseButton(0) && !isLock) {
    engine::Vec3 at = back->localPosition();
    back->set_localPosition({std::clamp(at.x + x - lastPos, limit.x, limit.y), DragHeight, at.z});
    lastPos = x;
  }
}

// Plays the move from the zone just finished to the next. With 50 levels unlocked z is 1, so the
// marker flies from zone 0 to zone 1. Below 50 there is no earlier zone, and the method logs a
// warning and leaves.
void WorldMap::ShowStoryZone() {
  int z = SaverData::LevelUnlocked() / 50;
  ItemWorldMap* from = Zone(z - 1);
  ItemWorldMap* to = Zone(z);
  if (!from || !to) {
    engine::Log::Warning("[WorldMap] no zone to fly from at unlocked level " +
                         std::to_string(SaverData::LevelUnlocked()));
    return;
  }
  Focus(z - 1);
  SceneObject* marker = from->Current1();
  if (marker) {
    marker->SetActive(true);
    if (auto* sr = marker->GetComponentInChildren<engine::SpriteRenderer>())
      sr->sprite = engine::Sprite::Find(icon_Plane);
  }
  from->PlaySmoke();
  // The panel may already have marked the new zone as current. Its marker is hidden until the
  // flight lands, or two would show at once.
  SetActive(to->Current, false);
  Ref<ItemWorldMap> fromRef(from), toRef(to);
  Ref<WorldMap> self(this);
  engine::Tween::DelayedCall(FlightDelay, [self, fromRef, toRef] {
    ItemWorldMap* a = fromRef.get();
    SceneObject* m = a ? a->Current1() : nullptr;
    // Shared by both ends of the flight: called at once when the marker has no path, otherwise
    // when the tween completes. It captures its Refs by value because it can run long after this
    // callback has returned.
    auto land = [fromRef, toRef] {
      if (ItemWorldMap* f = fromRef.get()) SetActive(f->Current, false);
      if (ItemWorldMap* t = toRef.get()) {
        SetActive(t->Current, true);
        t->PlaySmoke();
      }
    };
    engine::TweenPath* path = m ? m->GetComponent<engine::TweenPath>() : nullptr;
    if (!path) {
      land();
      return;
    }
    // A copy, so that the shift below does not change the waypoints stored in the component, which
    // would add up over repeated flights.
    std::vector<engine::Vec3> points = path->waypoints;
    if (path->relative) {
      // Relative waypoints are offsets from where the marker stands now. With the marker at (3,
      // 2), an offset of (1, 0) becomes the point (4, 2).
      engine::Vec3 at = m->transform().position();
      for (auto& w : points) w = {w.x + at.x, w.y + at.y, w.z + at.z};
    }
    engine::Tween::Path(&m->transform(), points, FlightTime, engine::PathType::CatmullRom,
                        engine::PathMode::TopDown2D, 10)
        .SetEase(engine::Ease::InQuad)
        .SetLink(m)
        .OnComplete(land);
  }, true).SetLink(this);
}

// ---------------------------------------------------------------- WorldMapPanel

WorldmapHardData* WorldMapPanel::worldMapData() const { return ResourcesData::Instance()->WorldmapData(); }

::WorldMap* WorldMapPanel::WorldMap() {
  // Builds the map on the first call and returns the same one afterwards. If the map has been
  // destroyed the Ref gives null and a new one is built. The leading :: is needed because inside
  // this class the plain name WorldMap means this method. Callers must handle null, which is
  // returned when the build fails.
  if (::WorldMap* map = worldMapNew.get()) return map;
  SceneObject* obj = engine::Resources::Instantiate(worldMapGO);
  ::WorldMap* map = obj ? obj->GetComponent<::WorldMap>() : nullptr;
  if (!map) {
    engine::Log::Error("[WorldMapPanel] cannot build the map from " + worldMapGO);
    // An object without the WorldMap component is of no use, so it is removed and not left in the
    // scene.
    if (obj) engine::DestroyImmediate(obj);
    return nullptr;
  }
  // Laid out around the camera's resting view: the map sits where the camera looks.
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::Vec3 at = cam->transform().position();
    obj->transform().set_position({at.x, at.y, 0});
  }
  worldMapNew = map;
  return map;
}

int WorldMapPanel::ZoneCount() {
  ::WorldMap* map = WorldMap();
  return map ? static_cast<int>(map->arrayZone.size()) : 0;
}

void WorldMapPanel::Awake() {
  // InitLevelZone has two overloads, and the cast selects the one that takes the event.
  subs_.Add<EventKey::ShowListLevel>(this, static_cast<void (WorldMapPanel::*)(const EventKey::ShowListLevel&)>(
                                               &WorldMapPanel::InitLevelZone));
  // Must be stored before Drift first moves the icon, since each round of the drift returns to it.
  if (engine::Transform* icon = iconMoveBG.get()) startPos = icon->position();
  if (RippleButton* b = buttonBack.get()) b->onClick.AddListener(this, &WorldMapPanel::OnClose);
  if (RippleButton* b = btnNext.get()) b->onClick.AddListener(this, &WorldMapPanel::ButtonNextZone);
  if (RippleButton* b = btnPre.get()) b->onClick.AddListener(this, &WorldMapPanel::ButtonPreviousZone);
  if (RippleButton* b = btnCloseList.get()) b->onClick.AddListener(this, &WorldMapPanel::OnCloseListLevel);
}

void WorldMapPanel::OnDestroy() {
  subs_.Clear();
  // The map was created without a parent, so it does not go away with the panel's own children. It
  // is read from worldMapNew because WorldMap() could build a new map during teardown.
  if (::WorldMap* map = worldMapNew.get()) engine::Destroy(&map->gameObject());
}

void WorldMapPanel::OnEnable() {
  ::WorldMap* map = WorldMap();
  if (map) map->gameObject().SetActive(true);
  if (RippleButton* b = buttonBack.get()) b->gameObject().SetActive(true);
  WorldmapHardData* data = worldMapData();
  if (map && data) {
    int u = SaverData::LevelUnlocked();
    const auto& zones = data->ZoneData();
    // Stops at the shorter of the two lists, so zone data without a zone on the map, or the
    // reverse, is skipped.
    for (size_t i = 0; i < zones.size() && i < map->arrayZone.size(); ++i) {
      ItemWorldMap* zone = map->arrayZone[i].get();
      if (!zone) continue;
      zone->set_Index(static_cast<int>(i));
      // Level numbers in the data start at 1. For a zone of levels 51 to 100, 49 unlocked leaves
      // it locked, 50 to 99 make it current, and 100 marks it done.
      if (zones[i].levelEnd - 1 < u) zone->setUnlocked();
      else if (u >= zones[i].levelStart - 1) zone->setCurrent();
      else zone->setLock();
    }
  }
  // Ends a drift that may still be running, so that two tweens never pull the icon at the same
  // time.
  tweenMove.Kill();
  Drift();
}

// Moves the icon to DriftEnd at a steady speed, puts it back at startPos and calls itself again,
// which makes an endless loop. The chain stops when the panel is gone or inactive, and OnEnable
// starts it anew.
void WorldMapPanel::Drift() {
  engine::Transform* icon = iconMoveBG.get();
  if (!icon) return;
  Ref<WorldMapPanel> self(this);
  tweenMove = engine::Tween::LocalMove(icon, DriftEnd, DriftSpeed)
                  .SetSpeedBased()
                  .SetEase(engine::Ease::Linear)
                  .SetLink(this)
                  .OnComplete([self] {
                    WorldMapPanel* p = self.get();
                    if (!p || !p->gameObject().activeInHierarchy()) return;
                    if (engine::Transform* i = p->iconMoveBG.get()) i->set_position(p->startPos);
                    p->Drift();
                  });
}

void WorldMapPanel::OnDisable() {
  SetActive(listLevel, false);
  // Uses the stored map directly, so hiding a panel that has no map does not create one.
  if (::WorldMap* map = worldMapNew.get()) map->gameObject().SetActive(false);
  tweenMove.Kill();
}

void WorldMapPanel::InitLevelZone(const EventKey::ShowListLevel& e) { InitLevelZone(e.indexZone); }

// Fills and opens the level list for one zone; taps on a zone, the current zone's timer and the
// two arrow buttons all end up here. It does nothing during a story flight, so a timer from
// setCurrent cannot open the list over the flight.
void WorldMapPanel::InitLevelZone(int zone) {
  if (isStory) return;
  WorldmapHardData* data = worldMapData();
  if (!data || zone < 0 || zone >= static_cast<int>(data->ZoneData().size())) {
    engine::Log::Warning("[WorldMapPanel] no zone " + std::to_string(zone));
    return;
  }
  currentZone = zone;
  const WorldmapHardData::ZoneDataStruct& z = data->ZoneData()[zone];
  // A zone whose last level is below 1 has no levels, so the list is left as it was.
  if (z.levelEnd < 1) return;
  if (engine::Text* t = nameZone.get()) t->text = z.zoneName;
  if (engine::Image* i = imageZone.get()) i->sprite = z.imgZone;
  engine::Transform* parent = content.get();
  if (parent) {
    // Counted before new items are added, so it separates items that can be reused from those to
    // create. After a zone with 50 items, one with 30 levels reuses the first 30, and the other 20
    // stay hidden by the loop below.
    int before = parent->childCount();
    for (int k = 0; k < before; ++k) parent->GetChild(k)->gameObject().SetActive(false);
    for (int n = z.levelStart; n <= z.levelEnd; ++n) {
      int k = n - z.levelStart;
      SceneObject* item =
          k < before ? &parent->GetChild(k)->gameObject() : engine::Resources::Instantiate(itemLevelZone, parent);
      if (!item) {
        engine::Log::Error("[WorldMapPanel] cannot make a level item from " + itemLevelZone);
        break;
      }
      item->SetActive(true);
      // ILevelListItem is an interface outside the component hierarchy, so the items are found by
      // casting each component. The number goes in before InitData, which reads it.
      for (engine::Component* c : item->GetComponents<engine::Component>())
        if (auto* level = dynamic_cast<ILevelListItem*>(c)) {
          level->set_index(n);
          level->InitData();
        }
      item->transform().SetParent(parent, true);
      // Set after SetParent, so a change of parent cannot leave the item at another size.
      item->transform().set_localScale({1, 1, 1});
    }
  }
  // A drag over the open list must not move the map behind it. OnCloseListLevel lifts the lock.
  if (::WorldMap* map = WorldMap()) map->set_IsLock(true);
  SetActive(listLevel, true);
  // Both arrows are enabled first, then the ones at an end are switched off. With 4 zones, zone 3
  // loses next and zone 0 loses previous; with a single zone both go.
  UtilityRippleButton::ChangeInteractive(btnNext.get(), true);
  UtilityRippleButton::ChangeInteractive(btnPre.get(), true);
  int count = ZoneCount();
  if (currentZone + 1 >= count) UtilityRippleButton::ChangeInteractive(btnNext.get(), false);
  if (currentZone - 1 < 0) UtilityRippleButton::ChangeInteractive(btnPre.get(), false);
}

void WorldMapPanel::ButtonNextZone() {
  if (currentZone + 1 < ZoneCount()) InitLevelZone(currentZone + 1);
}

void WorldMapPanel::ButtonPreviousZone() {
  if (currentZone - 1 >= 0) InitLevelZone(currentZone - 1);
}

void WorldMapPanel::OnCloseListLevel() {
  if (::WorldMap* map = WorldMap()) map->set_IsLock(false);
  SetActive(listLevel, false);
}

// Drag, list and back button are all blocked before the flight starts, so the player cannot leave
// halfway. The level load runs on a separate timer and does not wait for the landing, so
// StoryLoadDelay must be longer than FlightDelay plus FlightTime for the arrival to be seen.
void WorldMapPanel::ShowStoryWorldMap() {
  ::WorldMap* map = WorldMap();
  if (map) map->set_IsLock(true);
  isStory = true;
  if (RippleButton* b = buttonBack.get()) b->gameObject().SetActive(false);
  if (map) map->ShowStoryZone();
  Ref<WorldMapPanel> self(this);
  engine::Tween::DelayedCall(StoryLoadDelay, [self] {
    // Needs nothing from the panel, so it comes before the check that the panel still exists.
    LevelManager::Instance()->LoadLevel(SaverData::LevelUnlocked(), false, true, false, true);
    WorldMapPanel* p = self.get();
    if (!p) return;
    if (::WorldMap* m = p->worldMapNew.get()) m->set_IsLock(false);
    // Calls the base directly and so passes by this class's Hide, which can bring up the home
    // screen; here a level is loading.
    p->Panel::Hide({});
  }, true).SetLink(this);
}

// Takes the 1-based number, while the story list and LoadLevel count from 0: level 12 is looked up
// and loaded as 11. Without story data the level is tracked as one without a story.
void WorldMapPanel::StartGame(int level) {
  const std::vector<int>* stories = nullptr;
  if (StoryHardData* s = ResourcesData::Instance()->StoriesData()) stories = &s->levelHaveStory;
  bool hasStory = stories && std::find(stories->begin(), stories->end(), level - 1) != stories->end();
  Tracking::Instance()->ButtonPressed(ScreenID::worldmap_screen,
                                      hasStory ? ButtonID::select_level_story_btn : ButtonID::select_level_btn);
  SetActive(listLevel, false);
  Hide({});
  LevelManager::Instance()->LoadLevel(level - 1, false, true, false, false);
}

void WorldMapPanel::OnClose() {
  Hide({});
  Tracking::Instance()->ButtonPressed(ScreenID::worldmap_screen, ButtonID::back_btn);
  Events().Dispatch(EventKey::TurnOff{});
}

// Closing normally shows the home screen first. If that calls Hide again, hiding_ sends the inner
// call straight to the base and so prevents endless recursion. The outer call then goes on to
// Panel::Hide itself, which can therefore run twice in one close. During a story the home screen
// is left out.
void WorldMapPanel::Hide(const std::any& data) {
  // Showing the home screen dismisses this panel, which comes back here.
  if (hiding_) {
    Panel::Hide(data);
    return;
  }
  hiding_ = true;
  if (!isStory)
    UIManagerSystem::Instance()->ShowByName(MetaPanelNames::HomePanel, {}, UIManagerSystem::ShowType::DissmissCurrent);
  Panel::Hide(data);
  hiding_ = false;
}
