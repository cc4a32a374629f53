// The physics layer's cost over bare Box2D: 500 drops (circles of radius 0.675)
// poured into a box and stepped 600 times, once through scene objects and the
// runtime's fixed step, once on a bare b2World built the same way.
// Target: the layer costs at most 1.25 times bare Box2D, with contact listeners on
// every drop too. The Ratio benchmarks report it as the counter "ratio".
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {
constexpr int kDrops = 500;
constexpr int kSteps = 600;
constexpr float kRadius = 0.675f;
constexpr float kDt = 1.0f / 50.0f;

// The box: floor and two walls (centre, half size).
struct Wall {
  Vec2 center, half;
};
constexpr Wall kWalls[] = {{{0, -0.5f}, {16, 0.5f}}, {{-15.5f, 20}, {0.5f, 20}}, {{15.5f, 20}, {0.5f, 20}}};

Vec2 DropStart(int i) {
  int col = i % 20, row = i / 20;
  return {-13.8f + col * 1.45f + (row % 2) * 0.3f, 3 + row * 1.45f};
}

// --- bare Box2D

struct BareScene {
  b2World world{b2Vec2(0, -9.81f)};
  BareScene() {
    for (const Wall& w : kWalls) {
      b2BodyDef bd;
      bd.position.Set(w.center.x, w.center.y);
      b2Body* b = world.CreateBody(&bd);
      b2PolygonShape box;
      box.SetAsBox(w.half.x, w.half.y);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.friction = 0.4f;
      b->CreateFixture(&fd);
    }
    for (int i = 0; i < kDrops; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      Vec2 p = DropStart(i);
      bd.position.Set(p.x, p.y);
      bd.angularDamping = 0.05f;  // the layer's default
      b2Body* b = world.CreateBody(&bd);
      b2CircleShape c;
      c.m_radius = kRadius;
      b2FixtureDef fd;
      fd.shape = &c;
      fd.friction = 0.4f;
      fd.density = 1.0f / (kPi * kRadius * kRadius);  // mass 1, like the layer's default
      b->CreateFixture(&fd);
    }
  }
  void Run() {
    for (int s = 0; s < kSteps; ++s) world.Step(kDt, 8, 3);
  }
};

// --- through the layer

// A drop that listens for contacts, as the game's drops do.
struct Listener : Component {
  int contacts = 0;
  void OnCollisionEnter2D(const Collision2D&) override { ++contacts; }
};

// One that also does something with every stay.
struct StayListener : Listener {
  int stays = 0;
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
};

enum class Listeners { None, Enter, EnterAndStay };

void BuildLayerScene(Listeners listeners) {
  Runtime::Reset();
  Runtime::Get().SetFrameDelta(kDt);  // one fixed step per frame
  for (const Wall& w : kWalls) {
    SceneObject* o = SceneObject::Create("wall");
    o->transform().set_localPosition({w.center.x, w.center.y, 0});
    o->AddComponent<BoxCollider2D>()->set_size(w.half * 2);
  }
  for (int i = 0; i < kDrops; ++i) {
    SceneObject* o = SceneObject::Create("drop");
    Vec2 p = DropStart(i);
    o->transform().set_localPosition({p.x, p.y, 0});
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->set_radius(kRadius);
    if (listeners == Listeners::Enter) o->AddComponent<Listener>();
    if (listeners == Listeners::EnterAndStay) o->AddComponent<StayListener>();
  }
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Mean height of the drops at the end: both scenes should settle alike.
double gBareHeight = 0, gLayerHeight = 0;

double TimeBare() {
  BareScene scene;
  auto t0 = std::chrono::steady_clock::now();
  scene.Run();
  double s = Seconds(std::chrono::steady_clock::now() - t0);
  double sum = 0;
  for (b2Body* b = scene.world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) sum += b->GetPosition().y;
  gBareHeight = sum / kDrops;
  return s;
}

double TimeLayer(Listeners listeners) {
  BuildLayerScene(listeners);
  auto t0 = std::chrono::steady_clock::now();
  Runtime::Get().RunFrames(kSteps);
  double s = Seconds(std::chrono::steady_clock::now() - t0);
  double sum = 0;
  for (SceneObject* o : Runtime::Get().roots())
    if (o->GetComponent<Rigidbody2D>()) sum += o->transform().position().y;
  gLayerHeight = sum / kDrops;
  Runtime::Shutdown();
  return s;
}

void BM_Pour500_Bare(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(TimeBare());
}
BENCHMARK(BM_Pour500_Bare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Pour500_Layer(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(TimeLayer(Listeners::None));
}
BENCHMARK(BM_Pour500_Layer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// With a contact listener on every drop: what delivery costs on top.
void BM_Pour500_LayerWithListeners(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(TimeLayer(Listeners::Enter));
}
BENCHMARK(BM_Pour500_LayerWithListeners)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Listeners that also take every stay: each touching pair is reported every step.
void BM_Pour500_LayerWithStayListeners(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(TimeLayer(Listeners::EnterAndStay));
}
BENCHMARK(BM_Pour500_LayerWithStayListeners)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Bare and layer in the same run, alternating, and the ratio (target: at most 1.25).
void RunRatio(benchmark::State& state, Listeners listeners) {
  double bare = 0, layer = 0;
  for (auto _ : state) {
    bare += TimeBare();
    double l = TimeLayer(listeners);
    layer += l;
    state.SetIterationTime(l);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["bare_ms"] = bare / n * 1000;
  state.counters["layer_ms"] = layer / n * 1000;
  state.counters["ratio"] = bare > 0 ? layer / bare : 0;
  state.counters["bare_mean_y"] = gBareHeight;
  state.counters["layer_mean_y"] = gLayerHeight;
}

void BM_Pour500_Ratio(benchmark::State& state) { RunRatio(state, Listeners::None); }
BENCHMARK(BM_Pour500_Ratio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same with a contact listener on every drop (target: at most 1.25 too).
void BM_Pour500_RatioWithListeners(benchmark::State& state) { RunRatio(state, Listeners::Enter); }
BENCHMARK(BM_Pour500_RatioWithListeners)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
