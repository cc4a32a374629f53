// Calls from level play into parts of the game that live elsewhere or higher up: the
// story check, music, the win sound, the input lock and the home screen of the game's
// panel manager, and the interstitial advertisements. The defaults call the game's
// services (the story check answers false until a story manager sets it); tests set
// them to listen in.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Registry.h"

class LevelHooks {
 public:
  using Template = std::shared_ptr<const engine::json>;

  // StoryManager.CheckAndLoadStory(level, playNormal): true when a story now plays in
  // place of the level. Default: no story, false.
  std::function<bool(int level, bool playNormal)> CheckAndLoadStory;
  // The in-level music: menu and story music stop and the in-level music starts, all
  // without fades.
  std::function<void()> PlayLevelMusic;
  // AudioClipDefine.ClapWin with PlaySoundType.Override.
  std::function<void()> PlayWinSound;
  // UIManagerSystem.IsLock (the default also keeps it in `inputLocked`).
  std::function<void(bool locked)> SetInputLock;
  // The home screen after a level could not be built (all panels hidden, HomePanel shown).
  std::function<void()> ShowHome;
  // Mediation.HasInterstitial.
  std::function<bool()> HasInterstitial;
  // Mediation.ShowInterstitial(placement, onCompleted, onFailed, delayTime). Callbacks may
  // be empty.
  std::function<void(const std::string& placement, std::function<void()> onCompleted,
                     std::function<void()> onFailed, float delayTime)>
      ShowInterstitial;
  // The template of a level object by resource path ("ObjectIngame/" + objectName).
  // Default: ResourcesData.GetTemplateObject.
  std::function<Template(const std::string& path)> GetTemplateObject;

  // The input lock as the default hook keeps it.
  bool inputLocked = false;

  static LevelHooks& Get();
  // Back to the defaults.
  static void Reset();

  // Calls through the hooks (an unset hook acts as its default).
  static bool CallCheckAndLoadStory(int level, bool playNormal);
  static void CallPlayLevelMusic();
  static void CallPlayWinSound();
  static void CallSetInputLock(bool locked);
  static void CallShowHome();
  static bool CallHasInterstitial();
  static void CallShowInterstitial(const std::string& placement, std::function<void()> onCompleted,
                                   std::function<void()> onFailed, float delayTime);
  static Template CallGetTemplateObject(const std::string& path);
};
