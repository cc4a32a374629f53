/*
 * Keeps the global runtime and moves components from attachment through Awake, OnEnable, Start and
 * the per-frame callbacks to OnDestroy. Activation runs Awake and OnEnable straight away, while
 * Start is queued in pendingStarts_ for Frame to flush. Destruction marks objects dead first and
 * parks their memory in graveyards until CompactComponents, so the raw pointers in components_
 * stay usable during a frame's passes. Callbacks may add, disable or destroy objects in the middle
 * of a loop, which is why the loops recheck flags and work on copies or indices.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/internal/RuntimeHooks.h"

namespace engine {
namespace {
Runtime* gRuntime = nullptr;
}  // namespace

std::string internal::RuntimeHooks::Describe(const Component* c) {
  if (!c) return "?";
  std::string type = c->typeName();
  if (type.empty()) type = typeid(*c).name();
  return type + " on '" + c->gameObject().name() + "'";
}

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
  // gRuntime is still set while the destructor runs, so an OnDestroy handler calling Get reaches
  // the dying runtime instead of creating a new one.
  delete gRuntime;
  gRuntime = nullptr;
}

Runtime::Runtime(RuntimeOptions options)
    : options_(options), clock_(std::make_unique<SystemClock>()), random_(options.seed) {
  screenWidth = options.screenWidth;
  screenHeight = options.screenHeight;
  // Set here as well as in Get and Reset, so a Runtime constructed directly is also the one Get
  // returns.
  gRuntime = this;
}

Runtime::~Runtime() {
  // Destroy everything while the runtime (and its extensions) still answer.
  auto roots = roots_;
  for (SceneObject* r : roots) DestroyImmediate(r);
  // A coroutine handle does not free its frame, so frames still held are destroyed by hand.
  // FinishRoutine empties root, which keeps a finished one from being freed twice.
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

// Must be called while an exception is being handled: the bare throw below picks that exception up
// again, and with none active it would end the process.
void Runtime::ReportFailure(const char* what, const Component* c) {
  std::string where = std::string(what) + (c ? " of " + internal::RuntimeHooks::Describe(c) : std::string());
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception("Exception in " + where + ": " + e.what());
  } catch (...) {
    Log::Exception("Unknown exception in " + where);
  }
}

template <class Hook>
void Runtime::ForEachExtension(const char* what, Hook hook) {
  // A hook may create another extension: each pass walks a snapshot of the list.
  for (RuntimeExtension* e : std::vector<RuntimeExtension*>(extensionOrder_)) Guard(what, nullptr, [&] { hook(e); });
}

// ---------------------------------------------------------------- extensions

void Runtime::AddExtension(std::type_index type, std::unique_ptr<RuntimeExtension> ext) {
  RuntimeExtension* raw = ext.get();
  extensions_[type] = std::move(ext);
  extensionOrder_.push_back(raw);
  // Being stable, the sort keeps creation order among equals: with orders 0 and 10 present, a new
  // 0 lands between them.
  std::stable_sort(extensionOrder_.begin(), extensionOrder_.end(),
                   [](RuntimeExtension* a, RuntimeExtension* b) { return a->order() < b->order(); });
}

// ---------------------------------------------------------------- objects

SceneObject* Runtime::CreateObject(std::string name, Transform* parent, bool constructing) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject());
  SceneObject* raw = obj.get();
  raw->set_name(std::move(name));
  // A child of an object under construction is under construction too, so its components stay
  // silent until FinishConstruction.
  raw->constructing_ = constructing || (parent && parent->gameObject().constructing_);
  raw->ownedIndex_ = owned_.size();
  owned_.push_back(std::move(obj));
  auto t = std::make_unique<Transform>();
  raw->transform_ = t.get();
  t->owner_ = raw;
  // The Transform counts as already awoken and started, so it gets neither callback. It is always
  // component 0 here, which is why the callback loops begin at index 1.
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
  // The component is already listed, but its callbacks wait until FinishConstruction or
  // OnActiveChanged activates the object.
  if (o->constructing_ || !o->activeInHierarchy_) return;
  ActivateComponent(c);
}

void Runtime::ActivateComponent(Component* c) {
  if (c->destroyed_) return;
  SceneObject* o = c->owner_;
  if (!c->awoken_) {
    // Set before the call, so an activation triggered from within Awake does not run it again.
    // Awake does not depend on enabled_.
    c->awoken_ = true;
    Guard("Awake", c, [&] { c->Awake(); });
    if (c->destroyed_ || !o->activeInHierarchy_) return;
  }
  if (c->enabled_ && !c->live_) {
    c->live_ = true;
    Guard("OnEnable", c, [&] { c->OnEnable(); });
  }
  // OnEnable may have disabled the component again, hence the second look at live_; startQueued_
  // prevents a duplicate entry when it is toggled before the flush.
  if (c->live_ && !c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
  }
}

void Runtime::Deactivate(Component* c) {
  if (!c->live_) return;
  // Cleared first, so a nested Deactivate from OnDisable does nothing and no routine can be
  // started on the component from there.
  c->live_ = false;
  StopRoutines(c, nullptr);
  Guard("OnDisable", c, [&] { c->OnDisable(); });
}

void Runtime::OnEnabledChanged(Component* c) {
  SceneObject* o = c->owner_;
  if (o->constructing_ || !o->activeInHierarchy_ || c->destroyed_) return;
  if (c->enabled_) ActivateComponent(c);
  else Deactivate(c);
}

// Lists parents before their children. OnActiveChanged and FinishConstruction rely on this order,
// as each object's active flag is computed from its parent's updated one.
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
    // An object whose own activeSelf_ is false stays off when its parent turns on, and so lands in
    // neither list.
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
    // An earlier callback may have destroyed this object or switched it off again.
    if (o->constructing_ || o->dead_ || !o->activeInHierarchy_) continue;
    Activate(o);
  }
}

void Runtime::Activate(SceneObject* o) {
  // The size is read again on each turn, so components added by an Awake or OnEnable are reached
  // too; ActivateComponent skips stages already done.
  for (size_t i = 1; i < o->components_.size(); ++i) {
    if (o->dead_ || !o->activeInHierarchy_) return;
    ActivateComponent(o->components_[i].get());
  }
}

void Runtime::FinishConstruction(SceneObject* root) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(root, subtree);
  // The whole subtree leaves construction and gets its flags before any Awake runs, so the first
  // handler sees its siblings and children in their final state.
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
  // Due on the scaled clock: a delay of 1.5 at time 3.0 gives 4.5, and a time scale of 0 holds it
  // back. Negative delays count as 0.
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
      // Set before OnDestroy, so a nested destroy from the handler does not call it twice.
      // Components that never awoke get no OnDestroy.
      c->destroyed_ = true;
      StopRoutines(c, nullptr);
      if (c->awoken_) Guard("OnDestroy", c, [&] { c->OnDestroy(); });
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
      // Fills the gap with the last object instead of shifting the rest. With five owned and idx
      // 1, the object in slot 4 moves to slot 1, its ownedIndex_ becomes 1, and the vector shrinks
      // to four. ownedIndex_ must keep matching the slot or a later Kill would miss its object.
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
  // Destroying a Transform destroys its whole object.
  if (dynamic_cast<Transform*>(c)) {
    Kill(c->owner_);
    return;
  }
  Deactivate(c);
  // Deactivate ran OnDisable, which may itself have destroyed this component.
  if (!c->destroyed_) {
    c->destroyed_ = true;
    StopRoutines(c, nullptr);
    if (c->awoken_) Guard("OnDestroy", c, [&] { c->OnDestroy(); });
  }
  c->MarkDead();
  auto& v = c->owner_->components_;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->get() == c) {
      // Parked rather than freed, because components_ and a running pass may still hold the raw
      // pointer.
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
  // Taken out first, so entries added by handlers go to a fresh queue and do not disturb this
  // loop.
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
  // Has to precede the graveyard clears: the test reads destroyed_ from components whose memory
  // those clears release.
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  componentsHaveHoles_ = false;
  graveyard_.clear();
  componentGraveyard_.clear();
}

// ---------------------------------------------------------------- frame

void Runtime::FlushStarts() {
  // An index loop, because a Start may attach components that append to this queue; they are
  // started in the same flush.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].get();
    if (!c) continue;
    // Cleared even when Start is not run now, so that a component disabled before the flush can be
    // queued again once enabled.
    c->startQueued_ = false;
    if (c->started_ || !c->live_) continue;
    c->started_ = true;
    Guard("Start", c, [&] { c->Start(); });
  }
  pendingStarts_.clear();
}

void Runtime::ForEachLive(void (Component::*fn)()) {
  // Components attached during the pass lie beyond n and wait for a later one.
  size_t n = components_.size();
  const bool update = fn == &Component::Update, fixed = fn == &Component::FixedUpdate,
             late = fn == &Component::LateUpdate;
  const char* what = update ? "Update" : fixed ? "FixedUpdate" : late ? "LateUpdate" : "OnGUI";
  const Component::Callback callback = update  ? Component::kUpdate
                                       : fixed ? Component::kFixedUpdate
                                       : late  ? Component::kLateUpdate
                                               : Component::kOnGUI;
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c->live_ || !c->started_ || c->destroyed_ || !c->Hears(callback)) continue;
    Guard(what, c, [&] { (c->*fn)(); });
  }
}

void Runtime::RunFixedSteps() {
  double target = time_.time;
  int steps = 0;
  // Steps while a whole one fits: with fixedTime 1.00, a step of 0.02 and time 1.05, it runs 1.02
  // and 1.04 and carries 0.01 over to later frames. The cap of 16 bounds the work after a long
  // frame.
  while (time_.fixedTime + time_.fixedDeltaTime <= target + 1e-9 && steps < 16) {
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = true;
    ForEachLive(&Component::FixedUpdate);
    ForEachExtension("a fixed-step hook", [](RuntimeExtension* e) { e->OnFixedStep(); });
    time_.inFixedStep = false;
    ResumeRoutines(WaitKind::FixedStep);
    // Lets components created in this step get their Start before the next step's FixedUpdate.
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
  // The cap applies to scaled time alone. With a maximum of 0.1 and timeScale 2, a 0.5 second
  // frame adds 0.5 to unscaledTime but 0.2 to time.
  float scaled = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = scaled;
  time_.time += scaled;

  ProcessInput();
  ForEachExtension("an input hook", [](RuntimeExtension* e) { e->OnInput(); });
  FlushStarts();
  RunFixedSteps();
  FlushStarts();
  ForEachLive(&Component::Update);
  ResumeRoutines(WaitKind::NextFrame);
  ForEachExtension("a post-update hook", [](RuntimeExtension* e) { e->OnPostUpdate(); });
  FlushStarts();
  ForEachLive(&Component::LateUpdate);
  ForEachLive(&Component::OnGUI);
  ResumeRoutines(WaitKind::EndOfFrame);
  ProcessDestroys();
  CompactComponents();

  // Scene switches asked for this frame.
  for (size_t i = 0; i < asyncLoads_.size();) {
    auto& [op, index] = asyncLoads_[i];
    // Progress goes 0.3, 0.6, 0.9 over three frames, and the switch can come on the fourth at the
    // earliest.
    if (op->progress < 0.9f) {
      op->progress = std::min(0.9f, op->progress + 0.3f);
      ++i;
      continue;
    }
    if (!op->allowSceneActivation) {
      ++i;
      continue;
    }
    // Copied and erased before the switch, because op and index refer into asyncLoads_ and the
    // scene build may queue another load. i stays put, as the next entry has moved into this slot.
    auto done = op;
    int idx = index;
    asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
    DoSceneSwitch(idx);
    done->progress = 1;
    done->isDone = true;
    for (auto& cb : done->completed) Guard("a scene-load completion callback", nullptr, cb);
  }
  if (pendingScene_ >= 0) {
    int idx = pendingScene_;
    // Cleared before the switch, so a LoadScene made while building is kept for the next frame.
    pendingScene_ = -1;
    DoSceneSwitch(idx);
  }

  ForEachExtension("a render hook", [](RuntimeExtension* e) { e->OnRender(); });
}

void Runtime::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void Runtime::RunSeconds(float seconds) {
  double end = time_.unscaledTime + seconds - 1e-6;
  // Bounds the loop when the frame delta is 0 and unscaledTime never reaches the end.
  int guard = 0;
  while (time_.unscaledTime < end && guard++ < 10000000) Frame();
}

bool Runtime::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Frame();
  }
  // Tests once more after the last frame, so a condition met by that frame still counts; with
  // maxFrames 0 this is the sole test.
  return pred();
}

// ---------------------------------------------------------------- application

void Runtime::SetPaused(bool paused) {
  paused_ = paused;
  // A handler may attach components and reallocate components_, so the loop walks a copy. Disabled
  // components are told too, provided they have awoken.
  auto list = components_;
  for (Component* c : list) {
    if (c->destroyed_ || !c->awoken_) continue;
    Guard("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); });
  }
}

void Runtime::Quit() {
  if (quitRequested_) return;
  // Set before the handlers run, so a nested Quit returns at once. Frame does not look at it; the
  // caller driving the frames has to.
  quitRequested_ = true;
  auto list = components_;
  for (Component* c : list) {
    if (c->destroyed_ || !c->awoken_) continue;
    Guard("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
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
  // The map is ordered by build index, so the lowest index wins when names repeat.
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
    // An unknown index still yields an operation, already done and not queued, so its completed
    // callbacks are not run.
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
  ForEachExtension("a scene-unloading hook", [](RuntimeExtension* e) { e->OnSceneUnloading(); });
  auto roots = roots_;
  for (SceneObject* r : roots)
    if (!r->dead_ && !r->keepAlive_) DestroyImmediate(r);
  // Set before the build, so code running in it already sees the new scene as active.
  activeScene_ = buildIndex;
  auto it = scenes_.find(buildIndex);
  if (it != scenes_.end() && it->second.build) {
    std::string what = "the build of scene " + it->second.name;
    Guard(what.c_str(), nullptr, it->second.build);
  }
  ForEachExtension("a scene-loaded hook", [buildIndex](RuntimeExtension* e) { e->OnSceneLoaded(buildIndex); });
  // Copied because a listener may add to sceneLoaded while being called.
  auto listeners = sceneLoaded;
  for (auto& cb : listeners) Guard("a scene-loaded listener", nullptr, [&] { cb(buildIndex); });
}

}  // namespace engine
