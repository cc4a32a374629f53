#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {
Runtime* gRuntime = nullptr;

std::string Describe(const Component* c) {
  if (!c) return "?";
  std::string type = c->typeName();
  if (type.empty()) type = typeid(*c).name();
  return type + " on '" + c->gameObject().name() + "'";
}
}  // namespace

// ---------------------------------------------------------------- lifetime

Runtime& Runtime::Get() {
  if (!gRuntime) gRuntime = new Runtime(RuntimeOptions{});
  return *gRuntime;
}

bool Runtime::Exists() { return gRuntime != nullptr; }

Runtime& Runtime::Reset(RuntimeOptions options) {
  Shutdown();
  gRuntime = new Runtime(options);
  return *gRuntime;
}

void Runtime::Shutdown() {
  delete gRuntime;
  gRuntime = nullptr;
}

Runtime::Runtime(RuntimeOptions options)
    : options_(options), clock_(std::make_unique<SystemClock>()), random_(options.seed) {
  screenWidth = options.screenWidth;
  screenHeight = options.screenHeight;
  gRuntime = this;
}

Runtime::~Runtime() {
  // Destroy everything while the runtime (and its extensions) still answer.
  auto roots = roots_;
  for (SceneObject* r : roots) DestroyImmediate(r);
  for (auto& s : routines_)
    if (s->root) s->root.destroy();
  routines_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  owned_.clear();
  extensionOrder_.clear();
  extensions_.clear();
  if (gRuntime == this) gRuntime = nullptr;
}

void Runtime::Guard(const char* what, const Component* c, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(std::string("Exception in ") + what + " of " + Describe(c) + ": " + e.what());
  } catch (...) {
    Log::Exception(std::string("Unknown exception in ") + what + " of " + Describe(c));
  }
}

#define GUARDED(what, comp, call) \
  Guard(what, comp, [&] { call; })

// ---------------------------------------------------------------- extensions

void Runtime::AddExtension(std::type_index type, std::unique_ptr<RuntimeExtension> ext) {
  RuntimeExtension* raw = ext.get();
  extensions_[type] = std::move(ext);
  extensionOrder_.push_back(raw);
  std::stable_sort(extensionOrder_.begin(), extensionOrder_.end(),
                   [](RuntimeExtension* a, RuntimeExtension* b) { return a->order() < b->order(); });
}

// ---------------------------------------------------------------- objects

SceneObject* Runtime::CreateObject(std::string name, Transform* parent, bool constructing) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject());
  SceneObject* raw = obj.get();
  raw->set_name(std::move(name));
  raw->constructing_ = constructing || (parent && parent->gameObject().constructing_);
  raw->ownedIndex_ = owned_.size();
  owned_.push_back(std::move(obj));
  auto t = std::make_unique<Transform>();
  raw->transform_ = t.get();
  t->owner_ = raw;
  t->awoken_ = true;
  t->started_ = true;
  raw->components_.push_back(std::move(t));
  raw->transform_->Attach(parent, -1);
  bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
  raw->activeInHierarchy_ = parentActive && raw->activeSelf_;
  raw->transform_->live_ = raw->activeInHierarchy_;
  return raw;
}

SceneObject* Runtime::FindByInstanceId(int id) const {
  for (auto& o : owned_)
    if (o && !o->dead_ && o->GetInstanceID() == id) return o.get();
  return nullptr;
}

void Runtime::OnComponentAttached(Component* c) {
  components_.push_back(c);
  SceneObject* o = c->owner_;
  if (o->constructing_ || !o->activeInHierarchy_) return;
  ActivateComponent(c);
}

void Runtime::ActivateComponent(Component* c) {
  if (c->destroyed_) return;
  SceneObject* o = c->owner_;
  if (!c->awoken_) {
    c->awoken_ = true;
    GUARDED("Awake", c, c->Awake());
    if (c->destroyed_ || !o->activeInHierarchy_) return;
  }
  if (c->enabled_ && !c->live_) {
    c->live_ = true;
    GUARDED("OnEnable", c, c->OnEnable());
  }
  if (c->live_ && !c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
  }
}

void Runtime::Deactivate(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  StopRoutines(c, nullptr);
  GUARDED("OnDisable", c, c->OnDisable());
}

void Runtime::OnEnabledChanged(Component* c) {
  SceneObject* o = c->owner_;
  if (o->constructing_ || !o->activeInHierarchy_ || c->destroyed_) return;
  if (c->enabled_) ActivateComponent(c);
  else Deactivate(c);
}

void Runtime::CollectSubtree(SceneObject* obj, std::vector<SceneObject*>& out) {
  out.push_back(obj);
  for (Transform* t : obj->transform_->children_) CollectSubtree(&t->gameObject(), out);
}

void Runtime::OnActiveChanged(SceneObject* obj) {
  if (obj->dead_) return;
  std::vector<SceneObject*> subtree;
  CollectSubtree(obj, subtree);
  // First settle every flag, then run callbacks, so callbacks see a consistent tree.
  std::vector<SceneObject*> turnedOn, turnedOff;
  for (SceneObject* o : subtree) {
    Transform* p = o->transform_->parent_;
    bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
    bool now = parentActive && o->activeSelf_;
    if (now != o->activeInHierarchy_) {
      o->activeInHierarchy_ = now;
      o->transform_->live_ = now;
      (now ? turnedOn : turnedOff).push_back(o);
    }
  }
  for (SceneObject* o : turnedOff) {
    auto comps = o->components_.size();
    for (size_t i = 1; i < comps && i < o->components_.size(); ++i) Deactivate(o->components_[i].get());
  }
  for (SceneObject* o : turnedOn) {
    if (o->constructing_ || o->dead_ || !o->activeInHierarchy_) continue;
    Activate(o);
  }
}

void Runtime::Activate(SceneObject* o) {
  for (size_t i = 1; i < o->components_.size(); ++i) {
    if (o->dead_ || !o->activeInHierarchy_) return;
    ActivateComponent(o->components_[i].get());
  }
}

void Runtime::FinishConstruction(SceneObject* root) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(root, subtree);
  for (SceneObject* o : subtree) o->constructing_ = false;
  for (SceneObject* o : subtree) {
    Transform* p = o->transform_->parent_;
    bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
    o->activeInHierarchy_ = parentActive && o->activeSelf_;
    o->transform_->live_ = o->activeInHierarchy_;
  }
  for (SceneObject* o : subtree)
    if (!o->dead_ && o->activeInHierarchy_) Activate(o);
}

void Runtime::Destroy(Object* obj, float delay) {
  if (!obj || !obj->IsAlive()) return;
  if (delay <= 0) obj->lifeToken()->destroying = true;
  pendingDestroys_.push_back({Ref<Object>(obj), time_.time + std::max(0.0f, delay)});
}

void Runtime::Kill(SceneObject* obj) {
  // Callbacks first (the subtree is still whole), then the tokens, then unlink.
  std::vector<SceneObject*> subtree;
  CollectSubtree(obj, subtree);
  for (SceneObject* o : subtree) {
    for (size_t i = 1; i < o->components_.size(); ++i) Deactivate(o->components_[i].get());
  }
  for (SceneObject* o : subtree) {
    for (size_t i = 1; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      StopRoutines(c, nullptr);
      if (c->awoken_) GUARDED("OnDestroy", c, c->OnDestroy());
    }
  }
  for (SceneObject* o : subtree) {
    o->dead_ = true;
    o->activeInHierarchy_ = false;
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      c->live_ = false;
      c->MarkDead();
    }
    o->MarkDead();
  }
  obj->transform_->Detach();
  // Move ownership to the graveyard; memory goes at the end of the frame.
  for (SceneObject* o : subtree) {
    size_t idx = o->ownedIndex_;
    if (idx < owned_.size() && owned_[idx].get() == o) {
      graveyard_.push_back(std::move(owned_[idx]));
      if (idx != owned_.size() - 1) {
        owned_[idx] = std::move(owned_.back());
        owned_[idx]->ownedIndex_ = idx;
      }
      owned_.pop_back();
    }
  }
  componentsHaveHoles_ = true;
}

void Runtime::DestroyImmediate(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  if (auto* so = dynamic_cast<SceneObject*>(obj)) {
    Kill(so);
    return;
  }
  auto* c = dynamic_cast<Component*>(obj);
  if (!c) return;
  if (dynamic_cast<Transform*>(c)) {
    Kill(c->owner_);
    return;
  }
  Deactivate(c);
  if (!c->destroyed_) {
    c->destroyed_ = true;
    StopRoutines(c, nullptr);
    if (c->awoken_) GUARDED("OnDestroy", c, c->OnDestroy());
  }
  c->MarkDead();
  auto& v = c->owner_->components_;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->get() == c) {
      componentGraveyard_.push_back(std::move(*it));
      v.erase(it);
      break;
    }
  }
  componentsHaveHoles_ = true;
}

void Runtime::ProcessDestroys() {
  if (pendingDestroys_.empty()) return;
  std::vector<PendingDestroy> later;
  auto list = std::move(pendingDestroys_);
  pendingDestroys_.clear();
  for (auto& p : list) {
    Object* o = p.target.get();
    if (!o) continue;
    if (p.at > time_.time) {
      later.push_back(std::move(p));
      continue;
    }
    DestroyImmediate(o);
  }
  // Destroys asked for by OnDestroy handlers wait for the next frame.
  for (auto& p : later) pendingDestroys_.push_back(std::move(p));
}

void Runtime::CompactComponents() {
  if (!componentsHaveHoles_) return;
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  componentsHaveHoles_ = false;
  graveyard_.clear();
  componentGraveyard_.clear();
}

// ---------------------------------------------------------------- frame

void Runtime::FlushStarts() {
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->live_) continue;
    c->started_ = true;
    GUARDED("Start", c, c->Start());
  }
  pendingStarts_.clear();
}

void Runtime::ForEachLive(void (Component::*fn)()) {
  size_t n = components_.size();
  const char* what = fn == &Component::Update ? "Update"
                     : fn == &Component::FixedUpdate ? "FixedUpdate"
                     : fn == &Component::LateUpdate ? "LateUpdate"
                                                    : "OnGUI";
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c->live_ || !c->started_ || c->destroyed_) continue;
    try {
      (c->*fn)();
    } catch (const std::exception& e) {
      Log::Exception(std::string("Exception in ") + what + " of " + Describe(c) + ": " + e.what());
    } catch (...) {
      Log::Exception(std::string("Unknown exception in ") + what + " of " + Describe(c));
    }
  }
}

void Runtime::RunFixedSteps() {
  double target = time_.time;
  int steps = 0;
  while (time_.fixedTime + time_.fixedDeltaTime <= target + 1e-9 && steps < 16) {
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = true;
    ForEachLive(&Component::FixedUpdate);
    for (RuntimeExtension* e : std::vector<RuntimeExtension*>(extensionOrder_)) e->OnFixedStep();
    time_.inFixedStep = false;
    ResumeRoutines(WaitKind::FixedStep);
    FlushStarts();
    ++steps;
  }
  if (steps == 16) time_.fixedTime = target;  // fell behind: drop the rest
}

void Runtime::Frame(float realDelta) {
  float dt = realDelta < 0 ? options_.frameDelta : realDelta;
  dt = std::max(0.0f, dt);
  time_.frameCount += 1;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += dt;
  float scaled = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = scaled;
  time_.time += scaled;

  ProcessInput();
  // A hook may create another extension: each pass walks a snapshot of the list.
  for (RuntimeExtension* e : std::vector<RuntimeExtension*>(extensionOrder_)) e->OnInput();
  FlushStarts();
  RunFixedSteps();
  FlushStarts();
  ForEachLive(&Component::Update);
  ResumeRoutines(WaitKind::NextFrame);
  for (RuntimeExtension* e : std::vector<RuntimeExtension*>(extensionOrder_)) e->OnPostUpdate();
  FlushStarts();
  ForEachLive(&Component::LateUpdate);
  ForEachLive(&Component::OnGUI);
  ResumeRoutines(WaitKind::EndOfFrame);
  ProcessDestroys();
  CompactComponents();

  // Scene switches asked for this frame.
  for (size_t i = 0; i < asyncLoads_.size();) {
    auto& [op, index] = asyncLoads_[i];
    if (op->progress < 0.9f) {
      op->progress = std::min(0.9f, op->progress + 0.3f);
      ++i;
      continue;
    }
    if (!op->allowSceneActivation) {
      ++i;
      continue;
    }
    auto done = op;
    int idx = index;
    asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
    DoSceneSwitch(idx);
    done->progress = 1;
    done->isDone = true;
    for (auto& cb : done->completed) cb();
  }
  if (pendingScene_ >= 0) {
    int idx = pendingScene_;
    pendingScene_ = -1;
    DoSceneSwitch(idx);
  }

  for (RuntimeExtension* e : std::vector<RuntimeExtension*>(extensionOrder_)) e->OnRender();
}

void Runtime::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void Runtime::RunSeconds(float seconds) {
  double end = time_.unscaledTime + seconds - 1e-6;
  int guard = 0;
  while (time_.unscaledTime < end && guard++ < 10000000) Frame();
}

bool Runtime::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Frame();
  }
  return pred();
}

// ---------------------------------------------------------------- input

void Runtime::AddPointerTarget(PointerTarget* t, int priority) {
  RemovePointerTarget(t);
  pointerTargets_.emplace_back(priority, t);
  std::stable_sort(pointerTargets_.begin(), pointerTargets_.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
}

void Runtime::RemovePointerTarget(PointerTarget* t) {
  std::erase_if(pointerTargets_, [t](auto& p) { return p.second == t; });
  if (pointerCapture_ == t) pointerCapture_ = nullptr;
}

void Runtime::ProcessInput() {
  input_.down = false;
  input_.up = false;
  input_.keyDown.clear();
  input_.keyUp.clear();
  input_.text = std::move(textQueue_);
  textQueue_.clear();

  // At most one press and one release per frame, so polled state stays readable.
  size_t consumed = 0;
  bool sawDown = false, sawUp = false;
  for (; consumed < pointerQueue_.size(); ++consumed) {
    PointerEvent ev = pointerQueue_[consumed];
    if (ev.phase == PointerPhase::Down) {
      if (sawDown || sawUp) break;
      sawDown = true;
      input_.down = true;
      input_.held = true;
      input_.position = ev.position;
      pointerCapture_ = nullptr;
      auto targets = pointerTargets_;
      for (auto& [prio, t] : targets) {
        if (t->OnPointerPress(ev.position)) {
          pointerCapture_ = t;
          break;
        }
      }
    } else if (ev.phase == PointerPhase::Move) {
      input_.position = ev.position;
      if (pointerCapture_ && input_.held) pointerCapture_->OnPointerMove(ev.position);
    } else {
      if (sawUp) break;
      sawUp = true;
      input_.up = true;
      input_.held = false;
      input_.position = ev.position;
      if (PointerTarget* cap = pointerCapture_) {
        pointerCapture_ = nullptr;
        cap->OnPointerRelease(ev.position);
      }
    }
  }
  pointerQueue_.erase(pointerQueue_.begin(), pointerQueue_.begin() + static_cast<long>(consumed));

  size_t k = 0;
  std::map<Key, bool> seen;
  for (; k < keyQueue_.size(); ++k) {
    auto [key, down] = keyQueue_[k];
    if (seen.count(key)) break;
    seen[key] = true;
    if (down) {
      input_.keyDown[key] = true;
      input_.keyHeld[key] = true;
    } else {
      input_.keyUp[key] = true;
      input_.keyHeld[key] = false;
    }
  }
  keyQueue_.erase(keyQueue_.begin(), keyQueue_.begin() + static_cast<long>(k));
}

// ---------------------------------------------------------------- application

void Runtime::SetPaused(bool paused) {
  paused_ = paused;
  auto list = components_;
  for (Component* c : list) {
    if (c->destroyed_ || !c->awoken_) continue;
    GUARDED("OnApplicationPause", c, c->OnApplicationPause(paused));
  }
}

void Runtime::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  auto list = components_;
  for (Component* c : list) {
    if (c->destroyed_ || !c->awoken_) continue;
    GUARDED("OnApplicationQuit", c, c->OnApplicationQuit());
  }
}

// ---------------------------------------------------------------- scenes

void Runtime::RegisterScene(int buildIndex, std::string name, std::function<void()> build) {
  scenes_[buildIndex] = SceneInfo{buildIndex, std::move(name), std::move(build)};
}

void Runtime::LoadScene(int buildIndex) {
  if (!scenes_.count(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  pendingScene_ = buildIndex;
}

void Runtime::LoadScene(const std::string& name) {
  for (auto& [idx, info] : scenes_)
    if (info.name == name) {
      LoadScene(idx);
      return;
    }
  Log::Error("Scene '" + name + "' is not registered");
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (!scenes_.count(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    op->isDone = true;
    return op;
  }
  asyncLoads_.emplace_back(op, buildIndex);
  return op;
}

void Runtime::LoadSceneNow(int buildIndex) {
  if (!scenes_.count(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  DoSceneSwitch(buildIndex);
}

std::string Runtime::activeSceneName() const {
  auto it = scenes_.find(activeScene_);
  return it == scenes_.end() ? std::string() : it->second.name;
}

void Runtime::DoSceneSwitch(int buildIndex) {
  for (RuntimeExtension* e : std::vector<RuntimeExtension*>(extensionOrder_)) e->OnSceneUnloading();
  auto roots = roots_;
  for (SceneObject* r : roots)
    if (!r->dead_ && !r->keepAlive_) DestroyImmediate(r);
  activeScene_ = buildIndex;
  auto it = scenes_.find(buildIndex);
  if (it != scenes_.end() && it->second.build) {
    try {
      it->second.build();
    } catch (const std::exception& e) {
      Log::Exception("Exception while building scene " + it->second.name + ": " + e.what());
    }
  }
  for (RuntimeExtension* e : std::vector<RuntimeExtension*>(extensionOrder_)) e->OnSceneLoaded(buildIndex);
  auto listeners = sceneLoaded;
  for (auto& cb : listeners) {
    try {
      cb(buildIndex);
    } catch (const std::exception& e) {
      Log::Exception(std::string("Exception in a scene-loaded listener: ") + e.what());
    }
  }
}

// ---------------------------------------------------------------- routines

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  RoutineState* s = p.state;
  if (p.parent) {
    if (s) s->current = p.parent;
    return p.parent;
  }
  if (s) {
    s->done = true;
    if (p.error) s->error = p.error;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  h_.promise().parent = parent;
  h_.promise().state = parent.promise().state;
  if (h_.promise().state) h_.promise().state->current = h_;
  return h_;
}

void RoutineState::SetWait(WaitKind k, double t) {
  Runtime& rt = Runtime::Get();
  kind = k;
  until = t;
  waitFrame = rt.time().frameCount;
  waitSerial = rt.NextWaitSerial();
  predicate = nullptr;
}

void WaitSeconds::await_suspend(RoutineHandle h) const {
  h.promise().state->SetWait(WaitKind::Scaled, Runtime::Get().time().time + seconds);
}

void WaitSecondsRealtime::await_suspend(RoutineHandle h) const {
  h.promise().state->SetWait(WaitKind::Realtime, Runtime::Get().time().unscaledTime + seconds);
}

void WaitUntil::await_suspend(RoutineHandle h) const {
  RoutineState* s = h.promise().state;
  s->SetWait(WaitKind::Until);
  s->predicate = predicate;
  s->expectTrue = true;
}

void WaitWhile::await_suspend(RoutineHandle h) const {
  RoutineState* s = h.promise().state;
  s->SetWait(WaitKind::Until);
  s->predicate = predicate;
  s->expectTrue = false;
}

RoutineId Runtime::StartRoutine(Component* owner, Routine routine, std::string name) {
  if (!routine.valid()) return {};
  if (!owner || !owner->live_ || owner->destroyed_) {
    Log::Warning("Routine '" + name + "' could not start: " +
                 (owner ? "the component " + Describe(owner) + " is inactive" : std::string("no owner")));
    return {};
  }
  auto s = std::make_unique<RoutineState>();
  s->id = nextRoutineId_++;
  s->name = std::move(name);
  s->owner = owner;
  s->root = routine.release();
  s->current = s->root;
  s->root.promise().state = s.get();
  RoutineState* raw = s.get();
  routines_.push_back(std::move(s));
  RoutineId id{raw->id};
  StepRoutine(raw);
  return id;
}

void Runtime::StepRoutine(RoutineState* s) {
  RoutineState* prev = runningRoutine_;
  runningRoutine_ = s;
  s->running = true;
  s->kind = WaitKind::None;
  s->current.resume();
  s->running = false;
  runningRoutine_ = prev;
  if (s->done || s->stopRequested) FinishRoutine(s);
}

void Runtime::FinishRoutine(RoutineState* s) {
  if (s->error) {
    try {
      std::rethrow_exception(s->error);
    } catch (const std::exception& e) {
      Log::Exception("Exception in routine '" + s->name + "' of " + Describe(s->owner) + ": " + e.what());
    } catch (...) {
      Log::Exception("Unknown exception in routine '" + s->name + "' of " + Describe(s->owner));
    }
    s->error = nullptr;
  }
  if (s->root) {
    s->root.destroy();
    s->root = {};
  }
  s->done = true;
  s->owner = nullptr;
}

void Runtime::StopRoutine(Component* owner, RoutineId id) {
  for (auto& s : routines_) {
    if (s->id != id.value || s->owner != owner || s->done) continue;
    if (s->running) s->stopRequested = true;
    else FinishRoutine(s.get());
  }
}

void Runtime::StopRoutines(Component* owner, const std::string* name) {
  for (auto& s : routines_) {
    if (s->owner != owner || s->done) continue;
    if (name && s->name != *name) continue;
    if (s->running) s->stopRequested = true;
    else FinishRoutine(s.get());
  }
}

bool Runtime::IsRoutineRunning(RoutineId id) const {
  for (auto& s : routines_)
    if (s->id == id.value) return !s->done && !s->stopRequested;
  return false;
}

void Runtime::ResumeRoutines(WaitKind phase) {
  unsigned long long serialAtStart = waitSerial_;
  int frame = time_.frameCount;
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineState* s = routines_[i].get();
    if (s->done || s->running || s->stopRequested || s->waitSerial > serialAtStart) continue;
    bool resume = false;
    if (phase == WaitKind::FixedStep) {
      resume = s->kind == WaitKind::FixedStep;
    } else if (phase == WaitKind::EndOfFrame) {
      resume = s->kind == WaitKind::EndOfFrame;
    } else {
      if (frame <= s->waitFrame) continue;
      switch (s->kind) {
        case WaitKind::NextFrame: resume = true; break;
        case WaitKind::Scaled: resume = time_.time >= s->until - 1e-9; break;
        case WaitKind::Realtime: resume = time_.unscaledTime >= s->until - 1e-9; break;
        case WaitKind::Until: {
          bool v = false;
          try {
            v = s->predicate ? s->predicate() : true;
          } catch (const std::exception& e) {
            Log::Exception("Exception in a routine wait predicate of " + Describe(s->owner) + ": " + e.what());
            v = s->expectTrue;
          }
          resume = v == s->expectTrue;
          break;
        }
        default: break;
      }
    }
    if (resume) StepRoutine(s);
  }
  // Drop finished states.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) { return s->done && !s->running; });
}

// ---------------------------------------------------------------- statics

float Time::deltaTime() {
  auto& t = Runtime::Get().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Runtime::Get().time().unscaledDeltaTime; }
float Time::time() {
  auto& t = Runtime::Get().time();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() { return static_cast<float>(Runtime::Get().time().unscaledTime); }
double Time::timeAsDouble() { return Runtime::Get().time().time; }
double Time::unscaledTimeAsDouble() { return Runtime::Get().time().unscaledTime; }
float Time::fixedDeltaTime() { return Runtime::Get().time().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(Runtime::Get().time().fixedTime); }
float Time::timeScale() { return Runtime::Get().time().timeScale; }
void Time::set_timeScale(float s) { Runtime::Get().time().timeScale = std::max(0.0f, s); }
int Time::frameCount() { return Runtime::Get().time().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(Runtime::Get().time().realtimeSinceStartup); }

WallClock& Clock() { return Runtime::Get().clock(); }
Random& Rand() { return Runtime::Get().random(); }

bool Input::GetMouseButtonDown(int b) { return b == 0 && Runtime::Get().input().down; }
bool Input::GetMouseButton(int b) { return b == 0 && Runtime::Get().input().held; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && Runtime::Get().input().up; }
Vec2 Input::mousePosition() { return Runtime::Get().input().position; }
bool Input::GetKeyDown(Key k) { return Runtime::Get().input().keyDown.count(k) > 0; }
bool Input::GetKey(Key k) {
  auto& m = Runtime::Get().input().keyHeld;
  auto it = m.find(k);
  return it != m.end() && it->second;
}
bool Input::GetKeyUp(Key k) { return Runtime::Get().input().keyUp.count(k) > 0; }
std::string Input::inputString() { return Runtime::Get().input().text; }
void Input::QueuePointer(PointerPhase phase, Vec2 screen) { Runtime::Get().pointerQueue().push_back({phase, screen}); }
void Input::QueueKey(Key k, bool down) { Runtime::Get().keyQueue().emplace_back(k, down); }
void Input::QueueText(const std::string& text) { Runtime::Get().textQueue() += text; }
void Input::QueueTap(Vec2 screen) {
  QueuePointer(PointerPhase::Down, screen);
  QueuePointer(PointerPhase::Up, screen);
}
void Input::AddPointerTarget(PointerTarget* t, int priority) { Runtime::Get().AddPointerTarget(t, priority); }
void Input::RemovePointerTarget(PointerTarget* t) {
  if (Runtime::Exists()) Runtime::Get().RemovePointerTarget(t);
}

}  // namespace engine
