// Shared fixture of the framework tests: a fresh headless runtime, switches
// off, an in-memory preference store, the test templates, and the log lines.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "framework/Logs.h"
#include "tests/support/RuntimeTest.h"

namespace fwtest {

using testsupport::LogCapture;

inline void SwitchesOff() {
  Zeph::Logs::Settings::LogEnable = false;
  Zeph::Logs::Settings::CoreLogEnable = false;
  Zeph::Logs::Settings::ObserverLogEnable = false;
}

class FrameworkTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    SwitchesOff();
    engine::Prefs::OpenInMemory();
    engine::Resources::SetAssetRoot(std::string(PINWORKS_TEST_DATA_DIR) + "/framework");
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    SwitchesOff();
    engine::Prefs::OpenInMemory();
    engine::Resources::SetAssetRoot(PINWORKS_ASSET_DIR);
  }
  LogCapture log;
};

}  // namespace fwtest
