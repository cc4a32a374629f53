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
engine::ComponentType<StoryPanel> kStoryPanel("StoryPanel", [](auto& f) {
  f.template Base<Panel>();
  f("skipButton", &StoryPanel::skipButton);
});
engine::ComponentType<MyHousePanel> kMyHousePanel("MyHousePanel", [](auto& f) {
  f.template Base<Panel>();
  f("buttonBack", &MyHousePanel::buttonBack);
  f("controls", &MyHousePanel::controls);
});
engine::ComponentType<WorldMapPanel> kWorldMapPanel("WorldMapPanel", [](auto& f) {
  f.template Base<Panel>();
  f("buttonBack", &WorldMapPanel::buttonBack);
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

// ---------------------------------------------------------------- StoryPanel

void StoryPanel::Start() {
  if (RippleButton* b = skipButton.get()) b->onClick.AddListener(this, &StoryPanel::Skip);
}

void StoryPanel::OnDestroy() {
  if (RippleButton* b = skipButton.get()) b->onClick.RemoveListener(this, &StoryPanel::Skip);
}

void StoryPanel::InitData(bool isSkipAd) {
  skipByAd = isSkipAd;
  if (RippleButton* b = skipButton.get()) b->gameObject().SetActive(false);
  engine::Ref<StoryPanel> self(this);
  showSkip_.Kill();
  showSkip_ = engine::Tween::DelayedCall(SkipDelay, [self] {
    StoryPanel* p = self.get();
    if (RippleButton* b = p ? p->skipButton.get() : nullptr) b->gameObject().SetActive(true);
  }, true).SetLink(this);
}

void StoryPanel::Skip() {
  Tracking::Instance()->ButtonPressed(ScreenID::story_screen, skipByAd ? ButtonID::skip_ad_btn : ButtonID::skip_btn);
  engine::Ref<StoryPanel> self(this);
  auto close = [self] {
    if (StoryPanel* p = self.get()) p->Hide({});
  };
  if (skipByAd) Mediation::Instance()->ShowInterstitial("SkipStory", close, close);
  else close();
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

// ---------------------------------------------------------------- WorldMapPanel

void WorldMapPanel::Start() {
  if (RippleButton* b = buttonBack.get()) b->onClick.AddListener(this, &WorldMapPanel::OnClose);
}

void WorldMapPanel::OnDestroy() {
  if (RippleButton* b = buttonBack.get()) b->onClick.RemoveListener(this, &WorldMapPanel::OnClose);
}

void WorldMapPanel::ShowStoryWorldMap() {
  isStory = true;
  if (RippleButton* b = buttonBack.get()) b->gameObject().SetActive(false);
  engine::Ref<WorldMapPanel> self(this);
  engine::Tween::DelayedCall(StoryLoadDelay, [self] {
    StartUnlockedLevel();
    if (WorldMapPanel* p = self.get()) p->Panel::Hide({});
  }, true).SetLink(this);
}

void WorldMapPanel::OnClose() {
  Panel::Hide({});
  ShowHome();
  Tracking::Instance()->ButtonPressed(ScreenID::worldmap_screen, ButtonID::back_btn);
  Events().Dispatch(EventKey::TurnOff{});
}
