// Shared fixture of the game-state tests: a fresh headless runtime stepping a quarter
// second per frame, a hand-set wall clock, an in-memory preference store, the shipped
// assets, freshly loaded records and the log lines written meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "framework/EventDispatcher.h"
#include "framework/Logs.h"
#include "game/state/AnalyticsServices.h"
#include "game/state/SaverData.h"
#include "game/state/StateHooks.h"
#include "tests/support/RuntimeTest.h"

namespace statetest {

using testsupport::LogCapture;

// 2026-01-10 12:00:00 UTC.
constexpr int64_t kNow = 1768046400;

class StateTest : public testsupport::RuntimeTest {
 protected:
  StateTest() : RuntimeTest(0.25f) {}
  void SetUp() override {
    RuntimeTest::SetUp();
    auto clock = std::make_unique<engine::ManualClock>(kNow, 0);
    clock_ = clock.get();
    engine::Runtime::Get().SetClock(std::move(clock));
    SwitchesOff();
    engine::Prefs::OpenInMemory();
    engine::Resources::SetAssetRoot(PINWORKS_ASSET_DIR);
    StateHooks::Reset();
    Zeph::EventDispatcher::Instance()->RemoveAllListener();
    SaverData::LoadPlayerInfo();
    SaverData::LoadSettingInfo();
    SaverData::LoadConfigInGame();
  }

  void TearDown() override {
    RuntimeTest::TearDown();
    Zeph::EventDispatcher::Instance()->RemoveAllListener();
    // Plain singletons outlive the runtime; the next test gets fresh ones.
    if (Zeph::API::Analytis::AppsFlyerAnalytics::Initialized()) Zeph::API::Analytis::AppsFlyerAnalytics::Instance()->Dispose();
    StateHooks::Reset();
    SwitchesOff();
    engine::Prefs::OpenInMemory();
    engine::Resources::SetAssetRoot(PINWORKS_ASSET_DIR);
    if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_);
  }

  static void SwitchesOff() {
    Zeph::Logs::Settings::LogEnable = false;
    Zeph::Logs::Settings::CoreLogEnable = false;
    Zeph::Logs::Settings::ObserverLogEnable = false;
  }

  engine::Runtime& rt() { return engine::Runtime::Get(); }
  engine::ManualClock& clock() { return *clock_; }

  // Replaces the stored player record and reads it back, without any setter running.
  void StorePlayer(const std::function<void(PlayerData&)>& edit) {
    PlayerData p = PlayerData::NewPlayer();
    edit(p);
    engine::Prefs::SetString(SaverData::PlayerKey, p.ToJson());
    SaverData::LoadPlayerInfo();
  }
  void StoreConfig(const std::function<void(OtherConfigIngame&)>& edit) {
    OtherConfigIngame c = OtherConfigIngame::NewConfig();
    edit(c);
    engine::Prefs::SetString(SaverData::ConfigKey, c.ToJson());
    SaverData::LoadConfigInGame();
  }

  // An asset root of our own under a temporary folder; files are written below Resources/.
  std::string TempAssets() {
    if (tempDir_.empty()) {
      tempDir_ = (std::filesystem::temp_directory_path() /
                  ("pinworks-state-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                     .string();
      std::filesystem::create_directories(tempDir_ + "/Resources");
    }
    return tempDir_;
  }
  void WriteResource(const std::string& path, const std::string& text) {
    std::string file = TempAssets() + "/Resources/" + path + ".json";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << text;
  }
  // Copies a shipped resource into the temporary root.
  void CopyShipped(const std::string& path) {
    std::ifstream in(std::string(PINWORKS_ASSET_DIR) + "/Resources/" + path + ".json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WriteResource(path, text);
  }
  void UseTempAssets() { engine::Resources::SetAssetRoot(TempAssets()); }

  LogCapture log;

 private:
  engine::ManualClock* clock_ = nullptr;
  std::string tempDir_;
};

}  // namespace statetest
