/*
 * Sets up one level button from the player's progress and starts its level on a tap. InitData
 * compares the button's 1-based number with the unlocked count, picks one of three looks, and
 * attaches the tap handler only when the level may be played. The number has to be set before
 * InitData runs, and InitData may run again on the same button when a list reuses it.
 */
#include "game/screens/worldmap/ItemLevelWorldMap.h"

#include <algorithm>
#include <string>

#include "engine/core/Registry.h"
#include "game/level/LevelManager.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<ItemLevelWorldMap> kItemLevelWorldMap("ItemLevelWorldMap", [](auto& f) {
  f("blue", &ItemLevelWorldMap::blue);
  f("brown", &ItemLevelWorldMap::brown);
  f("gray", &ItemLevelWorldMap::gray);
  f("story", &ItemLevelWorldMap::story);
  f("numberTxt", &ItemLevelWorldMap::numberTxt);
  f("index", &ItemLevelWorldMap::index);
  f("btn", &ItemLevelWorldMap::btn);
});

void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* s = o.get()) s->SetActive(on);
}
}  // namespace

void ItemLevelWorldMap::InitData() {
  RippleButton* button = btn.get();
  // A reused button may still carry the handler from its last level. Clearing it first keeps one
  // tap from starting the level twice and leaves a locked button with no handler.
  if (button) button->onClick.RemoveAllListeners();
  int unlocked = SaverData::LevelUnlocked();
  // With 7 levels unlocked, numbers 1 to 7 are played, 8 is current and 9 onwards are locked.
  bool played = index < unlocked + 1;
  bool current = index == unlocked + 1;
  Show(brown, played);
  Show(blue, current);
  Show(gray, !played && !current);
  Show(story, false);
  engine::Text* number = numberTxt.get();
  if (!played && !current) {
    if (number) number->text = LockedText;
    return;
  }
  if (number) number->text = std::to_string(index);
  if (button) button->onClick.AddListener(this, &ItemLevelWorldMap::StartLevel);
  if (StoryHardData* stories = ResourcesData::Instance()->StoriesData()) {
    const auto& levels = stories->levelHaveStory;
    // The story list counts levels from 0, so button 8 is looked up as 7.
    if (std::find(levels.begin(), levels.end(), index - 1) != levels.end()) Show(story, true);
  }
}

void ItemLevelWorldMap::StartLevel() {
  UIManagerSystem::Instance()->HideAll();
  LevelManager* level = LevelManager::Instance();
  // LoadLevel also counts from 0. The isLoading check drops a request made while another load is
  // running.
  if (!level->isLoading) level->LoadLevel(index - 1, false, false, false, false);
}
