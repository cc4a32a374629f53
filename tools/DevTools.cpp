/*
 * Puts the developer tools into the home scene and runs them on the game's own singletons and save
 * model. Install registers a callback for the Home scene that creates an object carrying DevTools;
 * its Update watches the toggle key, and Toggle shows or hides DevToolsPanel. A successful opening
 * also adds the screenshot and TestSafeArea components, which then poll their own keys. The
 * button-driven tools connect their buttons to methods in Start, so the button references have to
 * be filled by then. gOpenAtStart carries Install's choice to the next home scene built and is
 * then cleared.
 */
#include "tools/DevTools.h"

#include <filesystem>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/io/Text.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "framework/Format.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/IngamePanel.h"
#include "game/screens/worldmap/WorldMap.h"
#include "game/state/Mediation.h"
#include "game/state/NotificationService.h"
#include "game/state/SaverData.h"
#include "game/state/Scenes.h"
#include "game/state/UIManagerSystem.h"
#include "tools/ExamplePanel.h"

namespace {
using Show = UIManagerSystem::ShowType;

// The registry knows a component and its fields by these strings, so renaming a member in C++
// alone leaves the registered name as it was.
engine::ComponentType<HackMode> kHackMode("HackMode", [](auto& f) {
  f("input", &HackMode::input);
  f("buttonAddCoin", &HackMode::buttonAddCoin);
  f("buttonLoadLevel", &HackMode::buttonLoadLevel);
  f("buttonReverseLevel", &HackMode::buttonReverseLevel);
  f("buttonReloadLevel", &HackMode::buttonReloadLevel);
  f("buttonNextLevel", &HackMode::buttonNextLevel);
  f("buttonFullHeart", &HackMode::buttonFullHeart);
});
engine::ComponentType<TestSafeArea> kTestSafeArea("TestSafeArea", [](auto& f) { f("SimIdx", &TestSafeArea::SimIdx); });
engine::ComponentType<ToolStoryCreate> kToolStoryCreate("ToolStoryCreate", [](auto& f) {
  f("input", &ToolStoryCreate::input);
  f("buttonLoad", &ToolStoryCreate::buttonLoad);
  f("buttonNext", &ToolStoryCreate::buttonNext);
  f("buttonPrevious", &ToolStoryCreate::buttonPrevious);
  f("currentStory", &ToolStoryCreate::currentStory);
});
// countNormal is not registered: it is a running count that begins at 0 for a new component, not a
// setting.
engine::ComponentType<NotificationTest> kNotificationTest("NotificationTest", [](auto& f) {
  f("title", &NotificationTest::title);
  f("content", &NotificationTest::content);
  f("smallIcon", &NotificationTest::smallIcon);
  f("largeIcon", &NotificationTest::largeIcon);
  f("time", &NotificationTest::time);
  f("buttonAddNoti", &NotificationTest::buttonAddNoti);
});
engine::ComponentType<AdsTest> kAdsTest("AdsTest", [](auto& f) {
  f("buttonInterstitial", &AdsTest::buttonInterstitial);
  f("buttonRewardVideo", &AdsTest::buttonRewardVideo);
});
engine::ComponentType<screenshot> kScreenshot("screenshot", [](auto& f) {
  f("TakeAShot", &screenshot::TakeAShot);
  f("folder", &screenshot::folder);
});
// waterWheel and examples_ stay out of the registration because they are filled while the panel
// runs.
engine::ComponentType<DevToolsPanel> kDevToolsPanel("DevToolsPanel", [](auto& f) {
  f.template Base<Panel>();
  f("buttonClose", &DevToolsPanel::buttonClose);
  f("buttonWorldMap", &DevToolsPanel::buttonWorldMap);
  f("buttonWaterWheel", &DevToolsPanel::buttonWaterWheel);
  f("buttonExamplePanel", &DevToolsPanel::buttonExamplePanel);
  f("buttonSafeArea", &DevToolsPanel::buttonSafeArea);
  f("status", &DevToolsPanel::status);
});
engine::ComponentType<DevTools> kDevTools("DevTools", [](auto& f) { f("openAtStart", &DevTools::openAtStart); });

// An empty button reference is skipped, so a panel without one of its buttons still gets the
// others connected. C is deduced from both self and fn, so a method inherited from a base class
// does not match here without a cast.
template <class C>
void Bind(const engine::Ref<RippleButton>& button, C* self, void (C::*fn)()) {
  if (RippleButton* b = button.get()) b->onClick.AddListener(self, fn);
}

// A missing field and text that is not a number both give nullopt, so callers have a single
// failure to test.
std::optional<int> Typed(const engine::Ref<engine::InputField>& field) {
  engine::InputField* f = field.get();
  return f ? engine::text::ParseInt(f->text()) : std::nullopt;
}

const char* SimName(SafeArea::SimDevice d) { return d == SafeArea::SimDevice::iPhoneX ? "iPhoneX" : "None"; }
// Used for the log text alone. A key without a case here still works as a key but is logged as
// "Other".
const char* KeyName(engine::Key k) {
  switch (k) {
    case engine::Key::A: return "A";
    case engine::Key::S: return "S";
    case engine::Key::D: return "D";
    case engine::Key::Space: return "Space";
    default: return "Other";
  }
}

// Lives outside the components because the Home callback captures nothing and reads this when it
// runs, which can be after Install has returned.
bool gOpenAtStart = false;
}  // namespace

// ---------------------------------------------------------------- HackMode

void HackMode::Start() {
  Bind(buttonAddCoin, this, &HackMode::AddCoin);
  Bind(buttonLoadLevel, this, &HackMode::LoadLevel);
  Bind(buttonReverseLevel, this, &HackMode::ReverseLevel);
  Bind(buttonReloadLevel, this, &HackMode::ReloadLevel);
  Bind(buttonNextLevel, this, &HackMode::NextLevel);
  Bind(buttonFullHeart, this, &HackMode::FullHeart);
}

// Adds to the current balance through the save model: 250 coins become 1250.
void HackMode::AddCoin() { SaverData::set_Coin(SaverData::Coin() + CoinStep); }

void HackMode::LoadLevel() {
  UIManagerSystem::Instance()->Show<IngamePanel>(Show::DissmissCurrent);
  std::optional<int> level = Typed(input);
  if (!level) {
    // input is tested again because Typed also gives nullopt when there is no field, and text()
    // must not be called through an empty reference.
    engine::Log::Warning("[HackMode] not a level number: '" + (input ? input->text() : std::string()) + "'");
    return;
  }
  LevelManager::Instance()->LoadLevel(*level, false, true, false, true);
}

void HackMode::ReverseLevel() { LevelManager::Instance()->PreviousLevel(); }
void HackMode::ReloadLevel() { LevelManager::Instance()->LoadLevel(-1, true, true, false, true); }
void HackMode::NextLevel() { LevelManager::Instance()->NextLevel(); }
// Sets a fixed value instead of adding, so pressing twice asks for 5 both times.
void HackMode::FullHeart() { SaverData::set_Heart(5); }

// ---------------------------------------------------------------- TestSafeArea

void TestSafeArea::Awake() { Sims = {SafeArea::SimDevice::None, SafeArea::SimDevice::iPhoneX}; }

void TestSafeArea::Update() {
  if (engine::Input::GetKeyDown(KeySafeArea)) SwitchSim();
}

void TestSafeArea::SwitchSim() {
  // DevToolsPanel can call this directly, not just the key. With an empty list the modulo below
  // would divide by zero.
  if (Sims.empty()) return;
  // Steps and wraps: with the two entries from Awake, SimIdx goes 0, 1, 0, so the first switch
  // selects iPhoneX.
  SimIdx = (SimIdx + 1) % static_cast<int>(Sims.size());
  // Sim is a static of SafeArea while SimIdx belongs to this component, so the chosen device stays
  // set even when the component is gone.
  SafeArea::Sim = Sims[SimIdx];
  engine::Log::Info(Zeph::Format("Switched to sim device {0} with debug key '{1}'", SimName(SafeArea::Sim),
                                 KeyName(KeySafeArea)));
}

// ---------------------------------------------------------------- ToolStoryCreate

void ToolStoryCreate::Awake() {
  // Data that is already set is kept. If loading gives null, Load, Next and Previous return
  // without doing anything.
  if (!storyHardData) storyHardData = engine::Resources::LoadData<StoryHardData>("HardData/StoriesData");
}

void ToolStoryCreate::Start() {
  Bind(buttonLoad, this, &ToolStoryCreate::Load);
  Bind(buttonNext, this, &ToolStoryCreate::Next);
  Bind(buttonPrevious, this, &ToolStoryCreate::Previous);
}

void ToolStoryCreate::ShowStory(int position) {
  // position is an index into levelHaveStory, not a level number. A bad index returns before
  // HideAll, so the current screens stay up.
  if (!storyHardData || position < 0 || position >= static_cast<int>(storyHardData->levelHaveStory.size())) return;
  UIManagerSystem::Instance()->HideAll();
  // The stored level number makes the path: if entry 2 holds 15, the result is "Story/Story15".
  std::string path = StoryPath + std::to_string(storyHardData->levelHaveStory[position]);
  engine::SceneObject* obj = engine::Resources::Instantiate(path);
  StoryData* story = obj ? obj->GetComponent<StoryData>() : nullptr;
  if (!story) {
    engine::Log::Error("[ToolStoryCreate] no story scene " + path);
    // An object without StoryData would otherwise stay in the scene with nothing pointing to it,
    // since curStory is set only on success.
    if (obj) engine::DestroyImmediate(obj);
    return;
  }
  PlaceStoryInView(*obj);
  curStory = story;
}

void ToolStoryCreate::Load() {
  std::optional<int> typed = Typed(input);
  if (!typed || !storyHardData) return;
  const auto& list = storyHardData->levelHaveStory;
  // Turns the typed level number into its index: with levels 3, 7 and 12, typing 7 sets
  // currentStory to 1 and shows entry 1. A number that is not in the list changes nothing.
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    if (list[i] != *typed) continue;
    currentStory = i;
    ShowStory(i);
  }
}

void ToolStoryCreate::Next() {
  // Stops at the last entry: with three stories, 1 may still advance to 2, but 2 may not. The cast
  // to int comes before the subtraction because an unsigned size of 0 or 1 would wrap to a huge
  // number.
  if (!storyHardData || currentStory > static_cast<int>(storyHardData->levelHaveStory.size()) - 2) return;
  // Destroys the whole story object, not just its StoryData component, before the next one is
  // created.
  if (StoryData* s = curStory.get()) engine::Destroy(&s->gameObject());
  ++currentStory;
  ShowStory(currentStory);
}

void ToolStoryCreate::Previous() {
  if (!storyHardData || currentStory < 0) return;
  if (StoryData* s = curStory.get()) engine::Destroy(&s->gameObject());
  ShowStory(currentStory);
  --currentStory;
}

// ---------------------------------------------------------------- NotificationTest

void NotificationTest::Start() {
  Zeph::Common::Notification::NotificationCenter::CancelAllNotification();
  Zeph::Common::Notification::NotificationCenter::Init();
  Bind(buttonAddNoti, this, &NotificationTest::AddNewNoti);
}

void NotificationTest::AddNewNoti() {
  // Counted before use, so with the default title the first notification reads "Title this 1". The
  // cast below drops fractions of a second: 5.9 becomes 5.
  ++countNormal;
  Zeph::Common::Notification::NotificationCenter::SendLocalNotification(
      title + std::to_string(countNormal), content, std::chrono::seconds(static_cast<int64_t>(time)), smallIcon,
      largeIcon);
}

// ---------------------------------------------------------------- AdsTest

void AdsTest::Start() {
  Bind(buttonInterstitial, this, &AdsTest::ShowInterstital);
  Bind(buttonRewardVideo, this, &AdsTest::ShowRewardVideo);
}

void AdsTest::ShowInterstital() { Mediation::Instance()->ShowInterstitial("test", nullptr, nullptr, 0); }
void AdsTest::ShowRewardVideo() { Mediation::Instance()->ShowRewardVideo("test", nullptr, nullptr, 0); }

// ---------------------------------------------------------------- screenshot

void screenshot::Update() {
  // The game always runs here: the key takes the shot (the flag is for a stopped game).
  if (!engine::Input::GetKeyDown(engine::Key::Space)) return;
  TakeAShot = false;
  Capture();
}

std::string screenshot::Folder() const {
  // Tries the set folder, then the directory of the preferences file, then ".". A bare file name
  // has an empty parent path and also gives ".". The result is never empty, because Capture
  // appends "/shot_" and would then point at the file system root.
  if (!folder.empty()) return folder;
  const std::string& prefs = engine::Prefs::filePath();
  if (prefs.empty()) return ".";
  std::string dir = std::filesystem::path(prefs).parent_path().string();
  return dir.empty() ? "." : dir;
}

std::string screenshot::Capture() {
  std::ostringstream time;
  // The default form keeps six significant digits, so 1234.567 gives "shot_1234.57.png".
  time << engine::Time::time();  // the float's default text form
  std::string path = Folder() + "/shot_" + time.str() + ".png";
  if (!engine::RenderSystem::Get().CaptureScreenshot(path, SuperSize)) {
    engine::Log::Error("[screenshot] could not write " + path);
    return {};
  }
  engine::Log::Info("Screenshot saved to " + path);
  return path;
}

// ---------------------------------------------------------------- DevToolsPanel

void DevToolsPanel::Start() {
  Bind(buttonClose, this, &DevToolsPanel::OnClose);
  Bind(buttonWorldMap, this, &DevToolsPanel::OpenWorldMap);
  Bind(buttonWaterWheel, this, &DevToolsPanel::ToggleWaterWheel);
  Bind(buttonExamplePanel, this, &DevToolsPanel::ShowExamplePanel);
  Bind(buttonSafeArea, this, &DevToolsPanel::SwitchSafeArea);
}

void DevToolsPanel::SwitchSafeArea() {
  // Looks for an existing simulator first so that the button and the key advance the same SimIdx;
  // one is added to this panel only if none is found.
  TestSafeArea* sim = engine::FindObjectOfType<TestSafeArea>();
  if (!sim) sim = gameObject().AddComponent<TestSafeArea>();
  sim->SwitchSim();
}

void DevToolsPanel::Update() {
  // Rewritten on every update, so changes made by other tools show up without a notification. The
  // unlocked level is stored one lower than it is shown: 4 reads as level 5.
  if (engine::Text* t = status.get())
    t->text = Zeph::Format("Coins {0}   Hearts {1}   Unlocked level {2}", SaverData::Coin(), SaverData::Heart(),
                           SaverData::LevelUnlocked() + 1);
}

void DevToolsPanel::OnClose() { UIManagerSystem::Instance()->Hide<DevToolsPanel>(); }

void DevToolsPanel::OpenWorldMap() {
  UIManagerSystem* ui = UIManagerSystem::Instance();
  // Has to come before Show, or it would hide the world map as well.
  ui->HideAll();
  ui->Show<WorldMapPanel>(Show::KeepCurrent);
}

void DevToolsPanel::ToggleWaterWheel() {
  // The reference doubles as the toggle's state. It is cleared along with the object so that the
  // next press creates a new wheel, and a failed load leaves it empty, so the next press tries
  // again.
  if (engine::SceneObject* wheel = waterWheel.get()) {
    engine::Destroy(wheel);
    waterWheel = nullptr;
    return;
  }
  waterWheel = engine::Resources::Instantiate(WaterWheelPath);
  if (!waterWheel) engine::Log::Error(std::string("[DevTools] no demo ") + WaterWheelPath);
}

void DevToolsPanel::ShowExamplePanel() {
  using namespace Zeph::Common::UI::Example;
  // examples_ is raised inside the switch expression: the case is picked by the old value, while
  // the arguments see the new one. The second press therefore shows the number 2, and the fifth
  // passes 5 in Params.
  ExampleUIPanels* panels = ExampleUIPanels::Instance();
  // The examples' own stack draws over the game's screens.
  if (auto* canvas = panels->GetComponent<engine::Canvas>()) canvas->sortingOrder = ExampleCanvasOrder;
  // The five ways of showing the example panel, one per press.
  switch (examples_++ % 5) {
    case 0: panels->ShowExamplePanel(); break;
    case 1: panels->ShowExamplePanel(examples_); break;
    case 2: panels->ShowExamplePanel(std::function<void()>([] { engine::Log::Info("[ExamplePanel] action"); })); break;
    case 3:
      panels->ShowExamplePanel(std::function<void(int)>([](int v) {
        engine::Log::Info("[ExamplePanel] action with " + std::to_string(v));
      }));
      break;
    default: panels->ShowExamplePanel(ExamplePanel::Params(examples_, "Hello from the tools", nullptr)); break;
  }
  // Its close button clears the examples' stack.
  if (ExamplePanel* shown = panels->GetPanel<ExamplePanel>())
    if (engine::Transform* close = shown->transform().Find("Body/Close"))
      if (auto* b = close->gameObject().GetComponent<RippleButton>()) {
        // This code runs on every press and may meet the same panel again; without the removal,
        // listeners would pile up on its button.
        b->onClick.RemoveAllListeners();
        // Captures nothing and fetches the stack when clicked, so the button does not depend on
        // this tools panel still existing.
        b->onClick.AddListener([] { ExampleUIPanels::Instance()->HideAll(); });
      }
}

// ---------------------------------------------------------------- DevTools

void DevTools::Start() {
  if (openAtStart) Toggle();
}

void DevTools::Update() {
  if (engine::Input::GetKeyDown(ToggleKey)) Toggle();
}

void DevTools::Toggle() {
  UIManagerSystem* ui = UIManagerSystem::Instance();
  DevToolsPanel* panel = ui->GetPanel<DevToolsPanel>();
  // Both tests are needed, since a panel can exist while it is hidden.
  if (panel && panel->gameObject().activeSelf()) {
    panel->Hide({});
    return;
  }
  // If the panel cannot be shown, the key tools are not added either, and the next toggle tries
  // again.
  if (!ui->Show<DevToolsPanel>(Show::KeepCurrent)) return;
  engine::Log::Info("[DevTools] opened");
  // The key tools act from the first opening on, never before.
  if (!GetComponent<screenshot>()) gameObject().AddComponent<screenshot>();
  // Later openings come through here too. A second simulator would answer the same key press with
  // an index of its own.
  if (!GetComponent<TestSafeArea>()) gameObject().AddComponent<TestSafeArea>();
}

void DevTools::Install(bool openAtStart) {
  // Stored before the callback is registered, so the callback finds the value whenever it runs.
  gOpenAtStart = openAtStart;
  Scenes::AddContent(SceneDefined::Index::Home, HomeContentKey, [] {
    engine::SceneObject* obj = engine::SceneObject::Create("DevTools");
    DevTools* tools = obj->AddComponent<DevTools>();
    // Set after AddComponent returns, so it takes effect through Start, which must run later than
    // this line.
    tools->openAtStart = gOpenAtStart;
    // Only the first home scene opens them by itself.
    gOpenAtStart = false;
  });
}

// Uses the same scene and key as Install. DevTools objects that were already created are not
// touched here.
void DevTools::Uninstall() { Scenes::RemoveContent(SceneDefined::Index::Home, HomeContentKey); }
