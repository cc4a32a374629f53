#include "game/screens/GameScreens.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/UIHooks.h"
#include "game/fluids/EnviromentEffect.h"
#include "game/level/HeroCamera.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/LevelPanelFlow.h"
#include "game/screens/HomePanel.h"
#include "game/screens/MetaPanels.h"
#include "game/screens/home/HomeBackdrop.h"
#include "game/screens/story/StoryManager.h"
#include "game/screens/worldmap/WorldMap.h"
#include "game/screens/UNoti.h"
#include "game/state/SaverData.h"
#include "game/state/Scenes.h"
#include "game/state/StateHooks.h"

namespace {
engine::ComponentType<MetaPanelFlow> kMetaPanelFlow("MetaPanelFlow");
constexpr const char* kHookKey = "MetaPanelFlow";
constexpr const char* kLevelManagerPath = "LevelPlay/LevelManager";
constexpr const char* kHeroCameraPath = "LevelPlay/HeroCamera";
constexpr const char* kEnviromentEffectPath = "Hydrel/EnviromentEffect";
constexpr const char* kPlainCameraName = "Main Camera";

using Show = UIManagerSystem::ShowType;

void Spawn(const char* path) {
  if (!engine::Resources::Instantiate(path)) engine::Log::Error(std::string("[GameScreens] cannot build ") + path);
}
}  // namespace

// ---------------------------------------------------------------- MetaPanelFlow

MetaPanelFlow& MetaPanelFlow::Of(UIManagerSystem& manager) {
  if (MetaPanelFlow* flow = manager.GetComponent<MetaPanelFlow>()) return *flow;
  return *manager.gameObject().AddComponent<MetaPanelFlow>();
}

UIManagerSystem* MetaPanelFlow::Manager() const { return GetComponent<UIManagerSystem>(); }

void MetaPanelFlow::ShowAnnounceGift(const std::optional<SkinOffer>& tuple, std::function<void()> action) {
  if (UIManagerSystem* ui = Manager())
    if (AnnouncePopup* popup = ui->Show<AnnouncePopup>(Show::KeepCurrent)) popup->InitData(tuple, std::move(action));
}

void MetaPanelFlow::ShowGachaSkinGift(const std::optional<SkinOffer>& tuple, std::function<void()> action) {
  if (UIManagerSystem* ui = Manager())
    if (GachaSkinPopup* popup = ui->Show<GachaSkinPopup>(Show::KeepCurrent)) popup->InitData(tuple, std::move(action));
}

void MetaPanelFlow::ShowExhibitsGift(int id, const std::string& img) {
  if (UIManagerSystem* ui = Manager())
    if (ExhibitsPopup* popup = ui->Show<ExhibitsPopup>(Show::KeepCurrent)) popup->InitData(id, img);
}

void MetaPanelFlow::ShowStoryPanel(bool skipAd) {
  if (UIManagerSystem* ui = Manager())
    if (StoryPanel* panel = ui->Show<StoryPanel>(Show::KeepCurrent)) panel->InitData(skipAd);
}

void MetaPanelFlow::ShowStoryHouse() {
  UIManagerSystem* ui = Manager();
  MyHousePanel* panel = ui ? ui->Show<MyHousePanel>(Show::KeepCurrent) : nullptr;
  if (!panel) return;
  panel->ShowStoryHouse();
  SaverData::set_CanShowStoryHouse(false);
}

void MetaPanelFlow::ShowStoryWorldMap() {
  UIManagerSystem* ui = Manager();
  WorldMapPanel* panel = ui ? ui->Show<WorldMapPanel>(Show::KeepCurrent) : nullptr;
  if (!panel) return;
  panel->ShowStoryWorldMap();
  SaverData::set_CanShowStoryHouse(false);
}

// ---------------------------------------------------------------- wiring

void GameScreens::Register() {
  LevelScreens::Register();
  UIManagerSystem::AddCreationHook(kHookKey, [](UIManagerSystem& manager) { MetaPanelFlow::Of(manager); });
  if (engine::Runtime::Exists())
    for (UIManagerSystem* manager : engine::FindObjectsOfType<UIManagerSystem>(true)) MetaPanelFlow::Of(*manager);

  StateHooks& hooks = StateHooks::Get();
  hooks.ShowAnnounceGift = [](const std::optional<StateHooks::SkinTuple>& tuple, std::function<void()> action) {
    MetaPanelFlow::Of(*UIManagerSystem::Instance()).ShowAnnounceGift(tuple, std::move(action));
  };
  hooks.ShowGachaSkinGift = [](const std::optional<StateHooks::SkinTuple>& tuple, std::function<void()> action) {
    MetaPanelFlow::Of(*UIManagerSystem::Instance()).ShowGachaSkinGift(tuple, std::move(action));
  };

  Scenes::AddContent(SceneDefined::Index::Home, HomeContentKey, &GameScreens::BuildHome);
  HomeBackground::Register();
}

void GameScreens::BuildHome() {
  // The level manager is kept across scene loads: a later home scene keeps the first.
  if (!LevelManager::Initialized()) Spawn(kLevelManagerPath);
  Spawn(kHeroCameraPath);
  // The weather behind the levels is kept across scene loads too.
  if (!EnviromentEffect::Initialized()) Spawn(kEnviromentEffectPath);
  UIManagerSystem* ui = UIManagerSystem::Instance();
  // The scene's bare stand-ins for the home screen give way to it: the full-screen
  // picture would hide the level, the lone button does nothing, and the level camera
  // is the scene's camera (taps on pins go through it).
  for (const char* standIn : {"Background", "Play"})
    if (engine::Transform* t = ui->transform().Find(standIn)) t->gameObject().SetActive(false);
  for (engine::SceneObject* cam : engine::FindObjectsWithTag("MainCamera"))
    if (cam->name() == kPlainCameraName && !cam->GetComponent<HeroCamera>()) cam->SetActive(false);
  // Tablets fit the screens by height. Settled before the first screen is built, so the
  // screens are laid out in the canvas they are shown in.
  if (auto* scaler = ui->GetComponent<engine::CanvasScaler>()) {
    scaler->matchWidthOrHeight = Zeph::UIHooks::IsTablet() ? 1.0f : 0.0f;
    if (auto* canvas = ui->GetComponent<engine::Canvas>()) canvas->UpdatePlacement();
  }
  // The badges' seen versions of earlier runs, before any badge is built.
  UNodeData::Game();
  ui->Show<HomePanel>(Show::DissmissCurrent);
  // Kept for the run: at its start it plays the opening on a first run, else the home stays.
  StoryManager::Instance();
}
