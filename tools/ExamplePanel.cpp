/*
 * Shows one panel with five forms of data. Each ShowExamplePanel overload wraps its argument in a
 * std::any and hands it to the stack's Show, dismissing the current panel; ExamplePanel::Show then
 * tells the forms apart by the type held, runs a passed action and writes the result into its
 * message text.
 */
#include "tools/ExamplePanel.h"

#include "engine/core/Registry.h"

namespace Zeph::Common::UI::Example {

namespace {
engine::ComponentType<ExamplePanel> kExamplePanel("ExamplePanel", [](auto& f) {
  f.template Base<Panel>();
  f("message", &ExamplePanel::message);
});
engine::ComponentType<ExampleUIPanels> kExampleUIPanels("ExampleUIPanels");
using Show = UIPanelsBase::ShowType;
}  // namespace

void ExamplePanel::Show(const std::any& data, bool isDuplicated) {
  Panel::Show(data, isDuplicated);
  std::string text = "no data";
  // The pointer form of any_cast gives null on a mismatch instead of throwing, so the types can be
  // tried in turn. It needs the exact type: a bare lambda in the any would match nothing and leave
  // "no data", as an empty any does.
  if (const auto* action = std::any_cast<std::function<void()>>(&data)) {
    text = "an action";
    // Calling an empty std::function would throw, so it is tested first; the text still says an
    // action came.
    if (*action) (*action)();
  } else if (const auto* withInt = std::any_cast<std::function<void(int)>>(&data)) {
    text = "an action taking a number";
    if (*withInt) (*withInt)(0);
  } else if (const auto* n = std::any_cast<int>(&data)) {
    text = "the number " + std::to_string(*n);
  } else if (const auto* p = std::any_cast<Params>(&data)) {
    text = p->msg + " (" + std::to_string(p->variables) + ")";
  }
  if (engine::Text* t = message.get()) t->text = "Shown with " + text;
}

void ExampleUIPanels::ShowExamplePanel() { Show<ExamplePanel>(std::any{}, Show::DissmissCurrent); }
void ExampleUIPanels::ShowExamplePanel(int value) { Show<ExamplePanel>(std::any(value), Show::DissmissCurrent); }
void ExampleUIPanels::ShowExamplePanel(std::function<void()> action) {
  Show<ExamplePanel>(std::any(std::move(action)), Show::DissmissCurrent);
}
void ExampleUIPanels::ShowExamplePanel(std::function<void(int)> action) {
  Show<ExamplePanel>(std::any(std::move(action)), Show::DissmissCurrent);
}
void ExampleUIPanels::ShowExamplePanel(const ExamplePanel::Params& params) {
  Show<ExamplePanel>(std::any(params), Show::DissmissCurrent);
}

}  // namespace Zeph::Common::UI::Example
