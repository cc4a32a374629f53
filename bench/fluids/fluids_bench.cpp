// Fluids: three spawners of 100 drops poured into a cup.
//   BM_FluidStep / BM_BareBox2DStep  600 physics steps with the settled drops, ours (with
//                                    the drops' contact handlers) vs the same circles and
//                                    walls in a bare b2World, in the same run
//   BM_FluidFrame                    the whole frame at 1080 × 1920 with the metaball pass
//   BM_FrameWithoutDrops             the same frame with the drops taken back
//   BM_LevelLoads                    RSS over 500 builds and clears of the three spawners
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/PoolManager.h"
#include "game/fluids/Hydrel_Spawner.h"
#include "game/fluids/MetaballParticleClass.h"

using namespace engine;

namespace {

// Simulated seconds per physics step; 600 steps make 12 seconds.
constexpr float kStep = 0.02f;

struct WallDef {
  Vec2 centre, size;
};
// Full sizes, not half extents. The side walls reach from y -4 to 2 and leave 4.9 units between
// them (-2.45 to 2.45). Both step benchmarks build from this table, so a change here keeps them
// comparable.
const std::vector<WallDef> kCup = {{{0, -4}, {5.4f, 0.3f}}, {{-2.6f, -1}, {0.3f, 6}}, {{2.6f, -1}, {0.3f, 6}}};

SceneObject* Cup(Transform* parent) {
  auto* root = SceneObject::Create("Cup", parent);
  for (const WallDef& w : kCup) {
    auto* o = SceneObject::Create("Wall", &root->transform());
    o->transform().set_position({w.centre.x, w.centre.y, 0});
    // Collider and sprite take the same size, so the picture shows the walls the drops really
    // meet.
    o->AddComponent<BoxCollider2D>()->set_size(w.size);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Find("StoneWall");
    sr->drawMode = SpriteDrawMode::Sliced;
    sr->size = w.size;
    sr->sortingOrder = 2;
  }
  return root;
}

// A level's worth: a cup and three spawners of 100 water drops (water meets water
// without turning to stone, so the set stays the same while measuring).
SceneObject* Pour(Transform* parent) {
  auto* level = SceneObject::Create("Level", parent);
  Cup(&level->transform());
  const char* kinds[] = {"ObjectIngame/SpawnerWater", "ObjectIngame/SpawnerWater", "ObjectIngame/SpawnerWater"};
  float xs[] = {-1.6f, 0, 1.6f};
  for (int i = 0; i < 3; ++i) {
    SceneObject* s = Resources::Instantiate(kinds[i], &level->transform());
    s->transform().set_position({xs[i], 3.5f, 0});
    auto* sp = s->GetComponent<Hydrel::Hydrel_Spawner>();
    // Set before the next frame runs, in place of what the template holds.
    sp->DropCount = 100;
    sp->Speed = 5;
  }
  return level;
}

// Starts a fresh runtime with only a camera and a backdrop; callers add the level and must shut
// the runtime down themselves. The sky's order of -300 keeps it behind the walls, which use 2.
void Scene() {
  RuntimeOptions o;
  Runtime::Reset(o);
  Resources::SetAssetRoot(PINWORKS_ASSET_DIR);
  auto* cam = SceneObject::Create("Main Camera");
  cam->set_tag("MainCamera");
  cam->transform().set_position({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 5.333333f;
  auto* sky = SceneObject::Create("Sky");
  auto* sr = sky->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Find("SkyDay");
  sr->drawMode = SpriteDrawMode::Sliced;
  sr->size = {7, 11};
  sr->sortingOrder = -300;
}

// Lists the bodies of drops that are active at this moment, so the "drops" counters report what
// was really simulated and not the 300 asked for. The pointers belong to the runtime and must not
// be used after Shutdown().
std::vector<Rigidbody2D*> Drops() {
  std::vector<Rigidbody2D*> out;
  for (MetaballParticleClass* d : FindObjectsOfType<MetaballParticleClass>())
    if (d->Active())
      if (auto* b = d->gameObject().GetComponent<Rigidbody2D>()) out.push_back(b);
  return out;
}

void Settle() {
  Scene();
  Pour(nullptr);
  // 100 drops at 0.05 s apiece take 5 s per spawner, and the three pour side by side, which leaves
  // about 3 s to come to rest.
  Runtime::Get().RunSeconds(8);  // 300 drops out at one per 0.05 s each, then resting
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_FluidStep(benchmark::State& state) {
  Settle();
  state.counters["drops"] = static_cast<double>(Drops().size());
  // From here physics moves only through the explicit Simulate calls.
  Physics2D::set_autoSimulation(false);
  // Another 12 simulated seconds, untimed, so the timed steps see the drops at rest and not the
  // end of the pour.
  for (int i = 0; i < 600; ++i) Physics2D::Simulate(kStep);
  int awake = 0;
  for (Rigidbody2D* b : Drops()) awake += b->IsAwake() ? 1 : 0;
  // Box2D skips most work for sleeping bodies, so ms_per_step means little without knowing how
  // many were awake. The count is taken before timing starts.
  state.counters["awake"] = awake;
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 600; ++i) Physics2D::Simulate(kStep);
    total += Ms(std::chrono::steady_clock::now() - t0);
  }
  // Averages over all steps of all iterations: 900 ms in 3 iterations is 900 / 600 / 3 = 0.5 ms.
  state.counters["ms_per_step"] = total / 600.0 / static_cast<double>(state.iterations());
  Runtime::Shutdown();
}
BENCHMARK(BM_FluidStep)->Unit(benchmark::kMillisecond)->Iterations(3);

// Uses the runtime only to produce a starting state, copies that into plain values, then rebuilds
// it in a world of its own. The first timed step starts from the state Settle() left.
void BM_BareBox2DStep(benchmark::State& state) {
  Settle();
  std::vector<Rigidbody2D*> drops = Drops();
  struct Circle {
    Vec2 p, v;
    float r;
  };
  std::vector<Circle> circles;
  for (Rigidbody2D* b : drops) {
    auto* c = b->gameObject().GetComponent<CircleCollider2D>();
    // The collider's radius is local, while a bare fixture needs world units: a radius of 0.5 at
    // scale 0.3 becomes 0.15.
    circles.push_back({b->position(), b->velocity(), c->radius() * b->transform().lossyScale().x});
  }
  // Read before the shutdown, so both worlds solve with the same number of iterations.
  int vel = Physics2D::velocityIterations(), pos = Physics2D::positionIterations();
  Runtime::Shutdown();
  b2World world(b2Vec2(0, -9.81f));
  for (const WallDef& w : kCup) {
    b2BodyDef bd;
    bd.position.Set(w.centre.x, w.centre.y);
    b2Body* body = world.CreateBody(&bd);
    b2PolygonShape box;
    // SetAsBox takes half extents, so the 5.4 by 0.3 floor is passed as 2.7 by 0.15. The body
    // stays static, the default type of b2BodyDef.
    box.SetAsBox(w.size.x / 2, w.size.y / 2);
    body->CreateFixture(&box, 0);
  }
  for (const Circle& c : circles) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.fixedRotation = true;  // as the drops
    bd.position.Set(c.p.x, c.p.y);
    bd.linearVelocity.Set(c.v.x, c.v.y);
    b2Body* body = world.CreateBody(&bd);
    // The shape and definitions may live on the stack, because CreateFixture copies the shape.
    b2CircleShape shape;
    shape.m_radius = c.r;
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1;
    fd.friction = 0.02f;
    body->CreateFixture(&fd);
  }
  state.counters["drops"] = static_cast<double>(circles.size());
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 600; ++i) world.Step(kStep, vel, pos);
    total += Ms(std::chrono::steady_clock::now() - t0);
  }
  state.counters["ms_per_step"] = total / 600.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMillisecond)->Iterations(3);

// `withDrops` false: the same frame with every drop taken back, for the cost of the rest.
void FluidFrame(benchmark::State& state, bool withDrops) {
  Settle();
  // Takes the drops back after the same settling, so the two variants differ only in the drops.
  if (!withDrops)
    for (Hydrel::Hydrel_Spawner* s : FindObjectsOfType<Hydrel::Hydrel_Spawner>()) s->Restore();
  RenderSystem& rs = RenderSystem::Get();
  // Untimed frames let first-use work, such as filling caches, finish before the clock starts.
  for (int i = 0; i < 20; ++i) {
    Runtime::Get().Frame();
    rs.RenderNow();
  }
  // The optional picture is written before the timed loop, so it does not count.
  if (const char* shot = std::getenv("PINWORKS_BENCH_SHOT")) rs.WritePng(shot);
  double total = 0;
  for (auto _ : state) {
    // Kept outside t0, so the "ms" counter covers RenderNow() alone; the time the library prints
    // for the benchmark includes both calls.
    Runtime::Get().Frame();  // drops keep moving
    auto t0 = std::chrono::steady_clock::now();
    rs.RenderNow();
    total += Ms(std::chrono::steady_clock::now() - t0);
  }
  double ms = total / static_cast<double>(state.iterations());
  state.counters["ms"] = ms;
  // Share of a 60 Hz frame's 16.67 ms: 5 ms gives 0.3.
  state.counters["of60Hz"] = ms / (1000.0 / 60.0);
  Runtime::Shutdown();
}
void BM_FluidFrame(benchmark::State& state) { FluidFrame(state, true); }
void BM_FrameWithoutDrops(benchmark::State& state) { FluidFrame(state, false); }
BENCHMARK(BM_FluidFrame)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_FrameWithoutDrops)->Unit(benchmark::kMillisecond)->Iterations(60);

// The second field of statm is the resident size in pages, taken here as 4096 bytes each: 25600
// pages are 100 MB. If the file cannot be opened, the result is 0.
double RssMb() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Looks for growth rather than speed: memory after 50 loads is the baseline, and the reading after
// 500 shows what the other 450 added.
void BM_LevelLoads(benchmark::State& state) {
  Scene();
  RenderSystem& rs = RenderSystem::Get();
  double at50 = 0;
  for (auto _ : state) {
    for (int i = 0; i < 500; ++i) {
      SceneObject* level = Pour(nullptr);
      Runtime::Get().RunFrames(12);
      // Draws on loads 0, 50, up to 450, ten times in all, so rendering takes part without
      // dominating the run.
      if (i % 50 == 0) rs.RenderNow();
      DestroyImmediate(level);
      Runtime::Get().Frame();
      // i counts from 0, so 49 means fifty levels have been built and cleared.
      if (i == 49) at50 = RssMb();
    }
  }
  state.counters["rss_after_50_mb"] = at50;
  state.counters["rss_after_500_mb"] = RssMb();
  // These two count what is left once the last level is gone, and must be read before Shutdown().
  state.counters["pool_tracked"] = static_cast<double>(Zeph::PoolManager::Instance()->SpawnedCount());
  state.counters["objects"] = static_cast<double>(FindObjectsOfType<Transform>(true).size());
  Runtime::Shutdown();
}
// One iteration only, because the counter names promise 50 and 500 loads in total.
BENCHMARK(BM_LevelLoads)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
