// Fixture of the service tests (advertisements, sound, toasts, start-up): the game-state
// fixture at 60 frames a second, with the plain singletons, cached assets, hooks and the
// network probe reset around each test, and the audio recorder at hand.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Device.h"
#include "framework/Networks.h"
#include "framework/ui/UIHooks.h"
#include "game/state/AdsSetting.h"
#include "game/state/GameSocial.h"
#include "game/state/Mediation.h"
#include "game/state/Scenes.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"
#include "tests/game/state/StateTest.h"

namespace statetest {

class ServicesTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    rt().SetFrameDelta(1.0f / 60.0f);
    ResetSingletons();
    // The ads client and the framework agree on whether the device is online.
    Zeph::Networks::SetReachabilityProbe([] { return engine::Device::networkReachable(); });
  }

  void TearDown() override {
    engine::Runtime::Shutdown();
    ResetSingletons();
    Zeph::Networks::SetReachabilityProbe(nullptr);
    StateTest::TearDown();
  }

  static void ResetSingletons() {
    if (Mediation::Initialized()) Mediation::Instance()->Dispose();
    if (Zeph::API::Cloud::GameSocial::Initialized()) Zeph::API::Cloud::GameSocial::Instance()->Dispose();
    if (Tracking::Initialized()) Tracking::Instance()->Dispose();
    Zeph::API::Ads::ZephAdsConfig::Unload();
    Zeph::API::Ads::AdsSetting::ReloadIds();
    UIManagerSystem::set_IsLock(false);
    Zeph::UIHooks::Reset();
    engine::Time::set_timeScale(1);
  }

  // Steps frames until `seconds` of unscaled time have passed since the runtime started.
  void RunTo(double seconds) {
    while (engine::Time::unscaledTimeAsDouble() < seconds - 1e-6) rt().Frame();
  }
  double Now() const { return engine::Time::unscaledTimeAsDouble(); }

  std::vector<engine::AudioEvent> Audio() const { return engine::AudioMixer::Get().events(); }
  std::vector<engine::AudioEvent> AudioOf(const engine::AudioSource* s) const {
    return engine::AudioMixer::Get().EventsOf(s->GetInstanceID());
  }
  static int CountKind(const std::vector<engine::AudioEvent>& events, engine::AudioEventKind kind,
                       const std::string& clip = "") {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const engine::AudioEvent& e) {
      return e.kind == kind && (clip.empty() || e.clip == clip);
    }));
  }

  // The ad network's history lines that start with `prefix` ("Rewarded loaded", ...).
  static int History(const std::string& prefix) {
    int n = 0;
    for (const std::string& line : engine::AdNetwork::Get().history())
      if (line.rfind(prefix, 0) == 0) ++n;
    return n;
  }
};

}  // namespace statetest
