// The hero among the real sword and gold of the level objects, placed in a level: it
// finds them on the item layer, walks to them and takes them; gold it cannot take now
// stays in the level until it can.
#include <gtest/gtest.h>

#include "game/objects/Chest.h"
#include "game/objects/SmallObjects.h"
#include "tests/game/characters/CharacterKit.h"

namespace {

using chartest::CharacterTest;
using chartest::Record;
using chartest::Recorder;

std::string Gold(float x) { return Record("CoinPile", x, 0.3f, {{"SizeX", "0.6"}, {"SizeY", "0.1"}, {"number", "5"}}); }

class LevelTreasureTest : public CharacterTest {
 protected:
  std::vector<ObjectPileOfGold*> Piles(size_t record) {
    CoinPile* pile = Part<CoinPile>(record);
    return pile ? pile->gameObject().GetComponentsInChildren<ObjectPileOfGold>(true) : std::vector<ObjectPileOfGold*>{};
  }
  int Lying(size_t record) {
    int n = 0;
    for (ObjectPileOfGold* g : Piles(record)) n += g->gameObject().activeInHierarchy() ? 1 : 0;
    return n;
  }
};

TEST_F(LevelTreasureTest, TheHeroFindsTheSwordWalksToItAndTakesIt) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Weapon", 2.5f, 0.1f)}, "Enemy"));
  HeroBase* hero = Hero();
  auto* sword = Part<Weapon>(2);
  ASSERT_TRUE(hero && sword);
  int before = hero->HeroAttack()->CurrentAttackPriority();
  hero->FindTarget(true, false);
  EXPECT_EQ(hero->Target(), &sword->transform());
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return hero->isEquipWeapon; }, 600));
  EXPECT_FALSE(sword->gameObject().activeSelf());
  EXPECT_EQ(hero->HeroAttack()->CurrentAttackPriority(), before + sword->attackPoint);
  EXPECT_GT(HeroX(), 1.0f);
}

TEST_F(LevelTreasureTest, TheHeroWalksToTheGoldTakesItAndWinsTheLevel) {
  ASSERT_TRUE(PlayOnFloor(0, {Gold(2.5f)}, "Coin"));
  HeroBase* hero = Hero();
  rt().RunSeconds(0.5f);  // the coins settle on the floor
  ASSERT_EQ(Lying(2), 5);
  hero->FindTarget(true, false);
  ASSERT_TRUE(hero->Target());
  EXPECT_TRUE(hero->Target()->gameObject().GetComponent<ObjectPileOfGold>());
  Recorder<EventKey::EffectToObject> outcomes;
  Recorder<EventKey::EndGame> end;
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return !end.empty(); }, 600));
  EXPECT_TRUE(end.last().isWin);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, Condition::Coin);
  EXPECT_EQ(outcomes.last().Interactive, Interactive::Rescure);
  EXPECT_LT(Lying(2), 5);
  EXPECT_TRUE(hero->preFinish);
  // The winning end draws in the rest.
  rt().RunSeconds(3);
  EXPECT_EQ(Lying(2), 0);
}

// Refused, the pile must stay: hidden, it would leave a gold level with no goal. The hero
// stays pressed against it, so it is taken without a new touch once the hero may.
TEST_F(LevelTreasureTest, GoldRefusedWhileAnEnemyHasChosenTheHeroStaysAndIsTakenOnceItLooksAway) {
  ASSERT_TRUE(PlayOnFloor(0, {Gold(2.5f), Record("StandInBrute", -8, 0)}, "Coin"));
  HeroBase* hero = Hero();
  rt().RunSeconds(0.5f);
  hero->HaveHadTarget(Part<StandInCharacter>(3));
  ASSERT_FALSE(hero->CanEquipGold());
  Recorder<EventKey::EffectToObject> outcomes;
  SendOn();
  rt().RunSeconds(2.5f);
  EXPECT_GT(HeroX(), 1.5f);  // it walked into the gold
  EXPECT_EQ(Lying(2), 5);
  EXPECT_TRUE(outcomes.empty());
  EXPECT_FALSE(hero->preFinish);
  EXPECT_FALSE(manager->HasFinish());
  // The enemy looks elsewhere: the gold is still there to be taken.
  Recorder<EventKey::EndGame> end;
  hero->ResetTarget();
  ASSERT_TRUE(rt().RunUntil([&] { return !end.empty(); }, 600));
  EXPECT_TRUE(end.last().isWin);
}

TEST_F(LevelTreasureTest, GoldFallingOnADeadHeroStaysInTheLevel) {
  // Dropped from high up, so that it is still falling when the entrance is over.
  ASSERT_TRUE(PlayOnFloor(0, {Record("CoinPile", 0, 20, {{"SizeX", "0.3"}, {"SizeY", "0.1"}, {"number", "5"}})}, "Coin"));
  HeroBase* hero = Hero();
  ASSERT_EQ(Lying(2), 5);
  ASSERT_GT(Piles(2).front()->transform().position().y, 3.0f);
  hero->isDead = true;  // dead, its loss not yet reported
  Recorder<EventKey::EffectToObject> outcomes;
  rt().RunSeconds(3);
  EXPECT_LT(Piles(2).front()->transform().position().y, 2.5f);  // it came down on the hero
  EXPECT_EQ(Lying(2), 5);
  EXPECT_TRUE(outcomes.empty());
}

}  // namespace
