// Calls from game state into screens that live higher up (the game's panel manager).
// Each hook writes a log line until the screens set it.
#pragma once

#include <functional>
#include <optional>
#include <tuple>

class StateHooks {
 public:
  // (hero or pet id, skin id, is-hero)
  using SkinTuple = std::tuple<int, int, bool>;

  // UIManagerSystem.ShowAnnounceGift: the announcement popup; `action` runs when it is done.
  std::function<void(const std::optional<SkinTuple>&, std::function<void()>)> ShowAnnounceGift;
  // UIManagerSystem.ShowGachaSkinGift: the gacha skin popup.
  std::function<void(const std::optional<SkinTuple>&, std::function<void()>)> ShowGachaSkinGift;
  // UIManagerSystem.ShowImmune: unlocks the input and opens the heart-immunity popup.
  std::function<void()> ShowImmune;

  static StateHooks& Get();
  // Back to the log-line defaults.
  static void Reset();
};
