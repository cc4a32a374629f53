/*
 * Plugs the game's answers into the shared hooks object. The lambdas look up the game's services
 * each time they are called, while the two materials are fetched once, during Install.
 */
#include "game/state/GameUIHooks.h"

#include "framework/ui/UIHooks.h"
#include "framework/ui/UIPanels.h"
#include "game/state/Constants.h"
#include "game/state/NotifyPopup.h"
#include "game/state/SoundManager.h"
#include "game/state/UIManagerSystem.h"

void GameUIHooks::Install() {
  Zeph::UIHooks& hooks = Zeph::UIHooks::Get();
  hooks.isInputLocked = [] { return UIManagerSystem::IsLock(); };
  // A click never creates the sound service: when start-up could not make it, clicks are silent.
  hooks.playClickSound = [](const std::shared_ptr<engine::AudioClip>& clip) {
    if (!SoundManager::Initialized()) return;
    SoundManager* sound = SoundManager::Instance();
    if (clip) sound->PlaySoundEffect(clip, SoundManager::PlaySoundType::Override);
    else sound->PlayClickEffect();
  };
  hooks.isTablet = [] { return Constants::IsTablet(); };
  hooks.hideNotifyPopup = [](UIPanelsBase& stack) {
    if (NotifyPopup* popup = stack.GetPanel<NotifyPopup>()) popup->Hide({});
  };
  // Without a Config the materials keep the values they had; calling Install again once it exists
  // fills them in.
  if (Config::Initialized()) {
    Config* config = Config::Instance();
    hooks.activeMaterial = config->GetMatActive(true);
    hooks.greyMaterial = config->GetMatActive(false);
  }
}
