// The meta-game's side of the panel manager (the gift, skin, exhibit and story openers)
// and the one call that wires the screens into the game.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/screens/SkinPopups.h"
#include "game/state/UIManagerSystem.h"

class MetaPanelFlow : public engine::Component {
 public:
  // The flow on `manager`, added when the manager has none yet.
  static MetaPanelFlow& Of(UIManagerSystem& manager);

  void ShowAnnounceGift(const std::optional<SkinOffer>& tuple, std::function<void()> action);
  void ShowGachaSkinGift(const std::optional<SkinOffer>& tuple, std::function<void()> action);
  void ShowExhibitsGift(int id, const std::string& img);
  void ShowStoryPanel(bool skipAd);
  void ShowStoryHouse();
  void ShowStoryWorldMap();

 private:
  UIManagerSystem* Manager() const;
};

class GameScreens {
 public:
  static constexpr const char* HomeContentKey = "GameScreens";

  // The level screens and the meta-game's openers on every panel manager, the gift
  // popups behind the game state's hooks, and the home scene's content: the level
  // manager, the level camera and the home screen shown at start. Safe to call again.
  static void Register();
  // The home scene's content (what Register adds to every build of the home scene).
  static void BuildHome();
};
