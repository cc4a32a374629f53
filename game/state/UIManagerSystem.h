// The game's panel stack: the framework's stack with the game-wide input lock, the toasts
// and the game's show operations on top. One per scene (home and level scenes), found or
// made by Instance(); never kept across scene loads.
//
// Screens that live higher up (the level's panels, the result flow, the meta-game) extend
// it without this library knowing their types:
//   - Show<P>() and GetPanel<P>() of the base take any panel class;
//   - ShowByName() shows a panel known only by its class name;
//   - AddCreationHook() runs for every manager as it is created, so a higher library can
//     attach its own component (its event listeners, its show operations) to the manager's
//     object; that component goes away with the manager.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>

#include "framework/ui/UIPanels.h"
#include "game/state/NotifyPopup.h"

class BonusLifePopup;

class UIManagerSystem : public UIPanels<UIManagerSystem> {
 public:
  using CreationHook = std::function<void(UIManagerSystem&)>;

  // While set, the ripple and change buttons ignore clicks. Outlives scenes and panels.
  static bool IsLock() { return isLock; }
  static void set_IsLock(bool value) { isLock = value; }

  // Takes no part in the base's creation step: no keep-alive, no duplicate check.
  void Awake() override;
  static constexpr const char* SaveFailedMessage = "PROGRESS CANNOT BE SAVED!";
  // Escape (the device's back key) is the stack's back operation, unless input is locked;
  // a failing save is told once per streak (the store keeps retrying).
  void Update() override;

  // A toast over every panel.
  void ShowNotify(NotifyType notifyType);
  // The out-of-hearts popup over the current panel.
  BonusLifePopup* ShowBonusLifePopup();
  // A panel by its class name ("Prefabs/UI/" + name + "/" + name); null when it can't be shown.
  Panel* ShowByName(const std::string& className, const std::any& data, ShowType showType);

  // Runs `hook` for every manager created from now on, keyed so that setting the same key
  // again replaces it.
  static void AddCreationHook(const std::string& key, CreationHook hook);
  static void RemoveCreationHook(const std::string& key);

 private:
  static std::map<std::string, CreationHook>& CreationHooks();
  static inline bool isLock = false;
  static inline bool saveFailureTold = false;
};
