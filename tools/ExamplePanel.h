// Examples of the panel framework: a panel that takes its data in the forms the stack
// passes, and a stack of its own that shows it in each of them.
#pragma once

#include <any>
#include <functional>
#include <string>

#include "framework/ui/Panel.h"
#include "framework/ui/UIPanels.h"

namespace Zeph::Common::UI::Example {

class ExamplePanel : public Panel {
 public:
  struct Params {
    int variables = 0;
    std::string msg;
    std::function<void()> callback;
    Params(int variables, std::string msg, std::function<void()> callback)
        : variables(variables), msg(std::move(msg)), callback(std::move(callback)) {}
  };

  engine::Ref<engine::Text> message;  // what the panel was shown with

  void Show(const std::any& data, bool isDuplicated) override;
  void ShowWithNoData() {}
  void ShowWithParam() {}
  void ShowWithMultiParams() {}
};

class ExampleUIPanels : public UIPanels<ExampleUIPanels> {
 public:
  void ShowExamplePanel();
  void ShowExamplePanel(int value);
  void ShowExamplePanel(std::function<void()> action);
  void ShowExamplePanel(std::function<void(int)> action);
  void ShowExamplePanel(const ExamplePanel::Params& params);
};

}  // namespace Zeph::Common::UI::Example
