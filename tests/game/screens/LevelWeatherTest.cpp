// The weather behind the levels in the home scene as the game builds it: one effect for
// the run, off on the home screen, on when a level starts, off when a screen opens over
// the level, and a different one at the start of a different level.
#include <gtest/gtest.h>

#include "game/fluids/EnviromentEffect.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/IngamePanel.h"
#include "game/screens/HomePanel.h"
#include "game/state/SaverData.h"
#include "tests/game/screens/ScreensTestKit.h"

namespace {

using leveltest::Recorder;

class LevelWeatherTest : public screenstest::ScreensTest {
 protected:
  // The weather effects now on.
  std::vector<engine::SceneObject*> On() {
    std::vector<engine::SceneObject*> on;
    if (!EnviromentEffect::Initialized()) return on;
    for (auto& e : EnviromentEffect::Instance()->efxWeather)
      if (e && e->activeInHierarchy()) on.push_back(e.get());
    return on;
  }
};

TEST_F(LevelWeatherTest, ALevelStartShowsAWeatherAndAScreenOverTheLevelSwitchesItOff) {
  LoadHome();
  ASSERT_TRUE(EnviromentEffect::Initialized());
  EXPECT_EQ(engine::FindObjectsOfType<EnviromentEffect>(true).size(), 1u);
  ASSERT_GE(EnviromentEffect::Instance()->efxWeather.size(), 2u);
  EXPECT_TRUE(On().empty()) << "no weather on the home screen";

  Recorder<EventKey::StartNewLevel> started;
  Tap(Loaded<HomePanel>()->startGameButton.get());
  ASSERT_TRUE(rt().RunUntil([&] { return !started.empty(); }, 120));
  std::vector<engine::SceneObject*> on = On();
  ASSERT_EQ(on.size(), 1u);
  auto* rain = on[0]->GetComponent<engine::ParticleSystem>();
  ASSERT_TRUE(rain);
  rt().RunSeconds(1);
  EXPECT_TRUE(rain->isPlaying());
  EXPECT_GT(rain->particleCount(), 0);

  // The house opens over the level: the weather goes.
  SaverData::set_LevelUnlocked(5);
  Recorder<EventKey::TurnOn> turnedOn;
  Tap(Loaded<IngamePanel>()->topPanel->myHouseButton.get());
  ASSERT_EQ(turnedOn.size(), 1u);
  EXPECT_TRUE(On().empty());
}

TEST_F(LevelWeatherTest, AnotherLevelBringsAnotherWeatherAndASecondHomeSceneKeepsTheOne) {
  LoadHome();
  EnviromentEffect* effect = EnviromentEffect::Instance();
  LevelManager* m = LevelManager::Instance();
  m->LoadLevel(0, false, true, false, true);
  rt().RunFrames(2);
  ASSERT_EQ(On().size(), 1u);
  engine::SceneObject* first = On()[0];
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::TurnOff{});
  EXPECT_TRUE(On().empty());
  m->NextLevel();
  rt().RunFrames(2);
  ASSERT_EQ(On().size(), 1u);
  EXPECT_NE(On()[0], first);

  LoadHome();
  EXPECT_EQ(EnviromentEffect::Instance(), effect);
  EXPECT_EQ(engine::FindObjectsOfType<EnviromentEffect>(true).size(), 1u);
}

}  // namespace
