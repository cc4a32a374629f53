// An immediate-mode GUI for developer windows (the in-game log console).
// Widgets are called from Component::OnGUI each frame; they lay themselves out
// top to bottom (or left to right inside a horizontal group), react to the
// pointer, and leave draw commands that the UI renderer paints over everything.
// Coordinates are screen pixels with the origin at the top-left.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {

class Gui : public RuntimeExtension, public PointerTarget {
 public:
  struct DrawCommand {
    enum class Kind { Box, Text } kind = Kind::Box;
    Rect rect;   // top-left origin
    Color color;
    std::string text;
    int fontSize = 14;
    Rect clip;   // width 0: no clip
  };

  Gui();
  ~Gui() override;
  static Gui& Get() { return Runtime::Get().Extension<Gui>(); }
  static Gui* Find() { return Runtime::Exists() ? Runtime::Get().FindExtension<Gui>() : nullptr; }

  Color backgroundColor = Color::white();
  Color contentColor = Color::white();
  int fontSize = 14;

  // A window; `content(id)` draws inside it. Returns the rectangle after any drag.
  Rect Window(int id, Rect rect, const std::function<void(int)>& content);
  // Inside a window: presses in `area` (window coordinates) drag the window.
  void DragWindow(Rect area);
  void BeginHorizontal();
  void EndHorizontal();
  bool Toggle(bool value, const std::string& label, float height, Color color);
  bool Button(const std::string& label, float height);
  void Label(const std::string& text, Color color, float extraHeight);
  void Space(float pixels);
  void Line(float width, float height, Color color);
  Vec2 BeginScrollView(Vec2 position, float verticalBarWidth);
  void EndScrollView();

  // What this frame's OnGUI passes drew, back to front.
  const std::vector<DrawCommand>& commands() const { return commands_; }
  // Text width hook (the renderer measures with the real font).
  static void SetTextWidthHook(float (*hook)(const std::string&, int fontSize));
  static float TextWidth(const std::string& text, int size);

  // RuntimeExtension / PointerTarget
  void OnPostUpdate() override;
  int order() const override { return 60; }
  bool OnPointerPress(Vec2 screen) override;
  void OnPointerMove(Vec2) override {}
  void OnPointerRelease(Vec2) override {}

 private:
  struct Group {
    bool horizontal = false;
    Vec2 origin;   // top-left of the next item
    float width = 0;
    float extent = 0;  // height used (vertical) or tallest item (horizontal)
  };
  struct Scroll {
    Rect viewport;
    Vec2 position;
    float barWidth = 0;
    float contentStart = 0;
    size_t firstCommand = 0;
    int id = 0;
  };
  Rect Place(float width, float height);
  Vec2 Mouse() const;
  bool MouseDownIn(const Rect& r) const;
  int NextId() { return ++idCounter_; }

  std::vector<DrawCommand> commands_;
  std::vector<Group> groups_;
  std::vector<Scroll> scrolls_;
  std::vector<Rect> windowsThisFrame_, windowsLastFrame_;
  Rect currentWindow_{};
  int currentWindowId_ = 0;
  int idCounter_ = 0;
  int hotControl_ = 0;
  int dragWindow_ = 0;
  Vec2 lastMouse_{};
  Vec2 mouseDelta_{};
  std::vector<std::pair<int, float>> scrollContentHeights_;
  Rect clip_{};
};

}  // namespace engine
