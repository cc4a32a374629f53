// Drops meeting each other: water poured onto magma turns both to pooled stones, which
// leave their spawners' slots and come back from the pool clean.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderSystem.h"
#include "framework/PoolManager.h"
#include "tests/game/fluids/FluidKit.h"

namespace {

using namespace fluidtest;

// Follows drops that turn to stone, first many at once in a cup of magma and water, then a single
// one signalled by hand. In both cases the spawner's slots must go on holding live drops that name
// it as their SpawnerParent. The second test also follows the dead drop until it is switched off
// and ready for reuse.
class DropTest : public FluidTest {};

TEST_F(DropTest, WaterPouredOntoMagmaMakesStones) {
  std::vector<std::string> records = Cup(-1.5f, 1.5f, -3, 0);
  records.push_back(Spawner("Magma", 0, -1, 30, 3));
  records.push_back(Spawner("Water", 0, 3, 30, 3));
  ASSERT_TRUE(Play(records, 1));
  ASSERT_TRUE(rt().RunUntil([&] { return DropStones() >= 6; }, 600));
  for (ObjectStone* s : All<ObjectStone>()) {
    // The parent check covers only stones scaled to 0.16; those of another size are passed over.
    if (std::abs(s->transform().localScale().x - 0.16f) > 1e-4f) continue;
    EXPECT_EQ(s->transform().parent(), &manager->LevelGo()->transform()) << "stones go with the level";
  }
  EXPECT_GT(Heard("MagmaCollision"), 0);
  rt().RunSeconds(1);
  // The picture is written only when the variable is set, and no check depends on it.
  if (const char* dir = std::getenv("PINWORKS_FLUID_SHOTS")) {
    engine::RenderSystem::Get().RenderNow();
    engine::RenderSystem::Get().WritePng(std::string(dir) + "/Stones.png");
  }
  // Every slot still holds a drop of its own spawner; none is dead or shared.
  std::set<engine::SceneObject*> seen;
  for (Hydrel::Hydrel_Spawner* s : All<Hydrel::Hydrel_Spawner>()) {
    EXPECT_EQ(s->WaterDropsObjects.size(), 30u);
    EXPECT_GE(s->DropsUsed, 0);
    EXPECT_LE(s->DropsUsed, 30);
    for (size_t i = 0; i < s->WaterDropsObjects.size(); ++i) {
      MetaballParticleClass* d = s->Drop(i);
      ASSERT_TRUE(d);
      EXPECT_FALSE(d->Dead);
      EXPECT_EQ(d->SpawnerParent.get(), s);
      // The set spans both spawners, so insert reports false for a drop held twice, even in slots
      // of different spawners.
      EXPECT_TRUE(seen.insert(&d->gameObject()).second);
    }
  }
}

TEST_F(DropTest, ADeadDropStopsAtItsNextContactAndReturnsToThePoolSwitchedOff) {
  ASSERT_TRUE(Play({Spawner("Water", 0, 3, 4, 2)}));
  rt().RunSeconds(0.5f);
  Hydrel::Hydrel_Spawner* s = All<Hydrel::Hydrel_Spawner>().front();
  MetaballParticleClassWater* w = dynamic_cast<MetaballParticleClassWater*>(s->Drop(0));
  ASSERT_TRUE(w && w->Active());
  // The object and the count are noted before the burn, because the slot gets another drop and
  // DropsUsed falls by one.
  engine::SceneObject* old = &w->gameObject();
  int used = s->DropsUsed;
  w->OnBurn();
  // A drop that reacted twice would leave a second stone and lower the count again.
  w->OnBurn();  // a second signal changes nothing
  EXPECT_EQ(DropStones(), 1);
  EXPECT_NE(s->WaterDropsObjects[0].get(), old) << "the slot holds a fresh drop";
  EXPECT_FALSE(s->Drop(0)->Active());
  EXPECT_EQ(s->DropsUsed, used - 1);
  engine::Vec3 at = old->transform().position();
  ObjectStone* stone = All<ObjectStone>().front();
  EXPECT_NEAR(stone->transform().position().y, at.y + 0.1f, 0.05f);
  rt().RunSeconds(0.4f);
  // The drop is switched off, not destroyed, so it can still be read here. Its dead mark and
  // spawner link must be cleared and its body dynamic again, or the next user would inherit them.
  EXPECT_FALSE(w->Dead);
  EXPECT_FALSE(w->Active());
  EXPECT_FALSE(old->activeSelf());
  EXPECT_EQ(w->SpawnerParent.get(), nullptr);
  EXPECT_EQ(old->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Dynamic);
}

}  // namespace
