// The goblin in small levels with the real hero: it walks to the weaker, strikes on its
// attack event, dies once by hazards, stands still before an equal, and keeps or
// re-chooses its target as its record says.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/characters/GolbinBase.h"
#include "game/level/JsonNode.h"
#include "tests/game/characters/CharacterKit.h"

namespace {

using chartest::CharacterTest;
using chartest::Record;
using chartest::Recorder;

class GoblinTest : public CharacterTest {
 protected:
  GolbinBase* Goblin(size_t record) { return Part<GolbinBase>(record); }
  static std::string Playing(GolbinBase* g) {
    auto entry = g->GolbinAnimation()->skeletonAnim->animationState().GetCurrent(0);
    return entry ? entry->animationName() : "";
  }
  static void SetPriority(CharacterBase* c, int p) {
    c->CharacterAttack()->startAttackPriority = p;
    c->CharacterAttack()->currentAttackPriority = p;
  }
};

TEST_F(GoblinTest, ItWalksToASwordlessHeroAndKillsItOnTheAttackEvent) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("SecurityMan", 4, 0)}, "Enemy"));
  GolbinBase* goblin = Goblin(2);
  Recorder<EventKey::EffectToObject> outcomes;
  Recorder<EventKey::EndGame> end;
  ASSERT_TRUE(rt().RunUntil([&] { return goblin->CharacterAttack()->IsAttacking(); }, 600));
  double swing = engine::Time::timeAsDouble();
  EXPECT_LT(goblin->transform().position().x, 4);  // it came to the hero
  EXPECT_FALSE(Hero()->IsDead());                  // the blow waits for its event
  EXPECT_EQ(Playing(goblin), "attack");
  ASSERT_TRUE(rt().RunUntil([&] { return Hero()->IsDead(); }, 120));
  EXPECT_NEAR(engine::Time::timeAsDouble() - swing, 0.3, 0.05);
  EXPECT_EQ(Heard("TrollAtack"), 1);
  rt().RunSeconds(1.2f);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, Condition::Hero);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_FALSE(end.last().isWin);
  EXPECT_FALSE(goblin->IsDead());
}

TEST_F(GoblinTest, EqualPrioritiesStandStillForTheRestOfTheLevel) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("SecurityMan", 3, 0)}, "Enemy"));
  GolbinBase* goblin = Goblin(2);
  SetPriority(goblin, 2);
  SendOn();
  rt().RunSeconds(1);
  // Neither walks to the other, and if they meet neither strikes.
  float x = goblin->transform().position().x;
  float heroX = HeroX();
  rt().RunSeconds(3);
  EXPECT_FALSE(Hero()->IsDead());
  EXPECT_FALSE(goblin->IsDead());
  EXPECT_FALSE(goblin->CharacterAttack()->IsAttacking());
  EXPECT_NEAR(goblin->transform().position().x, x, 0.01f);
  EXPECT_NEAR(HeroX(), heroX, 0.01f);
  goblin->GolbinHitbox()->Communicate(Hero()->HeroHitbox());
  rt().RunSeconds(1);
  EXPECT_FALSE(Hero()->IsDead());
  EXPECT_FALSE(goblin->CharacterAttack()->IsAttacking());
  EXPECT_FALSE(goblin->GolbinMove()->EnableMove());
}

TEST_F(GoblinTest, TwoGoblinsIgnoreEachOther) {
  ASSERT_TRUE(PlayOnFloor(-8, {Record("SecurityMan", 3, 0), Record("SecurityMan", 4, 0)}, "Enemy"));
  GolbinBase* a = Goblin(2);
  GolbinBase* b = Goblin(3);
  a->GolbinHitbox()->Communicate(b->GolbinHitbox());
  EXPECT_TRUE(a->GolbinMove()->EnableMove());
  EXPECT_FALSE(a->CharacterAttack()->IsAttacking());
  EXPECT_FALSE(b->IsDead());
}

TEST_F(GoblinTest, AGoblinFacingAStrongerTargetTurnsButDoesNotWalk) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("SecurityMan", 4, 0)}, "Enemy"));
  GolbinBase* goblin = Goblin(2);
  SetPriority(goblin, 1);  // the hero starts at 2
  rt().RunSeconds(0.2f);
  float x = goblin->transform().position().x;
  rt().RunSeconds(1.5f);
  EXPECT_NEAR(goblin->transform().position().x, x, 0.02f);
  EXPECT_EQ(goblin->Target(), &Hero()->transform());
  EXPECT_LT(goblin->transform().right().x, 0);  // it looks at the hero on its left
}

struct HazardCase {
  const char* name;
  std::vector<int> hazards;  // 0 blow, 1 burn, 2 freeze, 3 poison, 4 clamp, 5 blast
  bool afterResult;
  bool dies;
  int freezeSounds;
  bool iceShown;
};

class GoblinHazards : public GoblinTest, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(GoblinHazards, DieOnceAsTheTableSays) {
  const HazardCase& c = GetParam();
  ASSERT_TRUE(PlayOnFloor(-8, {Record("SecurityMan", 4, 0)}, "Enemy", 1, {{"target", "2"}}));
  GolbinBase* goblin = Goblin(2);
  GolbinHitbox* h = goblin->GolbinHitbox();
  Recorder<EventKey::EffectToObject> outcomes;
  if (c.afterResult) Zeph::EventDispatcher::Instance()->Dispatch(EventKey::EndGame{.isWin = false});
  for (int hz : c.hazards) {
    switch (hz) {
      case 0: h->OnHit(); break;
      case 1: h->OnBurn(); break;
      case 2: h->OnFreeze(); break;
      case 3: h->OnPoison(); break;
      case 4: h->OnClamp(); break;
      default: h->OnExplosion({0, 0}); break;
    }
  }
  rt().RunSeconds(0.2f);
  EXPECT_EQ(goblin->IsDead(), c.dies) << c.name;
  EXPECT_EQ(outcomes.size(), c.dies ? 1u : 0u) << c.name;
  if (c.dies) {
    EXPECT_EQ(outcomes.last().Type, Condition::Enemy) << c.name;
    EXPECT_EQ(Playing(goblin), "die") << c.name;
    EXPECT_EQ(Heard("TrollDie"), 1) << c.name;
  }
  EXPECT_EQ(Heard("Freeze"), c.freezeSounds) << c.name;
  EXPECT_EQ(goblin->ice->activeSelf(), c.iceShown) << c.name;
  bool fireOrFrost = false;
  for (int hz : c.hazards) fireOrFrost |= hz == 1 || hz == 2;
  EXPECT_EQ(h->isDie, fireOrFrost) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoblinHazards,
    ::testing::Values(HazardCase{"a blow", {0}, false, true, 0, false},
                      HazardCase{"every hazard at once reports once", {0, 3, 4, 5, 0}, false, true, 0, false},
                      HazardCase{"burned then frozen: the frost is ignored", {1, 2}, false, true, 0, false},
                      HazardCase{"frozen then burned: ice and sound once", {2, 1}, false, true, 1, true},
                      HazardCase{"after the result nothing kills", {0, 3, 4, 5}, true, false, 0, false},
                      HazardCase{"after the result fire and frost still mark it", {1, 2}, true, false, 0, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(GoblinTest, KilledDuringItsAttackItStaysDeadAndItsBlowNeverLands) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("SecurityMan", 4, 0)}, "Enemy"));
  GolbinBase* goblin = Goblin(2);
  ASSERT_TRUE(rt().RunUntil([&] { return goblin->CharacterAttack()->IsAttacking(); }, 600));
  goblin->GolbinHitbox()->OnHit();
  rt().RunSeconds(1.5f);
  EXPECT_TRUE(goblin->IsDead());
  EXPECT_EQ(Playing(goblin), "die");
  EXPECT_FALSE(Hero()->IsDead());
  engine::Color tint = goblin->GolbinAnimation()->skeletonAnim->skeleton().color;
  EXPECT_EQ(tint.ToHex(), goblin->GolbinAnimation()->colorDead.ToHex());
}

// An armed hero: the sword lying on the way, then the goblin; the blow lands on the
// hero's attack event and wins the enemy level.
TEST_F(GoblinTest, AnArmedHeroKillsItAndWinsTheEnemyLevel) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Weapon", 1.5f, 0.2f), Record("SecurityMan", 5, 0)}, "Enemy"));
  GolbinBase* goblin = Goblin(3);
  Recorder<EventKey::EffectToObject> outcomes;
  Recorder<EventKey::EndGame> end;
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return !end.empty(); }, 900));
  EXPECT_TRUE(goblin->IsDead());
  EXPECT_FALSE(Hero()->IsDead());
  EXPECT_TRUE(Hero()->isEquipWeapon);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, Condition::Enemy);
  EXPECT_TRUE(end.last().isWin);
  EXPECT_EQ(Heard("SwordSlash"), 1);
}

// A sword taken while the hero's attack animation runs cuts that animation short; the
// blow it was waiting for lands then, and the hero fights on afterwards.
TEST_F(GoblinTest, ASwordTakenDuringTheHerosAttackDoesNotSwallowTheBlow) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("SecurityMan", 3, 0)}, "Enemy"));
  GolbinBase* goblin = Goblin(2);
  SetPriority(goblin, 1);
  HeroBase* hero = Hero();
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return hero->HeroAttack()->IsAttacking(); }, 600));
  ASSERT_FALSE(goblin->IsDead());
  hero->EquipWeapon(nullptr);
  EXPECT_TRUE(goblin->IsDead());
  rt().RunSeconds(1.5f);
  EXPECT_FALSE(hero->HeroAttack()->IsAttacking());
  EXPECT_FALSE(hero->HeroAttack()->attacking);
}

TEST_F(GoblinTest, UpdateCheckIsReadOnlyWhenTheRecordHasItAndSavedWithItsName) {
  ASSERT_TRUE(PlayOnFloor(-8, {Record("SecurityMan", 3, 0, {{"updateCheck", "True"}}), Record("SecurityMan", 5, 0)},
                          "Enemy"));
  EXPECT_TRUE(Goblin(2)->GolbinMove()->UpdateCheck());
  EXPECT_FALSE(Goblin(3)->GolbinMove()->UpdateCheck());
  JsonNode saved = Object<ObjectInGame>(2)->SaveData();
  EXPECT_EQ(saved["objectName"].Value(), "SecurityMan");
  EXPECT_EQ(saved["updateCheck"].Value(), "True");
}

// Without updateCheck it keeps its first target while it has one; with it, it turns to
// the nearest each step.
TEST_F(GoblinTest, UpdateCheckRechoosesTheNearestEveryStep) {
  for (bool check : {false, true}) {
    ASSERT_TRUE(PlayOnFloor(-1, {Record("SecurityMan", 2, 0, {{"updateCheck", check ? "True" : "False"}}),
                                 Record("Princess", 6, 0)},
                            "Enemy"));
    GolbinBase* goblin = Goblin(2);
    SetPriority(goblin, 1);  // it waits where it stands
    rt().RunSeconds(0.3f);
    engine::Transform* first = goblin->Target();
    ASSERT_TRUE(first);
    // The hero leaves its sight; the princess stays in view.
    Hero()->transform().set_position({-20, 0, 0});
    rt().RunSeconds(0.3f);
    engine::SceneObject* princess = engine::FindWithTag("Princess");
    if (check) EXPECT_EQ(goblin->Target(), &princess->transform());
    else EXPECT_EQ(goblin->Target(), first);
  }
}


// A hero with no attack animation to pick from logs it and still lands its blow.
TEST_F(GoblinTest, AHeroWithNoAttackAnimationStillStrikes) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("SecurityMan", 3, 0)}, "Enemy"));
  GolbinBase* goblin = Goblin(2);
  SetPriority(goblin, 1);
  Hero()->HeroAnimation()->attackAnim.clear();
  testsupport::LogCapture lines;
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return goblin->IsDead(); }, 600));
  EXPECT_TRUE(lines.Contains("no attack animation"));
}

}  // namespace
