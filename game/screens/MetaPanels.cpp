#include "game/screens/MetaPanels.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "framework/EventKey.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/IngamePanel.h"
#include "game/state/Mediation.h"
#include "game/state/SaverData.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<ExhibitsPopup> kExhibitsPopup("ExhibitsPopup", [](auto& f) {
  f.template Base<Popup>();
  f("img", &ExhibitsPopup::img);
  f("buttonGetIt", &ExhibitsPopup::buttonGetIt);
  f("buttonLoseIt", &ExhibitsPopup::buttonLoseIt);
});
engine::ComponentType<MyHousePanel> kMyHousePanel("MyHousePanel", [](auto& f) {
  f.template Base<Panel>();
  f("buttonBack", &MyHousePanel::buttonBack);
  f("controls", &MyHousePanel::controls);
});

Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }

void ShowHome() {
  UIManagerSystem::Instance()->ShowByName(MetaPanelNames::HomePanel, {}, UIManagerSystem::ShowType::DissmissCurrent);
}
void StartUnlockedLevel() {
  LevelManager::Instance()->LoadLevel(SaverData::LevelUnlocked(), false, true, false, true);
}
}  // namespace

// ---------------------------------------------------------------- ExhibitsPopup

void ExhibitsPopup::Start() {
  Popup::Start();
  for (RippleButton* b : {buttonGetIt.get(), buttonLoseIt.get()})
    if (b) b->onClick.AddListener(this, &ExhibitsPopup::HideNoData);
}

void ExhibitsPopup::OnDestroy() {
  for (RippleButton* b : {buttonGetIt.get(), buttonLoseIt.get()})
    if (b) b->onClick.RemoveListener(this, &ExhibitsPopup::HideNoData);
}

void ExhibitsPopup::InitData(int id, const std::string& sprite) {
  idExhibits = id;
  engine::Image* image = img.get();
  if (!image) return;
  image->sprite = sprite;
  image->SetNativeSize();
  image->transform().set_localScale({0, 0, 0});
  engine::Tween::Scale(&image->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
}

// ---------------------------------------------------------------- MyHousePanel

void MyHousePanel::Start() {
  if (RippleButton* b = buttonBack.get()) b->onClick.AddListener(this, &MyHousePanel::OnBack);
}

void MyHousePanel::OnDestroy() {
  if (RippleButton* b = buttonBack.get()) b->onClick.RemoveListener(this, &MyHousePanel::OnBack);
}

void MyHousePanel::OnBack() {
  Tracking::Instance()->ButtonPressed(ScreenID::myhouse_screen, ButtonID::back_btn);
  UIManagerSystem* ui = UIManagerSystem::Instance();
  ui->HideAll();
  if (isBackToHome) {
    ShowHome();
    Events().Dispatch(EventKey::TurnOff{});
    return;
  }
  LevelManager* level = LevelManager::Instance();
  if (engine::SceneObject* go = level->LevelGo()) go->SetActive(true);
  if (TowerBackground* bg = level->Bg()) bg->gameObject().SetActive(true);
  if (InGameBackGround* top = level->TopBackGround())
    if (engine::SceneObject* city = top->BgTop()) city->SetActive(true);
  ui->Show<IngamePanel>(UIManagerSystem::ShowType::KeepCurrent);
  Events().Dispatch(EventKey::CameraReset{});
}

void MyHousePanel::ShowStoryHouse() {
  if (engine::SceneObject* c = controls.get()) c->SetActive(false);
  engine::Ref<MyHousePanel> self(this);
  // No exhibit waits in this house: story mode must not trap the player, so the
  // unlocked level follows as it would after the exhibit offer.
  engine::Tween::DelayedCall(0.25f, [self] {
    if (MyHousePanel* p = self.get())
      if (engine::SceneObject* c = p->controls.get()) c->SetActive(true);
    StartUnlockedLevel();
  }, true).SetLink(this);
}

