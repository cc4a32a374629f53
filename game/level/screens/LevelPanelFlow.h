// The level's side of the game's panel manager, attached to every UIManagerSystem as it
// is made: the in-level panel when a level starts, the result screen when it ends (its
// delay, the result sound, the gift meter and the rate-popup pacing), and the level
// list, immunity and house openers.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "game/state/UIManagerSystem.h"

class IngamePanel;
class ProcessLevelsPopup;
class ResultPanel;

class LevelPanelFlow : public engine::Component {
 public:
  static constexpr float DelayShowResultLose = 1.5f;
  static constexpr float DelayShowRateMe = 0.5f;
  static constexpr int RateMeLevel = 7;
  static constexpr int RateMeWinsPerDay = 2;

  // The flow on `manager`, added when the manager has none yet.
  static LevelPanelFlow& Of(UIManagerSystem& manager);

  void StartNewGame(int level);
  void FinishLevel(const EventKey::ShowResult& e);
  void ShowResult(bool isWin);
  void ShowRateMe();
  void ShowImmune();
  void ShowProcessLevel(bool isNormal);
  void ShowMyHouse(bool isBackToHome);

  void Awake() override;
  void OnDestroy() override;

 private:
  UIManagerSystem* Manager() const;
  void OnStartNewLevel(const EventKey::StartNewLevel& e);
  void RateRule();
  Zeph::Subscriptions subs_;
};

class LevelScreens {
 public:
  // Attaches the flow to every panel manager made from now on and points the level's
  // and the game state's hooks (music, input lock, interstitials, home, immunity) at
  // the real services. Safe to call again.
  static void Register();
};
