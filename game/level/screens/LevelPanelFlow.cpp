/*
 * Turns level events into panels on the manager it sits on. StartNewLevel opens the in-level
 * panel, and ShowResult waits a moment, opens the result screen, plays the matching sound and,
 * after a win, feeds the gift meter and may ask for a rating. The remaining openers are direct
 * calls, and the immunity one is also reachable through StateHooks. Register ties one flow to each
 * manager, and delayed steps look the flow and its manager up again when they fire, because both
 * may have gone in the meantime.
 */
#include "game/level/screens/LevelPanelFlow.h"

#include <climits>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/IngamePanel.h"
#include "game/level/screens/MetaScreens.h"
#include "game/level/screens/NormalLifeShower.h"
#include "game/level/screens/ProcessLevelsPopup.h"
#include "game/level/screens/ResultPanel.h"
#include "game/state/Constants.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"
#include "game/state/StateHooks.h"

namespace {
engine::ComponentType<LevelPanelFlow> kLevelPanelFlow("LevelPanelFlow");
constexpr const char* kHookKey = "LevelPanelFlow";
}  // namespace

// Looks before adding, so repeated calls for one manager give the same flow. A second flow would
// subscribe to the same events and open each result twice.
LevelPanelFlow& LevelPanelFlow::Of(UIManagerSystem& manager) {
  if (LevelPanelFlow* flow = manager.GetComponent<LevelPanelFlow>()) return *flow;
  return *manager.gameObject().AddComponent<LevelPanelFlow>();
}

UIManagerSystem* LevelPanelFlow::Manager() const { return GetComponent<UIManagerSystem>(); }

void LevelPanelFlow::Awake() {
  subs_.Add<EventKey::StartNewLevel>(this, &LevelPanelFlow::OnStartNewLevel);
  subs_.Add<EventKey::ShowResult>(this, &LevelPanelFlow::FinishLevel);
}

void LevelPanelFlow::OnDestroy() { subs_.Clear(); }

void LevelPanelFlow::OnStartNewLevel(const EventKey::StartNewLevel& e) { StartNewGame(e.Level); }

void LevelPanelFlow::StartNewGame(int level) {
  UIManagerSystem* ui = Manager();
  if (!ui) return;
  if (IngamePanel* panel = ui->Show<IngamePanel>(UIManagerSystem::ShowType::DissmissCurrent)) panel->InitData(level);
}

void LevelPanelFlow::FinishLevel(const EventKey::ShowResult& e) { ShowResult(e.isWin); }

void LevelPanelFlow::ShowResult(bool isWin) {
  // A loss waits DelayShowResultLose, 1.5 seconds; a win takes its delay from Constants.
  float delay = isWin ? Constants::TimeDelayFinishLevel : DelayShowResultLose;
  engine::Ref<LevelPanelFlow> self(this);
  engine::Tween::DelayedCall(delay, [self, isWin] {
    LevelPanelFlow* flow = self.get();
    UIManagerSystem* ui = flow ? flow->Manager() : nullptr;
    if (!ui) return;
    // Read before the result screen clears the level away.
    ::Condition condition = LevelManager::Initialized() ? LevelManager::Instance()->Condition() : ::Condition::Princess;
    // From here on the level's own state is gone, since InitData clears it. If the panel cannot be
    // shown, the sound and the gift step below still run.
    if (ResultPanel* panel = ui->Show<ResultPanel>(UIManagerSystem::ShowType::DissmissCurrent)) panel->InitData(isWin);
    SoundManager* sound = SoundManager::Instance();
    if (isWin) {
      sound->PlayAudioClip(condition == ::Condition::Princess ? AudioClipDefine::LevelPassPrincess
                                                               : AudioClipDefine::LevelPass,
                           SoundManager::PlaySoundType::Override);
    } else {
      sound->PlayAudioClip(AudioClipDefine::LevelFail, SoundManager::PlaySoundType::Override);
      sound->PauseBackgroundIngameMusic(false, 1);
      // A loss ends here, so it adds no gift percentage and cannot bring up the rate popup.
      return;
    }
    // Comes after InitData but still in time for the meter, which the win entrance updates only
    // once the main block has faded in.
    if (LevelManager::Initialized()) LevelManager::Instance()->AddPercentGift(1);
    flow->RateRule();
  }, true).SetLink(this);
}

// Decides after a win whether to ask for a rating. The stored day of the month blocks a second
// popup on the same day, and below RateMeLevel unlocked levels nothing is asked.
void LevelPanelFlow::RateRule() {
  if (SaverData::LastTimeShowPopupRate() == engine::Clock().LocalDayOfMonth()) return;
  int unlocked = SaverData::LevelUnlocked();
  if (unlocked < RateMeLevel) return;
  // Without a LevelManager current is -1, so the first-win test would need unlocked to be 0 and
  // fails, which leaves the daily count to decide.
  int current = LevelManager::Initialized() ? LevelManager::Instance()->CurrentLevel() : -1;
  // True when the level just won is the one that raised the unlock to 7: current 6 and unlocked 7
  // match, while replaying level 3 with 7 unlocked does not. Otherwise the day's count must exceed
  // 2, so 3 is the first value that asks.
  bool firstWinOfSeventh = unlocked == current + 1 && unlocked == RateMeLevel;
  if (firstWinOfSeventh || SaverData::NumberTimePlayOnDay() > RateMeWinsPerDay) ShowRateMe();
}

void LevelPanelFlow::ShowRateMe() {
  // Stored before the delay, so another win within the half second already finds today's number
  // and RateRule returns early.
  SaverData::set_LastTimeShowPopupRate(engine::Clock().LocalDayOfMonth());
  // Cannot pass 2 again before the count is reset on a day with another number.
  SaverData::set_NumberTimePlayOnDay(INT_MIN);
  engine::Ref<LevelPanelFlow> self(this);
  engine::Tween::DelayedCall(DelayShowRateMe, [self] {
    LevelPanelFlow* flow = self.get();
    if (UIManagerSystem* ui = flow ? flow->Manager() : nullptr)
      ui->ShowByName(MetaPanelNames::RateMe, {}, UIManagerSystem::ShowType::KeepCurrent);
  }, true).SetLink(this);
}

void LevelPanelFlow::ShowImmune() {
  // The lock is lifted even when there is no manager to show the popup.
  UIManagerSystem::set_IsLock(false);
  if (UIManagerSystem* ui = Manager()) ui->Show<ImmuneLifePopup>(UIManagerSystem::ShowType::KeepCurrent);
}

void LevelPanelFlow::ShowProcessLevel(bool isNormal) {
  UIManagerSystem* ui = Manager();
  if (!ui) return;
  ProcessLevelsPopup* popup = ui->Show<ProcessLevelsPopup>(UIManagerSystem::ShowType::KeepCurrent);
  if (!popup) return;
  // -1 lets the popup choose the zone of the highest unlocked level.
  popup->InitData(isNormal, -1);
  popup->transform().SetAsLastSibling();
}

void LevelPanelFlow::ShowMyHouse(bool isBackToHome) {
  UIManagerSystem* ui = Manager();
  if (!ui) return;
  Panel* panel = ui->ShowByName(MetaPanelNames::MyHousePanel, {}, UIManagerSystem::ShowType::KeepCurrent);
  // The panel is opened by class name, so its type is known only at run time. The cast gives null
  // both for a panel that was not shown and for one that is not a house screen, and the flag is
  // then skipped.
  if (auto* house = dynamic_cast<IHouseScreen*>(panel)) house->set_IsBackToHome(isBackToHome);
}

// ---------------------------------------------------------------- registration

void LevelScreens::Register() {
  UIManagerSystem::AddCreationHook(kHookKey, [](UIManagerSystem& manager) { LevelPanelFlow::Of(manager); });
  // A manager made before the hook was set gets its flow too.
  if (engine::Runtime::Exists())
    for (UIManagerSystem* manager : engine::FindObjectsOfType<UIManagerSystem>(true)) LevelPanelFlow::Of(*manager);
  // The manager is looked up when the hook is called, so the hook follows whichever manager is
  // current then.
  StateHooks::Get().ShowImmune = [] { LevelPanelFlow::Of(*UIManagerSystem::Instance()).ShowImmune(); };
}
