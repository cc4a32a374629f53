/*
 * Checks the object pool: copies of a template are spawned, recycled and handed out again, for
 * live objects as well as templates loaded from resources. Calls go mostly through PoolExtensions,
 * while the tests read the manager behind it to see which copies wait in a pool and which are out.
 * A copy returns to its template's queue only if the pool tracks it; other copies are destroyed on
 * recycling. Destruction comes in two forms, at once or at the end of the frame, so several tests
 * run a frame before they look.
 */
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "framework/PoolManager.h"

using namespace engine;
using Zeph::PoolExtensions;
using Zeph::PoolManager;
using Zeph::PoolTemplate;
using Settings = Zeph::Logs::Settings;

namespace {

// Shared by all copies and tests, so SetUp empties it.
std::vector<std::string> gEvents;

// A poolable effect that reports what it is told, and whether it was active then.
struct Spark : Component, Zeph::IPoolable {
  void OnSpawnCallback() override {
    gEvents.push_back(std::string("spawn:") + (gameObject().activeInHierarchy() ? "on" : "off"));
  }
  void OnRecycleCallback() override {
    gEvents.push_back(std::string("recycle:") + (gameObject().activeInHierarchy() ? "on" : "off"));
  }
};

// Live objects are copied through their registered types.
ComponentType<Spark> kSpark("Spark");

class PoolTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    gEvents.clear();
    // A live template kept out of the way, as a designer's template object is.
    live = SceneObject::Create("Stone");
    // The template is inactive, yet its copies must come out active; the first test checks that.
    live->SetActive(false);
  }
  // The manager is made on first use, so a test that needs to know whether it exists asks
  // Initialized() instead.
  PoolManager& pool() { return *PoolManager::Instance(); }
  SceneObject* live = nullptr;
};

}  // namespace

TEST_F(PoolTest, FirstSpawnMakesAPoolAndARecycledCopyIsReused) {
  SceneObject* a = PoolExtensions::Spawn(live, Vec3{1, 2, 0});
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(pool().HasPooled(live));
  EXPECT_TRUE(pool().HasSpawned(a));
  EXPECT_EQ(a->transform().position(), (Vec3{1, 2, 0}));
  PoolExtensions::Recycle(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(&a->transform().parent()->gameObject(), &pool().gameObject());
  EXPECT_EQ(pool().PooledCount(live), 1u);
  // Counted after recycling, so an unchanged number shows that the next spawn made no new object.
  size_t objects = rt().objectCount();
  EXPECT_EQ(PoolExtensions::Spawn(live), a);
  EXPECT_EQ(rt().objectCount(), objects) << "reused, not instantiated";
}

TEST_F(PoolTest, RegisterPoolFillsUpAndNeverShrinks) {
  PoolExtensions::RegisterPool(live, 3);
  // The size is a level to fill up to, not a number to add: asking for 3 twice leaves 3, asking
  // for 5 adds two, and asking for 1 removes nothing.
  PoolExtensions::RegisterPool(live, 3);
  EXPECT_EQ(pool().PooledCount(live), 3u);
  PoolExtensions::RegisterPool(live, 5);
  EXPECT_EQ(pool().PooledCount(live), 5u);
  PoolExtensions::RegisterPool(live, 1);
  EXPECT_EQ(pool().PooledCount(live), 5u);
  PoolExtensions::RegisterPool(PoolTemplate(), 4);  // no template: nothing
}

TEST_F(PoolTest, ReuseIsFirstInFirstOut) {
  SceneObject* a = PoolExtensions::Spawn(live);
  SceneObject* b = PoolExtensions::Spawn(live);
  SceneObject* c = PoolExtensions::Spawn(live);
  // Recycled in the order a, b, c and expected back in that order. A stack would return c first.
  PoolExtensions::Recycle(a);
  PoolExtensions::Recycle(b);
  PoolExtensions::Recycle(c);
  EXPECT_EQ(PoolExtensions::Spawn(live), a);
  EXPECT_EQ(PoolExtensions::Spawn(live), b);
  EXPECT_EQ(PoolExtensions::Spawn(live), c);
}

TEST_F(PoolTest, DestroyedCopiesInAPoolAreSkipped) {
  PoolExtensions::RegisterPool(live, 3);
  SceneObject* first = PoolExtensions::Spawn(live);
  // The used copy goes to the back of the queue, behind the two that were never out.
  PoolExtensions::Recycle(first);
  // Pool now: copy2, copy3, first. Destroy copy2 at once and copy3 at the end of the frame.
  std::vector<SceneObject*> parked;
  // The pointers are collected first, because destroying a child changes the list being walked.
  for (Transform* t : pool().transform().children()) parked.push_back(&t->gameObject());
  ASSERT_EQ(parked.size(), 3u);
  DestroyImmediate(parked[0]);
  // No frame runs before the spawn, so this copy still exists but is already marked for
  // destruction. The pool must pass over it as well as the one that is gone.
  Destroy(parked[1]);
  EXPECT_EQ(PoolExtensions::Spawn(live), first);
}

TEST_F(PoolTest, CopiesThatDiedWithTheirSceneAreForgotten) {
  // Levels hand out copies that go with the level instead of coming back.
  for (int level = 0; level < 8; ++level) {
    SceneObject* scene = SceneObject::Create("Level");
    for (int i = 0; i < 1000; ++i) PoolExtensions::Spawn(live, &scene->transform(), Vec3{}, true);
    DestroyImmediate(scene);
  }
  // The eight levels spawned 8000 copies and none came back. Staying under this limit means the
  // manager drops its records of dead copies as it goes.
  EXPECT_LE(pool().SpawnedCount(), 5000u);
  SceneObject* kept = PoolExtensions::Spawn(live);
  EXPECT_TRUE(pool().HasSpawned(kept));
  PoolExtensions::Recycle(kept);
  EXPECT_EQ(PoolExtensions::Spawn(live), kept);
}

TEST_F(PoolTest, UntrackedCopyIsDestroyedByRecycle) {
  // The line checked at the end is written only with the switch on, and the fixture turns it off.
  Settings::LogEnable = true;
  // The false asks for no pool. As the template is not poolable either, the copy is not tracked
  // and Recycle has nowhere to put it.
  SceneObject* copy = PoolExtensions::Spawn(live, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(pool().HasPooled(live)) << "not poolable and no pool asked for";
  EXPECT_FALSE(pool().HasSpawned(copy));
  Ref<SceneObject> ref(copy);
  PoolExtensions::Recycle(copy);
  EXPECT_TRUE(ref) << "destroyed at the end of the frame";
  rt().RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(log.Has("[PoolManager] Destroy 'Stone(Clone)' cause of it never register with pooled."));
}

TEST_F(PoolTest, ObjectThePoolNeverHandedOutIsDestroyed) {
  SceneObject* stray = SceneObject::Create("Stray");
  Ref<SceneObject> ref(stray);
  // An object from outside is treated like an untracked copy: destroyed, not adopted into a pool.
  PoolExtensions::Recycle(stray);
  rt().RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(log.Contains("never register")) << "the line needs framework logging";
}

TEST_F(PoolTest, PoolableTemplatesAreTrackedAndToldWhileActive) {
  // A component with the IPoolable interface is enough to make the whole template poolable.
  live->AddComponent<Spark>();
  SceneObject* a = PoolExtensions::Spawn(live, false);
  EXPECT_TRUE(pool().HasSpawned(a)) << "poolable: tracked without asking for a pool";
  PoolExtensions::Recycle(a);
  EXPECT_EQ(PoolExtensions::Spawn(live, false), a);
  // Every callback sees an active object, so the spawn call comes after switching on and the
  // recycle call before switching off. The reused copy is told again.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"spawn:on", "recycle:on", "spawn:on"}));
  EXPECT_TRUE(pool().IsRegistered(live));
}

TEST_F(PoolTest, ResourceTemplatesAndTheirPoolableMark) {
  PoolTemplate drop = PoolTemplate::Resource("Pool/Drop");
  PoolTemplate pebble = PoolTemplate::Resource("Pool/Pebble");  // a template naming Drop
  PoolTemplate rock = PoolTemplate::Resource("Pool/Rock");
  EXPECT_TRUE(PoolManager::IsPoolable(drop));
  EXPECT_TRUE(PoolManager::IsPoolable(pebble));
  EXPECT_FALSE(PoolManager::IsPoolable(rock));
  // Poolable templates count as registered before a single copy has been made.
  EXPECT_TRUE(pool().IsRegistered(drop));
  EXPECT_FALSE(pool().IsRegistered(rock));

  SceneObject* d = PoolExtensions::Spawn(drop, false);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->name(), "Drop(Clone)");
  EXPECT_TRUE(pool().HasSpawned(d));
  SceneObject* r = PoolExtensions::Spawn(rock, false);
  EXPECT_FALSE(pool().HasSpawned(r));
  PoolExtensions::Recycle(d);
  EXPECT_EQ(PoolExtensions::Spawn(drop), d);
  // A template that cannot be found gives null, not an empty object.
  EXPECT_EQ(PoolExtensions::Spawn(PoolTemplate::Resource("Pool/Missing")), nullptr);
}

TEST_F(PoolTest, SpawnWithAParentPlacesInTheWorldAndScalesLocally) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->transform().set_position({10, 0, 0});
  parent->transform().set_localScale({2, 2, 2});
  parent->transform().set_eulerAngles({0, 0, 90});
  Quat rot = Quat::Euler(0, 0, 30);
  // Position and rotation are meant in the world, so the parent's offset, turn and scale must not
  // show in them: the copy stands at {3, 4, 0} and is turned by 30 degrees, not 120. The scale is
  // the local one and stays 0.5 under a parent scaled by 2.
  SceneObject* c = PoolExtensions::Spawn(live, &parent->transform(), Vec3{3, 4, 0}, Vec3{0.5f, 0.5f, 0.5f}, rot);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->transform().parent(), &parent->transform());
  Vec3 p = c->transform().position();
  EXPECT_NEAR(p.x, 3, 1e-4);
  EXPECT_NEAR(p.y, 4, 1e-4);
  EXPECT_NEAR(c->transform().eulerAngles().z, 30, 1e-3);
  EXPECT_EQ(c->transform().localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
}

TEST_F(PoolTest, ComponentFormsSpawnTheComponentsObject) {
  auto* spark = live->AddComponent<Spark>();
  Spark* copy = PoolExtensions::Spawn(spark, Vec3{0, 1, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, spark);
  EXPECT_EQ(copy->transform().position(), (Vec3{0, 1, 0}));
  PoolExtensions::Recycle(copy);
  // The pool belongs to the component's object, so the same template can be asked for through
  // either.
  EXPECT_EQ(pool().PooledCount(live), 1u);
  Settings::LogEnable = true;
  // The cast picks the component form; a bare nullptr would not say which overload is meant.
  EXPECT_EQ(PoolExtensions::Spawn(static_cast<Spark*>(nullptr)), nullptr);
  EXPECT_TRUE(log.Has("[PoolManager] Cannot spawn a null object. Return value=null"));
  EXPECT_EQ(PoolExtensions::Spawn(PoolTemplate()), nullptr);
  EXPECT_TRUE(log.Has("[PoolManager] Cannot spawn a null prefab!"));
}

TEST_F(PoolTest, RecycleAllSkipsCopiesDestroyedWhileOut) {
  SceneObject* a = PoolExtensions::Spawn(live);
  SceneObject* b = PoolExtensions::Spawn(live);
  SceneObject* c = PoolExtensions::Spawn(live);
  // Destroyed behind the pool's back while it was out, so RecycleAll meets a record without an
  // object. The other two return in the order they were spawned.
  DestroyImmediate(b);
  pool().RecycleAll(live);
  EXPECT_EQ(pool().SpawnedCount(), 0u);
  EXPECT_EQ(pool().PooledCount(live), 2u);
  EXPECT_EQ(PoolExtensions::Spawn(live), a);
  EXPECT_EQ(PoolExtensions::Spawn(live), c);
}

TEST_F(PoolTest, UnRegisterAndDestroyAll) {
  PoolExtensions::RegisterPool(live, 2);
  // Leaves one copy waiting and one out, so that unregistering has to deal with both.
  SceneObject* out = PoolExtensions::Spawn(live);
  Ref<SceneObject> outRef(out);
  PoolExtensions::UnRegisterPool(live);
  EXPECT_TRUE(pool().HasPooled(live)) << "the template keeps an empty pool";
  EXPECT_EQ(pool().PooledCount(live), 0u);
  rt().RunFrames(1);
  EXPECT_FALSE(outRef) << "the copy that was out came back and was destroyed";

  SceneObject* again = PoolExtensions::Spawn(live);
  Ref<SceneObject> againRef(again);
  // Reaches copies that are still out, too, and clears their records.
  pool().DestroyAll();
  rt().RunFrames(1);
  EXPECT_FALSE(againRef);
  EXPECT_EQ(pool().SpawnedCount(), 0u);
}

TEST_F(PoolTest, PooledCopiesSurviveASceneLoad) {
  rt().RegisterScene(1, "Home", [] {});
  PoolTemplate drop = PoolTemplate::Resource("Pool/Drop");
  PoolExtensions::RegisterPool(drop, 2);
  rt().LoadSceneNow(1);
  ASSERT_TRUE(PoolManager::Initialized());
  EXPECT_EQ(pool().PooledCount(drop), 2u);
  SceneObject* d = PoolExtensions::Spawn(drop);
  EXPECT_NE(d, nullptr);
}

TEST_F(PoolTest, PoolRegisterFillsAtAwakeOrStart) {
  SceneObject* o = SceneObject::Create("Register");
  // Switched off before the component is added, so its fields can be filled in before it wakes.
  o->SetActive(false);
  auto* reg = o->AddComponent<Zeph::PoolRegister>();
  reg->startupPoolMode = Zeph::PoolRegister::StartupPoolMode::Start;
  // The middle entry has no template and must be skipped without stopping the one after it.
  reg->pools = {{PoolTemplate::Resource("Pool/Drop"), 2}, {PoolTemplate(), 9}, {live, 1}};
  o->SetActive(true);
  EXPECT_FALSE(PoolManager::Initialized()) << "nothing before its first start";
  rt().RunFrames(1);
  EXPECT_EQ(pool().PooledCount(PoolTemplate::Resource("Pool/Drop")), 2u);
  EXPECT_EQ(pool().PooledCount(live), 1u);
  Ref<SceneObject> ref(o);
  // Empties the pools it filled and also destroys the object it sits on, which is gone after the
  // next frame.
  reg->UnRegisterPools();
  rt().RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(pool().PooledCount(live), 0u);
}

TEST_F(PoolTest, PoolRegisterReadsItsEntriesFromATemplate) {
  json t = json::parse(R"({"name": "Pools", "components": [{"type": "PoolRegister", "startupPoolMode": 1,
                            "pools": [{"prefab": "Pool/Drop", "size": 3}]}]})");
  // No frame runs before the count is read, so with this mode the pools are filled during
  // Instantiate itself.
  Instantiate(t);
  EXPECT_EQ(pool().PooledCount(PoolTemplate::Resource("Pool/Drop")), 3u);
}
