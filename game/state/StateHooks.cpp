/*
 * Keeps one process-wide set of hooks, filled on first use with defaults that write a log line,
 * and lets Reset put those defaults back into the same object.
 */
#include "game/state/StateHooks.h"

#include <string>

#include "engine/core/Log.h"

namespace {

std::string Describe(const std::optional<StateHooks::SkinTuple>& tuple) {
  if (!tuple) return "no skin";
  auto [id, skin, isHero] = *tuple;
  return std::string(isHero ? "hero " : "pet ") + std::to_string(id) + " skin " + std::to_string(skin);
}

StateHooks Defaults() {
  StateHooks h;
  // The callback is left unnamed and is not run by this default.
  h.ShowAnnounceGift = [](const std::optional<StateHooks::SkinTuple>& tuple, std::function<void()>) {
    engine::Log::Info("[StateHooks] ShowAnnounceGift (" + Describe(tuple) + ") has no screen yet");
  };
  h.ShowGachaSkinGift = [](const std::optional<StateHooks::SkinTuple>& tuple, std::function<void()>) {
    engine::Log::Info("[StateHooks] ShowGachaSkinGift (" + Describe(tuple) + ") has no screen yet");
  };
  h.ShowImmune = [] { engine::Log::Info("[StateHooks] ShowImmune has no screen yet"); };
  return h;
}

}  // namespace

StateHooks& StateHooks::Get() {
  // Allocated and not deleted, so hooks can still be called while other statics are destroyed at
  // exit.
  static StateHooks* hooks = new StateHooks(Defaults());
  return *hooks;
}

void StateHooks::Reset() { Get() = Defaults(); }
