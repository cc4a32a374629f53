/*
 * Builds, on first use, a scratch asset folder of symbolic links in which the tests' templates
 * cover the shipped ones, and runs level tests against it. AssetRoot hands out that folder;
 * WriteLevel and HiddenLevel swap single entries of its LevelsHardData and then have unused assets
 * unloaded. LevelTest::SetUp points the engine at the folder, starts from an in-memory store and
 * installs hooks that write into the fixture's HookLog, and TearDown undoes this. The folder is
 * shared by the tests of one process, so a level written by one test stays for the next unless a
 * HiddenLevel of that name puts the shipped one back.
 */
#include "tests/game/level/LevelTestKit.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Template.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/services/Device.h"
#include "engine/tween/Tween.h"
#include "framework/Logs.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelHooks.h"
#include "game/state/SaverData.h"

namespace fs = std::filesystem;

namespace leveltest {


namespace {

// Links every entry of `from` into `to`; directories named in `merge` become real
// directories whose entries are linked one by one (so more can be laid over them).
void Overlay(const fs::path& from, const fs::path& to, const std::vector<std::string>& merge) {
  // Made before the source is checked, so a missing source still leaves a real directory; an
  // existing one is kept, which lets a second overlay add to the first.
  fs::create_directories(to);
  if (!fs::exists(from)) return;
  for (const auto& e : fs::directory_iterator(from)) {
    fs::path target = to / e.path().filename();
    bool merged = e.is_directory() && std::find(merge.begin(), merge.end(), e.path().filename().string()) != merge.end();
    if (merged) {
      // The empty merge list stops the merging one level down: subdirectories of a merged
      // directory are linked whole.
      Overlay(e.path(), target, {});
      continue;
    }
    std::error_code ec;
    // The later overlay wins. The old entry has to go first because creating a link over an
    // existing name throws; removing a link leaves its target alone.
    fs::remove_all(target, ec);
    if (e.is_directory()) fs::create_directory_symlink(e.path(), target);
    else fs::create_symlink(e.path(), target);
  }
}

struct Scratch {
  fs::path root;
  Scratch() {
    // The process id keeps test programs that run at the same time out of each other's folders; a
    // leftover under a reused id is cleared first.
    root = fs::temp_directory_path() / ("pinworks-level-tests-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::path assets = fs::path(ShippedAssets());
    fs::create_directories(root);
    for (const char* dir : {"sprites", "skeletons", "sounds", "fonts"})
      if (fs::exists(assets / dir)) fs::create_directory_symlink(assets / dir, root / dir);
    // Shipped assets go in first and the tests' templates second, so on equal names the test
    // template is the one loaded.
    Overlay(assets / "Resources", root / "Resources", {"ObjectIngame", "LevelsHardData"});
    Overlay(fs::path(PINWORKS_TEST_DATA_DIR) / "level" / "Resources", root / "Resources",
            {"ObjectIngame", "LevelsHardData", "LevelPlay"});
    // WriteLevel needs this directory even when neither source has one.
    fs::create_directories(root / "Resources" / "LevelsHardData");
#ifdef PINWORKS_REAL_CHARACTERS
    // Suites that link the characters play the real characters, with the characters'
    // own stand-ins (enemies, treasure) for tests that need a fixed opponent.
    Overlay(fs::path(PINWORKS_TEST_DATA_DIR) / "characters" / "Resources", root / "Resources", {"ObjectIngame"});
    for (const char* real : {"Hero.json", "Princess.json"}) {
      fs::path file = root / "Resources" / "ObjectIngame" / real;
      fs::remove(file);
      fs::create_symlink(assets / "Resources" / "ObjectIngame" / real, file);
    }
#endif
  }
  // Runs at process exit, as the only instance is a function static. The error code keeps a failed
  // removal from throwing out of the destructor.
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Scratch& TheScratch() {
  static Scratch s;
  return s;
}

}  // namespace

std::string ShippedAssets() {
  const char* env = std::getenv("PINWORKS_ASSETS");
  // A variable that is set but empty counts as unset.
  return env && *env ? std::string(env) : std::string(PINWORKS_ASSET_DIR);
}

const std::string& AssetRoot() {
  static std::string root = TheScratch().root.string();
  return root;
}

HiddenLevel::HiddenLevel(std::string name) : name_(std::move(name)) {
  std::error_code ec;
  fs::remove(fs::path(AssetRoot()) / "Resources" / "LevelsHardData" / (name_ + "_Data.json"), ec);
  engine::Resources::UnloadUnusedAssets();
}

// Relinks only when the shipped file exists, so hiding a name that was never shipped ends with no
// file under it.
HiddenLevel::~HiddenLevel() {
  fs::path shipped = fs::path(ShippedAssets()) / "Resources" / "LevelsHardData" / (name_ + "_Data.json");
  fs::path scratch = fs::path(AssetRoot()) / "Resources" / "LevelsHardData" / (name_ + "_Data.json");
  std::error_code ec;
  fs::remove(scratch, ec);  // a level written in its place meanwhile
  if (fs::exists(shipped)) fs::create_symlink(shipped, scratch, ec);
  engine::Resources::UnloadUnusedAssets();
}

void WriteLevel(const std::string& name, const std::string& documentText) {
  fs::path file = fs::path(AssetRoot()) / "Resources" / "LevelsHardData" / (name + "_Data.json");
  std::error_code ec;
  fs::remove(file, ec);  // may be a link to a real level
  // ASSERT_TRUE returns from this function only: a failed write marks the test as failed, but the
  // caller runs on.
  ASSERT_TRUE(LevelFile::WriteAsset(file.string(), documentText)) << file;
  engine::Resources::UnloadUnusedAssets();
}

void WriteLevel(const std::string& name, const JsonNode& document) { WriteLevel(name, document.ToString()); }

std::string LevelDoc(const std::vector<std::pair<std::string, std::string>>& keys,
                     const std::vector<std::string>& records) {
  JsonNode doc = JsonNode::MakeObject();
  for (const auto& [k, v] : keys) doc.Set(k, v);
  JsonNode data = JsonNode::MakeArray();
  // Each record is parsed before it is added, so it nests as an object and not as a quoted string.
  for (const std::string& r : records) data.Add(JsonNode::Parse(r));
  doc.Set("data", std::move(data));
  return doc.ToString();
}

std::string Record(const std::string& objectName, float x, float y,
                   const std::vector<std::pair<std::string, std::string>>& extra) {
  JsonNode r = JsonNode::MakeObject();
  r.Set("objectName", objectName);
  r.Set("posX", JsonNode::FormatFloat(x));
  r.Set("posY", JsonNode::FormatFloat(y));
  r.Set("rotationZ", "0");
  r.Set("rotationY", "0");
  r.Set("scaleX", "1");
  r.Set("scaleY", "1");
  r.Set("activeRequired", "False");
  r.Set("numberDataHint", "0");
  // Applied last, so an extra key that repeats a base key overrides it: {"scaleX", "0"} replaces
  // the "1" set above.
  for (const auto& [k, v] : extra) r.Set(k, v);
  return r.ToString();
}

void LevelTest::SetUp() {
  RuntimeTest::SetUp();
  Zeph::Logs::Settings::LogEnable = false;
  Zeph::Logs::Settings::CoreLogEnable = false;
  Zeph::Logs::Settings::ObserverLogEnable = false;
  engine::Device::ApplyProfile(engine::DeviceProfile::Phone());
  // Opened before the SaverData loads below, so that they read a new store and not what an earlier
  // test saved.
  engine::Prefs::OpenInMemory();
  engine::Resources::SetAssetRoot(AssetRoot());
  SaverData::LoadPlayerInfo();
  SaverData::LoadSettingInfo();
  SaverData::LoadConfigInGame();

  LevelHooks::Reset();
  LevelHooks& h = LevelHooks::Get();
  // The hooks capture this fixture, so they must not outlive it; TearDown resets them.
  h.PlayLevelMusic = [this] { ++hooks.music; };
  h.PlayWinSound = [this] { ++hooks.winSound; };
  h.ShowHome = [this] { ++hooks.home; };
  h.SetInputLock = [this](bool on) {
    hooks.locked = on;
    ++hooks.lockCalls;
  };
  h.HasInterstitial = [this] { return hooks.interstitialLoaded; };
  // Answers before it returns, with at most one of the two callbacks, chosen by
  // completeInterstitials. Either may be empty, hence the checks.
  h.ShowInterstitial = [this](const std::string& placement, std::function<void()> done, std::function<void()> failed,
                              float) {
    hooks.interstitials.push_back(placement);
    if (hooks.completeInterstitials) {
      if (done) done();
    } else if (failed) {
      failed();
    }
  };
  h.CheckAndLoadStory = [this](int level, bool playNormal) {
    hooks.storyChecks.emplace_back(level, playNormal);
    return hooks.storyPlays;
  };
}

void LevelTest::TearDown() {
  // Tweens are stopped before the runtime goes down, and the hooks are reset after it, so a hook
  // called during the teardown still reaches a live fixture.
  engine::Tween::KillAll(false);
  RuntimeTest::TearDown();
  LevelHooks::Reset();
  engine::Prefs::OpenInMemory();
  engine::Resources::SetAssetRoot(ShippedAssets());
}

// Returns null for a missing template after recording a failure, so callers that use the object
// check it first.
engine::SceneObject* LevelTest::Spawn(const std::string& path) {
  auto j = engine::Resources::LoadJson(path);
  if (!j) {
    ADD_FAILURE() << "no template " << path;
    return nullptr;
  }
  return engine::Instantiate(*j, nullptr, path);
}

void LevelTest::BuildLevelScene() {
  Spawn("LevelPlay/LevelManager");
  Spawn("LevelPlay/HeroCamera");
}

}  // namespace leveltest
