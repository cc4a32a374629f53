// A press target that takes every press and counts them: the world (or the UI) in
// tests of who gets a press first.
#pragma once

#include "engine/core/Input.h"

namespace testsupport {

struct AlwaysPress : engine::PointerTarget {
  int presses = 0;
  bool OnPointerPress(engine::Vec2) override {
    ++presses;
    return true;
  }
  void OnPointerMove(engine::Vec2) override {}
  void OnPointerRelease(engine::Vec2) override {}
};

}  // namespace testsupport
