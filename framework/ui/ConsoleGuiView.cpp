/*
 * Draws the in-game console by forwarding each call to the engine's Gui, fetched anew every time.
 * Nothing is stored in the view here, so positions, toggles and scroll offsets belong to the
 * caller, which gets the new value back from each call.
 */
#include "framework/ui/ConsoleGuiView.h"

#include "engine/ui/Gui.h"

namespace Zeph {

using engine::Gui;

// The console receives the view as a shared pointer, so no one else has to keep it alive.
void ConsoleGuiView::Install() { IngameConsole::SetView(std::make_shared<ConsoleGuiView>()); }

void ConsoleGuiView::SetColors(engine::Color background, engine::Color content) {
  // These are settings of the shared Gui, not of this view, so they also affect whatever is drawn
  // through it later.
  Gui::Get().backgroundColor = background;
  Gui::Get().contentColor = content;
}
void ConsoleGuiView::SetFontSize(int size) { Gui::Get().fontSize = size; }
engine::Rect ConsoleGuiView::Window(int id, engine::Rect rect, const std::function<void(int)>& content) {
  return Gui::Get().Window(id, rect, content);
}
// Each Begin call needs its matching End, here and for scroll views.
void ConsoleGuiView::BeginHorizontal() { Gui::Get().BeginHorizontal(); }
void ConsoleGuiView::EndHorizontal() { Gui::Get().EndHorizontal(); }
bool ConsoleGuiView::Toggle(bool value, const std::string& label, float height, engine::Color color) {
  return Gui::Get().Toggle(value, label, height, color);
}
bool ConsoleGuiView::Button(const std::string& label, float height) { return Gui::Get().Button(label, height); }
void ConsoleGuiView::Label(const std::string& text, engine::Color color, float extraHeight) {
  Gui::Get().Label(text, color, extraHeight);
}
void ConsoleGuiView::Space(float pixels) { Gui::Get().Space(pixels); }
void ConsoleGuiView::Line(float width, float height, engine::Color color) { Gui::Get().Line(width, height, color); }
engine::Vec2 ConsoleGuiView::BeginScrollView(engine::Vec2 position, float barWidth) {
  return Gui::Get().BeginScrollView(position, barWidth);
}
void ConsoleGuiView::EndScrollView() { Gui::Get().EndScrollView(); }
void ConsoleGuiView::DragWindow(engine::Rect area) { Gui::Get().DragWindow(area); }

}  // namespace Zeph
