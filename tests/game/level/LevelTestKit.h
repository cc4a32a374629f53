// Shared fixture of the level tests: a fresh headless runtime with an in-memory store and
// new records, the game's assets overlaid with the tests' own templates (stand-in hero
// and princess, test kinds) in a scratch asset folder, hooks that record what level play
// asks of the rest of the game, and recorders of the events it sends. Suites built with
// PINWORKS_REAL_CHARACTERS play the real hero and princess among the characters' stand-ins.
#pragma once

#include "tests/support/LogCapture.h"
#include "tests/support/RuntimeTest.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/EventDispatcher.h"
#include "framework/EventKey.h"
#include "game/level/JsonNode.h"

namespace leveltest {

// Every engine log line written while it lives.
using testsupport::LogCapture;

// Payloads of one event kind, with the unscaled time each arrived at.
template <class T>
class Recorder {
 public:
  struct Entry {
    T payload;
    double at;
  };
  Recorder() {
    static int serial = 0;
    key_ = "leveltest.recorder." + std::to_string(++serial);
    Zeph::EventDispatcher::Instance()->AddListener<T>(Zeph::EventDispatcher::CallbackId::Keyed(key_),
                                                      [this](const T& p) {
                                                        entries.push_back({p, engine::Time::unscaledTimeAsDouble()});
                                                      });
  }
  ~Recorder() {
    if (Zeph::EventDispatcher::Initialized())
      Zeph::EventDispatcher::Instance()->RemoveListener<T>(Zeph::EventDispatcher::CallbackId::Keyed(key_));
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  const T& last() const { return entries.back().payload; }
  void clear() { entries.clear(); }
  std::vector<Entry> entries;

 private:
  std::string key_;
};

// What level play asked of the parts it only reaches through hooks.
struct HookLog {
  int music = 0;
  int winSound = 0;
  int home = 0;
  bool locked = false;
  int lockCalls = 0;
  bool interstitialLoaded = false;
  std::vector<std::string> interstitials;
  bool completeInterstitials = true;
  std::vector<std::pair<int, bool>> storyChecks;
  bool storyPlays = false;
};

// The scratch asset folder (made once per run): the game's assets with the tests'
// templates laid over "ObjectIngame/", and room for test levels.
const std::string& AssetRoot();
// The game's data the tests play: PINWORKS_ASSETS when set (a designer's copy), as the game reads it.
std::string ShippedAssets();
// While it lives, the shipped level `name` ("Lv_190") is missing from the tests' data
// (or replaced by one written with WriteLevel); then it comes back.
class HiddenLevel {
 public:
  explicit HiddenLevel(std::string name);
  ~HiddenLevel();
  HiddenLevel(const HiddenLevel&) = delete;
  HiddenLevel& operator=(const HiddenLevel&) = delete;

 private:
  std::string name_;
};

// Writes a level document as a packed level asset "LevelsHardData/<name>_Data".
void WriteLevel(const std::string& name, const std::string& documentText);
void WriteLevel(const std::string& name, const JsonNode& document);
// A level document from a table of top-level keys and a list of record texts.
std::string LevelDoc(const std::vector<std::pair<std::string, std::string>>& keys,
                     const std::vector<std::string>& records);
// A record text with the base keys for a template at (x, y).
std::string Record(const std::string& objectName, float x, float y,
                   const std::vector<std::pair<std::string, std::string>>& extra = {});

class LevelTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Instantiates a template of the scratch assets.
  engine::SceneObject* Spawn(const std::string& path);
  // The scene of the home screen in which levels are played: manager, camera, backdrops.
  void BuildLevelScene();

  HookLog hooks;
  LogCapture log;
};

}  // namespace leveltest
