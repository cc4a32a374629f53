// Shared fixture of the framework tests: a fresh headless runtime, switches
// off, an in-memory preference store, the test templates, and the log lines.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "framework/Logs.h"

namespace fwtest {

// Every engine log line written while it lives.
class LogCapture {
 public:
  struct Line {
    engine::LogType type;
    std::string text;
  };
  LogCapture() {
    token_ = engine::Log::AddListener([this](engine::LogType t, const std::string& m, const std::string&) {
      std::lock_guard lock(mutex_);
      lines_.push_back({t, m});
    });
  }
  ~LogCapture() { engine::Log::RemoveListener(token_); }
  std::vector<Line> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (auto& l : lines())
      if (l.text == text) ++n;
    return n;
  }
  bool Has(const std::string& text) const { return Count(text) > 0; }
  bool Contains(const std::string& part) const {
    for (auto& l : lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  size_t size() const { return lines().size(); }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  int token_ = 0;
};

inline void SwitchesOff() {
  Zeph::Logs::Settings::LogEnable = false;
  Zeph::Logs::Settings::CoreLogEnable = false;
  Zeph::Logs::Settings::ObserverLogEnable = false;
}

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    SwitchesOff();
    engine::Prefs::OpenInMemory();
    engine::Resources::SetAssetRoot(std::string(PINWORKS_TEST_DATA_DIR) + "/framework");
  }
  void TearDown() override {
    engine::Runtime::Shutdown();
    SwitchesOff();
    engine::Prefs::OpenInMemory();
    engine::Resources::SetAssetRoot(PINWORKS_ASSET_DIR);
  }
  engine::Runtime& rt() { return engine::Runtime::Get(); }
  LogCapture log;
};

}  // namespace fwtest
