/*
 * Installs the hook that level play calls before a level; a true answer means a story has been put
 * on screen. A cut-scene is instantiated, placed in the camera's view and announced with
 * ShowStory, then a panel offers a skip button after a delay. A skip goes from the panel through
 * the manager to the running scene, and the EndStory event sent by that scene takes the panel
 * down. The saved SkipStoryByAds flag links the two classes: the panel writes it, and the manager
 * reads it for the next cut-scene.
 */
#include "game/screens/story/StoryManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/io/Resources.h"
#include "game/level/LevelHooks.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/MetaScreens.h"
#include "game/screens/GameScreens.h"
#include "game/state/Mediation.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<StoryManager> kStoryManager("StoryManager");
engine::ComponentType<StoryPanel> kStoryPanel("StoryPanel", [](auto& f) {
  f.template Base<Panel>();
  f("skipButton", &StoryPanel::skipButton);
});

Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }
MetaPanelFlow& Flow() { return MetaPanelFlow::Of(*UIManagerSystem::Instance()); }

// Keeps the hook callable once the manager is gone; false tells the caller that no story has
// started.
void NoStory() {
  LevelHooks::Get().CheckAndLoadStory = [](int, bool) { return false; };
}
}  // namespace

// ---------------------------------------------------------------- StoryManager

void StoryManager::OnAwake() {
  if (!storyHardData) storyHardData = engine::Resources::LoadData<StoryHardData>(StoriesDataPath);
  // Play goes on without the list: the first run's opening and the house and map stories do not
  // read it, and CheckAndLoadStory tests it for null.
  if (!storyHardData) engine::Log::Error(std::string("Cannot load resources path: ") + StoriesDataPath);
  // Level play asks through its hook; it knows nothing of this library.
  LevelHooks::Get().CheckAndLoadStory = [](int level, bool playNormal) {
    return StoryManager::Initialized() && StoryManager::Instance()->CheckAndLoadStory(level, playNormal);
  };
}

void StoryManager::Start() {
  if (!SaverData::CheckFirtTimePlay()) {
    UIManagerSystem::Instance()->ShowByName(MetaPanelNames::HomePanel, {}, UIManagerSystem::ShowType::DissmissCurrent);
    return;
  }
  UIManagerSystem::Instance()->HideAll();
  // After a true, EndStory comes later from the cut-scene itself; a failed start has to send it
  // from here.
  if (StartStory(1, true)) return;
  // Without the opening the first level follows at once, as after it.
  EventKey::EndStory e;
  e.isShowHome = false;
  e.level = 0;
  Events().Dispatch(e);
}

void StoryManager::OnDestroy() {
  // Read before the base call, so the answer does not depend on what that does to the stored
  // instance. A duplicate that is destroyed must leave the live manager's hook in place.
  bool wasInstance = Stored().get() == this;
  Zeph::SingletonFreeAlive<StoryManager>::OnDestroy();
  if (wasInstance) NoStory();
}

// n is appended to StoryPath, so 12 loads "Story/StoryNew12". The scene is checked before any
// event, panel or music is touched, so a false leaves no half-started story behind.
bool StoryManager::StartStory(int n, bool playNormal) {
  std::string path = StoryPath + std::to_string(n);
  engine::SceneObject* obj = engine::Resources::Instantiate(path);
  StoryDataNew* data = obj ? obj->GetComponent<StoryDataNew>() : nullptr;
  if (!data) {
    engine::Log::Error("[StoryManager] no story scene " + path + "; the level goes on without it");
    if (obj) engine::DestroyImmediate(obj);
    return false;
  }
  PlaceStoryInView(*obj);
  story = data;
  EventKey::ShowStory show;
  show.isSkipAd = false;
  Events().Dispatch(show);
  ShowPanelStory(playNormal);
  SoundManager* sound = SoundManager::Instance();
  sound->StopBackgroundIngameMusic(false, 1);
  sound->StopBackgroundMusic(false, 1);
  sound->PlayBackgroundIngameMusic(false, 1);
  return true;
}

bool StoryManager::CheckAndLoadStory(int level, bool playNormal) {
  // House and map stories come first, and both need playNormal, so a replay goes straight to the
  // level's own cut-scene.
  if (CheckStoryHouse(playNormal)) return true;
  if (CheckStoryWorldMap(playNormal)) return true;
  if (!storyHardData || storyHardData->levelHaveStory.empty()) return false;
  if (level == 0) {
    // In normal play the opening belongs to Start, so level 0 brings it up here only for a replay.
    if (playNormal) return false;
    UIManagerSystem::Instance()->HideAll();
    engine::Log::Info(OpeningStory);
    return StartStory(1, false);
  }
  const auto& levels = storyHardData->levelHaveStory;
  if (std::find(levels.begin(), levels.end(), level) == levels.end()) return false;
  LevelManager* manager = LevelManager::Instance();
  InGameBackGround* top = manager->TopBackGround();
  // Hidden so that it does not cover the cut-scene, and shown again below if the scene fails to
  // start.
  if (top) top->gameObject().SetActive(false);
  UIManagerSystem::Instance()->HideAll();
  if (StartStory(level, playNormal)) return true;
  if (top) top->gameObject().SetActive(true);
  return false;
}

bool StoryManager::CheckStoryHouse(bool playNormal) {
  if (!playNormal || !SaverData::CanShowStoryHouse()) return false;
  MyHouseHardData* house = ResourcesData::Instance()->Houses();
  if (!house) return false;
  int unlocked = SaverData::LevelUnlocked();
  for (int entry : house->LevelsExhibits()) {
    // An unlocked level of 5 accepts the first entry whatever its value; any other must be in the
    // list. An empty list gives false even at 5.
    if (entry != unlocked && unlocked != 5) continue;
    UIManagerSystem::Instance()->HideAll();
    Flow().ShowStoryHouse();
    EventKey::TurnOn on;
    on.ignoreScale = false;
    Events().Dispatch(on);
    return true;
  }
  return false;
}

bool StoryManager::CheckStoryWorldMap(bool playNormal) {
  int unlocked = SaverData::LevelUnlocked();
  // True at 50, 100, 150 and so on. The test for < 1 is needed because 0 % 50 is 0 as well.
  if (unlocked < 1 || unlocked % ZoneSize != 0 || !SaverData::CanShowStoryHouse() || !playNormal) return false;
  UIManagerSystem::Instance()->HideAll();
  Flow().ShowStoryWorldMap();
  EventKey::TurnOn on;
  on.ignoreScale = false;
  Events().Dispatch(on);
  return true;
}

void StoryManager::ShowPanelStory(bool playNormal) { Flow().ShowStoryPanel(playNormal && SaverData::SkipStoryByAds()); }

void StoryManager::SkipStory() {
  if (StoryDataNew* s = story.get()) s->CompleteStory();
}

// ---------------------------------------------------------------- StoryPanel

void StoryPanel::Start() { subs_.Add<EventKey::EndStory>(this, &StoryPanel::HidePanel); }

void StoryPanel::OnEnable() {
  isSkip = false;
  if (RippleButton* b = skipButton.get()) b->gameObject().SetActive(false);
}

void StoryPanel::InitData(bool isSkipAd) {
  engine::Ref<StoryPanel> self(this);
  // A second call within the delay replaces the first, so the button appears once, bound to the
  // latest isSkipAd.
  showSkip_.Kill();
  showSkip_ = engine::Tween::DelayedCall(SkipDelay, [self, isSkipAd] {
    StoryPanel* p = self.get();
    RippleButton* b = p ? p->skipButton.get() : nullptr;
    if (!b) return;
    b->gameObject().SetActive(true);
    // The button outlives a single cut-scene; without this, earlier bindings would pile up and one
    // press could run both kinds of skip.
    b->onClick.RemoveAllListeners();
    if (isSkipAd) b->onClick.AddListener(p, &StoryPanel::SkipStoryByAd);
    else b->onClick.AddListener(p, &StoryPanel::SkipStory);
  }, true).SetLink(this);
}

void StoryPanel::SkipStory() {
  if (isSkip) return;
  // Blocks a second press until OnEnable resets it for the next showing.
  isSkip = true;
  StoryManager::Instance()->SkipStory();
  SaverData::set_SkipStoryByAds(true);
  Tracking::Instance()->ButtonPressed(ScreenID::story_screen, ButtonID::skip_btn);
}

void StoryPanel::SkipStoryByAd() {
  if (isSkip) return;
  isSkip = true;
  // The story ends before the ad is looked for, so the skip works even with no ad loaded.
  StoryManager::Instance()->SkipStory();
  Mediation* ads = Mediation::Instance();
  if (!ads->HasInterstitial()) return;
  ads->ShowInterstitial("SkipStory", nullptr, nullptr);
  Tracking::Instance()->ButtonPressed(ScreenID::story_screen, ButtonID::skip_ad_btn);
  SaverData::set_SkipStoryByAds(false);
}

void StoryPanel::HidePanel(const EventKey::EndStory& e) {
  Hide({});
  if (e.isShowHome)
    UIManagerSystem::Instance()->ShowByName(MetaPanelNames::HomePanel, {}, UIManagerSystem::ShowType::DissmissCurrent);
}
