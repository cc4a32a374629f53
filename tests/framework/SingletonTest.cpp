/*
 * Puts the singleton base classes through their whole life: component kinds that live on scene
 * objects, plain objects, and data assets. Instance returns the stored object or, depending on the
 * kind, finds, creates or loads one. For components the creation step Awake registers the object,
 * turns away duplicates and leads to OnAwake, and destroying the object clears the registration.
 * The stored instance belongs to the class, so the tests use a separate small type for each kind
 * and judge the outcome by awake counts, log lines and the number of scene objects.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/Singleton.h"
#include "FrameworkTest.h"

using namespace engine;
using Settings = Zeph::Logs::Settings;

namespace {

// Counts OnAwake calls of both free kinds together. It is a plain global, so SetUp has to clear it
// for each test.
int gAwakes = 0;

struct FreeMgr : Zeph::SingletonFree<FreeMgr> {
  void OnAwake() override { ++gAwakes; }
};
struct FreeAliveMgr : Zeph::SingletonFreeAlive<FreeAliveMgr> {
  void OnAwake() override { ++gAwakes; }
};
struct BindMgr : Zeph::SingletonBind<BindMgr> {};
struct BindAliveMgr : Zeph::SingletonBindAlive<BindAliveMgr> {};
// The class name is part of the resource path, as in Prefabs/MissingMgr/MissingMgr, so renaming
// one of these types also changes which template it loads.
struct PrefabMgr : Zeph::SingletonResourcesPrefab<PrefabMgr> {};
struct PrefabAliveMgr : Zeph::SingletonResourcesPrefabAlive<PrefabAliveMgr> {};
struct NoCompMgr : Zeph::SingletonResourcesPrefab<NoCompMgr> {};
struct MissingMgr : Zeph::SingletonResourcesPrefab<MissingMgr> {};

// Stands in for the scene-local managers that replace the creation step.
struct LocalMgr : Zeph::SingletonBind<LocalMgr> {
  // Does not call the base step, so a LocalMgr neither registers itself nor looks for duplicates
  // when it is created.
  void Awake() override {}
};

// Constructed at namespace scope, so the type is registered under its name before a test runs.
ComponentType<PrefabMgr> kPrefabMgr("PrefabMgr");
ComponentType<PrefabAliveMgr> kPrefabAliveMgr("PrefabAliveMgr");

struct Plain : Zeph::Singleton<Plain> {
  int initialized = 0;
  int disposed = 0;
  int value = 3;  // a declared initial value Initialize can see
  // Takes its number from value inside Initialize. It is 3 only if Initialize runs after the
  // object is fully constructed; a call from the base constructor would come before value was set.
  int seen = 0;
  void Initialize() override {
    ++initialized;
    seen = value;
  }
  void OnDispose() override { ++disposed; }
};

struct EmptyData : Zeph::SingletonScriptable<EmptyData> {
  int initialized = 0;
  void Initialize() override { ++initialized; }
};

struct ScriptData : Zeph::SingletonResourcesScriptable<ScriptData> {
  int count = 0;
  std::string label;
  int initialized = 0;
  void Initialize() override { ++initialized; }
};
// Lists the fields that are filled from the asset by name. A field left out, such as initialized,
// is not part of the data.
DataType<ScriptData> kScriptData("ScriptData", [](auto& f) {
  f("count", &ScriptData::count);
  f("label", &ScriptData::label);
});

// Registered like ScriptData but with no asset at its path, so a failed load is down to the path
// and not to an unknown type.
struct MissingData : Zeph::SingletonResourcesScriptable<MissingData> {};
DataType<MissingData> kMissingData("MissingData");

class SingletonTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    gAwakes = 0;
    rt().RegisterScene(1, "Home", [] {});
    rt().RegisterScene(2, "Level", [] {});
  }
};

// One row for each kind. The kinds are unrelated types with static members, so lambdas wrap the
// calls to let one loop handle them all.
struct KindCase {
  const char* kind;
  bool keptAlive;
  std::function<void()> place;  // what the scene must hold first
  std::function<Component*()> instance;
  std::function<bool()> initialized;
};

}  // namespace

TEST_F(SingletonTest, KindsComeToLifeAndSurviveSceneLoadsAsTheirKindSays) {
  std::vector<KindCase> cases = {
      {"Free", false, [] {}, [] { return FreeMgr::Instance(); }, [] { return FreeMgr::Initialized(); }},
      {"FreeAlive", true, [] {}, [] { return FreeAliveMgr::Instance(); }, [] { return FreeAliveMgr::Initialized(); }},
      {"Bind", false, [] { SceneObject::Create("Holder")->AddComponent<BindMgr>(); },
       [] { return BindMgr::Instance(); }, [] { return BindMgr::Initialized(); }},
      {"BindAlive", true, [] { SceneObject::Create("Holder")->AddComponent<BindAliveMgr>(); },
       [] { return BindAliveMgr::Instance(); }, [] { return BindAliveMgr::Initialized(); }},
      {"ResourcesPrefab", false, [] {}, [] { return PrefabMgr::Instance(); }, [] { return PrefabMgr::Initialized(); }},
      {"ResourcesPrefabAlive", true, [] {}, [] { return PrefabAliveMgr::Instance(); },
       [] { return PrefabAliveMgr::Initialized(); }},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    // Clears the objects of the row before. The scene is registered again after it because the
    // reset starts from a new runtime.
    Runtime::Reset();
    rt().RegisterScene(1, "Home", [] {});
    EXPECT_FALSE(c.initialized());
    EXPECT_EQ(rt().objectCount(), 0u) << "Initialized never creates";
    // Fills the scene for the bind kinds, which do not create an object themselves. This has to
    // come after the check that Initialized alone leaves the scene empty.
    c.place();
    Component* first = c.instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(c.initialized());
    EXPECT_EQ(c.instance(), first);
    // Counted before the load, so a kept-alive kind can be shown to be neither lost nor doubled by
    // it.
    size_t objects = rt().objectCount();
    rt().LoadSceneNow(1);
    EXPECT_EQ(c.initialized(), c.keptAlive);
    if (c.keptAlive) {
      EXPECT_EQ(c.instance(), first);
      EXPECT_EQ(rt().objectCount(), objects);
    }
  }
}

TEST_F(SingletonTest, FreeKindCreatesAnObjectNamedAfterTheClass) {
  FreeMgr* m = FreeMgr::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject().name(), "FreeMgr");
  EXPECT_EQ(gAwakes, 1);
  EXPECT_FALSE(m->gameObject().keptAlive());
  EXPECT_TRUE(FreeAliveMgr::Instance()->gameObject().keptAlive());
}

TEST_F(SingletonTest, FreeKindFindsOneAlreadyInTheScene) {
  auto* placed = SceneObject::Create("Placed")->AddComponent<FreeMgr>();
  // The placed component registered itself when it was added, so no second object named after the
  // class appears.
  EXPECT_EQ(FreeMgr::Instance(), placed);
  EXPECT_EQ(rt().objectCount(), 1u);
}

TEST_F(SingletonTest, DuplicateIsDestroyedAtOnceAndTheFirstStaysStored) {
  Settings::CoreLogEnable = true;
  auto* first = SceneObject::Create("A")->AddComponent<FreeMgr>();
  SceneObject* second = SceneObject::Create("B");
  // A Ref turns false once its object is gone. The raw pointer must not be used after the next
  // line, which destroys what it points to.
  Ref<SceneObject> secondRef(second);
  second->AddComponent<FreeMgr>();
  EXPECT_FALSE(secondRef) << "destroyed immediately, not at the end of the frame";
  EXPECT_EQ(gAwakes, 1) << "the duplicate's OnAwake does not run";
  EXPECT_TRUE(log.Has("[SingletonMono][FreeMgr] Initialized multiple times"));
  // The destroyed duplicate leaves the stored instance alone.
  EXPECT_TRUE(FreeMgr::Initialized());
  EXPECT_EQ(FreeMgr::Instance(), first);
  EXPECT_EQ(rt().objectCount(), 1u);
}

TEST_F(SingletonTest, DestroyingTheInstanceClearsIt) {
  FreeMgr* m = FreeMgr::Instance();
  // Destroying the whole object destroys its component too, and that clears the stored instance.
  // The next read then creates a new one, which brings the awake count to 2.
  DestroyImmediate(&m->gameObject());
  EXPECT_FALSE(FreeMgr::Initialized());
  FreeMgr* again = FreeMgr::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(gAwakes, 2);
}

TEST_F(SingletonTest, KeptAliveCopyInAReloadedSceneIsDestroyedAsADuplicate) {
  int built = 0;
  rt().RegisterScene(1, "Home", [&] {
    ++built;
    SceneObject::Create("FromScene")->AddComponent<FreeAliveMgr>();
  });
  // The scene's builder places the manager and its creation step registers it, so the Instance
  // call below only returns it.
  rt().LoadSceneNow(1);
  FreeAliveMgr* first = FreeAliveMgr::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(gAwakes, 1);
  // The first manager survives the load while the builder places another copy. That copy goes as a
  // duplicate before its OnAwake, so two builds still count one awake.
  rt().LoadSceneNow(1);
  EXPECT_EQ(built, 2);
  EXPECT_EQ(gAwakes, 1);
  EXPECT_EQ(FreeAliveMgr::Instance(), first);
  EXPECT_EQ(FindObjectsOfType<FreeAliveMgr>().size(), 1u);
  // Gives destruction that waits for the end of a frame the chance to happen, so the survivor is
  // checked after it.
  rt().RunFrames(2);
  EXPECT_TRUE(first->IsAlive());
}

TEST_F(SingletonTest, BindWithoutASceneObjectLogsOnEveryReadWhateverTheSwitches) {
  EXPECT_EQ(BindMgr::Instance(), nullptr);
  EXPECT_EQ(BindMgr::Instance(), nullptr);
  // A null result is not remembered: each read tries again and logs again, even though no log
  // switch was turned on.
  EXPECT_EQ(log.Count("[SingletonMono][BindMgr] must be added to scene before run! Instance=null"), 2);
  EXPECT_EQ(rt().objectCount(), 0u);
}

TEST_F(SingletonTest, ResourceTemplateWithoutTheComponentLeavesNoCopies) {
  EXPECT_EQ(NoCompMgr::Instance(), nullptr);
  EXPECT_EQ(NoCompMgr::Instance(), nullptr);
  // The template loads but lacks the component, so each read makes a copy and has to remove it
  // again. An object count of 0 shows that none is left behind.
  EXPECT_EQ(log.Count("[SingletonMono][NoCompMgr] Component not found in object: Prefabs/NoCompMgr/NoCompMgr!"), 2);
  EXPECT_EQ(rt().objectCount(), 0u);
}

TEST_F(SingletonTest, ResourceTemplateThatIsMissingLogsItsPath) {
  EXPECT_EQ(MissingMgr::ResourcePath(), "Prefabs/MissingMgr/MissingMgr");
  EXPECT_EQ(MissingMgr::Instance(), nullptr);
  EXPECT_TRUE(log.Has("[SingletonMono][MissingMgr] Wrong resources path: Prefabs/MissingMgr/MissingMgr!"));
}

TEST_F(SingletonTest, ResourceTemplateIsInstantiatedWithoutSearchingTheScene) {
  auto* placed = SceneObject::Create("Placed")->AddComponent<PrefabMgr>();
  // The placed one registered itself in its creation step.
  EXPECT_EQ(PrefabMgr::Instance(), placed);
  DestroyImmediate(&placed->gameObject());
  // With the placed one gone, the read falls through to the template. The name ending in "(Clone)"
  // tells an instantiated copy from an object placed by hand.
  PrefabMgr* loaded = PrefabMgr::Instance();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->gameObject().name(), "PrefabMgr(Clone)");
}

TEST_F(SingletonTest, ReplacedCreationStepIsFoundByTheSceneSearch) {
  auto* local = SceneObject::Create("Camera")->AddComponent<LocalMgr>();
  EXPECT_FALSE(LocalMgr::Initialized()) << "not registered when created";
  // Nothing is registered, so Instance falls back to searching the scene for the type.
  EXPECT_EQ(LocalMgr::Instance(), local);
  SceneObject::Create("Other")->AddComponent<LocalMgr>();
  EXPECT_EQ(FindObjectsOfType<LocalMgr>().size(), 2u) << "not checked for duplicates";
}

TEST_F(SingletonTest, LifeCycleLinesFollowTheCoreSwitch) {
  // Creates and destroys one instance with the switches off, the same steps that are logged
  // further down.
  DestroyImmediate(&FreeMgr::Instance()->gameObject());
  EXPECT_EQ(log.size(), 0u) << "nothing with the switches off";

  Settings::CoreLogEnable = true;
  FreeMgr* m = FreeMgr::Instance();
  DestroyImmediate(&m->gameObject());
  EXPECT_TRUE(log.Has("[SingletonMono][FreeMgr] Initialized. KeepAlive=False"));
  EXPECT_TRUE(log.Has("[SingletonMono][FreeMgr] Destroyed."));
  FreeAliveMgr::Instance();
  EXPECT_TRUE(log.Has("[SingletonMono][FreeAliveMgr] Initialized. KeepAlive=True"));
}

TEST_F(SingletonTest, PlainSingletonDisposesOnceAndComesBackFresh) {
  Settings::CoreLogEnable = true;
  EXPECT_FALSE(Plain::Initialized());
  Plain* p = Plain::Instance();
  EXPECT_TRUE(Plain::Initialized());
  EXPECT_EQ(p->initialized, 1);
  EXPECT_EQ(p->seen, 3);
  EXPECT_TRUE(log.Has("[Singleton][Plain] Initialized"));
  p->Dispose();
  // The second call must do nothing: OnDispose and the log line are both counted once.
  p->Dispose();
  EXPECT_EQ(p->disposed, 1) << "the old object stays readable";
  EXPECT_EQ(log.Count("[Singleton][Plain] Destroyed."), 1);
  EXPECT_FALSE(Plain::Initialized());
  Plain* fresh = Plain::Instance();
  // The old object has not been freed, so its address cannot be reused and the comparison is
  // meaningful.
  EXPECT_NE(fresh, p);
  EXPECT_EQ(fresh->initialized, 1);
  // This object does not belong to a scene. Left alive, it would make the Initialized check at the
  // top fail when the test is repeated in one process.
  fresh->Dispose();
}

TEST_F(SingletonTest, DataAssetKinds) {
  Settings::CoreLogEnable = true;
  // This kind needs no asset: it starts as a blank object, and Initialize runs once on the first
  // read.
  EmptyData* e = EmptyData::Instance();
  EXPECT_EQ(e->initialized, 1);
  EXPECT_EQ(EmptyData::Instance(), e);
  EXPECT_TRUE(log.Has("[SingletonScriptable][EmptyData] Initialized."));
  e->Dispose();
  EXPECT_TRUE(log.Has("[SingletonScriptable][EmptyData] Destroyed."));
  EXPECT_FALSE(EmptyData::Initialized());

  EXPECT_EQ(ScriptData::ResourcePath(), "Scriptable/ScriptData/ScriptData");
  ScriptData* d = ScriptData::Instance();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->count, 7);
  EXPECT_EQ(d->label, "seven");
  EXPECT_EQ(d->initialized, 1);
  EXPECT_TRUE(log.Has("[SingletonResourcesScriptable][ScriptData] Initialized."));
  d->count = 99;  // the instance is a copy: the loaded asset keeps its values
  EXPECT_EQ(Resources::LoadData<ScriptData>(ScriptData::ResourcePath())->count, 7);
  d->Dispose();
  // Disposing drops the changed copy, so the next read copies the asset again and the 99 is gone.
  EXPECT_EQ(ScriptData::Instance()->count, 7);
  ScriptData::Instance()->Dispose();
}

TEST_F(SingletonTest, MissingDataAssetLogsOnlyWithLoggingOn) {
  EXPECT_EQ(MissingData::Instance(), nullptr);
  EXPECT_FALSE(log.Contains("[SingletonResourcesScriptable][MissingData] Wrong resources path"));
  // The general switch governs this line, not the core switch the life-cycle lines follow. The
  // read fails with null either way.
  Settings::LogEnable = true;
  EXPECT_EQ(MissingData::Instance(), nullptr);
  EXPECT_TRUE(log.Has("[SingletonResourcesScriptable][MissingData] Wrong resources path: "
                      "Scriptable/MissingData/MissingData!"));
}
