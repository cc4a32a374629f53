// Null-safe invokers: call an action when it is set, do nothing when it is not.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

class Callback {
 public:
  static void Call(const std::function<void()>& action) {
    if (action) action();
  }
  template <class T>
  static void Call(const std::type_identity_t<std::function<void(T)>>& action, T value) {
    if (action) action(std::move(value));
  }
};
