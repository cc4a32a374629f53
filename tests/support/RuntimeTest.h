// The fixture tests of the running engine build on: a fresh headless runtime for every
// test (its options, or just its frame delta, given by the fixture), shut down after,
// and frames stepped by count or by seconds.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace testsupport {

class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest() = default;
  explicit RuntimeTest(float frameDelta) { options_.frameDelta = frameDelta; }
  explicit RuntimeTest(const engine::RuntimeOptions& options) : options_(options) {}

  // Fixtures that add to these call them first (SetUp) and last (TearDown).
  void SetUp() override { engine::Runtime::Reset(options_); }
  void TearDown() override { engine::Runtime::Shutdown(); }

  static engine::Runtime& rt() { return engine::Runtime::Get(); }
  static void Step(int frames = 1) { engine::Runtime::Get().RunFrames(frames); }
  // As many frames as make `s` seconds at the fixture's frame delta (rounded).
  void Seconds(float s) const { Step(static_cast<int>(s / options_.frameDelta + 0.5f)); }
  float frameDelta() const { return options_.frameDelta; }

  // Options for a runtime with a screen of this size.
  static engine::RuntimeOptions ScreenOf(int width, int height) {
    engine::RuntimeOptions o;
    o.screenWidth = width;
    o.screenHeight = height;
    return o;
  }

 private:
  engine::RuntimeOptions options_;
};

}  // namespace testsupport
