// One level-like frame at 1080 × 1920: a full-screen backdrop, 40 sprites, 300 soft
// drops into a render texture and the fluid cut-off composite, on one core.
// The sprite part is also drawn through SDL2's own software renderer for comparison.
//
// Counters: "ms" per frame (wall clock), "cpu_ms" (this thread's processor time, steadier
// on a loaded machine) and "of60Hz", the share of a 16.7 ms frame. The level frames
// also break the frame down by pass (processor time, from frames drawn with parts of
// the scene switched off): "backdrop_ms", "sprites_ms" (the 40 sprites over it),
// "drops_ms" (clearing the effect buffer and drawing the drops into it) and
// "composite_ms" (the cut-off quad: the rest of the whole frame).
// Targets: BM_LevelFrame at most 3 ms, BM_LevelFrameMovingDrops at most 3.5 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

constexpr int kW = 1080, kH = 1920;
constexpr float kPpu = 100;  // screen pixels per world unit
constexpr int kDropLayer = 8;

struct Item {
  const char* sprite;
  float cx, cy, w, h;  // screen pixels, y down
};

// The scene as plain rectangles, so both renderers draw the same.
std::vector<Item> SceneItems() {
  std::vector<Item> items;
  items.push_back({"SkyDay", kW / 2.0f, kH / 2.0f, kW, kH});
  const char* kinds[] = {"Hero", "Princess", "Goblin", "Archer", "Bug", "Chest", "GoldPile", "Coin", "Heart", "Pin",
                         "SliderBar", "StoneWall", "WallBank", "WallCastle"};
  Random r(7);
  for (int i = 0; i < 40; ++i) {
    const char* k = kinds[i % 14];
    auto s = Sprite::Find(k);
    float scale = r.Range(0.8f, 1.6f);
    float w = s->rect.width * scale * kPpu / s->pixelsPerUnit, h = s->rect.height * scale * kPpu / s->pixelsPerUnit;
    items.push_back({k, r.Range(100.0f, kW - 100.0f), r.Range(150.0f, kH - 150.0f), w, h});
  }
  for (int i = 0; i < 300; ++i) {
    // A pool of water in the lower half, drops of 0.7 units.
    items.push_back({"SoftCircle", r.Range(150.0f, kW - 150.0f), r.Range(kH * 0.55f, kH * 0.85f), 70, 70});
  }
  return items;
}

Vec3 ToWorld(float cx, float cy) { return {(cx - kW / 2.0f) / kPpu, (kH / 2.0f - cy) / kPpu, 0}; }

struct Level {
  std::shared_ptr<RenderTexture> effect;
  Camera* main = nullptr;
  Camera* effectCam = nullptr;
};

// Builds the frame in a fresh runtime; `withFluid` sends the drops through the effect
// buffer and the cut-off quad, otherwise they are drawn as plain sprites.
Level Build(bool withFluid) {
  RuntimeOptions o;
  o.screenWidth = kW;
  o.screenHeight = kH;
  Runtime::Reset(o);
  Level lv;
  auto* camObj = SceneObject::Create("Main Camera");
  camObj->set_tag("MainCamera");
  camObj->transform().set_position({0, 0, -10});
  lv.main = camObj->AddComponent<Camera>();
  lv.main->orthographicSize = kH / (2 * kPpu);
  lv.main->cullingMask = withFluid ? ~(1 << kDropLayer) : -1;
  if (withFluid) {
    auto* e = SceneObject::Create("1-EffectCamera");
    e->transform().set_position({0, 0, -10});
    lv.effectCam = e->AddComponent<Camera>();
    lv.effectCam->orthographicSize = lv.main->orthographicSize;
    lv.effectCam->depth = -1;
    lv.effectCam->cullingMask = 1 << kDropLayer;
    lv.effectCam->backgroundColor = {0.015f, 0.61f, 1, 0};
    lv.effect = std::make_shared<RenderTexture>(kW, kH);
    lv.effectCam->targetTexture = lv.effect;
    auto* quad = SceneObject::Create("EffectQuad", &e->transform());
    quad->transform().set_localPosition({0, 0, 10});
    quad->transform().set_localScale({kW / kPpu, kH / kPpu, 1});
    auto* mr = quad->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::Quad();
    mr->sortingOrder = 5;
    mr->sharedMaterial = std::make_shared<Material>("FluidCutoff");
    mr->sharedMaterial->SetFloat("_botmcut", 0.35f);
    mr->sharedMaterial->SetFloat("_constant", 0.2f);
    mr->sharedMaterial->SetTexture("_MainTex", lv.effect);
  }
  int n = 0;
  for (const Item& it : SceneItems()) {
    auto s = Sprite::Find(it.sprite);
    auto* obj = SceneObject::Create(it.sprite);
    obj->transform().set_position(ToWorld(it.cx, it.cy));
    obj->transform().set_localScale({it.w / (s->rect.width * kPpu / s->pixelsPerUnit),
                                     it.h / (s->rect.height * kPpu / s->pixelsPerUnit), 1});
    auto* sr = obj->AddComponent<SpriteRenderer>();
    sr->sprite = s;
    sr->sortingOrder = n++ == 0 ? -100 : 0;
    if (std::string(it.sprite) == "SoftCircle") {
      sr->color = {0.25f, 0.66f, 0.96f, 1};
      if (withFluid) obj->set_layer(kDropLayer);
    }
  }
  return lv;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall and processor time of what runs between construction and Stop.
struct Stopwatch {
  std::chrono::steady_clock::time_point wall0 = std::chrono::steady_clock::now();
  double cpu0 = CpuSeconds();
  double wall = 0, cpu = 0;
  void Stop() {
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    cpu += CpuSeconds() - cpu0;
  }
};

void SetCounters(benchmark::State& state, double totalSeconds, double cpuSeconds = -1) {
  double n = static_cast<double>(state.iterations());
  double ms = totalSeconds * 1000.0 / n;
  state.counters["ms"] = ms;
  if (cpuSeconds >= 0) state.counters["cpu_ms"] = cpuSeconds * 1000.0 / n;
  state.counters["of60Hz"] = ms / (1000.0 / 60.0);
}

// Processor milliseconds a frame takes with only the renderers `keep` accepts drawn,
// over a few frames.
template <class Keep>
double FrameCpuMs(Keep keep) {
  std::vector<Renderer*> off;
  std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
    if (Renderer* r = o.GetComponent<Renderer>(); r && r->enabled() && !keep(o.name())) {
      r->set_enabled(false);
      off.push_back(r);
    }
    for (int i = 0; i < o.transform().childCount(); ++i) visit(o.transform().GetChild(i)->gameObject());
  };
  for (SceneObject* o : Runtime::Get().roots()) visit(*o);
  RenderSystem& rs = RenderSystem::Get();
  rs.RenderNow();
  constexpr int kFrames = 40;
  double t0 = CpuSeconds();
  for (int i = 0; i < kFrames; ++i) rs.RenderNow();
  double ms = (CpuSeconds() - t0) * 1000.0 / kFrames;
  for (Renderer* r : off) r->set_enabled(true);
  return ms;
}

// Where the frame's time goes (see the counters above): the passes added one at a
// time, in the frame's own order, each the difference it makes.
void SetPassCounters(benchmark::State& state) {
  double backdrop = FrameCpuMs([](const std::string& n) { return n == "SkyDay"; });
  double sprites = FrameCpuMs([](const std::string& n) { return n != "SoftCircle" && n != "EffectQuad"; });
  double drops = FrameCpuMs([](const std::string& n) { return n != "EffectQuad"; });
  double whole = FrameCpuMs([](const std::string&) { return true; });
  state.counters["backdrop_ms"] = backdrop;
  state.counters["sprites_ms"] = sprites - backdrop;
  state.counters["drops_ms"] = drops - sprites;
  state.counters["composite_ms"] = whole - drops;
}

void BM_LevelFrame(benchmark::State& state) {
  Build(true);
  RenderSystem& rs = RenderSystem::Get();
  // Sprites rasterised, buffers made, caches and the core warm.
  auto warm = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < warm) rs.RenderNow();
  // For a look at the frame being measured.
  if (const char* shot = std::getenv("PINWORKS_BENCH_SHOT")) rs.WritePng(shot);
  Stopwatch total;  // only its sums are used
  for (auto _ : state) {
    Stopwatch w;
    rs.RenderNow();
    w.Stop();
    total.wall += w.wall;
    total.cpu += w.cpu;
    benchmark::DoNotOptimize(rs.framebuffer().pixels.data());
  }
  SetCounters(state, total.wall, total.cpu);
  SetPassCounters(state);
  Runtime::Shutdown();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);

// The same with every drop moving a little each frame, as they do in a level.
void BM_LevelFrameMovingDrops(benchmark::State& state) {
  Level lv = Build(true);
  std::vector<Transform*> drops;
  for (SceneObject* o : Runtime::Get().roots())
    if (o->name() == "SoftCircle") drops.push_back(&o->transform());
  RenderSystem& rs = RenderSystem::Get();
  rs.RenderNow();
  Random r(11);
  Stopwatch total;  // only its sums are used
  for (auto _ : state) {
    for (Transform* t : drops) t->set_position(t->position() + Vec3{r.Range(-0.03f, 0.03f), r.Range(-0.03f, 0.03f), 0});
    Stopwatch w;
    rs.RenderNow();
    w.Stop();
    total.wall += w.wall;
    total.cpu += w.cpu;
  }
  SetCounters(state, total.wall, total.cpu);
  // The drops pass with drops that keep moving.
  lv.main->set_enabled(false);
  double t0 = CpuSeconds();
  constexpr int kFrames = 40;
  for (int i = 0; i < kFrames; ++i) {
    for (Transform* t : drops) t->set_position(t->position() + Vec3{r.Range(-0.03f, 0.03f), r.Range(-0.03f, 0.03f), 0});
    rs.RenderNow();
  }
  state.counters["drops_ms"] = (CpuSeconds() - t0) * 1000.0 / kFrames;
  lv.main->set_enabled(true);
  Runtime::Shutdown();
}
BENCHMARK(BM_LevelFrameMovingDrops)->Unit(benchmark::kMillisecond);

void BM_SpritesOurs(benchmark::State& state) {
  Build(false);
  RenderSystem& rs = RenderSystem::Get();
  rs.RenderNow();
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    rs.RenderNow();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(rs.framebuffer().pixels.data());
  }
  SetCounters(state, total);
  Runtime::Shutdown();
}
BENCHMARK(BM_SpritesOurs)->Unit(benchmark::kMillisecond);

// The same rectangles through SDL_CreateSoftwareRenderer, straight-alpha textures,
// alpha blending, linear scaling asked for.
void BM_SpritesSdlSoftware(benchmark::State& state) {
  Runtime::Reset();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surface);
  if (!ren) {
    state.SkipWithError("no SDL software renderer");
    return;
  }
  std::map<std::string, SDL_Texture*> textures;
  auto items = SceneItems();
  for (const Item& it : items) {
    if (textures.count(it.sprite)) continue;
    auto s = Sprite::Find(it.sprite);
    const Bitmap& img = s->texture->image;
    std::vector<Pixel> straight(img.pixels.size());
    for (size_t i = 0; i < straight.size(); ++i) {
      Color c = Unpremultiply(img.pixels[i]);
      auto b = [](float v) { return static_cast<uint32_t>(std::lround(v * 255)); };
      straight[i] = PackPixel(b(c.r), b(c.g), b(c.b), b(c.a));
    }
    SDL_Texture* t = SDL_CreateTexture(ren, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width(), img.height());
    SDL_UpdateTexture(t, nullptr, straight.data(), img.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures[it.sprite] = t;
  }
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    SDL_SetRenderDrawColor(ren, 48, 77, 120, 255);
    SDL_RenderClear(ren);
    for (const Item& it : items) {
      SDL_Texture* t = textures[it.sprite];
      if (std::string(it.sprite) == "SoftCircle") SDL_SetTextureColorMod(t, 64, 168, 245);
      SDL_FRect dst{it.cx - it.w / 2, it.cy - it.h / 2, it.w, it.h};
      SDL_RenderCopyF(ren, t, nullptr, &dst);
    }
    SDL_RenderFlush(ren);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(surface->pixels);
  }
  SetCounters(state, total);
  for (auto& [k, t] : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(ren);
  SDL_FreeSurface(surface);
  Runtime::Shutdown();
}
BENCHMARK(BM_SpritesSdlSoftware)->Unit(benchmark::kMillisecond);

// The two fluid stages alone.
void BM_DropsIntoBuffer(benchmark::State& state) {
  Level lv = Build(true);
  RenderSystem& rs = RenderSystem::Get();
  rs.RenderNow();
  lv.main->set_enabled(false);
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    rs.RenderNow();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  SetCounters(state, total);
  Runtime::Shutdown();
}
BENCHMARK(BM_DropsIntoBuffer)->Unit(benchmark::kMillisecond);

void BM_CutoffComposite(benchmark::State& state) {
  Level lv = Build(true);
  RenderSystem::Get().RenderNow();
  Material m("FluidCutoff");
  m.SetFloat("_botmcut", 0.35f);
  Bitmap screen(kW, kH, PackPixel(40, 80, 120, 255));
  double total = 0;
  for (auto _ : state) {
    DrawTarget t = DrawTarget::Of(screen);
    auto t0 = std::chrono::steady_clock::now();
    Graphics::Blit(*lv.effect, t, &m);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  SetCounters(state, total);
  Runtime::Shutdown();
}
BENCHMARK(BM_CutoffComposite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
