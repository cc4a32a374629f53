#include "game/level/LevelHooks.h"

#include "engine/core/Log.h"
#include "game/state/ResourcesData.h"

namespace {

LevelHooks MakeDefaults() {
  LevelHooks h;
  h.CheckAndLoadStory = [](int, bool) { return false; };
  h.PlayLevelMusic = [] { engine::Log::Info("[LevelHooks] in-level music (no sound manager)"); };
  h.PlayWinSound = [] { engine::Log::Info("[LevelHooks] ClapWin (no sound manager)"); };
  h.SetInputLock = [](bool locked) { LevelHooks::Get().inputLocked = locked; };
  h.ShowHome = [] { engine::Log::Info("[LevelHooks] home screen (no panel manager)"); };
  h.HasInterstitial = [] { return false; };
  h.ShowInterstitial = [](const std::string& placement, std::function<void()>, std::function<void()> onFailed,
                          float) {
    engine::Log::Info("[LevelHooks] interstitial '" + placement + "' (no mediation)");
    if (onFailed) onFailed();
  };
  h.GetTemplateObject = [](const std::string& path) -> LevelHooks::Template {
    return ResourcesData::Instance()->GetTemplateObject(path);
  };
  return h;
}

}  // namespace

LevelHooks& LevelHooks::Get() {
  static LevelHooks* hooks = new LevelHooks(MakeDefaults());
  return *hooks;
}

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
    onFailed();
  }
}

LevelHooks::Template LevelHooks::CallGetTemplateObject(const std::string& path) {
  auto& h = Get();
  if (h.GetTemplateObject) return h.GetTemplateObject(path);
  return ResourcesData::Instance()->GetTemplateObject(path);
}
