/*
 * Lists the levels of one world-map zone and either lets the player page through zones or starts
 * the level to play. InitData does the filling for both uses, and the next and previous buttons
 * move currentZone and run it again in browsing mode. OnEnable separately schedules a scroll to
 * the row of the highest unlocked level. Level items are kept between fillings and reused by
 * position.
 */
#include "game/level/screens/ProcessLevelsPopup.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/MetaScreens.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"

namespace {
engine::ComponentType<ProcessLevelsPopup> kProcessLevelsPopup("ProcessLevelsPopup", [](auto& f) {
  f.template Base<Popup>();
  f("content", &ProcessLevelsPopup::content);
  f("itemLevelZone", &ProcessLevelsPopup::itemLevelZone);
  f("nameZone", &ProcessLevelsPopup::nameZone);
  f("imageZone", &ProcessLevelsPopup::imageZone);
  f("buttonClose", &ProcessLevelsPopup::buttonClose);
  f("buttonPrevious", &ProcessLevelsPopup::buttonPrevious);
  f("buttonNext", &ProcessLevelsPopup::buttonNext);
});

Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }

// Points into the map's own records and is null when there is no map data, so callers check it;
// ZoneCount turns that null into 0.
std::vector<WorldmapHardData::ZoneDataStruct>* Zones() {
  WorldmapHardData* map = ResourcesData::Instance()->WorldmapData();
  return map ? &map->ZoneData() : nullptr;
}
}  // namespace

int ProcessLevelsPopup::ZoneCount() const {
  auto* zones = Zones();
  return zones ? static_cast<int>(zones->size()) : 0;
}

void ProcessLevelsPopup::Start() {
  if (RippleButton* b = buttonClose.get()) b->onClick.AddListener(this, &ProcessLevelsPopup::OnClose);
  if (RippleButton* b = buttonNext.get()) b->onClick.AddListener(this, &ProcessLevelsPopup::ButtonNextZone);
  if (RippleButton* b = buttonPrevious.get()) b->onClick.AddListener(this, &ProcessLevelsPopup::ButtonPreviousZone);
}

void ProcessLevelsPopup::OnDestroy() {
  if (RippleButton* b = buttonClose.get()) b->onClick.RemoveListener(this, &ProcessLevelsPopup::OnClose);
  if (RippleButton* b = buttonNext.get()) b->onClick.RemoveListener(this, &ProcessLevelsPopup::ButtonNextZone);
  if (RippleButton* b = buttonPrevious.get())
    b->onClick.RemoveListener(this, &ProcessLevelsPopup::ButtonPreviousZone);
}

void ProcessLevelsPopup::OnEnable() {
  engine::Ref<ProcessLevelsPopup> self(this);
  // LevelPanelFlow calls InitData after Show, so the short delay lets the list be filled before it
  // is scrolled.
  engine::Tween::DelayedCall(FocusDelay, [self] {
    if (ProcessLevelsPopup* p = self.get()) p->ForcusLevel();
  }, true).SetLink(this);
}

void ProcessLevelsPopup::InitData(bool isNormal, int inputIndex) {
  // In auto-start mode the close and paging buttons are hidden.
  for (RippleButton* b : {buttonClose.get(), buttonNext.get(), buttonPrevious.get()})
    if (b) b->gameObject().SetActive(isNormal);
  // An earlier filling may have switched one of these off at the first or last zone, so both start
  // enabled and the ends are tested again below.
  UtilityRippleButton::ChangeInteractive(buttonNext.get(), true);
  UtilityRippleButton::ChangeInteractive(buttonPrevious.get(), true);

  auto* zones = Zones();
  int zoneCount = ZoneCount();
  int unlocked = SaverData::LevelUnlocked();
  if (inputIndex == -1) {
    // Unlocked 49 gives zone 0 and 50 gives zone 1. With two zones, 100 gives 2, which is pulled
    // back to 1.
    inputIndex = unlocked / LevelsPerZone;
    // Past the last zone (every level done): the last zone still lists its levels.
    if (zoneCount > 0 && inputIndex >= zoneCount) inputIndex = zoneCount - 1;
  }
  currentZone = inputIndex;
  if (!zones || inputIndex < 0 || inputIndex >= zoneCount) {
    engine::Log::Error("[ProcessLevelsPopup] no zone record for zone " + std::to_string(inputIndex));
    return;
  }
  const WorldmapHardData::ZoneDataStruct& zone = (*zones)[static_cast<size_t>(inputIndex)];
  // A zone whose last level is 0 or less has nothing to list, so the name, picture and items stay
  // as they were and no auto-start is set up.
  if (zone.LevelEnd() <= 0) return;

  if (engine::Text* t = nameZone.get()) t->text = zone.ZoneName();
  if (engine::Image* i = imageZone.get()) i->sprite = zone.ImgZone();

  engine::Transform* list = content.get();
  if (!list) {
    engine::Log::Error("[ProcessLevelsPopup] " + gameObject().name() + " has no content");
    return;
  }
  // Counted before new items are added. All old items are hidden first, so going from a zone of 50
  // levels to one of 30 reuses 30 and leaves 20 hidden.
  int existing = list->childCount();
  for (int i = 0; i < existing; ++i) list->GetChild(i)->gameObject().SetActive(false);
  for (int n = zone.LevelStart(); n <= zone.LevelEnd(); ++n) {
    // Position in the grid, counted from 0: in a zone that starts at level 51, level 53 takes slot
    // 2.
    int slot = n - zone.LevelStart();
    engine::SceneObject* item = nullptr;
    if (slot < existing) item = &list->GetChild(slot)->gameObject();
    else item = engine::Resources::Instantiate(itemLevelZone, list);
    if (!item) {
      engine::Log::Error("[ProcessLevelsPopup] cannot make a level item from " + itemLevelZone);
      // Later slots would use the same template, so the loop stops instead of logging the same
      // error for each.
      break;
    }
    item->SetActive(true);
    if (auto* level = item->GetComponent<ILevelListItem>()) {
      level->set_index(n);
      level->InitData();
    }
    item->transform().SetParent(list, false);
    engine::Tween::Kill(&item->transform());  // a grow from an earlier opening
    item->transform().set_localScale({1, 1, 1});
  }

  // Zones count from 0: with 3 zones, zone 2 has no next one. A single zone switches off both
  // buttons.
  if (currentZone + 1 >= zoneCount) UtilityRippleButton::ChangeInteractive(buttonNext.get(), false);
  if (currentZone - 1 < 0) UtilityRippleButton::ChangeInteractive(buttonPrevious.get(), false);
  if (isNormal) return;

  int maxLevel = ResourcesData::Instance()->MaxLevel();
  // Item numbers start at 1 while the unlocked level counts from 0, hence the added 1. With 12
  // unlocked in a zone starting at 1, slot 12 grows, which holds level 13. Once unlocked reaches
  // the maximum there is no further level, so the 1 is left out and the last one grows.
  int grow = unlocked + (unlocked < maxLevel ? 1 : 0) - zone.LevelStart();
  if (grow >= 0 && grow < list->childCount())
    engine::Tween::Scale(list->GetChild(grow), GrowScale, GrowTime).SetEase(engine::Ease::Linear);

  // Filling the list again in this mode restarts the wait, so one opening does not load the level
  // twice.
  autoStart_.Kill();
  autoStart_ = engine::Tween::DelayedCall(AutoStartDelay, [] {
    // The level is read when the timer fires, not when it is set.
    LevelManager::Instance()->LoadLevel(SaverData::LevelUnlocked(), false, true, false, true);
  }, true);
}

void ProcessLevelsPopup::ButtonNextZone() {
  // Checked here as well as through the button state, so currentZone stays within the zones
  // whoever calls this.
  if (currentZone + 1 >= ZoneCount()) return;
  ++currentZone;
  InitData(true, currentZone);
}

void ProcessLevelsPopup::ButtonPreviousZone() {
  if (currentZone - 1 < 0) return;
  --currentZone;
  InitData(true, currentZone);
}

void ProcessLevelsPopup::OnClose() {
  Hide({});
  Events().Dispatch(EventKey::TurnOff{});
}

void ProcessLevelsPopup::ForcusLevel() {
  auto* zones = Zones();
  int unlocked = SaverData::LevelUnlocked();
  int zone = unlocked / LevelsPerZone;
  if (!zones || zones->empty()) return;
  // The same clamp as in InitData, so the scroll is worked out for the zone that InitData picks
  // for -1.
  zone = std::min(zone, static_cast<int>(zones->size()) - 1);
  int row = (unlocked - (*zones)[static_cast<size_t>(zone)].LevelStart()) / ItemsPerRow;
  // Rows are 130 high, so row 3 moves the list to y 390.
  if (engine::Transform* list = content.get()) list->set_localPosition({0, row * RowHeight, 0});
}
