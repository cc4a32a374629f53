#include "game/screens/HomePanel.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "framework/EventKey.h"
#include "framework/Format.h"
#include "game/level/screens/LevelPanelFlow.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<HomePanel> kHomePanel("HomePanel", [](auto& f) {
  f.template Base<Panel>();
  f("startGameButton", &HomePanel::startGameButton);
  f("buttonWorldMap", &HomePanel::buttonWorldMap);
  f("buttonMyHouse", &HomePanel::buttonMyHouse);
  f("levelText", &HomePanel::levelText);
});
Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }
LevelPanelFlow& Flow() { return LevelPanelFlow::Of(*UIManagerSystem::Instance()); }
}  // namespace

void HomePanel::Awake() {
  if (RippleButton* b = startGameButton.get()) b->onClick.AddListener(this, &HomePanel::StartGame);
  if (RippleButton* b = buttonWorldMap.get()) b->onClick.AddListener(this, &HomePanel::OpenWorldMap);
  if (RippleButton* b = buttonMyHouse.get()) b->onClick.AddListener(this, &HomePanel::ButtonMyHouse);
}

void HomePanel::OnDestroy() {
  if (RippleButton* b = startGameButton.get()) b->onClick.RemoveListener(this, &HomePanel::StartGame);
  if (RippleButton* b = buttonWorldMap.get()) b->onClick.RemoveListener(this, &HomePanel::OpenWorldMap);
  if (RippleButton* b = buttonMyHouse.get()) b->onClick.RemoveListener(this, &HomePanel::ButtonMyHouse);
}

void HomePanel::Show(const std::any& data, bool isDuplicated) {
  Panel::Show(data, isDuplicated);
  UpdateUI();
  SoundManager* sound = SoundManager::Instance();
  sound->StopBackgroundIngameMusic(false, 1);
  sound->StopBackgroundStoryMusic(false, 1);
  sound->PlayBackgroundMusic(false, true, 1);
}

void HomePanel::UpdateUI() {
  int unlocked = SaverData::LevelUnlocked();
  int maxLevel = ResourcesData::Instance()->MaxLevel();
  if (engine::Text* t = levelText.get()) t->text = Zeph::Format(LevelFormat, unlocked < maxLevel ? unlocked + 1 : maxLevel);
}

void HomePanel::StartGame() {
  UIManagerSystem::Instance()->HideAll();
  Flow().ShowProcessLevel(false);
}

void HomePanel::OpenWorldMap() {
  Flow().ShowProcessLevel(true);
  Tracking::Instance()->ButtonPressed(ScreenID::home_screen, ButtonID::open_worldmap_btn);
  EventKey::TurnOn on;
  on.ignoreScale = true;
  Events().Dispatch(on);
}

void HomePanel::ButtonMyHouse() {
  Tracking::Instance()->ButtonPressed(ScreenID::home_screen, ButtonID::open_myhouse_btn);
  UIManagerSystem* ui = UIManagerSystem::Instance();
  if (SaverData::LevelUnlocked() < HouseLevel) {
    ui->ShowNotify(NotifyType::UnlockHome);
    return;
  }
  ui->HideAll();
  EventKey::TurnOn on;
  on.ignoreScale = false;
  Events().Dispatch(on);
  Flow().ShowMyHouse(true);
}
