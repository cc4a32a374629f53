/*
 * Gathers engine log lines into one list and draws it as a small button window or a full-screen
 * viewer. The log listener appends a main-thread line directly and parks one from another thread
 * in a locked sink, which Update, OnGUI and the next main-thread line empty. The list, counters
 * and filters have no lock of their own, so only the main thread may touch them. Update watches
 * for the opening taps while the console is hidden, and OnGUI draws through the installed view
 * once it is shown.
 */
#include "framework/IngameConsole.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/io/Text.h"
#include "framework/Excutor.h"
#include "framework/Format.h"

namespace Zeph {

// Indexed by the numeric value of engine::LogType, so the order here must match that enum.
const engine::Color IngameConsole::logTypeColors[5] = {
    engine::Color::red(),     // error
    engine::Color::red(),     // assert
    engine::Color::yellow(),  // warning
    engine::Color::white(),   // information
    engine::Color::red(),     // exception
};

// Lines may be written on any thread; they wait here until the main thread takes them.
// The log listener holds the sink, not the console, so a late line never reaches a
// destroyed console.
struct IngameConsole::Sink {
  // Guards both `pending` and `owner`.
  std::mutex lock;
  std::vector<Log> pending;
  IngameConsole* owner = nullptr;  // cleared when the console is destroyed
};

namespace {

// The function-local static is built on first use, so a view can be installed even during static
// initialisation.
std::shared_ptr<IngameConsoleView>& ViewSlot() {
  static std::shared_ptr<IngameConsoleView> view;
  return view;
}

// The engine clock is read only on the main thread while a runtime exists; otherwise the system's
// local time is used. Each part has two digits, as in 09:05:03.
std::string TimeText() {
  engine::LocalTime t;
  if (Excutor::IsMainThread() && engine::Runtime::Exists()) {
    t = engine::Clock().Local();
  } else {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // Fills the caller's own buffer, whereas plain localtime shares one between threads.
    localtime_r(&now, &tm);
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
  }
  return engine::text::Pad(t.hour, 2) + ":" + engine::text::Pad(t.minute, 2) + ":" + engine::text::Pad(t.second, 2);
}

}  // namespace

IngameConsole::IngameConsole() : sink_(std::make_shared<Sink>()) { sink_->owner = this; }

// Repeats the cleanup of OnDestroy for a console deleted without it; the zero token keeps the
// listener from being removed twice.
IngameConsole::~IngameConsole() {
  if (listenerToken_) engine::Log::RemoveListener(listenerToken_);
  std::lock_guard lock(sink_->lock);
  sink_->owner = nullptr;
}

void IngameConsole::SetView(std::shared_ptr<IngameConsoleView> view) { ViewSlot() = std::move(view); }
IngameConsoleView* IngameConsole::View() { return ViewSlot().get(); }

void IngameConsole::OnAwake() {
  windowRect = {static_cast<float>(engine::Screen::width() - 120), 20, 100, 50};
}

void IngameConsole::OnEnable() {
  // A non-zero token means already subscribed; a second listener would record each line twice.
  if (listenerToken_) return;
  std::weak_ptr<Sink> weak = sink_;
  listenerToken_ = engine::Log::AddListener([weak](engine::LogType type, const std::string& message,
                                                   const std::string& stack) {
    auto sink = weak.lock();
    if (!sink) return;
    IngameConsole* owner = nullptr;
    {
      std::lock_guard lock(sink->lock);
      // Other threads leave `owner` null and so take the queueing branch below.
      if (Excutor::IsMainThread()) owner = sink->owner;
      if (!owner) {
        sink->pending.push_back(Log{TimeText(), message, stack, type});
        return;
      }
    }
    // Must run after the lock above is released: TakePending takes the same non-recursive mutex
    // and would deadlock.
    owner->TakePending();  // lines from other threads came first
    owner->Append(Log{TimeText(), message, stack, type});
  });
}

void IngameConsole::OnDisable() {
  if (listenerToken_) engine::Log::RemoveListener(listenerToken_);
  listenerToken_ = 0;
  // Keeps lines that other threads queued before the listener went.
  TakePending();
}

void IngameConsole::OnDestroy() {
  if (listenerToken_) engine::Log::RemoveListener(listenerToken_);
  listenerToken_ = 0;
  {
    std::lock_guard lock(sink_->lock);
    sink_->owner = nullptr;
  }
  SingletonFreeAlive<IngameConsole>::OnDestroy();
}

void IngameConsole::TakePending() {
  std::vector<Log> lines;
  {
    // Swapping keeps the lock short: writers on other threads never wait while the lines are
    // appended.
    std::lock_guard lock(sink_->lock);
    lines.swap(sink_->pending);
  }
  for (Log& l : lines) Append(std::move(l));
}

bool IngameConsole::IsShown(const Log& record) const {
  switch (record.type) {
    case engine::LogType::Warning: return showWarning;
    case engine::LogType::Log: return showNormal;
    default: return showError;
  }
}

// Bypasses the sink, so call it on the main thread; lines still pending from other threads land
// after this one.
void IngameConsole::RecordLog(const std::string& message, const std::string& stackTrace, engine::LogType type) {
  Append(Log{TimeText(), message, stackTrace, type});
}

void IngameConsole::Append(Log record) {
  engine::LogType type = record.type;
  logs.push_back(std::move(record));
  switch (type) {
    case engine::LogType::Warning: ++warningLogCount; break;
    case engine::LogType::Log: ++normalLogCount; break;
    // Errors, asserts and exceptions share one counter, the same grouping IsShown uses for its
    // filter.
    default: ++errorLogCount; break;
  }
  int shown = 0;
  for (const Log& l : logs)
    if (IsShown(l)) ++shown;
  // Moves the scroll position down by 100 per record that passes the filters, so 3 shown records
  // give 300. Collapse is not considered.
  scrollPosition.y = 100.0f * static_cast<float>(shown);
}

void IngameConsole::ClearLog() {
  logs.clear();
  normalLogCount = errorLogCount = warningLogCount = 0;
  scrollPosition.y = 0;
}

void IngameConsole::Show() {
  show = true;
  int side = std::min(engine::Screen::width(), engine::Screen::height());
  // Scales with the shorter side, so rotation does not change the size. Multiplying first keeps
  // precision: 1080 * 17 / 720 gives 25.
  guiFontSize = side * 17 / 720;
  screenFulling = false;
  ShowMinimize();
}

void IngameConsole::Hide() { show = false; }

void IngameConsole::ShowMinimize() {
  windowRect = {static_cast<float>(engine::Screen::width() - Margin - 100), static_cast<float>(Margin), 100, 50};
}

void IngameConsole::ShowFullScreen() {
  windowRect = {static_cast<float>(Margin), static_cast<float>(Margin),
                static_cast<float>(engine::Screen::width() - 2 * Margin),
                static_cast<float>(engine::Screen::height() - 2 * Margin)};
}

// The pointers refer into `logs` and are valid only until a record is added or the list is
// cleared.
std::vector<const IngameConsole::Log*> IngameConsole::VisibleLogs() const {
  std::vector<const Log*> out;
  for (size_t i = 0; i < logs.size(); ++i) {
    const Log& l = logs[i];
    if (!IsShown(l)) continue;
    // Of neighbouring records with equal messages the last survives: A, A, B gives the second A,
    // then B.
    if (collapse && i + 1 < logs.size() && logs[i + 1].message == l.message) continue;
    out.push_back(&l);
  }
  return out;
}

void IngameConsole::Update() {
  TakePending();
  if (!show) CheckOpenGesture();
}

// Releases at 1.00, 1.15, 1.30, 1.45 and 1.60 s open the console on the fifth. A release at or
// past the deadline starts again at 1. The initial FLT_MAX deadline lets the very first release
// count from 0 to 1.
void IngameConsole::CheckOpenGesture() {
  if (!engine::Input::GetMouseButtonUp(0)) return;
  float now = engine::Time::realtimeSinceStartup();
  if (now < finishTime) {
    ++clickCount;
    if (clickCount == 5) {
      Show();
      clickCount = 0;
    }
  } else {
    clickCount = 1;
  }
  finishTime = now + 0.2f;
}

void IngameConsole::OnGUI() {
  TakePending();
  IngameConsoleView* v = View();
  if (!show || !v) return;
  v->SetColors(engine::Color::black(), engine::Color::white());
  v->SetFontSize(guiFontSize);
  // The window callback may itself replace `windowRect`, so the old value is kept for comparison.
  engine::Rect before = windowRect;
  engine::Rect moved = v->Window(WindowId, windowRect, [this](int id) { ShowConsoleWindow(id); });
  // A size switch pressed inside the window wins over a drag in the same pass.
  if (windowRect == before) windowRect = moved;
  v->SetColors(engine::Color::black(), engine::Color::white());
}

void IngameConsole::ShowConsoleWindow(int /*windowID*/) {
  IngameConsoleView* v = View();
  if (!v) return;
  const float screenW = static_cast<float>(engine::Screen::width());
  const engine::Color yellow = engine::Color::yellow();
  const engine::Color white = engine::Color::white();
  if (screenFulling) {
    v->BeginHorizontal();
    // Toggles write straight back to the filters, so the list below already follows a change made
    // in this pass.
    collapse = v->Toggle(collapse, " COLLAPSE", 30, yellow);
    v->Space(10);
    showNormal = v->Toggle(showNormal, Format(" NORMAL ({0})", normalLogCount), 30, yellow);
    v->Space(10);
    showError = v->Toggle(showError, Format(" ERROR ({0})", errorLogCount), 30, yellow);
    v->Space(10);
    showWarning = v->Toggle(showWarning, Format(" WARNING ({0})", warningLogCount), 30, yellow);
    v->EndHorizontal();
    v->Space(10);
    v->Line(screenW, 1, white);
    v->Space(10);
    scrollPosition = v->BeginScrollView(scrollPosition, 50);
    for (const Log* l : VisibleLogs()) {
      v->Label(Format("{0}: {1}", l->time, l->message), logTypeColors[static_cast<int>(l->type)],
               static_cast<float>(guiFontSize));
      v->Space(5);
      v->Line(screenW, 0.5f, white);
      v->Space(5);
    }
    v->EndScrollView();
    v->Line(screenW, 1, white);
  }
  v->BeginHorizontal();
  if (v->Button(screenFulling ? "MINIMIZE" : "CONSOLE", 50)) {
    if (screenFulling) ShowMinimize();
    else ShowFullScreen();
    // Flipped together with the window rectangle; the two must agree, as the flag decides which
    // content is drawn.
    screenFulling = !screenFulling;
  } else if (screenFulling) {
    if (v->Button("HIDE", 50)) Hide();
    // Clearing here is safe for the list above, whose loop over record pointers has already ended.
    if (v->Button("CLEAR", 50)) ClearLog();
  }
  v->EndHorizontal();
  // The drag area is measured inside the window, so the whole minimised window drags.
  if (!screenFulling) v->DragWindow({0, 0, windowRect.width, windowRect.height});
  v->SetColors(engine::Color::black(), engine::Color::white());
}

static engine::ComponentType<IngameConsole> kIngameConsole("IngameConsole");

}  // namespace Zeph
