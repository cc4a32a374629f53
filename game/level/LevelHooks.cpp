/*
 * Routes calls from level play to the sound, panel, advertisement and resource services through
 * one shared set of replaceable functions. Get builds the set with its defaults on first use, and
 * the Call functions look their hook up there at call time, so a replacement takes effect from the
 * next call. An empty hook is tolerated: the wrapper does nothing, answers false or takes a
 * fallback.
 */
#include "game/level/LevelHooks.h"

#include "engine/core/Log.h"
#include "game/state/Mediation.h"
#include "game/state/ResourcesData.h"
#include "game/state/SoundManager.h"
#include "game/state/UIManagerSystem.h"

namespace {

LevelHooks MakeDefaults() {
  LevelHooks h;
  // No story manager yet: every level is built at once.
  h.CheckAndLoadStory = [](int, bool) { return false; };
  h.PlayLevelMusic = [] {
    SoundManager* sound = SoundManager::Instance();
    sound->StopBackgroundMusic(false, 0);
    sound->StopBackgroundStoryMusic(false, 0);
    sound->PlayBackgroundIngameMusic(false, 0);
  };
  h.PlayWinSound = [] {
    SoundManager::Instance()->PlayAudioClip(AudioClipDefine::ClapWin, SoundManager::PlaySoundType::Override);
  };
  h.SetInputLock = [](bool locked) {
    // Writes to the shared set, because the local h is only the source that the set is built from.
    LevelHooks::Get().inputLocked = locked;
    UIManagerSystem::set_IsLock(locked);
  };
  h.ShowHome = [] {
    UIManagerSystem* ui = UIManagerSystem::Instance();
    ui->HideAll();
    ui->ShowByName("HomePanel", {}, UIManagerSystem::ShowType::DissmissCurrent);
  };
  h.HasInterstitial = [] { return Mediation::Instance()->HasInterstitial(); };
  h.ShowInterstitial = [](const std::string& placement, std::function<void()> onCompleted,
                          std::function<void()> onFailed, float delayTime) {
    Mediation::Instance()->ShowInterstitial(placement, std::move(onCompleted), std::move(onFailed), delayTime);
  };
  h.GetTemplateObject = [](const std::string& path) -> LevelHooks::Template {
    return ResourcesData::Instance()->GetTemplateObject(path);
  };
  return h;
}

}  // namespace

LevelHooks& LevelHooks::Get() {
  // Allocated once and not deleted, so the hooks outlive the destruction of static objects at
  // exit.
  static LevelHooks* hooks = new LevelHooks(MakeDefaults());
  return *hooks;
}

// Assigns over the existing set, so references obtained from Get stay valid and inputLocked
// returns to false.
void LevelHooks::Reset() { Get() = MakeDefaults(); }

bool LevelHooks::CallCheckAndLoadStory(int level, bool playNormal) {
  auto& h = Get();
  return h.CheckAndLoadStory ? h.CheckAndLoadStory(level, playNormal) : false;
}

void LevelHooks::CallPlayLevelMusic() {
  auto& h = Get();
  if (h.PlayLevelMusic) h.PlayLevelMusic();
}

void LevelHooks::CallPlayWinSound() {
  auto& h = Get();
  if (h.PlayWinSound) h.PlayWinSound();
}

void LevelHooks::CallSetInputLock(bool locked) {
  auto& h = Get();
  // Without a hook the flag still follows the request, but the panel manager is not told.
  if (h.SetInputLock) h.SetInputLock(locked);
  else h.inputLocked = locked;
}

void LevelHooks::CallShowHome() {
  auto& h = Get();
  if (h.ShowHome) h.ShowHome();
}

bool LevelHooks::CallHasInterstitial() {
  auto& h = Get();
  return h.HasInterstitial ? h.HasInterstitial() : false;
}

void LevelHooks::CallShowInterstitial(const std::string& placement, std::function<void()> onCompleted,
                                      std::function<void()> onFailed, float delayTime) {
  auto& h = Get();
  if (h.ShowInterstitial) {
    h.ShowInterstitial(placement, std::move(onCompleted), std::move(onFailed), delayTime);
  } else if (onFailed) {
    // Reported as a failure, so a caller that continues from its callback is not left waiting.
    onFailed();
  }
}

LevelHooks::Template LevelHooks::CallGetTemplateObject(const std::string& path) {
  auto& h = Get();
  if (h.GetTemplateObject) return h.GetTemplateObject(path);
  return ResourcesData::Instance()->GetTemplateObject(path);
}
