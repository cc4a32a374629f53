// The spawner in a level: its record, its emission along its down direction, passes and
// loops, stops and restores (also while it waits to begin).
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "tests/game/fluids/FluidKit.h"

namespace {

using namespace fluidtest;

class SpawnerTest : public FluidTest {
 protected:
  // Takes the first spawner found, so a level with a spawner must be playing: front() on an empty
  // list is undefined.
  Hydrel::Hydrel_Spawner* Only() { return All<Hydrel::Hydrel_Spawner>().front(); }
};

TEST_F(SpawnerTest, TheLevelRecordSetsCountAndSpeedAndTheDropsLeaveOneByOne) {
  ASSERT_TRUE(Play({Spawner("Water", 0, 3, 40, 12)}));
  Hydrel::Hydrel_Spawner* s = Only();
  EXPECT_EQ(s->WaterDropsObjects.size(), 40u);
  EXPECT_EQ(s->AllBallsCount(), 40);
  // Emission may have begun during Play, so the test measures the increase and not the total.
  int before = s->DropsUsed;
  rt().RunSeconds(0.5f);
  EXPECT_NEAR(s->DropsUsed - before, 10, 2);  // one per 0.05 s
  // Forty drops at 0.05 s need 2 s; with the half second above, 3 s have passed.
  rt().RunSeconds(2.5f);
  EXPECT_EQ(ActiveDrops(s), 40);
  // Saved as text after the base keys.
  JsonNode r = s->SaveData();
  EXPECT_EQ(r["particalesCount"].Value(), "40");
  EXPECT_EQ(r["speed"].Value(), "12");
}

TEST_F(SpawnerTest, ADropLeavesAlongTheRotatedDownDirection) {
  ASSERT_TRUE(Play({Spawner("Water", 0, 3, 5, 12, 90)}));
  Hydrel::Hydrel_Spawner* s = Only();
  s->Restore();
  // Without gravity the velocity read after a frame is the emission's own, with no fall added to
  // y.
  s->GravityScale = 0;
  s->Spawn(s->DefaultCount);
  rt().Frame();
  MetaballParticleClass* d = s->Drop(0);
  ASSERT_TRUE(d && d->Active());
  engine::Vec2 v = d->gameObject().GetComponent<engine::Rigidbody2D>()->velocity();
  EXPECT_NEAR(v.x, 12, 0.5f);  // down (0, -1) turned 90° is +x
  EXPECT_NEAR(v.y, 0, 0.5f);
}

TEST_F(SpawnerTest, WithoutLoopThePassEndsOnceAndASecondSpawnWaitsForARestore) {
  ASSERT_TRUE(Play({Spawner("Water", 0, 3, 6, 2)}));
  Hydrel::Hydrel_Spawner* s = Only();
  int ends = 0;
  s->OnSpawnerAboutEnd.AddListener([&](engine::SceneObject*, engine::SceneObject*) { ++ends; });
  // Six drops take about 0.3 s, so the pass has ended well within this second.
  rt().RunSeconds(1);
  EXPECT_EQ(ends, 1);
  // The spawner still says it is spawning after its pass has ended, and the Spawn below has no
  // effect until Restore.
  EXPECT_TRUE(s->IsSpawning());
  // One drop is switched off as a marker: if the pass ran again, it would be active.
  s->WaterDropsObjects[0]->GetComponent<MetaballParticleClass>()->set_Active(false);
  s->Spawn();
  rt().RunSeconds(0.5f);
  EXPECT_FALSE(s->Drop(0)->Active()) << "a finished pass is not re-run";
  s->Restore();
  EXPECT_EQ(ActiveDrops(s), 0);
  EXPECT_EQ(s->DropsUsed, 0);
  EXPECT_EQ(s->DefaultCount, 6);
  s->Spawn();
  rt().RunSeconds(1);
  EXPECT_EQ(ActiveDrops(s), 6);
}

TEST_F(SpawnerTest, AStopOrRestoreDuringTheInitialWaitIsHonoured) {
  ASSERT_TRUE(Play({Spawner("Water", 0, 3, 6, 2)}));
  Hydrel::Hydrel_Spawner* s = Only();
  for (bool restore : {false, true}) {
    SCOPED_TRACE(restore ? "restore" : "stop");
    s->Restore();
    rt().Frame();
    // The last argument is the wait before the first drop; 0.2 s later the spawner is still
    // waiting, which is when the stop or restore comes.
    s->Spawn(6, s->transform().position(), {0, 0}, 0.5f);
    rt().RunSeconds(0.2f);
    if (restore) s->Restore();
    else s->StopSpawning();
    // Long enough for the 0.5 s wait and six drops, so zero active drops means the emission was
    // cancelled, not just late.
    rt().RunSeconds(1);
    EXPECT_EQ(ActiveDrops(s), 0);
    // And a new emission is not blocked by the one that was stopped.
    s->Spawn(6, s->transform().position(), {0, 0}, 0.1f);
    rt().RunSeconds(1);
    EXPECT_EQ(ActiveDrops(s), 6);
  }
}

TEST_F(SpawnerTest, AFillerSpawnerRefusesToEmit) {
  ASSERT_TRUE(Play({Spawner("Water", 0, 3, 6, 2)}));
  Hydrel::Hydrel_Spawner* s = Only();
  s->Restore();
  // Set after Restore, so the drops from the level's own start are already gone when the refusal
  // is checked.
  s->HydrelEmissionType = Hydrel::Hydrel_Spawner::EmissionType::FillerCollider;
  s->Spawn();
  rt().RunSeconds(0.5f);
  EXPECT_EQ(ActiveDrops(s), 0);
  EXPECT_FALSE(s->IsSpawning());
  EXPECT_TRUE(log.Contains("You're trying spawn particles in a Filler type"));
}

}  // namespace
