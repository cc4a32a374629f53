#include "tests/game/screens/ScreensTestKit.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Device.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/Networks.h"
#include "framework/ui/UIHooks.h"
#include "game/level/LevelHooks.h"
#include "game/screens/GameScreens.h"
#include "game/screens/UNoti.h"
#include "game/state/AdsSetting.h"
#include "game/state/GameUIHooks.h"
#include "game/state/Mediation.h"
#include "game/state/Scenes.h"
#include "game/state/StateHooks.h"
#include "game/state/Tracking.h"

namespace screenstest {

namespace {
void ResetServices() {
  if (Mediation::Initialized()) Mediation::Instance()->Dispose();
  if (Tracking::Initialized()) Tracking::Instance()->Dispose();
  Zeph::API::Ads::ZephAdsConfig::Unload();
  Zeph::API::Ads::AdsSetting::ReloadIds();
  UIManagerSystem::set_IsLock(false);
  Zeph::UIHooks::Reset();
  StateHooks::Reset();
  UNode::UnloadAll();
  engine::Time::set_timeScale(1);
}
}  // namespace

void ScreensTest::SetUp() {
  LevelTest::SetUp();
  ResetServices();
  rt().SetFrameDelta(1.0f / 60.0f);
  Zeph::Networks::SetReachabilityProbe([] { return engine::Device::networkReachable(); });
  GameUIHooks::Install();
  GameScreens::Register();
  LevelHooks::Get().SetInputLock = [this](bool on) {
    hooks.locked = on;
    ++hooks.lockCalls;
    UIManagerSystem::set_IsLock(on);
  };
  engine::AdNetwork::Get().settings.loadDelay = 0.1f;
  engine::AdNetwork::Get().settings.showSeconds = 1.0f;
}

void ScreensTest::TearDown() {
  engine::Tween::KillAll(false);
  engine::Runtime::Shutdown();
  ResetServices();
  Zeph::Networks::SetReachabilityProbe(nullptr);
  UIManagerSystem::RemoveCreationHook("LevelPanelFlow");
  UIManagerSystem::RemoveCreationHook("MetaPanelFlow");
  Scenes::RemoveContent(SceneDefined::Index::Home, GameScreens::HomeContentKey);
  LevelTest::TearDown();
}

double ScreensTest::Now() const { return engine::Time::unscaledTimeAsDouble(); }

void ScreensTest::RunTo(double from, double seconds) {
  while (Now() < from + seconds - 1e-6) rt().Frame();
}

void ScreensTest::Tap(engine::Component* element) {
  ASSERT_TRUE(element);
  rt().Frame();
  engine::Rect r = engine::RectOf(element->gameObject()).ScreenRect();
  engine::Input::QueueTap({r.x + r.width / 2, r.y + r.height / 2});
  rt().RunFrames(3);
}

}  // namespace screenstest
