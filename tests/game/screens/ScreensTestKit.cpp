#include "tests/game/screens/ScreensTestKit.h"

#include "game/screens/GameScreens.h"
#include "game/screens/UNoti.h"
#include "game/state/SaverData.h"
#include "game/state/Scenes.h"

namespace screenstest {

void ScreensTest::SetUp() {
  UNode::UnloadAll();
  UiFixture::SetUp();
  // A returning player: the first run's opening story is tested on its own.
  SaverData::SavePlayerInfo();
}

void ScreensTest::RegisterScreens() { GameScreens::Register(); }

void ScreensTest::TearDown() {
  UIManagerSystem::RemoveCreationHook("MetaPanelFlow");
  Scenes::RemoveContent(SceneDefined::Index::Home, GameScreens::HomeContentKey);
  UiFixture::TearDown();
  UNode::UnloadAll();
}

}  // namespace screenstest
