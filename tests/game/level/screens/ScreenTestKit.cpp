/*
 * Builds and dismantles the state that the screen tests share, and drives the game by frames and
 * queued taps. Much of that state is static (service singletons, hooks, the input lock, the time
 * scale), so it is reset both before and after a test. `UiFixture` wires the services and leaves
 * the choice of screens to `RegisterScreens`; `ScreenTest` fills that in and adds the level scene.
 * The counting helpers read the event lists of analytics and audio, so they see what was really
 * sent.
 */
#include "tests/game/level/screens/ScreenTestKit.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Attribution.h"
#include "engine/services/Device.h"
#include "engine/tween/Tween.h"
#include "framework/Networks.h"
#include "framework/ui/UIHooks.h"
#include "game/level/LevelHooks.h"
#include "game/state/AdsSetting.h"
#include "game/state/CountDownManager.h"
#include "game/state/GameUIHooks.h"
#include "game/state/Mediation.h"
#include "game/state/StateHooks.h"
#include "game/state/Tracking.h"

namespace screentest {

namespace {
engine::ComponentType<TestGiftMeter> kTestGiftMeter("TestGiftMeter");

// The `Initialized` checks come first so that `Instance()` isn't asked for a service that the test
// never used.
void ResetServices() {
  if (Mediation::Initialized()) Mediation::Instance()->Dispose();
  if (Tracking::Initialized()) Tracking::Instance()->Dispose();
  Zeph::API::Ads::ZephAdsConfig::Unload();
  Zeph::API::Ads::AdsSetting::ReloadIds();
  UIManagerSystem::set_IsLock(false);
  Zeph::UIHooks::Reset();
  StateHooks::Reset();
  engine::Time::set_timeScale(1);
}
}  // namespace

// Uses the same unscaled clock as `Now()`, so tests can subtract the two directly.
void TestGiftMeter::UpdateData() { updates.push_back(engine::Time::unscaledTimeAsDouble()); }

// The reset has to precede the installs, or it would clear hooks that were just put in place. The
// input lock is replaced after `RegisterScreens`, so this version is the one that stays.
void UiFixture::SetUp() {
  LevelTest::SetUp();
  ResetServices();
  rt().SetFrameDelta(1.0f / 60.0f);
  Zeph::Networks::SetReachabilityProbe([] { return engine::Device::networkReachable(); });
  GameUIHooks::Install();
  RegisterScreens();
  // The decision locks the game's real input, as in play.
  LevelHooks::Get().SetInputLock = [this](bool on) {
    // The base fixture's record is kept up as well, so tests can check either it or the real lock.
    hooks.locked = on;
    ++hooks.lockCalls;
    UIManagerSystem::set_IsLock(on);
  };
  // Short times keep a rewarded video within a few seconds of virtual time, which the loss
  // countdown tests rely on.
  engine::AdNetwork::Get().settings.loadDelay = 0.1f;
  engine::AdNetwork::Get().settings.showSeconds = 1.0f;
}

// Tweens go first, while the objects they animate still exist; the base fixture is torn down last,
// the reverse of `SetUp`.
void UiFixture::TearDown() {
  engine::Tween::KillAll(false);
  engine::Runtime::Shutdown();
  ResetServices();
  Zeph::Networks::SetReachabilityProbe(nullptr);
  UIManagerSystem::RemoveCreationHook("LevelPanelFlow");
  LevelTest::TearDown();
}

double UiFixture::Now() const { return engine::Time::unscaledTimeAsDouble(); }

// Stops on the first frame at or past the target, so it can overshoot by up to a frame, and does
// nothing if that time has passed. The small slack absorbs rounding in the summed frame times,
// which could otherwise cost an extra frame.
void UiFixture::RunTo(double from, double seconds) {
  while (Now() < from + seconds - 1e-6) rt().Frame();
}

void UiFixture::Tap(engine::Component* element) {
  ASSERT_TRUE(element);
  Tap(&element->gameObject());
}

void UiFixture::Tap(engine::SceneObject* element) {
  ASSERT_TRUE(element);
  rt().Frame();  // layout settles first
  engine::Rect r = engine::RectOf(*element).ScreenRect();
  engine::Input::QueueTap({r.x + r.width / 2, r.y + r.height / 2});
  rt().RunFrames(3);
}

void ScreenTest::SetUp() {
  UiFixture::SetUp();
  BuildLevelScene();
  ui();
  rt().Frame();
}

void ScreenTest::RegisterScreens() { LevelScreens::Register(); }

// Checks the conditions without sending a tap, so asking has no side effects. A null button counts
// as not answering.
bool ScreenTest::Answers(const RippleButton* button) {
  return button && button->isActiveAndEnabled() && button->interactable && !UIManagerSystem::IsLock();
}

void ScreenTest::StartLevel(int index) {
  // Listens before the load, so a `StopIntro` sent while loading isn't missed.
  leveltest::Recorder<EventKey::StopIntro> stop;
  manager()->LoadLevel(index, false, true, false, true);
  ASSERT_TRUE(manager()->CurLvlGO());
  ASSERT_TRUE(rt().RunUntil([&] { return !stop.empty(); }, 1200));
}

void ScreenTest::LoadAds() {
  Mediation* ads = Mediation::Instance();
  ASSERT_TRUE(rt().RunUntil([&] { return ads->HasRewardVideo() && ads->HasInterstitial(); }, 600));
}

// Counts an event only if it carries both pairs, in whatever order; events without values are
// skipped.
int UiFixture::Pressed(const std::string& screen, const std::string& button) {
  int n = 0;
  for (const auto& e : engine::AttributionClient::Get().events()) {
    if (e.name != "btn_pressed" || !e.values) continue;
    bool s = std::find(e.values->begin(), e.values->end(), std::make_pair(std::string("screen_id"), screen)) !=
             e.values->end();
    bool b = std::find(e.values->begin(), e.values->end(), std::make_pair(std::string("btn_id"), button)) !=
             e.values->end();
    if (s && b) ++n;
  }
  return n;
}

int ScreenTest::Played(const std::string& clip) {
  int n = 0;
  for (const auto& e : engine::AudioMixer::Get().events())
    if (e.kind == engine::AudioEventKind::OneShot && e.clip == clip) ++n;
  return n;
}

}  // namespace screentest
