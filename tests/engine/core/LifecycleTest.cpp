/*
 * Checks the order in which the runtime calls component hooks, and when objects come into being,
 * go away or survive a scene change. Probe components append their hook names to one global list,
 * which the tests compare with the exact sequence expected. Creating or activating an object runs
 * some hooks at once, while others wait for a frame, so most tests compare the list before and
 * after stepping the runtime. Further tests cover exceptions, scene loading, lookups and the
 * application-wide pause and quit calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {
// Shared by all probes, so calls from different objects land in one sequence. It outlives the
// fixture and is therefore emptied in SetUp.
std::vector<std::string> gCalls;

// The prefix is read when a hook runs, not when the probe is built, so changing id between two
// hooks shows which of them ran before the change.
struct Probe : Component {
  std::string id;
  explicit Probe(std::string i = "p") : id(std::move(i)) {}
  void Awake() override { gCalls.push_back(id + ".Awake"); }
  void OnEnable() override { gCalls.push_back(id + ".OnEnable"); }
  void Start() override { gCalls.push_back(id + ".Start"); }
  void Update() override { gCalls.push_back(id + ".Update"); }
  void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { gCalls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
};

// Creates another object during its Update and fills it before Start runs.
struct Loader : Component {
  Ref<SceneObject> made;
  void Update() override {
    // The reference doubles as a flag: once set, later updates create nothing more.
    if (made) return;
    SceneObject* o = SceneObject::Create("loaded");
    // Awake and OnEnable run inside this call, so they are logged under the old id; Start comes
    // later and sees the new one.
    auto* p = o->AddComponent<Probe>("loaded");
    p->id = "filled";  // a loader fills objects between creation and Start
    made = o;
  }
};

struct Thrower : Component {
  int updates = 0;
  void Update() override {
    // Counts before throwing, so the total shows how often the update was entered, not how often
    // it completed.
    ++updates;
    throw std::runtime_error("boom");
  }
};

struct Counter : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

class LifecycleTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Emptied after the base setup, so nothing logged earlier can show up in a test's sequence.
    gCalls.clear();
  }
};
}  // namespace

TEST_F(LifecycleTest, CreationEnableStartUpdateInOrder) {
  SceneObject* o = SceneObject::Create("a");
  o->AddComponent<Probe>("a");
  // Awake and OnEnable have run by the time AddComponent returns; Start waits for the next frame.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  Runtime::Get().Frame();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForCreationHooks) {
  SceneObject* parent = SceneObject::Create("parent");
  parent->SetActive(false);
  SceneObject* child = SceneObject::Create("child", &parent->transform());
  child->AddComponent<Probe>("c");
  // The child itself was not switched off. An inactive ancestor is enough to hold back even Awake,
  // and activating that ancestor runs both hooks without a frame.
  EXPECT_TRUE(gCalls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(gCalls.back(), "c.OnDisable");
}

TEST_F(LifecycleTest, StartRunsAfterASameFrameLoadFilledTheObject) {
  SceneObject::Create("loader")->AddComponent<Loader>();
  Runtime::Get().Frame();
  // Start and LateUpdate of the new object come in the frame it was made, after it was filled.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"loaded.Awake", "loaded.OnEnable", "filled.Start", "filled.LateUpdate"}));
  gCalls.clear();
  Runtime::Get().Frame();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"filled.Update", "filled.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsStartUntilEnabled) {
  SceneObject* o = SceneObject::Create("a");
  auto* p = o->AddComponent<Probe>("a");
  // Disabling before the first frame holds Start back. Enabling later repeats OnEnable but not
  // Awake, and Start then runs ahead of the first Update.
  p->set_enabled(false);
  Runtime::Get().Frame();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  gCalls.clear();
  p->set_enabled(true);
  Runtime::Get().Frame();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DeferredDestroyKeepsObjectUntilEndOfFrame) {
  SceneObject* o = SceneObject::Create("a");
  auto* p = o->AddComponent<Probe>("a");
  // These references turn false once their target is destroyed, whereas the raw pointers o and p
  // would dangle after the second frame.
  Ref<Probe> ref(p);
  Ref<SceneObject> oref(o);
  Runtime::Get().Frame();
  // Destroy only marks the object; it can still be found by name until the next frame has ended.
  Destroy(o);
  EXPECT_TRUE(ref);  // still alive this frame
  EXPECT_EQ(Find("a"), o);
  Runtime::Get().Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(oref);
  EXPECT_EQ(Find("a"), nullptr);
  EXPECT_EQ(gCalls.back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, ImmediateDestroyIsGoneAtOnceWithSubtree) {
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b", &a->transform());
  b->AddComponent<Probe>("b");
  Ref<SceneObject> rb(b);
  // Destroying the parent takes the child along at once, with no frame run. The child still gets
  // OnDisable before OnDestroy.
  DestroyImmediate(a);
  EXPECT_FALSE(rb);
  EXPECT_EQ(Find("b"), nullptr);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.OnDisable", "b.OnDestroy"}));
  // A new object with the same name is found instead of the old one.
  SceneObject* again = SceneObject::Create("b");
  EXPECT_EQ(Find("b"), again);
  Runtime::Get().Frame();
}

TEST_F(LifecycleTest, DestroyWithDelayUsesScaledTime) {
  SceneObject* o = SceneObject::Create("a");
  Ref<SceneObject> r(o);
  Destroy(o, 0.5f);
  // 0.4 s is short of the 0.5 s delay; the further 0.2 s makes 0.6 and passes it.
  Runtime::Get().RunSeconds(0.4f);
  EXPECT_TRUE(r);
  Runtime::Get().RunSeconds(0.2f);
  EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, ExceptionInOneComponentDoesNotStopTheFrame) {
  int exceptions = 0;
  // The listener holds a reference to the local counter, so it is removed before the test returns.
  int token = Log::AddListener([&](LogType t, const std::string& m, const std::string&) {
    if (t == LogType::Exception && m.find("boom") != std::string::npos) ++exceptions;
  });
  auto* t = SceneObject::Create("bad")->AddComponent<Thrower>();
  auto* c = SceneObject::Create("good")->AddComponent<Counter>();
  Runtime::Get().RunFrames(3);
  Log::RemoveListener(token);
  // A throwing component is not switched off: it is updated in all three frames and logs an
  // exception each time, while its neighbour keeps the same count.
  EXPECT_EQ(t->updates, 3);
  EXPECT_EQ(c->updates, 3);
  EXPECT_EQ(exceptions, 3);
}

TEST_F(LifecycleTest, KeptAliveObjectsSurviveASceneLoad) {
  Runtime& rt = Runtime::Get();
  rt.RegisterScene(0, "A", [] { SceneObject::Create("fromA"); });
  rt.RegisterScene(1, "B", [] { SceneObject::Create("fromB"); });
  // Switches scenes within the call, unlike LoadScene below, which leaves the old scene in place
  // until the frame ends.
  rt.LoadSceneNow(0);
  SceneObject* keep = SceneObject::Create("keep");
  // Without this, keep would belong to scene A and go away together with fromA.
  keep->DontDestroyOnLoad();
  rt.LoadScene(1);
  EXPECT_NE(Find("fromA"), nullptr);  // the switch happens at the end of the frame
  rt.Frame();
  EXPECT_EQ(Find("fromA"), nullptr);
  EXPECT_NE(Find("fromB"), nullptr);
  EXPECT_EQ(Find("keep"), keep);
  EXPECT_EQ(rt.activeSceneIndex(), 1);
}

TEST_F(LifecycleTest, AsyncLoadHoldsActivationUntilAllowed) {
  Runtime& rt = Runtime::Get();
  rt.RegisterScene(0, "A", [] {});
  rt.RegisterScene(1, "B", [] { SceneObject::Create("fromB"); });
  rt.LoadSceneNow(0);
  auto op = rt.LoadSceneAsync(1);
  // Must be set before the first frame, or the load could finish. While it is false, progress
  // stops at 0.9 however many frames pass, and the scene's setup function does not run.
  op->allowSceneActivation = false;
  rt.RunFrames(10);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(Find("fromB"), nullptr);
  op->allowSceneActivation = true;
  rt.Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(Find("fromB"), nullptr);
}

TEST_F(LifecycleTest, LookupsByTypeTagAndName) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* hidden = SceneObject::Create("hidden", &root->transform());
  // The hidden child comes first, so a search that forgot to skip inactive objects would return
  // its counter instead of c.
  hidden->AddComponent<Counter>();
  hidden->SetActive(false);
  SceneObject* shown = SceneObject::Create("shown", &root->transform());
  shown->set_tag("Player");
  auto* c = shown->AddComponent<Counter>();
  EXPECT_EQ(root->GetComponentInChildren<Counter>(), c);
  // Passing true includes inactive objects, and the earlier sibling then wins.
  EXPECT_EQ(root->GetComponentInChildren<Counter>(true), hidden->GetComponent<Counter>());
  EXPECT_EQ(FindObjectOfType<Counter>(), c);
  EXPECT_EQ(FindWithTag("Player"), shown);
  EXPECT_EQ(Find("root/shown"), shown);
  EXPECT_EQ(Find("hidden"), nullptr);
  // The search upwards begins at the object itself, so shown finds its own counter.
  EXPECT_EQ(shown->GetComponentInParent<Counter>(), c);
}

TEST_F(LifecycleTest, PauseAndQuitReachEveryComponent) {
  struct App : Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  auto* a = SceneObject::Create("app")->AddComponent<App>();
  // No frame is run in this test: pause, resume and quit reach the component inside these calls.
  Runtime::Get().SetPaused(true);
  Runtime::Get().SetPaused(false);
  Runtime::Get().Quit();
  EXPECT_EQ(a->seen, (std::vector<std::string>{"pause", "resume", "quit"}));
  // Quit raises a flag and leaves the component alive, which is why a can still be read above.
  EXPECT_TRUE(Runtime::Get().quitRequested());
}
