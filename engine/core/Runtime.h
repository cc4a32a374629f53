// The running engine: owns every scene object, drives the frame, keeps time,
// routines, scenes and the extensions other engine modules add (physics,
// tweens, rendering, UI).
//
// One frame, in order:
//   input → pending starts → fixed steps (FixedUpdate, extensions' fixed step:
//   physics and contacts, WaitFixedStep routines) → pending starts → Update →
//   routines → extensions' post-update (tweens) → pending starts → LateUpdate →
//   OnGUI → end-of-frame routines → deferred destroys → scene switch →
//   extensions' render.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace internal {
struct RuntimeHooks;  // engine/core/internal/RuntimeHooks.h
}

// Hooks for engine modules that live beside the runtime.
class RuntimeExtension {
 public:
  virtual ~RuntimeExtension() = default;
  virtual void OnInput() {}
  virtual void OnFixedStep() {}
  virtual void OnPostUpdate() {}
  virtual void OnRender() {}
  virtual void OnSceneUnloading() {}
  virtual void OnSceneLoaded(int /*buildIndex*/) {}
  // Lower runs first within each hook.
  virtual int order() const { return 0; }
};

struct RuntimeOptions {
  bool virtualClock = true;        // headless: time advances by frameDelta per frame
  float frameDelta = 1.0f / 60.0f;
  uint64_t seed = 0x5eed;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

// Progress of an asynchronous scene load.
class AsyncOperation {
 public:
  float progress = 0;          // reaches 0.9 and holds while activation is held back
  bool isDone = false;
  bool allowSceneActivation = true;
  std::vector<std::function<void()>> completed;
};

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
  std::function<void()> build;
};

class Runtime {
 public:
  // The running runtime, created with default options on first use.
  static Runtime& Get();
  static bool Exists();
  // Destroys the running runtime (and every object) and starts a fresh one.
  static Runtime& Reset(RuntimeOptions options = {});
  static void Shutdown();

  explicit Runtime(RuntimeOptions options);
  ~Runtime();

  // Frames.
  void Frame(float realDelta = -1);  // realDelta < 0: the virtual frame delta
  void RunFrames(int count);
  // Runs frames until this much unscaled time has passed.
  void RunSeconds(float seconds);
  // Runs frames until pred() holds or maxFrames passed; returns pred().
  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 6000);

  TimeState& time() { return time_; }
  const RuntimeOptions& options() const { return options_; }
  void SetFrameDelta(float d) { options_.frameDelta = d; }

  WallClock& clock() { return *clock_; }
  void SetClock(std::unique_ptr<WallClock> clock) { clock_ = std::move(clock); }
  Random& random() { return random_; }

  // Application state.
  void SetPaused(bool paused);  // OnApplicationPause on every component
  bool paused() const { return paused_; }
  void Quit();                  // OnApplicationQuit, then quitRequested()
  bool quitRequested() const { return quitRequested_; }
  int targetFrameRate = 60;

  // Scenes by build index.
  void RegisterScene(int buildIndex, std::string name, std::function<void()> build);
  void LoadScene(int buildIndex);  // at the end of this frame
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Loads at once (tests and start-up).
  void LoadSceneNow(int buildIndex);
  int activeSceneIndex() const { return activeScene_; }
  std::string activeSceneName() const;
  std::vector<std::function<void(int)>> sceneLoaded;

  // Extensions, created on first use and kept for the runtime's life.
  template <class T>
  T& Extension() {
    auto it = extensions_.find(std::type_index(typeid(T)));
    if (it != extensions_.end()) return static_cast<T&>(*it->second);
    auto ext = std::make_unique<T>();
    T& ref = *ext;
    AddExtension(std::type_index(typeid(T)), std::move(ext));
    return ref;
  }
  template <class T>
  T* FindExtension() {
    auto it = extensions_.find(std::type_index(typeid(T)));
    return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  const std::vector<SceneObject*>& roots() const { return roots_; }
  size_t objectCount() const { return owned_.size(); }

  // Routines.
  RoutineId StartRoutine(Component* owner, Routine routine, std::string name);
  void StopRoutine(Component* owner, RoutineId id);
  void StopRoutines(Component* owner, const std::string* name);
  bool IsRoutineRunning(RoutineId id) const;

  // Press targets (see Input::AddPointerTarget).
  void AddPointerTarget(PointerTarget* t, int priority);
  void RemovePointerTarget(PointerTarget* t);

  // Screen.
  int screenWidth = 1080, screenHeight = 1920;
  float screenDpi = 420;
  Rect safeArea{};

  // Runs `fn`; an exception escaping from it is logged, never rethrown, naming `what`
  // and the component it ran for (when there is one). Every callback the runtime
  // runs goes through here, so a throwing handler never ends the frame.
  template <class Fn>
  static void Guard(const char* what, const Component* c, Fn&& fn) {
    try {
      std::forward<Fn>(fn)();
    } catch (...) {
      ReportFailure(what, c);
    }
  }

 private:
  friend struct internal::RuntimeHooks;
  friend class Input;

  // Input state (filled at the start of each frame).
  struct InputState {
    bool down = false, held = false, up = false;
    Vec2 position;
    std::map<Key, bool> keyDown, keyHeld, keyUp;
    std::string text;
  };
  InputState& input() { return input_; }

  // Object bookkeeping, reached from engine/core through internal::RuntimeHooks.
  SceneObject* CreateObject(std::string name, Transform* parent, bool constructing = false);
  void Destroy(Object* obj, float delay);
  void DestroyImmediate(Object* obj);
  // Finishes a template build: creation hooks for the whole subtree.
  void FinishConstruction(SceneObject* root);
  void Activate(SceneObject* obj);
  void OnActiveChanged(SceneObject* obj);
  void OnComponentAttached(Component* c);
  void OnEnabledChanged(Component* c);
  SceneObject* FindByInstanceId(int id) const;
  unsigned long long NextWaitSerial() { return ++waitSerial_; }

  static void ReportFailure(const char* what, const Component* c);  // inside a catch block
  template <class Hook>
  void ForEachExtension(const char* what, Hook hook);
  void AddExtension(std::type_index type, std::unique_ptr<RuntimeExtension> ext);
  void ProcessInput();
  void FlushStarts();
  void RunFixedSteps();
  void ForEachLive(void (Component::*fn)());
  void ResumeRoutines(WaitKind phase);
  void StepRoutine(RoutineState* s);
  void FinishRoutine(RoutineState* s);
  void ProcessDestroys();
  void CompactComponents();
  void DoSceneSwitch(int buildIndex);
  void CollectSubtree(SceneObject* obj, std::vector<SceneObject*>& out);
  void Deactivate(Component* c);
  void ActivateComponent(Component* c);
  void Kill(SceneObject* obj);

  RuntimeOptions options_;
  TimeState time_;
  std::unique_ptr<WallClock> clock_;
  Random random_;
  bool paused_ = false;
  bool quitRequested_ = false;

  std::vector<std::unique_ptr<SceneObject>> owned_;
  std::vector<SceneObject*> roots_;
  std::vector<Component*> components_;  // creation order; null slots compacted each frame
  bool componentsHaveHoles_ = false;
  std::vector<Ref<Component>> pendingStarts_;
  struct PendingDestroy {
    Ref<Object> target;
    double at;
  };
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<std::unique_ptr<SceneObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;

  std::vector<std::unique_ptr<RoutineState>> routines_;
  int nextRoutineId_ = 1;
  unsigned long long waitSerial_ = 0;
  RoutineState* runningRoutine_ = nullptr;

  std::map<int, SceneInfo> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::vector<std::pair<std::shared_ptr<AsyncOperation>, int>> asyncLoads_;

  std::unordered_map<std::type_index, std::unique_ptr<RuntimeExtension>> extensions_;
  std::vector<RuntimeExtension*> extensionOrder_;

  InputState input_;
  std::vector<PointerEvent> pointerQueue_;
  std::vector<std::pair<Key, bool>> keyQueue_;
  std::string textQueue_;
  std::vector<std::pair<int, PointerTarget*>> pointerTargets_;
  PointerTarget* pointerCapture_ = nullptr;

  friend class Component;
  friend class SceneObject;
  friend class Transform;
};

}  // namespace engine
