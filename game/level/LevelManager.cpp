/*
 * Runs the life of a level: picks its index, replaces the current level object, judges the result
 * and settles progress. LoadLevel, NextLevel and ShowHint pass through InitLevel, which builds
 * through SpawnLevel unless a story plays first; ShowStoryDone then does the building. During
 * play, events change currentActived and currentTarget, and CheckFinish turns the latter into Win
 * or Lose. Both lock input and schedule ChangeIQ, which writes unlocks and IQ to SaverData.
 * curLvlGO can be empty between levels, so the readers have fallback answers.
 */
#include "game/level/LevelManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "framework/Logs.h"
#include "game/level/LevelHooks.h"
#include "game/state/Constants.h"
#include "game/state/CountDownManager.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/Tracking.h"

namespace {
Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }
}  // namespace

// ---------------------------------------------------------------- life

void LevelManager::OnAwake() {
  subs_.Add<EventKey::ActiveObject>(this, &LevelManager::ActiveObject);
  subs_.Add<EventKey::EffectToObject>(this, &LevelManager::InteractiveToObject);
  subs_.Add<EventKey::EndStory>(this, &LevelManager::ShowStoryDone);
  registered_ = true;
}

void LevelManager::Start() {
  // The backdrops as the home scene starts with them, before any level dresses or hides them.
  homeLook_.clear();
  std::vector<engine::SceneObject*> roots;
  if (TowerBackground* b = bg.get()) roots.push_back(&b->gameObject());
  if (InGameBackGround* c = topBackGround.get()) roots.push_back(&c->gameObject());
  for (engine::SceneObject* root : roots) {
    std::vector<engine::Transform*> open{&root->transform()};
    while (!open.empty()) {
      engine::Transform* t = open.back();
      open.pop_back();
      // Stores each object's own flag, not whether its parents are active, so ShowHomeBackdrop can
      // put the flags back one by one in this order.
      homeLook_.emplace_back(engine::Ref<engine::SceneObject>(&t->gameObject()), t->gameObject().activeSelf());
      for (engine::Transform* child : t->children()) open.push_back(child);
    }
  }
  int debugLevel = engine::Prefs::GetInt(kDebugLevelKey, 0);
  // 0 means no debug level, so index 0 cannot be asked for this way. Other values are clamped in
  // SpawnLevel.
  if (debugLevel != 0) SpawnLevel(debugLevel);
}

void LevelManager::OnDestroy() {
  Zeph::SingletonFreeAlive<LevelManager>::OnDestroy();
  // Without a completed OnAwake there are no subscriptions to drop, and the saves are skipped too.
  if (!registered_) return;
  SaverData::SavePlayerInfo();
  SaverData::SaveSettingInfo();
  SaverData::SaveConfigInGame();
  subs_.Clear();
  registered_ = false;
}

void LevelManager::OnApplicationPause(bool paused) {
  if (paused) {
    engine::Log::Info(std::to_string(SaverData::LastTimePlayGame()) + " On Application Pause");
    // Stamped before the saves, so they run with the new time already set. The log line above
    // still shows the previous one.
    SaverData::set_LastTimePlayGame(engine::Clock().UnixSeconds());
    SaverData::SavePlayerInfo();
    SaverData::SaveConfigInGame();
    SaverData::SaveSettingInfo();
    return;
  }
  SaverData::LoadPlayerInfo();
  SaverData::LoadConfigInGame();
  SaverData::LoadSettingInfo();
  // Stored times may be anything: both differences saturate instead of overflowing.
  auto minus = [](int64_t a, int64_t b) {
    int64_t r = 0;
    // Subtracting a negative b can only overflow upwards and a positive b only downwards, so the
    // sign of b picks the limit.
    if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
    return r;
  };
  int64_t away = minus(engine::Clock().UnixSeconds(), SaverData::LastTimePlayGame());
  // A TimeGacha of 500 after 120 seconds away resumes with 380.
  CountDownManager::Instance()->ResumeCountDownGacha(minus(SaverData::TimeGacha(), away));
  if (SaverData::LastTimeShowPopupRate() != engine::Clock().LocalDayOfMonth()) SaverData::set_NumberTimePlayOnDay(0);
}

void LevelManager::OnApplicationQuit() {
  SaverData::set_LastTimePlayGame(engine::Clock().UnixSeconds());
  engine::Log::Info(std::to_string(SaverData::LastTimePlayGame()) + " On Application Pause");
}

// ---------------------------------------------------------------- starts

int LevelManager::ClampLevel(int index) {
  int maxLevel = ResourcesData::Instance()->MaxLevel();
  // The inner max keeps the range valid when there are no levels. With 40 levels, 45 becomes 39
  // and -2 becomes 0.
  return std::clamp(index, 0, std::max(0, maxLevel - 1));
}

void LevelManager::LoadLevel(int lvl, bool isReload, bool /*ignoreReloadScene*/, bool addHintEvent, bool isNormalPlay) {
  // A request made during a load is dropped, not queued. InitLevel lowers the flag when it is
  // done.
  if (isLoading) return;
  isLoading = true;
  if (isReload) isReplay = true;
  isPlayNormal = isNormalPlay;
  InitLevel(lvl, addHintEvent);
}

void LevelManager::NextLevel() {
  if (!isLoading) {
    isLoading = true;
    isPlayNormal = true;
    // After the last level the clamp in InitLevel gives the same index again, so that level is
    // rebuilt.
    InitLevel(currentLevel + 1, false);
  }
  engine::Log::Info("CurrentLevel " + std::to_string(currentLevel));
}

void LevelManager::ShowHint() {
  hasFinish = false;
  // Makes InitLevel skip the story check in normal play; CheckFinish lowers it.
  isHint = true;
  if (isLoading) return;
  isLoading = true;
  isPlayNormal = true;
  InitLevel(currentLevel, true);
}

void LevelManager::PreviousLevel() {
  Clear();
  hasFinish = false;
  // Goes straight to SpawnLevel, without the music and story steps of InitLevel. At index 0 the
  // clamp keeps it at 0.
  SpawnLevel(currentLevel - 1);
  currentActived = 0;
  currentTarget = 0;
}

void LevelManager::ShowHomeBackdrop() {
  for (auto& [object, active] : homeLook_)
    if (engine::SceneObject* o = object.get()) o->SetActive(active);
}

void LevelManager::Clear() {
  currentActived = 0;
  currentTarget = 0;
  if (LevelData* level = curLvlGO.get()) {
    // At once: the next level is built in this frame and looks for its hero by tag.
    engine::DestroyImmediate(&level->gameObject());
  }
  curLvlGO = nullptr;
}

void LevelManager::InitLevel(int lvl, bool addHintEvent) {
  hasFinish = false;
  // -1 asks for the current level; any other value is clamped.
  int index = ClampLevel(lvl == -1 ? currentLevel : lvl);
  Clear();
  LevelHooks::CallPlayLevelMusic();
  // In normal play a hint or a replay goes straight to the level. Outside normal play the story
  // check is made regardless of those flags.
  bool check = isPlayNormal ? !(isHint || isReplay) : true;
  bool story = check && LevelHooks::CallCheckAndLoadStory(index, isPlayNormal);
  if (!story) SpawnLevel(index);
  if (addHintEvent) {
    // Empty when a story took over or the build failed; the hint is then not shown.
    if (LevelData* level = curLvlGO.get()) level->ShowHint();
  }
  isLoading = false;
}

void LevelManager::SpawnLevel(int level) {
  int index = ClampLevel(level);
  currentLevel = index;
  // Recorded before the build, so the index stands even if the build fails. ChangeIQ later reads
  // it from here.
  SaverData::set_Level(index);
  auto tmpl = engine::Resources::LoadJson(LevelData::kTemplatePath);
  engine::SceneObject* obj = tmpl ? engine::Instantiate(*tmpl, nullptr, LevelData::kTemplatePath) : nullptr;
  LevelData* data = obj ? obj->GetComponent<LevelData>() : nullptr;
  if (!data) {
    Logs::LogError(std::string("Cannot build a level: no template ") + LevelData::kTemplatePath);
    if (obj) engine::DestroyImmediate(obj);
    LevelHooks::CallShowHome();
    return;
  }
  // Set before LoadLevelData, so code reached from it already finds the new level; the failure
  // branch takes it back.
  curLvlGO = data;
  obj->set_name(LevelHardData::LevelName(index));
  obj->transform().set_position({0, 0, 0});
  obj->transform().set_localScale({1, 1, 1});
  if (!data->LoadLevelData()) {
    engine::DestroyImmediate(obj);
    curLvlGO = nullptr;
    isReplay = false;
    LevelHooks::CallShowHome();
    return;
  }
  Tracking::Instance()->StartLevel(index, std::to_string(SaverData::CurrentSkinHeroSelect()));
  EventKey::StartNewLevel e;
  e.Level = index;
  Events().Dispatch(e);
  // Lowered after the dispatch, so isReplay still tells a replay from a first try while listeners
  // run.
  isReplay = false;
}

void LevelManager::ShowStoryDone(const EventKey::EndStory& e) {
  // A story that ends on the home screen builds no level.
  if (e.isShowHome) return;
  if (InGameBackGround* top = topBackGround.get()) top->gameObject().SetActive(true);
  SpawnLevel(e.level);
}

// ---------------------------------------------------------------- what others read

engine::SceneObject* LevelManager::LevelGo() const {
  LevelData* level = curLvlGO.get();
  return level ? &level->gameObject() : nullptr;
}

::Condition LevelManager::Condition() const {
  LevelData* level = curLvlGO.get();
  return level ? level->Condition() : ::Condition::Princess;
}

int LevelManager::ActiveRequired() const {
  LevelData* level = curLvlGO.get();
  return level ? level->ActiveRequired() : 0;
}

::LocationBG LevelManager::Location() const {
  if (TowerBackground* tower = bg.get()) return tower->LocationBG();
  return TowerBackground::LocationFor(SaverData::Level());
}

std::string LevelManager::LocationLevel() const { return LocationBGName(Location()); }

// ---------------------------------------------------------------- the decision

void LevelManager::ActiveObject(const EventKey::ActiveObject& e) {
  LevelData* level = curLvlGO.get();
  if (!level) return;
  currentActived += e.Active ? 1 : -1;
  // Compares for equality: with 2 required, a count of 1 or 3 sends nothing.
  if (currentActived == level->ActiveRequired()) {
    EventKey::MovePlayer move;
    move.DirectionMove = level->Direction();
    Events().Dispatch(move);
  }
}

void LevelManager::InteractiveToObject(const EventKey::EffectToObject& e) {
  // Adopts a level that is in the scene without having come through SpawnLevel.
  if (!curLvlGO) curLvlGO = engine::FindObjectOfType<LevelData>();
  LevelData* level = curLvlGO.get();
  if (!level) return;
  ::Condition goal = level->Condition();
  if (e.Type == goal) {
    // An Enemy goal advances by destroying, the other goals by rescuing. From 0, one opposite
    // event gives -1, which CheckFinish reads as a loss.
    bool gain = goal == ::Condition::Enemy ? e.Interactive == ::Interactive::Destroy
                                           : e.Interactive == ::Interactive::Rescure;
    currentTarget += gain ? 1 : -1;
  } else if (e.Type != ::Condition::Enemy && e.Interactive == ::Interactive::Destroy) {
    // Destroying something that is neither the goal nor an enemy loses the level, whatever was
    // gained so far.
    currentTarget = -1;
  }
  CheckFinish();
}

int LevelManager::Target() const {
  LevelData* level = curLvlGO.get();
  // 1 rather than 0 without a level, so that a count of 0 cannot pass for a win.
  return level ? level->Target() : 1;
}

void LevelManager::CheckFinish() {
  // Once decided, later events change the count but not the result, until hasFinish is lowered for
  // a new start.
  if (hasFinish) return;
  isHint = false;
  isReplay = false;
  if (currentTarget == -1) {
    Lose();
    return;
  }
  if (currentTarget < Target()) {
    engine::Log::Info("Haven't finish yet");
    return;
  }
  Win();
}

void LevelManager::Win() {
  // Raised before the dispatch, so events that listeners send in turn find the level already
  // decided.
  hasFinish = true;
  // Must be tested before the delayed ChangeIQ raises LevelUnlocked, after which this level would
  // no longer count as new.
  if (currentLevel >= SaverData::LevelUnlocked()) SaverData::set_CanShowStoryHouse(true);
  LevelHooks::CallSetInputLock(true);
  EventKey::EndGame end;
  end.isWin = true;
  Events().Dispatch(end);
  // Linked to the manager, not the level: it runs even when the level is gone by then.
  engine::Tween::DelayedCall(Constants::TimeDelayFinishLevel, [this] {
    LevelHooks::CallPlayWinSound();
    ChangeIQ(true);
  }, true).SetLink(this);
}

void LevelManager::Lose() {
  hasFinish = true;
  LevelHooks::CallSetInputLock(true);
  EventKey::EndGame end;
  end.isWin = false;
  Events().Dispatch(end);
  EventKey::ShowResult result;
  result.isWin = false;
  // Sent in the same call, so its listeners run before the delayed IQ change.
  Events().Dispatch(result);
  engine::Tween::DelayedCall(Constants::TimeDelayFinishLevel, [this] { ChangeIQ(false); }, true).SetLink(this);
}

// Levels already beaten change nothing. A first win gives 5 at index 99 and 4 at index 100. A loss
// at index 60 costs 4, but only the first one: with lossesBefore at 1 the result is 0.
int LevelManager::IQChange(bool isWin, bool isOld, int index, int lossesBefore) {
  if (isOld) return 0;
  if (isWin) return index < 100 ? 5 : 4;
  if (lossesBefore > 0) return 0;
  if (index < 50) return -3;
  if (index < 100) return -4;
  return -5;
}

void LevelManager::ChangeIQ(bool isWin) {
  // Losses, index and old are read before anything is written, because the writes below change
  // what they are based on.
  int losses = SaverData::NumberTimePlay();
  int index = SaverData::Level();
  bool old = index < SaverData::LevelUnlocked();
  lastTimePlayIsOld = old;
  if (!old) {
    if (isWin) {
      SaverData::set_NumberTimePlay(0);
      SaverData::set_NumberTimePlayOnDay(SaverData::NumberTimePlayOnDay() + 1);
      // Winning index 7 stores 8, so playing 7 again counts as old.
      SaverData::set_LevelUnlocked(index + 1);
    } else {
      SaverData::set_NumberTimePlay(losses + 1);
    }
  }
  int before = SaverData::IQ();
  SaverData::set_IQ(before + IQChange(isWin, old, index, losses));
  EventKey::IQChanged changed;
  // Read back after the write, so the event carries the value as stored.
  changed.NewValue = SaverData::IQ();
  changed.OldValue = before;
  Events().Dispatch(changed);
}

void LevelManager::AddPercentGift(int multiple) {
  // Uses what ChangeIQ found for the last finished play, so it has to run after it.
  if (lastTimePlayIsOld) return;
  if (!ResourcesData::Instance()->GetGift()) return;
  float p = static_cast<float>(ResourcesData::Instance()->GetPercent(SaverData::IndexGift()));
  float step = static_cast<float>(multiple) * p;
  SaverData::set_PercentGift(SaverData::PercentGift() + step);
  EventKey::PercentGiftChange change;
  change.To = SaverData::PercentGift();
  // Worked back from the stored value: from 20, a multiple of 2 at 10 percent makes the step 20,
  // To 40 and From 20.
  change.From = change.To - step;
  change.isNow = multiple > 1;
  Events().Dispatch(change);
}

int LevelManager::NumberLevelShowAds(int index) {
  if (index < 5) return 5;
  if (index < 20) return 3;
  return 2;
}

int LevelManager::NumberLevelShowAdsReplay(int index) { return index < 20 ? 3 : 2; }

void LevelManager::CheckShowInterstitial(std::function<void()> action) {
  int index = currentLevel;
  if (index >= 3) {
    lastPlayShowAds += 1;
    // At index 3 one ready advertisement is enough; at index 10 it takes 3 calls. While none is
    // ready the counter keeps growing, so the next ready one is shown at once.
    if (LevelHooks::CallHasInterstitial() && (index == 3 || lastPlayShowAds >= NumberLevelShowAds(index))) {
      // The action is passed for both outcomes, so the flow continues whether the advertisement
      // completes or fails. The return below keeps it from also running directly.
      ShowInterstitial("", action, action);
      lastPlayShowAds = 0;
      return;
    }
  }
  if (action) action();
}

void LevelManager::CheckShowInterstitialReplay() {
  // Replays have their own counter and count from the first level on, apart from the one for
  // moving on.
  lastPlayShowAdsReplay += 1;
  if (LevelHooks::CallHasInterstitial() && lastPlayShowAdsReplay >= NumberLevelShowAdsReplay(currentLevel)) {
    ShowInterstitial("", nullptr, nullptr);
    lastPlayShowAdsReplay = 0;
  }
}

void LevelManager::ShowInterstitial(const std::string& /*position*/, std::function<void()> onComplete,
                                    std::function<void()> onFail) {
  LevelHooks::CallShowInterstitial("ReplayLevel", std::move(onComplete), std::move(onFail), 0);
}

static engine::ComponentType<LevelManager> kLevelManager("LevelManager", [](auto& f) {
  f("bg", &LevelManager::bg);
  f("topBackGround", &LevelManager::topBackGround);
});
