/*
 * Maps the three scenes to their names, paths and build indexes, loads them through the engine
 * runtime, and builds their objects when the runtime asks. Register hands the runtime one builder
 * per scene. A later load by name, enum or index leads back to Build, which instantiates the scene
 * asset's objects or a bare fallback, then runs the builders kept in the Content table. Loads with
 * callbacks go through the WaitLoad routine, which shares the operation with the caller.
 */
#include "game/state/Scenes.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/state/Bootstrap.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<Scenes> kScenes("Scenes");
}  // namespace

const char* SceneDefined::IndexName(Index index) {
  switch (index) {
    case Index::Logo: return "Logo";
    case Index::Home: return "Home";
    case Index::GamePlay: return "GamePlay";
  }
  return "";
}

const char* SceneDefined::PathOf(int buildIndex) {
  switch (buildIndex) {
    case 0: return Name::Logo;
    case 1: return Name::Home;
    case 2: return Name::Game;
    default: return "";
  }
}

// Accepts the full path as well as the short name: "Game/Scenes/Home" and "Home" both give 1. The
// match is exact, including case.
int Scenes::IndexOf(const std::string& name) {
  for (int i = 0; i < 3; ++i) {
    if (name == SceneDefined::PathOf(i) || name == SceneDefined::IndexName(static_cast<SceneDefined::Index>(i)))
      return i;
  }
  // The level scene's short name is "GamePlay" while its path ends in "CreationScene", so the bare
  // asset name matches nothing in the loop and needs its own test.
  if (name == "CreationScene") return 2;
  return -1;
}

// ---------------------------------------------------------------- loading

void Scenes::Reload() { engine::Runtime::Get().LoadScene(engine::Runtime::Get().activeSceneIndex()); }

void Scenes::Load(const std::string& name) {
  currentSceneName = name;
  int index = IndexOf(name);
  // A name outside the three scenes is still passed to the runtime as it stands; the asynchronous
  // overloads log an error and return null instead.
  if (index < 0) {
    engine::Runtime::Get().LoadScene(name);
    return;
  }
  engine::Runtime::Get().LoadScene(index);
}

void Scenes::Load(SceneDefined::Index index) {
  currentSceneName = SceneDefined::IndexName(index);
  engine::Runtime::Get().LoadScene(static_cast<int>(index));
}

void Scenes::Load(int index) { engine::Runtime::Get().LoadScene(index); }

// For an unknown name the result is null and neither callback is ever called, so callers must test
// the operation before using it.
Scenes::Operation Scenes::LoadAsync(const std::string& name, Action onLoadding, Action onFinish, float delayTime) {
  currentSceneName = name;
  int index = IndexOf(name);
  if (index < 0) {
    engine::Log::Error("[Scenes] No scene is named '" + name + "'");
    return nullptr;
  }
  Operation op = engine::Runtime::Get().LoadSceneAsync(index);
  StartRoutine(WaitLoad(op, std::move(onLoadding), std::move(onFinish), delayTime), "LoadAsync");
  return op;
}

Scenes::Operation Scenes::LoadAsync(SceneDefined::Index index, Action onLoadding, Action onFinish, float delayTime) {
  currentSceneName = SceneDefined::IndexName(index);
  Operation op = engine::Runtime::Get().LoadSceneAsync(static_cast<int>(index));
  StartRoutine(WaitLoad(op, std::move(onLoadding), std::move(onFinish), delayTime), "LoadAsync");
  return op;
}

Scenes::Operation Scenes::LoadAsync(int index, Action onLoadding, Action onFinish, float delayTime) {
  Operation op = engine::Runtime::Get().LoadSceneAsync(index);
  StartRoutine(WaitLoad(op, std::move(onLoadding), std::move(onFinish), delayTime), "LoadAsync");
  return op;
}

Scenes::Operation Scenes::LoadAsync(const std::string& name) {
  currentSceneName = name;
  int index = IndexOf(name);
  if (index < 0) {
    engine::Log::Error("[Scenes] No scene is named '" + name + "'");
    return nullptr;
  }
  return engine::Runtime::Get().LoadSceneAsync(index);
}

Scenes::Operation Scenes::LoadAsync(int index) { return engine::Runtime::Get().LoadSceneAsync(index); }

Scenes::Operation Scenes::LoadAsync(SceneDefined::Index index) {
  currentSceneName = SceneDefined::IndexName(index);
  return engine::Runtime::Get().LoadSceneAsync(static_cast<int>(index));
}

// The callbacks are taken by value because the routine outlives the call that started it. The
// delay is counted in frame time: 0.05 s at 0.02 s a frame calls onLoadding three times. With no
// delay it isn't called at all, however long the load takes.
engine::Routine Scenes::WaitLoad(Operation op, Action onLoadding, Action onFinish, float delayTime) {
  if (!op) co_return;
  if (delayTime > 0) {
    op->allowSceneActivation = false;
    while (delayTime > 0) {
      delayTime -= engine::Time::deltaTime();
      if (onLoadding) onLoadding();
      co_await engine::NextFrame{};
    }
  }
  op->allowSceneActivation = true;
  while (!op->isDone) co_await engine::NextFrame{};
  if (onFinish) onFinish();
}

// ---------------------------------------------------------------- building

std::map<int, std::map<std::string, std::function<void()>>>& Scenes::Content() {
  // Created on first use, so AddContent works even from another file's static initialiser, and
  // never destroyed, so it stays usable during shutdown.
  static auto* content = new std::map<int, std::map<std::string, std::function<void()>>>();
  return *content;
}

void Scenes::AddContent(SceneDefined::Index scene, const std::string& key, std::function<void()> build) {
  // An empty function removes the key, so Build never meets an entry it can't call.
  if (build) Content()[static_cast<int>(scene)][key] = std::move(build);
  else RemoveContent(scene, key);
}

void Scenes::RemoveContent(SceneDefined::Index scene, const std::string& key) {
  Content()[static_cast<int>(scene)].erase(key);
}

void Scenes::Register(engine::Runtime& runtime) {
  for (int i = 0; i < 3; ++i) runtime.RegisterScene(i, SceneDefined::PathOf(i), [i] { Build(i); });
}

void Scenes::Build(int buildIndex) {
  // A scene asset lists its top objects in order: {"objects": [node, ...]}; each node is
  // built as a template of its own, so each stands alone in the scene.
  const std::string path = SceneDefined::PathOf(buildIndex);
  std::shared_ptr<const engine::json> scene;
  if (engine::Resources::Exists(path)) scene = engine::Resources::LoadJson(path);
  // Points into the document held by `scene`, so that pointer must live until the loop below has
  // finished. An empty "objects" array still counts as a scene: nothing is instantiated and the
  // fallback isn't used.
  const engine::json* objects = nullptr;
  if (scene && scene->is_object()) {
    auto it = scene->find("objects");
    if (it != scene->end() && it->is_array()) objects = &*it;
  }
  if (objects) {
    for (size_t i = 0; i < objects->size(); ++i)
      engine::Instantiate((*objects)[i], nullptr, path + " object " + std::to_string(i));
  } else {
    engine::Log::Error("[Scenes] Cannot build the scene from resources path: " + path + "; using a bare scene");
    BuildFallback(buildIndex);
  }
  auto content = Content()[buildIndex];  // a builder may change the table
  // Builders run in the alphabetical order of their keys, not in the order they were added, and
  // also after a fallback. One added during this loop first runs at the next build.
  for (auto& [key, build] : content) build();
}

// The level scene (2) gets the camera alone; the logo and home scenes also get the objects that
// carry the game on from there.
void Scenes::BuildFallback(int buildIndex) {
  engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
  camera->set_tag("MainCamera");
  camera->transform().set_position({0, 0, -10});
  camera->AddComponent<engine::Camera>();
  if (buildIndex == 0) {
    engine::SceneObject::Create("Bootstrap")->AddComponent<Bootstrap>();
    // No logo to fade: it still moves on to the home scene.
    engine::SceneObject::Create("Logo")->AddComponent<LogoScene>();
  } else if (buildIndex == 1) {
    UIManagerSystem::Instance();
  }
}
