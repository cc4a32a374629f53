/*
 * Immediate-mode windows and controls: each call places a rectangle, queues draw commands and
 * answers the mouse at once. OnPostUpdate opens a new pass by clearing the commands and restarting
 * the ids, while the pressed control, the dragged window and the scroll heights carry over. Ids
 * follow call order, so controls should be issued in the same order from pass to pass. Groups form
 * a stack whose top decides where the next control goes.
 */
#include "engine/ui/Gui.h"

#include <algorithm>

#include "engine/core/Screen.h"

namespace engine {
namespace {
float (*gTextWidth)(const std::string&, int) = nullptr;
// Gap left after each placed control, and the inset of a window's content.
constexpr float kPad = 6;
}  // namespace

Gui::Gui() { Runtime::Get().AddPointerTarget(this, -10); }
Gui::~Gui() {
  if (Runtime::Exists()) Runtime::Get().RemovePointerTarget(this);
}

void Gui::SetTextWidthHook(float (*hook)(const std::string&, int)) { gTextWidth = hook; }
float Gui::TextWidth(const std::string& text, int size) {
  // Estimate without a hook: 4 characters at size 20 give 44 pixels.
  return gTextWidth ? gTextWidth(text, size) : static_cast<float>(text.size()) * size * 0.55f;
}

void Gui::OnPostUpdate() {
  // A new pass begins: OnGUI runs right after LateUpdate.
  commands_.clear();
  windowsLastFrame_ = windowsThisFrame_;
  windowsThisFrame_.clear();
  idCounter_ = 0;
  Vec2 m = Mouse();
  mouseDelta_ = m - lastMouse_;
  lastMouse_ = m;
  // The pass in which the button goes up must still see the hot control, because Button and Toggle
  // act on release. It is cleared one pass later, which also covers a control that was no longer
  // drawn.
  if (!Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) {
    hotControl_ = 0;
    dragWindow_ = 0;
  }
}

bool Gui::OnPointerPress(Vec2 screen) {
  // Screen y grows upwards and GUI y downwards: on a screen 1000 high, y = 900 becomes 100.
  Vec2 p{screen.x, static_cast<float>(Screen::height()) - screen.y};
  // Uses the list OnPostUpdate copied, which is complete, rather than the one still being filled.
  for (const Rect& r : windowsLastFrame_)
    if (r.Contains(p)) return true;  // a developer window takes presses over the game
  return false;
}

Vec2 Gui::Mouse() const {
  Vec2 m = Input::mousePosition();
  return {m.x, static_cast<float>(Screen::height()) - m.y};
}

bool Gui::MouseDownIn(const Rect& r) const {
  if (!Input::GetMouseButtonDown(0) || !r.Contains(Mouse())) return false;
  // A zero clip width means no clipping. Otherwise a control scrolled out of view cannot be
  // pressed through whatever covers it.
  if (clip_.width > 0 && !clip_.Contains(Mouse())) return false;
  return true;
}

// Reserves space in the innermost group and advances it. In a column a negative width means the
// full group width; a 20 pixel item at y = 10 puts the next at 36 and adds 26 to the extent. In a
// row the extent is the tallest item instead.
Rect Gui::Place(float width, float height) {
  if (groups_.empty()) return {0, 0, width, height};
  Group& g = groups_.back();
  Rect r;
  if (g.horizontal) {
    r = {g.origin.x, g.origin.y, width, height};
    g.origin.x += width + kPad;
    g.extent = std::max(g.extent, height);
  } else {
    r = {g.origin.x, g.origin.y, width < 0 ? g.width : width, height};
    g.origin.y += height + kPad;
    g.extent += height + kPad;
  }
  return r;
}

// Returns the rectangle after dragging. The caller must pass it back in the next pass, or the
// window jumps back to its old place.
Rect Gui::Window(int id, Rect rect, const std::function<void(int)>& content) {
  // Dragging started by DragWindow in an earlier pass.
  if (dragWindow_ == id && Input::GetMouseButton(0)) {
    rect.x += mouseDelta_.x;
    rect.y += mouseDelta_.y;
  }
  currentWindow_ = rect;
  currentWindowId_ = id;
  windowsThisFrame_.push_back(rect);
  Color bg = backgroundColor;
  // Keeps the window at least 85% opaque, however faint the background colour.
  bg.a = std::max(bg.a, 0.85f);
  commands_.push_back({DrawCommand::Kind::Box, rect, Color{0.1f * bg.r, 0.1f * bg.g, 0.1f * bg.b, bg.a}, "", fontSize, {}});
  groups_.push_back({false, {rect.x + kPad, rect.y + kPad}, rect.width - 2 * kPad, 0});
  Rect savedClip = clip_;
  clip_ = rect;
  if (content) content(id);
  clip_ = savedClip;
  // Also discards groups and scroll views the content left open, so they cannot shift the next
  // window.
  groups_.clear();
  scrolls_.clear();
  return rect;
}

void Gui::DragWindow(Rect area) {
  Rect abs{currentWindow_.x + area.x, currentWindow_.y + area.y, area.width, area.height};
  // Call this after the window's controls: a press one of them took has set hotControl_ and so
  // does not drag. Movement starts in a later pass, since Window checks dragWindow_ before running
  // its content.
  if (MouseDownIn(abs) && hotControl_ == 0) dragWindow_ = currentWindowId_;
}

// The row starts at the parent's current position but does not advance it. EndHorizontal does that
// with the tallest height, so items of 20 and 30 move the parent down by 36.
void Gui::BeginHorizontal() {
  Rect r = groups_.empty() ? Rect{} : Rect{groups_.back().origin.x, groups_.back().origin.y, 0, 0};
  float w = groups_.empty() ? 0 : groups_.back().width;
  groups_.push_back({true, {r.x, r.y}, w, 0});
}

void Gui::EndHorizontal() {
  // A stray call must not pop the window's own column.
  if (groups_.size() < 2 || !groups_.back().horizontal) return;
  float h = groups_.back().extent;
  groups_.pop_back();
  Place(-1, h);
}

bool Gui::Toggle(bool value, const std::string& label, float height, Color color) {
  int id = NextId();
  float w = TextWidth(label, fontSize) + 2 * kPad + height;
  Rect r = Place(w, height);
  Color c = value ? color : Color{color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a};
  commands_.push_back({DrawCommand::Kind::Box, r, Color{0.25f, 0.25f, 0.25f, 1}, "", fontSize, clip_});
  commands_.push_back({DrawCommand::Kind::Box, {r.x + 4, r.y + 4, height - 8, height - 8}, c, "", fontSize, clip_});
  commands_.push_back({DrawCommand::Kind::Text, {r.x + height, r.y, w - height, height}, contentColor * color, label,
                       fontSize, clip_});
  if (MouseDownIn(r)) hotControl_ = id;
  if (hotControl_ == id && Input::GetMouseButtonUp(0)) {
    hotControl_ = 0;
    // Flips only if the release is over the toggle that took the press; sliding off first cancels
    // it.
    if (r.Contains(Mouse())) return !value;
  }
  return value;
}

bool Gui::Button(const std::string& label, float height) {
  int id = NextId();
  float w = TextWidth(label, fontSize) + 4 * kPad;
  Rect r = Place(w, height);
  // Read before this pass's press is recorded, so the pressed shade appears from the next pass.
  bool down = hotControl_ == id && Input::GetMouseButton(0);
  commands_.push_back({DrawCommand::Kind::Box, r, down ? Color{0.45f, 0.45f, 0.45f, 1} : Color{0.3f, 0.3f, 0.3f, 1}, "",
                       fontSize, clip_});
  commands_.push_back({DrawCommand::Kind::Text, r, contentColor, label, fontSize, clip_});
  if (MouseDownIn(r)) hotControl_ = id;
  if (hotControl_ == id && Input::GetMouseButtonUp(0)) {
    hotControl_ = 0;
    // True for a single pass, the one with the release.
    return r.Contains(Mouse());
  }
  return false;
}

void Gui::Label(const std::string& text, Color color, float extraHeight) {
  float h = fontSize * 1.3f + extraHeight;
  Rect r = Place(-1, h);
  commands_.push_back({DrawCommand::Kind::Box, r, Color::black(), "", fontSize, clip_});
  commands_.push_back({DrawCommand::Kind::Text, r, color, text, fontSize, clip_});
}

// Place adds kPad itself, so it is taken off first: 20 becomes 14 + 6. Requests below 6 still move
// by 6.
void Gui::Space(float pixels) { Place(-1, std::max(0.0f, pixels - kPad)); }

void Gui::Line(float width, float height, Color color) {
  Rect r = Place(width, height);
  commands_.push_back({DrawCommand::Kind::Box, r, color, "", fontSize, clip_});
}

Vec2 Gui::BeginScrollView(Vec2 position, float barWidth) {
  int id = NextId();
  if (groups_.empty()) groups_.push_back({false, {currentWindow_.x, currentWindow_.y}, currentWindow_.width, 0});
  // Do not use g after the push_back at the end, which may move the stored groups.
  Group& g = groups_.back();
  // The view takes the rest of the window.
  float bottom = currentWindow_.y + currentWindow_.height - kPad;
  Rect view{g.origin.x, g.origin.y, g.width, std::max(0.0f, bottom - g.origin.y)};
  float contentH = 0;
  // The content is not laid out yet, so its height comes from the previous pass. On the first pass
  // it is 0, which holds the position at the top.
  for (auto& [sid, h] : scrollContentHeights_)
    if (sid == id) contentH = h;
  float maxScroll = std::max(0.0f, contentH - view.height);
  // Dragging inside the view scrolls it.
  if (MouseDownIn(view)) hotControl_ = id;
  if (hotControl_ == id && Input::GetMouseButton(0)) position.y -= mouseDelta_.y;
  // Content of 500 in a view of 200 allows positions from 0 to 300.
  position.y = std::clamp(position.y, 0.0f, maxScroll);
  Scroll s{view, position, barWidth, g.origin.y, commands_.size(), id};
  scrolls_.push_back(s);
  clip_ = view;
  // Starting the column above the view by the scroll position is what shifts the content up.
  groups_.push_back({false, {view.x, view.y - position.y}, view.width - barWidth - kPad, 0});
  return position;
}

void Gui::EndScrollView() {
  if (scrolls_.empty() || groups_.size() < 2) return;
  Scroll s = scrolls_.back();
  scrolls_.pop_back();
  // Saved under the view's id for BeginScrollView to use in the next pass.
  float contentH = groups_.back().extent;
  groups_.pop_back();
  bool found = false;
  for (auto& [sid, h] : scrollContentHeights_)
    if (sid == s.id) {
      h = contentH;
      found = true;
    }
  if (!found) scrollContentHeights_.emplace_back(s.id, contentH);
  // The bar is always shown.
  Rect bar{s.viewport.x + s.viewport.width - s.barWidth, s.viewport.y, s.barWidth, s.viewport.height};
  commands_.push_back({DrawCommand::Kind::Box, bar, Color{0.2f, 0.2f, 0.2f, 1}, "", fontSize, {}});
  float frac = contentH > 0 ? std::min(1.0f, s.viewport.height / contentH) : 1.0f;
  // At least 1, so content that fits does not cause a division by zero.
  float maxScroll = std::max(1.0f, contentH - s.viewport.height);
  // Content of 500 in a 200 pixel view gives an 80 pixel thumb. At position 150 of 300 it sits 60
  // pixels down, half of the 120 left over. The 20 pixel minimum keeps it visible for long
  // content.
  float thumbH = std::max(20.0f, bar.height * frac);
  float thumbY = bar.y + (bar.height - thumbH) * std::clamp(s.position.y / maxScroll, 0.0f, 1.0f);
  commands_.push_back({DrawCommand::Kind::Box, {bar.x + 2, thumbY, bar.width - 4, thumbH}, Color{0.6f, 0.6f, 0.6f, 1},
                       "", fontSize, {}});
  clip_ = currentWindow_;
  if (!groups_.empty()) {
    // The view took the rest of the window, so whatever follows is placed below it, not after the
    // content's full height.
    groups_.back().origin.y = s.viewport.y + s.viewport.height + kPad;
  }
}

}  // namespace engine
