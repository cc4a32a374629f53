// Scene-object costs: template instantiate/destroy and the per-frame update walk.
#include <benchmark/benchmark.h>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

using namespace engine;

namespace {
// The empty body leaves only the cost of reaching and calling Update, which is what the frame
// benchmark measures.
struct Empty : Component {
  float value = 0;
  void Update() override {}
};
// Ties the name "BenchEmpty" and its "value" field to the struct, so the components in kFive can
// name it.
ComponentType<Empty> kEmpty("BenchEmpty", [](auto& f) { f("value", &Empty::value); });

// Five objects, R with A, B and C, and D under C; R, A and D carry a component.
const json kFive = json::parse(R"({"name": "R", "components": [{"type": "BenchEmpty", "value": 1}],
  "children": [{"name": "A", "components": [{"type": "BenchEmpty"}]}, {"name": "B"},
               {"name": "C", "children": [{"name": "D", "components": [{"type": "BenchEmpty"}]}]}]})");

void BM_InstantiateDestroy1000(benchmark::State& state) {
  Runtime::Reset();
  for (auto _ : state) {
    std::vector<SceneObject*> made;
    made.reserve(1000);
    for (int i = 0; i < 1000; ++i) made.push_back(Instantiate(kFive));
    for (SceneObject* o : made) Destroy(o);
    // Timed with the rest, so work the frame does for the destroyed objects counts too.
    Runtime::Get().Frame();
  }
  // An item is one whole template: 1000 items stand for 5000 scene objects.
  state.SetItemsProcessed(state.iterations() * 1000);
  Runtime::Shutdown();
}
BENCHMARK(BM_InstantiateDestroy1000)->Unit(benchmark::kMillisecond);

void BM_Frame10000EmptyUpdates(benchmark::State& state) {
  Runtime::Reset();
  for (int i = 0; i < 10000; ++i) SceneObject::Create("o")->AddComponent<Empty>();
  // One untimed frame first, so first-frame work stays out of the figure.
  Runtime::Get().Frame();
  for (auto _ : state) Runtime::Get().Frame();
  // An inverted rate gives seconds per component: a 50 µs frame is 50e-6 / 10000 = 5e-9, which the
  // console prints as 5n.
  state.counters["ns_per_component"] =
      benchmark::Counter(10000.0 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Runtime::Shutdown();
}
BENCHMARK(BM_Frame10000EmptyUpdates)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
