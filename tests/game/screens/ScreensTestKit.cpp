/*
 * Sets up the game's screens for a test and takes their global registrations down again. SetUp
 * clears the UNode tree before the base fixture starts, and TearDown clears it once more after the
 * base has finished, so no node passes from one test to the next. Tests then call LoadHome before
 * they look up or tap anything on the home screen. Toast and Events only read what the screens
 * have produced.
 */
#include "tests/game/screens/ScreensTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/services/Attribution.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/RippleButton.h"
#include "game/screens/GameScreens.h"
#include "game/screens/UNoti.h"
#include "game/state/SaverData.h"
#include "game/state/Mediation.h"
#include "game/state/Scenes.h"

namespace screenstest {

void ScreensTest::SetUp() {
  UNode::UnloadAll();
  UiFixture::SetUp();
  // A returning player: the first run's opening story is tested on its own.
  SaverData::SavePlayerInfo();
}

void ScreensTest::RegisterScreens() { GameScreens::Register(); }

// The creation hook and the home content are registered by key outside the fixture, so they are
// removed by the same keys.
void ScreensTest::TearDown() {
  UIManagerSystem::RemoveCreationHook("MetaPanelFlow");
  Scenes::RemoveContent(SceneDefined::Index::Home, GameScreens::HomeContentKey);
  UiFixture::TearDown();
  UNode::UnloadAll();
}

void ScreensTest::Tap(engine::Component* element) {
  // A null element fails the test but returns only from this helper; the calling test runs on.
  ASSERT_TRUE(element);
  Tap(&element->gameObject());
}

void ScreensTest::Tap(engine::SceneObject* element) {
  engine::UISystem::Get().UpdateLayout();
  UiFixture::Tap(element);
}

void ScreensTest::ExpectFingerSizedButtons(const engine::Component& root) {
  for (RippleButton* b : root.GetComponentsInChildren<RippleButton>()) {
    engine::Rect r = engine::RectOf(b->gameObject()).ScreenRect();
    EXPECT_GE(r.width, 120) << b->gameObject().name();
    EXPECT_GE(r.height, 120) << b->gameObject().name();
  }
}

void ScreensTest::LoadHome() {
  Scenes::Register(rt());
  rt().LoadSceneNow(static_cast<int>(SceneDefined::Index::Home));
  rt().RunFrames(2);
}

void ScreensTest::LoadVideo() {
  Mediation* ads = Mediation::Instance();
  // Gives up with a failure after 600 frames.
  ASSERT_TRUE(rt().RunUntil([&] { return ads->HasRewardVideo(); }, 600));
}

std::string ScreensTest::Toast() {
  NotifyPopup* toast = Loaded<NotifyPopup>();
  if (!toast || !toast->gameObject().activeInHierarchy() || !toast->notifyText) return "";
  return toast->notifyText->text;
}

// Counts an event at most once. With an empty key the name alone decides; with a key, an event
// without parameters never counts.
int ScreensTest::Events(const std::string& name, const std::string& key, const std::string& value) {
  int n = 0;
  for (const auto& e : engine::AttributionClient::Get().events()) {
    if (e.name != name) continue;
    if (key.empty()) {
      ++n;
      continue;
    }
    if (!e.values) continue;
    auto hit = std::find_if(e.values->begin(), e.values->end(),
                            [&](const auto& kv) { return kv.first == key && (value.empty() || kv.second == value); });
    if (hit != e.values->end()) ++n;
  }
  return n;
}

}  // namespace screenstest
