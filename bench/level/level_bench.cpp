// Level costs: building a level from its file, a level's frames while it plays, and the
// hero walking a long floor (simulated seconds per wall second, drawn and not).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "framework/Logs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "framework/EventDispatcher.h"
#include "game/level/JsonNode.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelHardData.h"
#include "game/level/LevelManager.h"
#include "game/state/SaverData.h"

namespace {
// Builds what a level needs without a player's folder. The preferences are opened before SaverData
// loads from them, and logging goes off first so that output does not weigh on the timings. The
// closing frame runs before the first Load().
void Scene() {
  engine::Runtime::Reset();
  engine::Log::SetEcho(false);
  Zeph::Logs::Settings::LogEnable = false;
  engine::Prefs::OpenInMemory();
  SaverData::LoadPlayerInfo();
  SaverData::LoadSettingInfo();
  SaverData::LoadConfigInGame();
  engine::Resources::Instantiate("LevelPlay/LevelManager");
  engine::Resources::Instantiate("LevelPlay/HeroCamera");
  engine::Runtime::Get().Frame();
}

void Load(int level) {
  // Cleared by hand, so a load is not affected by a flag left from the one before.
  LevelManager::Instance()->isLoading = false;
  LevelManager::Instance()->LoadLevel(level, false, false, false, false);
}

// Clears the level on screen and builds the next one from its file, as a replay does.
void BM_BuildLevel(benchmark::State& state) {
  Scene();
  int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // The first iteration has no earlier level to clear; later ones pay for clearing and building.
    Load(level);
    engine::Runtime::Get().Frame();
  }
  engine::Runtime::Shutdown();
}
// Runs once for each of the levels 0 to 4, with a fresh scene each time.
BENCHMARK(BM_BuildLevel)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// One frame of a built level (physics, pins, camera, backdrops, UI-less).
void BM_LevelFrame(benchmark::State& state) {
  Scene();
  Load(static_cast<int>(state.range(0)));
  // 120 untimed frames carry the level past its start, so the loop times ongoing play.
  engine::Runtime::Get().RunFrames(120);
  for (auto _ : state) engine::Runtime::Get().Frame();
  state.counters["objects"] = static_cast<double>(engine::Runtime::Get().objectCount());
  // Without a level on screen the frames would look cheap; 0 here marks such a result as
  // meaningless.
  state.counters["built"] = LevelManager::Instance()->CurLvlGO() ? 1 : 0;
  engine::Runtime::Shutdown();
}
BENCHMARK(BM_LevelFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

namespace fs = std::filesystem;

// The game's assets with one more level: a 24-unit floor, the hero at its left end and
// three pins hanging over the way, in a scratch copy made of links.
constexpr int kWalkLevel = 150;
// The folder is made on the first call and its path kept for the life of the process. The process
// id keeps runs at the same time apart, and remove_all clears what an earlier process with the
// same id may have left.
const std::string& WalkAssets() {
  static std::string root = [] {
    fs::path assets = PINWORKS_ASSET_DIR;
    fs::path dir = fs::temp_directory_path() / ("pinworks-bench-walk-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    // These two are real folders and not links, so the new level is written into the scratch copy
    // and never through a link into the game's assets. LevelsHardData starts empty and will hold
    // only the walk level.
    fs::create_directories(dir / "Resources" / "LevelsHardData");
    for (const auto& e : fs::directory_iterator(assets))
      if (e.path().filename() != "Resources") fs::create_directory_symlink(e.path(), dir / e.path().filename());
    // A relative link target is resolved from the link's own folder, so the asset path has to be
    // absolute for these links to work.
    for (const auto& e : fs::directory_iterator(assets / "Resources"))
      if (e.path().filename() != "LevelsHardData") fs::create_symlink(e.path(), dir / "Resources" / e.path().filename());
    auto record = [](const std::string& name, float x, float y, std::vector<std::pair<std::string, std::string>> extra) {
      JsonNode r = JsonNode::MakeObject();
      r.Set("objectName", name);
      r.Set("posX", JsonNode::FormatFloat(x));
      r.Set("posY", JsonNode::FormatFloat(y));
      for (const char* k : {"rotationZ", "rotationY"}) r.Set(k, "0");
      r.Set("scaleX", "1");
      r.Set("scaleY", "1");
      r.Set("activeRequired", "False");
      r.Set("numberDataHint", "0");
      // The extras are set last so that a pin's activeRequired and rotationZ take the place of the
      // defaults above.
      for (auto& [k, v] : extra) r.Set(k, v);
      return r;
    };
    JsonNode doc = JsonNode::MakeObject();
    for (auto [k, v] : std::vector<std::pair<const char*, const char*>>{
             {"condition", "Princess"}, {"target", "1"}, {"ActiveRequired", "3"}, {"speedMove", "1.5"},
             {"directionMove", "0"}, {"sizeZoomInCamera", "3"}, {"offsetCamera", "1"}, {"isMagicMove", "False"},
             {"goWithGirlFriend", "False"}, {"hintNumber", "0"}, {"PosStartX", "-11"}, {"PosStartY", "0"},
             {"PosEndX", "12"}, {"PosEndY", "0"}})
      doc.Set(k, v);
    JsonNode data = JsonNode::MakeArray();
    data.Add(record("Hero", -10, 0, {}));
    // The corners are relative to the object's position: -0.875 + 0.875 puts the floor's top at y
    // 0, the hero's height, and x runs from -12 to 12, matching the sprite's 24 by 1.75.
    data.Add(record("WallNonShadow", 0, -0.875f,
                    {{"elementCount", "4"}, {"pathPosX0", "12"}, {"pathPosY0", "0.875"}, {"pathPosX1", "12"},
                     {"pathPosY1", "-0.875"}, {"pathPosX2", "-12"}, {"pathPosY2", "-0.875"}, {"pathPosX3", "-12"},
                     {"pathPosY3", "0.875"}, {"spriteX", "24"}, {"spriteY", "1.75"}}));
    for (float x : {-4.0f, 1.0f, 6.0f})
      data.Add(record("PullBar", x, 3.5f,
                      {{"activeRequired", "True"}, {"rotationZ", "270"}, {"sizeBarX", "1.5"}, {"sizeBarY", "0.3"},
                       {"isThick", "False"}, {"immuneActive", "False"}}));
    doc.Set("data", std::move(data));
    LevelFile::WriteAsset((dir / "Resources" / (LevelHardData::AssetPath(LevelHardData::LevelName(kWalkLevel)) + ".json")).string(),
                          doc.ToString());
    return dir.string();
  }();
  return root;
}

// The hero walks 20 units of floor after the entrance: simulated seconds per wall second.
void BM_HeroWalk(benchmark::State& state) {
  // Argument 0 only simulates, 1 also draws each frame.
  bool draw = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Must come before Scene() and Load(), because level 150 exists only in the scratch copy.
    engine::Resources::SetAssetRoot(WalkAssets());
    Scene();
    // Leaves the RenderNow() call in the loop as the one place that draws, so the undrawn variant
    // stays undrawn.
    engine::RenderSystem::Get().SetDrawEveryFrame(false);
    Load(kWalkLevel);
    engine::Runtime& rt = engine::Runtime::Get();
    // Looked up after Load(), since the hero comes from the level's own record. It may be null,
    // which the loop and the "arrived" counter both check.
    engine::SceneObject* hero = engine::FindWithTag("Player");
    rt.RunSeconds(3);  // the entrance
    Zeph::EventDispatcher::Instance()->Dispatch(EventKey::MovePlayer{.DirectionMove = 0});
    double from = engine::Time::timeAsDouble();
    state.ResumeTiming();
    int frames = 0;
    // Ends when the hero has gone from x -10 to 10. The cap of 3600 frames stops a hero that got
    // stuck from running the benchmark forever.
    while (hero && hero->transform().position().x < 10 && frames < 60 * 60) {
      rt.Frame();
      if (draw) engine::RenderSystem::Get().RenderNow();
      ++frames;
    }
    state.PauseTiming();
    // Adds up over the iterations, while "arrived" tells only about the last one. Both are read
    // before Shutdown() takes the hero away.
    state.counters["simulated_s"] += engine::Time::timeAsDouble() - from;
    state.counters["arrived"] = hero && hero->transform().position().x >= 10 ? 1 : 0;
    engine::Runtime::Shutdown();
    // Puts the normal assets back, as the scratch copy has none of the levels 0 to 4.
    engine::Resources::SetAssetRoot(PINWORKS_ASSET_DIR);
    state.ResumeTiming();
  }
  // Turns the sum into a rate over the timed part, in wall time because of UseRealTime: 40
  // simulated seconds in 2 real ones give 20.
  state.counters["simulated_s"] = benchmark::Counter(state.counters["simulated_s"], benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeroWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading a level text whose one object has this many keys, each looked up once.
void BM_ReadManyKeys(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::string text = "{";
  // For n = 2 the text is {"k0":"0","k1":"1"}; the comma goes before every key but the first.
  for (int i = 0; i < n; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"" + std::to_string(i) + "\"";
  text += "}";
  for (auto _ : state) {
    JsonNode doc = JsonNode::Parse(text);
    int sum = 0;
    // Looks each key up by name although v is at hand, since the lookup is the cost in question; a
    // linear search would make this loop quadratic. Adding only the lowest bit keeps the sum at
    // 50000 for 100000 keys, where the full values would overflow an int.
    for (const auto& [k, v] : doc.members()) sum += doc[k].AsInt() & 1;
    // Keeps the compiler from dropping the loop as unused.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadManyKeys)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
