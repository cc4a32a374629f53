// The developer tools, headless and through their buttons: each cheat changes the save
// model as it says, the safe-area key cycles, the story previewer steps through the
// stories, the notification and advertisement tests reach their services, the water
// wheel charges its lamp, the screenshot key writes its file, and the tools open only
// when installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Notifications.h"
#include "engine/ui/RectTransform.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/IngamePanel.h"
#include "game/state/Mediation.h"
#include "game/state/SaverData.h"
#include "tests/game/screens/StoryMapTestKit.h"
#include "tools/DevTools.h"
#include "tools/ExamplePanel.h"
#include "tools/GeneratorController.h"

namespace {

using leveltest::Recorder;

// Opens the developer tools over the home scene and works them through taps, keys and direct
// calls, then checks the save model, the services and the log. The installation and the simulated
// device are static state that would carry over into the next test, so TearDown resets both before
// the base shuts the runtime down.
class DevToolsTest : public storytest::StoryMapTest {
 protected:
  void TearDown() override {
    DevTools::Uninstall();
    SafeArea::Sim = SafeArea::SimDevice::None;
    StoryMapTest::TearDown();
  }
  // Installing comes before GoHome, since the tools appear when the home scene is entered; true
  // makes the panel open by itself. The check here is an EXPECT because a function that returns a
  // value cannot use ASSERT, so callers assert the pointer themselves.
  DevToolsPanel* OpenTools() {
    DevTools::Install(true);
    GoHome(false);
    rt().Frame();
    DevToolsPanel* p = Loaded<DevToolsPanel>();
    EXPECT_TRUE(p && p->gameObject().activeSelf());
    return p;
  }
  // The tools are components on the panel's own object; the result is null when the panel lacks
  // that one.
  template <class T>
  T* Tool(DevToolsPanel* p) {
    return p->GetComponent<T>();
  }
  void Type(const engine::Ref<engine::InputField>& field, const std::string& text) { field->set_text(text); }
};

TEST_F(DevToolsTest, TheToolsOpenOnlyWhenInstalledAndF1OpensAndClosesThem) {
  GoHome(false);
  rt().Frame();
  EXPECT_FALSE(engine::FindObjectOfType<DevTools>());
  engine::Input::QueueKey(DevTools::ToggleKey, true);
  rt().RunFrames(2);
  DevToolsPanel* none = Loaded<DevToolsPanel>();
  // A panel that was never loaded counts as closed, just like one that is loaded but inactive.
  EXPECT_TRUE(!none || !none->gameObject().activeSelf());

  // With false the tools are installed but stay closed until the key is pressed.
  DevTools::Install(false);
  GoHome(false);
  ASSERT_TRUE(engine::FindObjectOfType<DevTools>());
  DevToolsPanel* p = Loaded<DevToolsPanel>();
  EXPECT_TRUE(!p || !p->gameObject().activeSelf());
  // Closed, the tools' keys do nothing.
  EXPECT_FALSE(engine::FindObjectOfType<screenshot>());
  EXPECT_FALSE(engine::FindObjectOfType<TestSafeArea>());
  engine::Input::QueueKey(DevTools::ToggleKey, true);
  rt().Frame();
  // The key is let go before it is pressed again below, so that the second press is a new one.
  engine::Input::QueueKey(DevTools::ToggleKey, false);
  rt().Frame();
  p = Loaded<DevToolsPanel>();
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->gameObject().activeSelf());
  EXPECT_EQ(ui()->Top(), p);
  engine::Input::QueueKey(DevTools::ToggleKey, true);
  rt().Frame();
  EXPECT_FALSE(p->gameObject().activeSelf());
}

TEST_F(DevToolsTest, TheCheatsChangeTheSaveModelAsTheySay) {
  DevToolsPanel* p = OpenTools();
  ASSERT_TRUE(p);
  HackMode* hack = Tool<HackMode>(p);
  ASSERT_TRUE(hack);
  // Made before the tap, as a recorder can collect only what is sent while it exists.
  Recorder<EventKey::CoinChanged> coins;
  int before = SaverData::Coin();
  Tap(hack->buttonAddCoin.get());
  EXPECT_EQ(SaverData::Coin(), before + 1000);
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins.last().Value, 1000);
  // Lowered first so that reaching 5 shows the button filling the hearts, whatever the save held
  // before.
  SaverData::set_Heart(1);
  Tap(hack->buttonFullHeart.get());
  EXPECT_EQ(SaverData::Heart(), 5);

  // A typed level index starts that level in normal play.
  Recorder<EventKey::StartNewLevel> started;
  Type(hack->input, "2");
  Tap(hack->buttonLoadLevel.get());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.last().Level, 2);
  EXPECT_TRUE(LevelManager::Instance()->IsPlayNormal());
  EXPECT_EQ(ui()->Top(), Loaded<IngamePanel>());
  EXPECT_FALSE(p->gameObject().activeSelf());

  // The rest work from the level on screen (the tools are opened again for them).
  auto reopen = [&] { ui()->Show<DevToolsPanel>(UIManagerSystem::ShowType::KeepCurrent); };
  reopen();
  Tap(hack->buttonNextLevel.get());
  EXPECT_EQ(started.last().Level, 3);
  Tap(hack->buttonReverseLevel.get());
  EXPECT_EQ(started.last().Level, 2);
  Tap(hack->buttonReloadLevel.get());
  EXPECT_EQ(started.last().Level, 2);
  // Load, next, reverse and reload sent one start each, for levels 2, 3, 2 and 2. The count
  // matters for the reload, whose level alone would look the same if nothing had happened.
  EXPECT_EQ(started.size(), 4u);

  // Text that is no number shows the level screen and loads nothing.
  reopen();
  Type(hack->input, "two");
  Tap(hack->buttonLoadLevel.get());
  EXPECT_EQ(started.size(), 4u);
  EXPECT_TRUE(Loaded<IngamePanel>()->gameObject().activeSelf());
}

TEST_F(DevToolsTest, TheSafeAreaKeyCyclesThroughTheDevices) {
  DevToolsPanel* p = OpenTools();
  ASSERT_TRUE(p);
  ASSERT_EQ(SafeArea::Sim, SafeArea::SimDevice::None);
  // One full key stroke, with a frame for the press and a frame for the release, so repeated calls
  // register as separate presses.
  auto press = [&] {
    engine::Input::QueueKey(engine::Key::A, true);
    rt().Frame();
    engine::Input::QueueKey(engine::Key::A, false);
    rt().Frame();
  };
  press();
  EXPECT_EQ(SafeArea::Sim, SafeArea::SimDevice::iPhoneX);
  EXPECT_TRUE(log.Has("Switched to sim device iPhoneX with debug key 'A'"));
  press();
  EXPECT_EQ(SafeArea::Sim, SafeArea::SimDevice::None);
  EXPECT_TRUE(log.Has("Switched to sim device None with debug key 'A'"));
  // The panel's button takes the same step, and the key goes on from there.
  Tap(p->buttonSafeArea.get());
  EXPECT_EQ(SafeArea::Sim, SafeArea::SimDevice::iPhoneX);
  press();
  EXPECT_EQ(SafeArea::Sim, SafeArea::SimDevice::None);
  // Four steps were taken, three by key and one by button: iPhoneX, None, iPhoneX, None. None was
  // thus reached twice, both times by key.
  EXPECT_EQ(log.Count("Switched to sim device None with debug key 'A'"), 2);
}

TEST_F(DevToolsTest, TheStoryPreviewerStepsThroughTheStoryList) {
  DevToolsPanel* p = OpenTools();
  ASSERT_TRUE(p);
  ToolStoryCreate* tool = Tool<ToolStoryCreate>(p);
  ASSERT_TRUE(tool && tool->storyHardData);
  const std::vector<int>& list = tool->storyHardData->levelHaveStory;
  ASSERT_GE(list.size(), 3u);
  // Reads the level from the object's name: "Story12" gives 12. Without a story it returns -100,
  // which matches no expected level, so the comparison fails instead of reading a null pointer.
  auto shownLevel = [&]() -> int {
    StoryData* s = tool->curStory.get();
    if (!s) return -100;
    std::string name = s->gameObject().name();
    return std::stoi(name.substr(std::string("Story").size()));
  };
  ASSERT_EQ(tool->currentStory, 0);
  // Previous at the first position shows the first story and steps back to -1.
  Tap(tool->buttonPrevious.get());
  EXPECT_EQ(shownLevel(), list[0]);
  // Position -1 lies before the list, so the following Next moves to 0 and shows the first story a
  // second time.
  EXPECT_EQ(tool->currentStory, -1);
  EXPECT_FALSE(p->gameObject().activeSelf());  // every panel is hidden for the story

  // The panel is hidden now and its buttons cannot be tapped, so the tool's methods are called
  // directly. The frame afterwards lets the change settle before story objects are counted.
  auto press = [&](auto fn) {
    (tool->*fn)();
    rt().Frame();
  };
  press(&ToolStoryCreate::Next);
  EXPECT_EQ(tool->currentStory, 0);
  EXPECT_EQ(shownLevel(), list[0]);
  press(&ToolStoryCreate::Next);
  EXPECT_EQ(shownLevel(), list[1]);
  // Next replaces the story on screen, so one remains; Load below adds to it and makes two.
  EXPECT_EQ(engine::FindObjectsOfType<StoryData>().size(), 1u);

  // Loading by number keeps the scene on screen.
  Type(tool->input, std::to_string(list[2]));
  press(&ToolStoryCreate::Load);
  // currentStory is a position in the list, not a level number: typing the level stored at place 2
  // sets it to 2.
  EXPECT_EQ(tool->currentStory, 2);
  EXPECT_EQ(shownLevel(), list[2]);
  EXPECT_EQ(engine::FindObjectsOfType<StoryData>().size(), 2u);
  Type(tool->input, "nine");
  press(&ToolStoryCreate::Load);
  EXPECT_EQ(tool->currentStory, 2);

  // Next does nothing at the end of the list.
  tool->currentStory = static_cast<int>(list.size()) - 1;
  StoryData* last = tool->curStory.get();
  press(&ToolStoryCreate::Next);
  EXPECT_EQ(tool->curStory.get(), last);
  EXPECT_EQ(tool->currentStory, static_cast<int>(list.size()) - 1);
}

TEST_F(DevToolsTest, TheNotificationAndAdvertisementTestsReachTheirServices) {
  DevToolsPanel* p = OpenTools();
  ASSERT_TRUE(p);
  // The advertisements have to be loaded before the buttons are tapped, or there would be nothing
  // to open.
  LoadAds();
  NotificationTest* noti = Tool<NotificationTest>(p);
  Tap(noti->buttonAddNoti.get());
  Tap(noti->buttonAddNoti.get());
  const auto& scheduled = engine::LocalNotifications::Get().scheduled();
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[0].notification.title, "Title this 1");
  EXPECT_EQ(scheduled[1].notification.title, "Title this 2");
  EXPECT_EQ(scheduled[1].notification.text, "Content that ");

  AdsTest* ads = Tool<AdsTest>(p);
  // The openings are compared with the count taken just before the tap, so earlier ones do not
  // matter.
  int opened = AdsOpened("Interstitial");
  ASSERT_TRUE(Mediation::Instance()->HasInterstitial());
  Tap(ads->buttonInterstitial.get());
  EXPECT_EQ(AdsOpened("Interstitial"), opened + 1);
  rt().RunSeconds(1.5f);
  int videos = AdsOpened("Rewarded");
  Tap(ads->buttonRewardVideo.get());
  EXPECT_EQ(AdsOpened("Rewarded"), videos + 1);
}

TEST_F(DevToolsTest, TheExamplePanelTakesEachFormOfData) {
  DevToolsPanel* p = OpenTools();
  ASSERT_TRUE(p);
  using namespace Zeph::Common::UI::Example;
  // Successive calls of ShowExamplePanel move on to the next form of data, so the order of these
  // texts is the order of the calls.
  const char* expected[] = {"Shown with no data", "Shown with the number 2", "Shown with an action",
                            "Shown with an action taking a number", "Shown with Hello from the tools (5)"};
  for (const char* text : expected) {
    p->ShowExamplePanel();
    rt().Frame();
    ExamplePanel* panel = ExampleUIPanels::Instance()->GetPanel<ExamplePanel>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->message->text, text);
  }
  EXPECT_TRUE(log.Has("[ExamplePanel] action"));
  EXPECT_TRUE(log.Has("[ExamplePanel] action with 0"));
  ExamplePanel* panel = ExampleUIPanels::Instance()->GetPanel<ExamplePanel>();
  Tap(panel->transform().Find("Body/Close")->gameObject().GetComponent<RippleButton>());
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

// A spawner stand-in with the fluid spawner's speed field.
class TestSpawner : public engine::Component {
 public:
  float Speed = 20;
};
// Registers the field under the name "Speed", which lets the generator reach it through a plain
// component reference without knowing this class. As a namespace-scope object it is set up before
// the tests run.
engine::ComponentType<TestSpawner> kTestSpawner("TestSpawner", [](auto& f) { f("Speed", &TestSpawner::Speed); });

TEST_F(DevToolsTest, TheWaterWheelChargesTheLampAndNeverGoesNegative) {
  DevToolsPanel* p = OpenTools();
  ASSERT_TRUE(p);
  Tap(p->buttonWaterWheel.get());
  ASSERT_TRUE(p->waterWheel);
  auto* gen = p->waterWheel->GetComponentInChildren<GeneratorController>();
  ASSERT_TRUE(gen && gen->rb && gen->lamp && gen->point);
  // The demo wheel starts spinning: the battery fills and the lamp lights.
  rt().RunSeconds(1.0f);
  EXPECT_GT(gen->battery, 0);
  EXPECT_GT(gen->lamp->color.a, 0);
  EXPECT_NE(gen->_text->text.find("Volts \n"), std::string::npos);
  EXPECT_NE(gen->_text2->text.find("RPM \n "), std::string::npos);
  if (const char* dir = std::getenv("PINWORKS_SHOT_DIR")) {
    // The tools would cover the wheel in the picture, so they are hidden for the shot and shown
    // again afterwards for the button tapped at the end.
    ui()->HideAll();
    engine::RenderSystem::Get().RenderNow();
    engine::RenderSystem::Get().WritePng(std::string(dir) + "/WaterWheel.png");
    ui()->Show<DevToolsPanel>(UIManagerSystem::ShowType::KeepCurrent);
  }

  // Backwards the battery stays empty.
  gen->rb->set_angularVelocity(-720);
  rt().RunSeconds(1.0f);
  EXPECT_EQ(gen->battery, 0);
  EXPECT_EQ(gen->lamp->color.a, 0);

  struct Case {
    float battery, alpha, light;
  };
  // The wheel is stopped so that the lamp reflects the battery value set by hand and not charge
  // from spinning.
  gen->rb->set_angularVelocity(0);
  gen->currentLosesCoef = 1;
  // Alpha is battery / 100 up to 1, and the light is battery * 0.12 up to 40. So 50 gives 0.5 and
  // 6, 334 gives 40.08 cut to 40, and 1000 would give 120 but also stays at 40.
  for (Case c : {Case{100, 1, 12}, Case{50, 0.5f, 6}, Case{334, 1, 40}, Case{1000, 1, 40}}) {
    gen->battery = c.battery;
    gen->FixedUpdate();
    EXPECT_NEAR(gen->lamp->color.a, c.alpha, 1e-3) << c.battery;
    EXPECT_NEAR(gen->point->intensity, c.light, 0.05) << c.battery;
  }

  // The mouse buttons move the spawner's speed by 0.1 a frame, within [1, 60].
  auto* spawner = p->waterWheel->AddComponent<TestSpawner>();
  gen->hydrel = spawner;
  // One step of 0.1 would reach 60.05, so the first frame with the button held already meets the
  // upper limit, and the later ones must not pass it.
  spawner->Speed = 59.95f;
  engine::Input::QueuePointer(engine::PointerPhase::Down, {10, 10});
  rt().RunFrames(3);
  EXPECT_FLOAT_EQ(spawner->Speed, 60);
  engine::Input::QueuePointer(engine::PointerPhase::Up, {10, 10});
  rt().Frame();
  spawner->Speed = 0.2f;
  // No button is held any more, yet Update still applies the range and lifts 0.2 to 1.
  gen->Update();
  EXPECT_FLOAT_EQ(spawner->Speed, 1);
  Tap(p->buttonWaterWheel.get());
  // The second tap takes the wheel away, and a frame passes before the reference is expected to be
  // empty.
  rt().Frame();
  EXPECT_FALSE(p->waterWheel);
}

TEST_F(DevToolsTest, TheScreenshotKeyWritesAShotIntoTheDataFolder) {
  DevToolsPanel* p = OpenTools();
  ASSERT_TRUE(p);
  auto* shot = engine::FindObjectOfType<screenshot>();
  ASSERT_TRUE(shot);
  std::string dir = ::testing::TempDir() + "pinworks-shots";
  // Pictures left by an earlier run would break the count of exactly one file.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  shot->folder = dir;
  engine::Input::QueueKey(engine::Key::Space, true);
  rt().Frame();
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  std::string name = files[0].filename().string();
  // rfind with position 0 can match at the very start alone, so this tests for the prefix.
  EXPECT_EQ(name.rfind("shot_", 0), 0u) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".png");
  EXPECT_GT(std::filesystem::file_size(files[0]), 0u);
  // Without a folder of its own the shot goes next to the player's records.
  shot->folder.clear();
  EXPECT_EQ(shot->Folder(), ".");
}

TEST_F(DevToolsTest, TheToolsPanelBuildsWholeWithFingerSizedButtons) {
  DevToolsPanel* p = OpenTools();
  ASSERT_TRUE(p);
  rt().RunFrames(2);
  ExpectFingerSizedButtons(*p);
  for (engine::Text* t : p->GetComponentsInChildren<engine::Text>()) {
    // With a width limit of 1e9 the text does not wrap, so need.x is its length on one line; the
    // box may be at most one unit narrower.
    engine::Vec2 need = engine::UIMeasure::TextSize(*t, 1e9f);
    engine::Rect box = engine::RectOf(t->gameObject()).rect();
    EXPECT_LE(need.x, box.width + 1) << t->gameObject().name() << " '" << t->text << "'";
  }
  // Drawn before the log is checked, so that problems reported while rendering count as well.
  engine::RenderSystem::Get().RenderNow();
  EXPECT_EQ(Problems(), "");
}

}  // namespace
