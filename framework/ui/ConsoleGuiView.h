// Draws the in-game log console with the engine's immediate-mode GUI.
#pragma once

#include "framework/IngameConsole.h"

namespace Zeph {

class ConsoleGuiView : public IngameConsoleView {
 public:
  // Makes every console draw through the engine GUI.
  static void Install();

  void SetColors(engine::Color background, engine::Color content) override;
  void SetFontSize(int size) override;
  engine::Rect Window(int id, engine::Rect rect, const std::function<void(int)>& content) override;
  void BeginHorizontal() override;
  void EndHorizontal() override;
  bool Toggle(bool value, const std::string& label, float height, engine::Color color) override;
  bool Button(const std::string& label, float height) override;
  void Label(const std::string& text, engine::Color color, float extraHeight) override;
  void Space(float pixels) override;
  void Line(float width, float height, engine::Color color) override;
  engine::Vec2 BeginScrollView(engine::Vec2 position, float verticalBarWidth) override;
  void EndScrollView() override;
  void DragWindow(engine::Rect area) override;
};

}  // namespace Zeph
