// A hidden on-screen viewer of every engine log line, opened by five quick
// taps anywhere. The records, filters, gesture and window layout live here;
// the drawing goes through an immediate-mode view the UI toolkit provides.
#pragma once

#include <cfloat>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "framework/Singleton.h"

namespace Zeph {

// The immediate-mode GUI the console draws with.
class IngameConsoleView {
 public:
  virtual ~IngameConsoleView() = default;
  virtual void SetColors(engine::Color background, engine::Color content) = 0;
  // For labels, toggles and buttons.
  virtual void SetFontSize(int size) = 0;
  // An untitled window; `content` draws inside it. Returns the rectangle after any drag.
  virtual engine::Rect Window(int id, engine::Rect rect, const std::function<void(int)>& content) = 0;
  virtual void BeginHorizontal() = 0;
  virtual void EndHorizontal() = 0;
  // Returns the toggle's value after this pass.
  virtual bool Toggle(bool value, const std::string& label, float height, engine::Color color) = 0;
  // True when pressed in this pass.
  virtual bool Button(const std::string& label, float height) = 0;
  // A label on black, as high as its text plus `extraHeight`.
  virtual void Label(const std::string& text, engine::Color color, float extraHeight) = 0;
  virtual void Space(float pixels) = 0;
  virtual void Line(float width, float height, engine::Color color) = 0;
  // A scroll view with an always-shown vertical bar; returns the scroll position.
  virtual engine::Vec2 BeginScrollView(engine::Vec2 position, float verticalBarWidth) = 0;
  virtual void EndScrollView() = 0;
  // Lets the window be dragged by this area, in window coordinates.
  virtual void DragWindow(engine::Rect area) = 0;
};

class IngameConsole : public SingletonFreeAlive<IngameConsole> {
 public:
  struct Log {
    std::string time;  // local time of recording, "HH:mm:ss"
    std::string message;
    std::string stackTrace;
    engine::LogType type = engine::LogType::Log;
  };

  static constexpr int Margin = 20;
  static constexpr int WindowId = 123456;
  static const engine::Color logTypeColors[5];

  std::vector<Log> logs;  // oldest first
  bool show = false;
  bool collapse = false;
  bool screenFulling = false;
  bool showNormal = true;
  bool showError = true;
  bool showWarning = false;
  int normalLogCount = 0;
  int errorLogCount = 0;
  int warningLogCount = 0;
  engine::Vec2 scrollPosition;
  engine::Rect windowRect;
  int guiFontSize = 20;
  int clickCount = 0;
  float finishTime = FLT_MAX;

  void Show();
  void Hide();
  void RecordLog(const std::string& message, const std::string& stackTrace, engine::LogType type);
  void ClearLog();
  void ShowFullScreen();
  void ShowMinimize();
  // The window's content, drawn through the installed view.
  void ShowConsoleWindow(int windowID);

  // The records the current toggles (and collapse) show, oldest first.
  std::vector<const Log*> VisibleLogs() const;
  bool IsShown(const Log& record) const;

  // The view every console draws with (the UI toolkit installs one; none draws nothing).
  static void SetView(std::shared_ptr<IngameConsoleView> view);
  static IngameConsoleView* View();

  IngameConsole();
  ~IngameConsole() override;
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  struct Sink;
  void TakePending();
  void Append(Log record);
  // Five releases, each within 0.2 s of the one before.
  void CheckOpenGesture();

  std::shared_ptr<Sink> sink_;
  int listenerToken_ = 0;
};

}  // namespace Zeph
