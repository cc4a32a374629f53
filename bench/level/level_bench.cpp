// Level costs: building a level from its file, and a level's frames while it plays.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "framework/Logs.h"
#include "game/level/JsonNode.h"
#include "game/level/LevelManager.h"
#include "game/state/SaverData.h"

namespace {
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
  LevelManager::Instance()->isLoading = false;
  LevelManager::Instance()->LoadLevel(level, false, false, false, false);
}

// Clears the level on screen and builds the next one from its file, as a replay does.
void BM_BuildLevel(benchmark::State& state) {
  Scene();
  int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Load(level);
    engine::Runtime::Get().Frame();
  }
  engine::Runtime::Shutdown();
}
BENCHMARK(BM_BuildLevel)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// One frame of a built level (physics, pins, camera, backdrops, UI-less).
void BM_LevelFrame(benchmark::State& state) {
  Scene();
  Load(static_cast<int>(state.range(0)));
  engine::Runtime::Get().RunFrames(120);
  for (auto _ : state) engine::Runtime::Get().Frame();
  state.counters["objects"] = static_cast<double>(engine::Runtime::Get().objectCount());
  state.counters["built"] = LevelManager::Instance()->CurLvlGO() ? 1 : 0;
  engine::Runtime::Shutdown();
}
BENCHMARK(BM_LevelFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Reading a level text whose one object has this many keys, each looked up once.
void BM_ReadManyKeys(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::string text = "{";
  for (int i = 0; i < n; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"" + std::to_string(i) + "\"";
  text += "}";
  for (auto _ : state) {
    JsonNode doc = JsonNode::Parse(text);
    int sum = 0;
    for (const auto& [k, v] : doc.members()) sum += doc[k].AsInt() & 1;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadManyKeys)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
