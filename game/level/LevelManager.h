// Owns the one level on screen: starts, restarts, advances and replays the hint of a
// level, builds the level object and has it read its file, clears it away, saves the
// records when the app leaves; and decides the level: activation and outcome counting,
// win or lose once, progress and IQ, the gift meter and the interstitial pacing.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "framework/EventKey.h"
#include "framework/GameEnums.h"
#include "framework/Singleton.h"
#include "framework/Subscriptions.h"
#include "game/level/Backdrops.h"
#include "game/level/LevelData.h"
#include "game/state/Catalogues.h"

class LevelManager : public Zeph::SingletonFreeAlive<LevelManager> {
 public:
  static constexpr const char* kDebugLevelKey = "LevelTestEditor";

  int currentLevel = 0;
  engine::Ref<LevelData> curLvlGO;
  engine::Ref<TowerBackground> bg;
  engine::Ref<InGameBackGround> topBackGround;
  int currentActived = 0;
  int currentTarget = 0;
  bool hasFinish = false;
  bool isHint = false;
  bool isReplay = false;
  bool isPlayNormal = true;
  bool isLoading = false;
  bool lastTimePlayIsOld = false;
  int lastPlayShowAds = 0;
  int lastPlayShowAdsReplay = 0;

  void OnAwake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // ---- starts
  void LoadLevel(int lvl, bool isReload, bool ignoreReloadScene, bool addHintEvent, bool isNormalPlay);
  void NextLevel();
  void ShowHint();
  void PreviousLevel();
  void Clear();
  // The home has no backdrop of its own yet: going home shows the level backdrops as the
  // scene started with them (after the TurnOff that hides them).
  void ShowHomeBackdrop();
  void ShowStoryDone(const EventKey::EndStory& e);

  // ---- the decision
  void ActiveObject(const EventKey::ActiveObject& e);
  void InteractiveToObject(const EventKey::EffectToObject& e);
  void ChangeIQ(bool isWin);
  void AddPercentGift(int multiple);
  void CheckShowInterstitial(std::function<void()> action);
  void CheckShowInterstitialReplay();

  // Interstitials for next and home: every this many plays of a level at this index.
  static int NumberLevelShowAds(int index);
  static int NumberLevelShowAdsReplay(int index);
  // IQ change of a decided play.
  static int IQChange(bool isWin, bool isOld, int index, int lossesBefore);

  // ---- what others read
  int CurrentLevel() const { return currentLevel; }
  LevelData* CurLvlGO() const { return curLvlGO.get(); }
  engine::SceneObject* LevelGo() const;
  ::Condition Condition() const;
  bool HasFinish() const { return hasFinish; }
  void set_HasFinish(bool v) { hasFinish = v; }
  bool IsPlayNormal() const { return isPlayNormal; }
  void set_IsPlayNormal(bool v) { isPlayNormal = v; }
  bool LastTimePlayIsOld() const { return lastTimePlayIsOld; }
  int ActiveRequired() const;
  // Without its building backdrop the manager computes the location the same way.
  ::LocationBG Location() const;
  std::string LocationLevel() const;
  TowerBackground* Bg() const { return bg.get(); }
  InGameBackGround* TopBackGround() const { return topBackGround.get(); }
  void set_TopBackGround(InGameBackGround* v) { topBackGround = v; }

  // 0 … MaxLevel − 1.
  static int ClampLevel(int index);

 private:
  std::vector<std::pair<engine::Ref<engine::SceneObject>, bool>> homeLook_;
  void InitLevel(int lvl, bool addHintEvent);
  void SpawnLevel(int level);
  void CheckFinish();
  void Win();
  void Lose();
  int Target() const;
  void ShowInterstitial(const std::string& position, std::function<void()> onComplete, std::function<void()> onFail);
  bool registered_ = false;  // OnAwake ran: save and stop listening on the way out
  Zeph::Subscriptions subs_;
};
