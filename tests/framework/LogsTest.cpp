/*
 * Checks the framework's log helpers, the numbered-placeholder formatter, two debug-drawing
 * helpers and the in-game console. The logger tests set the switches, write lines and read back
 * what the fixture's capture received. The console tests install a fake view before the console is
 * created, then drive it by frames: taps go in through the input queue, log lines through the
 * engine log, and button presses through sets held by the view. The view notes its calls in order,
 * so a test clears them, runs one frame and reads what that frame drew.
 */
#include <algorithm>
#include <functional>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "framework/IngameConsole.h"
#include "framework/Logs.h"

using namespace engine;
using Settings = Zeph::Logs::Settings;
using LogColor = Zeph::Logs::Color;

namespace {
class LogsTest : public fwtest::FrameworkTest {};
}  // namespace

// Each case runs twice, first with every switch off and then with only the general switch on. An
// explicit true forces a line through while the switch is off, whereas an explicit false behaves
// like leaving the argument out. LogErrorFormat takes no such flag here and writes either way.
TEST_F(LogsTest, GatedOperationsWriteOnlyWithTheirSwitch) {
  struct Case {
    const char* op;
    std::function<void()> write;
    bool offWrites;  // written with every switch off
  };
  const std::vector<Case> cases = {
      {"Log", [] { Zeph::Logs::Log("line"); }, false},
      {"Log forced", [] { Zeph::Logs::Log("line", true, LogColor::Green); }, true},
      {"Log not forced", [] { Zeph::Logs::Log("line", false, LogColor::Red); }, false},
      {"LogError", [] { Zeph::Logs::LogError("line"); }, false},
      {"LogError forced", [] { Zeph::Logs::LogError("line", true); }, true},
      {"LogWarning", [] { Zeph::Logs::LogWarning("line"); }, false},
      {"LogFormat", [] { Zeph::Logs::LogFormat("{0}", "line"); }, false},
      {"LogWarningFormat", [] { Zeph::Logs::LogWarningFormat("{0}", "line"); }, false},
      {"LogErrorFormat", [] { Zeph::Logs::LogErrorFormat("{0}", "line"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // The previous case left the general switch on, so it has to be turned off again before the
    // first write.
    fwtest::SwitchesOff();
    log.Clear();
    c.write();
    EXPECT_EQ(log.Count("line"), c.offWrites ? 1 : 0);
    Settings::LogEnable = true;
    // Without this a case that already wrote with the switches off would count two lines here.
    log.Clear();
    c.write();
    EXPECT_EQ(log.Count("line"), 1) << "everything writes with the general switch";
  }
}

TEST_F(LogsTest, LevelsReachTheEngineLog) {
  Settings::LogEnable = true;
  Zeph::Logs::Log("i");
  Zeph::Logs::LogWarning("w");
  Zeph::Logs::LogError("e");
  auto lines = log.lines();
  // Stops the test here on a wrong count, because the indexing below would run past the end.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].type, LogType::Log);
  EXPECT_EQ(lines[1].type, LogType::Warning);
  EXPECT_EQ(lines[2].type, LogType::Error);
  EXPECT_FALSE(log.Contains("<color=")) << "colour tags only in the editor";
}

// An argument is chosen by its number, not by its position in the text, so {1} may come before
// {0}. Doubled braces give a literal brace, and a placeholder that is never closed is left as it
// stands.
TEST_F(LogsTest, NumberedPlaceholders) {
  EXPECT_EQ(Zeph::Format("{1} of {0}", 3, "two"), "two of 3");
  EXPECT_EQ(Zeph::Format("{0} {1} {2}", true, 0.5f, 2.0), "True 0.5 2");
  // D3 pads 7 to three digits. F1 has to round 2.25, which a double holds exactly, so it is a true
  // tie and goes to the even digit: 2.2, not 2.3.
  EXPECT_EQ(Zeph::Format("{{0}} {0:D3} {1:F1}", 7, 2.25), "{0} 007 2.2");
  EXPECT_EQ(Zeph::Format("{0} {3}", "a"), "a {3}") << "a placeholder without an argument stays";
  EXPECT_EQ(Zeph::Format("open {0", 1), "open {0");
}

// This is the global Logs class, not Zeph::Logs. Plain lines, warnings and formatted lines leave
// the capture empty, while the three error forms get through with the switches still off.
TEST_F(LogsTest, GameLoggerWritesErrorsAlwaysAndNothingElseWithoutTheBuildSymbol) {
  ::Logs::Log("info");
  ::Logs::LogWarning("warn");
  ::Logs::LogFormat("fmt {0}", 1);
  EXPECT_EQ(log.size(), 0u);
  ::Logs::LogError("Hero Not Owned");
  ::Logs::LogErrorFormat("missing {0}", "HardData/X");
  ::Logs::LogException(std::runtime_error("bad"));
  EXPECT_TRUE(log.Has("Hero Not Owned"));
  EXPECT_TRUE(log.Has("missing HardData/X"));
  // The exception was written last, so the last captured line must carry its own type rather than
  // Error.
  EXPECT_EQ(log.lines().back().type, LogType::Exception);
  EXPECT_FALSE(::Logs::IsEnable());
  EXPECT_STREQ(::Logs::EnableLogsString, "ENABLE_LOGS");
}

TEST_F(LogsTest, DebugDrawingHelpersCompute) {
  // The direction is normalised before it is scaled: {1, 1, 0} plus 2 along x gives x = 3. Using
  // {3, 0, 0} at its full length would give 7.
  Vec3 c = ExtDebug::CastCenterOnCollision({1, 1, 0}, {3, 0, 0}, 2);
  EXPECT_EQ(c, (Vec3{3, 1, 0}));
  // The point lies {1, 0, 0} from the pivot. A quarter turn about z makes that {0, 1, 0}, and
  // adding the pivot back gives {1, 2, 0}.
  Vec3 r = ExtDebug::RotatePointAroundPivot({2, 1, 0}, {1, 1, 0}, Quat::Euler(0, 0, 90));
  EXPECT_NEAR(r.x, 1, 1e-5);
  EXPECT_NEAR(r.y, 2, 1e-5);
  ExtDebug::DrawBoxCast2D({0, 0}, {1, 1}, 0, {1, 0}, 3);  // draws nothing, costs nothing
}

// ---------------------------------------------------------------- console

namespace {

// Records a GUI pass and presses the buttons it is told to.
class FakeView : public Zeph::IngameConsoleView {
 public:
  std::vector<std::string> calls;
  // Matched against the whole label. A label stays pressed in every pass until the set is cleared
  // or replaced.
  std::set<std::string> press;
  std::set<std::string> flip;  // toggles to switch in this pass
  // The negative values mean that no drag area has been given yet.
  engine::Rect lastDrag{-1, -1, -1, -1};

  void SetColors(engine::Color bg, engine::Color fg) override {
    calls.push_back(std::string("colors ") + (bg == engine::Color::black() ? "black" : "?") + "/" +
                    (fg == engine::Color::white() ? "white" : "?"));
  }
  void SetFontSize(int size) override { calls.push_back("font " + std::to_string(size)); }
  engine::Rect Window(int id, engine::Rect rect, const std::function<void(int)>& content) override {
    calls.push_back("window " + std::to_string(id));
    // The content runs inside this call, so what it draws is recorded after the window's own
    // entry. The rectangle goes back unchanged, as if nobody had dragged the window.
    content(id);
    return rect;
  }
  void BeginHorizontal() override {}
  void EndHorizontal() override {}
  bool Toggle(bool value, const std::string& label, float, engine::Color) override {
    // The label is joined on without a space, so the console's own leading space shows up in the
    // record: " WARNING (1)" becomes "toggle WARNING (1)". The flip set must hold that leading
    // space too.
    calls.push_back("toggle" + label);
    return flip.count(label) ? !value : value;
  }
  bool Button(const std::string& label, float) override {
    calls.push_back("button " + label);
    return press.count(label) > 0;
  }
  void Label(const std::string& text, engine::Color, float) override { calls.push_back("label " + text); }
  void Space(float) override {}
  void Line(float, float, engine::Color) override {}
  engine::Vec2 BeginScrollView(engine::Vec2 p, float) override { return p; }
  void EndScrollView() override {}
  void DragWindow(engine::Rect area) override { lastDrag = area; }

  // Returns only the messages, in drawing order, by cutting each label after its first ": ". Each
  // label is expected to have such a prefix; a colon without a space after it, as in a clock time,
  // does not end it.
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.rfind("label ", 0) == 0) out.push_back(c.substr(c.find(": ") + 2));
    return out;
  }
};

class ConsoleTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    view = std::make_shared<FakeView>();
    // The view is set on the class, before the component exists, so the console has it from its
    // first frame.
    Zeph::IngameConsole::SetView(view);
    console = SceneObject::Create("Console")->AddComponent<Zeph::IngameConsole>();
    rt().RunFrames(1);
  }
  void TearDown() override {
    // The view belongs to the class and would otherwise stay installed after this test.
    Zeph::IngameConsole::SetView(nullptr);
    FrameworkTest::TearDown();
  }
  // Every tap gets a frame of its own, so the console meets them one after another.
  void Tap() {
    Input::QueueTap({500, 500});
    rt().Frame();
  }
  void Pass() {
    view->calls.clear();
    rt().Frame();
  }
  std::shared_ptr<FakeView> view;
  Zeph::IngameConsole* console = nullptr;
};

}  // namespace

TEST_F(ConsoleTest, FiveQuickTapsOpenIt) {
  EXPECT_FALSE(console->show);
  for (int i = 0; i < 4; ++i) Tap();
  EXPECT_FALSE(console->show);
  Tap();
  EXPECT_TRUE(console->show);
  EXPECT_EQ(console->clickCount, 0);
  // Integer arithmetic: 1080 * 17 / 720 is 25.5, cut to 25.
  EXPECT_EQ(console->guiFontSize, 1080 * 17 / 720);
  EXPECT_FALSE(console->screenFulling);
  // The small window sits 20 from the right edge, so its left side is at 960 on a screen 1080
  // wide.
  EXPECT_EQ(console->windowRect, (Rect{1080 - 20 - 100, 20, 100, 50}));
  for (int i = 0; i < 10; ++i) Tap();
  EXPECT_TRUE(console->show) << "taps never close it";
}

TEST_F(ConsoleTest, APauseStartsTheCountAgain) {
  for (int i = 0; i < 4; ++i) Tap();
  EXPECT_EQ(console->clickCount, 4);
  // The pause is long enough to void the four taps, so the next one counts as 1 instead of opening
  // the console as the fifth.
  rt().RunSeconds(0.3f);
  Tap();
  EXPECT_EQ(console->clickCount, 1);
  for (int i = 0; i < 3; ++i) Tap();
  EXPECT_FALSE(console->show);
  Tap();
  EXPECT_TRUE(console->show);
}

TEST_F(ConsoleTest, RecordsEveryLineAndCountsItsKind) {
  engine::Log::Info("hello");
  engine::Log::Warning("careful");
  engine::Log::Error("broken");
  engine::Log::Exception("thrown");
  ASSERT_EQ(console->logs.size(), 4u);
  EXPECT_EQ(console->logs[0].message, "hello");
  EXPECT_EQ(console->logs[0].time.size(), 8u) << "HH:mm:ss";
  EXPECT_FALSE(console->logs[2].stackTrace.empty()) << "errors carry their stack";
  EXPECT_EQ(console->normalLogCount, 1);
  EXPECT_EQ(console->warningLogCount, 1);
  // The exception is counted as an error, next to the real one.
  EXPECT_EQ(console->errorLogCount, 2);
  // Warnings are counted but hidden until their toggle is on.
  EXPECT_EQ(console->VisibleLogs().size(), 3u);
  EXPECT_EQ(console->scrollPosition.y, 300);
  console->showWarning = true;
  EXPECT_EQ(console->VisibleLogs().size(), 4u);

  // Disabling stops the recording but keeps what was recorded; clearing still works afterwards.
  console->set_enabled(false);
  engine::Log::Info("unheard");
  EXPECT_EQ(console->logs.size(), 4u) << "stops listening when disabled";
  console->ClearLog();
  EXPECT_TRUE(console->logs.empty());
  EXPECT_EQ(console->errorLogCount + console->normalLogCount + console->warningLogCount, 0);
  EXPECT_EQ(console->scrollPosition.y, 0);
}

TEST_F(ConsoleTest, LinesFromOtherThreadsArriveOnTheMainThread) {
  // Joining first means the line has certainly been logged before the list is checked. It still
  // waits for the next frame, while lines logged on the main thread show up at once in the test
  // above.
  std::thread([] { engine::Log::Error("from a worker"); }).join();
  EXPECT_TRUE(console->logs.empty());
  rt().Frame();
  ASSERT_EQ(console->logs.size(), 1u);
  EXPECT_EQ(console->logs[0].message, "from a worker");
}

TEST_F(ConsoleTest, CollapseShowsARunOfTheSameMessageOnce) {
  for (const char* m : {"a", "a", "a", "b", "a"}) engine::Log::Info(m);
  std::vector<std::string> shown;
  // Turned on after the lines were logged, so the collapsing is done when the list is read. Only
  // neighbours merge, which is why the last "a" appears again after "b".
  console->collapse = true;
  for (auto* l : console->VisibleLogs()) shown.push_back(l->message);
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(ConsoleTest, WindowOffersSizesToggleFiltersHideAndClear) {
  console->Show();
  Pass();
  EXPECT_EQ(view->calls[0], "colors black/white");
  EXPECT_EQ(view->calls[1], "font " + std::to_string(console->guiFontSize));
  EXPECT_EQ(view->calls[2], "window 123456");
  EXPECT_NE(std::find(view->calls.begin(), view->calls.end(), "button CONSOLE"), view->calls.end());
  EXPECT_EQ(view->lastDrag, (Rect{0, 0, 100, 50})) << "the minimised window drags by its whole area";

  view->press = {"CONSOLE"};
  Pass();
  EXPECT_TRUE(console->screenFulling);
  EXPECT_EQ(console->windowRect, (Rect{20, 20, 1080 - 40, 1920 - 40}));

  // The button would otherwise count as pressed again in the next pass.
  view->press.clear();
  engine::Log::Warning("w1");
  engine::Log::Info("n1");
  engine::Log::Error("e1");
  Pass();
  for (const char* t : {"toggle COLLAPSE", "toggle NORMAL (1)", "toggle ERROR (1)", "toggle WARNING (1)"})
    EXPECT_NE(std::find(view->calls.begin(), view->calls.end(), t), view->calls.end()) << t;
  EXPECT_EQ(view->Labels(), (std::vector<std::string>{"n1", "e1"}));

  // The label includes the current count, so this matches only while exactly one warning is
  // recorded.
  view->flip = {" WARNING (1)"};
  Pass();
  // Left in place, this would switch the filter off again in the next pass.
  view->flip.clear();
  EXPECT_TRUE(console->showWarning);
  Pass();
  EXPECT_EQ(view->Labels(), (std::vector<std::string>{"w1", "n1", "e1"}));

  view->press = {"CLEAR"};
  Pass();
  EXPECT_TRUE(console->logs.empty());
  view->press = {"HIDE"};
  Pass();
  EXPECT_FALSE(console->show);
  view->press.clear();
  Pass();
  EXPECT_TRUE(view->calls.empty()) << "nothing drawn while hidden";
}

TEST_F(ConsoleTest, KeptAcrossSceneLoads) {
  rt().RegisterScene(1, "Home", [] {});
  engine::Log::Info("before");
  rt().LoadSceneNow(1);
  ASSERT_TRUE(Zeph::IngameConsole::Initialized());
  // The same object with its old lines shows that the console was carried over, not made anew for
  // the scene.
  EXPECT_EQ(Zeph::IngameConsole::Instance(), console);
  EXPECT_EQ(console->logs.front().message, "before");
}
