// The hero's fights: a blow lands on the attack animation's event and not before, queued
// enemies fall one after the other, an equal or stronger enemy is not struck, a sword
// taken on the way turns the fight.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "tests/game/characters/CharacterKit.h"

namespace {

using chartest::CharacterTest;
using chartest::Record;
using chartest::Recorder;

class HeroFightTest : public CharacterTest {
 protected:
  std::string Playing() {
    engine::SkeletonAnimation* s = Hero()->HeroAnimation()->SkeletonAnim();
    auto entry = s ? s->animationState().GetCurrent(0) : nullptr;
    return entry ? entry->animationName() : "";
  }
};

TEST_F(HeroFightTest, TheBlowLandsOnTheAttackEventNotBefore) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInGoblin", 2.5f, 0)}, "Enemy"));
  auto* goblin = Part<StandInCharacter>(2);
  Recorder<EventKey::EffectToObject> outcomes;
  HeroBase* hero = Hero();
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return hero->HeroAttack()->IsAttacking(); }, 600));
  double started = engine::Time::unscaledTimeAsDouble();
  EXPECT_TRUE(hero->isHitWithEnemy);
  EXPECT_TRUE(Playing() == "attack" || Playing() == "attack2") << Playing();
  EXPECT_EQ(goblin->deaths, 0);
  EXPECT_EQ(Heard("SwordSlash"), 0);
  ASSERT_TRUE(rt().RunUntil([&] { return goblin->deaths > 0; }, 120));
  // Both attack animations raise their event at a quarter of a second.
  EXPECT_NEAR(engine::Time::unscaledTimeAsDouble() - started, 0.25, 0.05);
  EXPECT_EQ(Heard("SwordSlash"), 1);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, Condition::Enemy);
  // The queue is empty: movement is allowed again, idle 0.6 s later.
  EXPECT_FALSE(hero->isHitWithEnemy);
  EXPECT_TRUE(hero->HeroAttack()->IsAttacking());
  rt().RunSeconds(0.65f);
  EXPECT_FALSE(hero->HeroAttack()->IsAttacking());
}

TEST_F(HeroFightTest, TwoEnemiesFallOneAfterTheOtherEachWithItsSlash) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInGoblin", 2.5f, 0), Record("StandInGoblin", 2.9f, 0)}, "Enemy", 1,
                          {{"target", "2"}}));
  auto* first = Part<StandInCharacter>(2);
  auto* second = Part<StandInCharacter>(3);
  Recorder<EventKey::EndGame> end;
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return second->deaths > 0; }, 900));
  EXPECT_EQ(first->deaths, 1);
  EXPECT_EQ(second->deaths, 1);
  EXPECT_EQ(Heard("SwordSlash"), 2);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end.last().isWin);
}

TEST_F(HeroFightTest, AStrongerEnemyIsNotStruckAndStrikesInstead) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInBrute", 2.5f, 0)}, "Enemy"));
  HeroBase* hero = Hero();
  auto* foe = Part<StandInCharacter>(2);
  Recorder<EventKey::EffectToObject> outcomes;
  SendOn();
  // It only faces a stronger enemy and waits for it to come.
  rt().RunSeconds(1);
  EXPECT_LT(HeroX(), 0.5f);
  EXPECT_NEAR(hero->transform().localEulerAngles().y, 0, 0.5f);
  foe->GetComponent<engine::Rigidbody2D>()->set_position({HeroX() + 0.6f, 0});
  ASSERT_TRUE(rt().RunUntil([&] { return hero->IsDead(); }, 600));
  EXPECT_EQ(foe->deaths, 0);
  EXPECT_TRUE(hero->isHitWithEnemy);
  EXPECT_EQ(Heard("SwordSlash"), 0);
  EXPECT_EQ(Heard("PrinceDie"), 1);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, Condition::Hero);
  EXPECT_EQ(outcomes.last().Interactive, Interactive::Destroy);
}

// Equal current priorities: neither strikes, both stand (a level must not be laid out so).
TEST_F(HeroFightTest, AnEqualEnemyIsNotStruckAndNeitherMoves) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInGoblin", 2.5f, 0)}, "Enemy"));
  HeroBase* hero = Hero();
  auto* foe = Part<StandInCharacter>(2);
  foe->CharacterAttack()->currentAttackPriority = hero->HeroAttack()->CurrentAttackPriority();
  hero->HaveHadTarget(foe);  // as a goblin's own search does
  Recorder<EventKey::EffectToObject> outcomes;
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return hero->isHitWithEnemy; }, 600));
  float x = HeroX();
  rt().RunSeconds(1);
  EXPECT_FALSE(hero->IsDead());
  EXPECT_EQ(foe->deaths, 0);
  EXPECT_FALSE(hero->HeroAttack()->IsAttacking());
  EXPECT_NEAR(HeroX(), x, 0.05f);
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(HeroFightTest, ASwordOnTheWayIsTakenFirstAndBeatsTheStrongerEnemy) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInBrute", 1.2f, 0), Record("StandInSword", -2.5f, 0)}, "Enemy"));
  HeroBase* hero = Hero();
  auto* brute = Part<StandInCharacter>(2);
  SendOn();
  // It turns from the brute to the sword behind it.
  ASSERT_TRUE(rt().RunUntil([&] { return hero->isEquipWeapon; }, 600));
  EXPECT_FALSE(Object<ObjectInGame>(3)->gameObject().activeSelf());
  EXPECT_EQ(hero->HeroAnimation()->anim, HeroAnimation::TypeAnim::PickUp);
  EXPECT_EQ(hero->HeroAttack()->CurrentAttackPriority(), 12);
  EXPECT_EQ(Playing(), "pickup");
  rt().RunSeconds(0.4f);
  EXPECT_EQ(Playing(), "idle_sword");
  // It faces the brute and waits for it (start priorities decide who walks); the brute comes.
  rt().RunFrames(2);
  EXPECT_NEAR(hero->transform().localEulerAngles().y, 0, 0.5f);
  brute->GetComponent<engine::Rigidbody2D>()->set_position({HeroX() + 0.6f, 0});
  ASSERT_TRUE(rt().RunUntil([&] { return brute->deaths > 0 || hero->IsDead(); }, 900));
  EXPECT_EQ(brute->deaths, 1);
  EXPECT_FALSE(hero->IsDead());
}

TEST_F(HeroFightTest, AnIdleRequestCannotCutAWinALossOrADeathShort) {
  ASSERT_TRUE(PlayOnFloor(0, {}));
  HeroAnimation* a = Hero()->HeroAnimation();
  for (auto play : {&HeroAnimation::PlayDead, &HeroAnimation::PlayDeadMagma, &HeroAnimation::PlayLose}) {
    (a->*play)();
    std::string before = Playing();
    a->PlayIdle(false, true);
    EXPECT_EQ(Playing(), before);
    a->anim = HeroAnimation::TypeAnim::None;
  }
  for (bool sword : {false, true}) {
    a->PlayWin(sword);
    a->PlayIdle(sword, true);
    EXPECT_EQ(Playing(), sword ? "win_sword" : "win");
    a->anim = HeroAnimation::TypeAnim::None;
    a->PlayRescure(sword);
    a->PlayIdle(sword, true);
    EXPECT_EQ(Playing(), sword ? "rescue_sword" : "rescue");
    a->anim = HeroAnimation::TypeAnim::None;
  }
}

// Every animation the template names is in the skeleton, in both sword states.
TEST_F(HeroFightTest, EveryNamedAnimationExists) {
  ASSERT_TRUE(PlayOnFloor(0, {}));
  HeroAnimation* a = Hero()->HeroAnimation();
  const engine::SkeletonData* data = a->SkeletonAnim()->skeletonData();
  ASSERT_TRUE(data);
  std::vector<std::string> names = {a->moveAnim,  a->moveSwordAnim, a->idleAnim,   a->idleSwordAnim, a->pickUpAnim,
                                    a->jumpAnim,  a->jumpSwordAnim, a->loseAnim,   a->deadMagma,     a->loseTarget,
                                    a->loseTargetIdle, a->winAnim,  a->winSwordAnim, a->rescureAnim, a->rescureSwordAnim};
  ASSERT_GE(a->attackAnim.size(), 2u);
  for (const std::string& n : a->attackAnim) {
    names.push_back(n);
    const engine::Animation* attack = data->FindAnimation(n);
    ASSERT_TRUE(attack) << n;
    bool hasEvent = false;
    for (const auto& e : attack->events) hasEvent |= e.name == a->attackEvent;
    EXPECT_TRUE(hasEvent) << n;
  }
  for (const std::string& n : names) EXPECT_TRUE(data->FindAnimation(n)) << n;
}

}  // namespace

namespace {

// A hero whose template hands it a sword starts with the sword's weight in a fight.
TEST_F(HeroFightTest, APresetSwordAddsItsWeightOnceAtStart) {
  auto hero = engine::Resources::LoadJson("ObjectIngame/Hero");
  ASSERT_TRUE(hero);
  engine::json armed = *hero;
  for (auto& c : armed["components"])
    if (c["type"] == "HeroBase") c["isEquipWeapon"] = true;
  {
    std::ofstream out(leveltest::AssetRoot() + "/Resources/ObjectIngame/HeroArmed.json");
    out << armed.dump();
  }
  std::vector<std::string> records = {Record("HeroArmed", 0, 0), chartest::Floor(0, 0, 24)};
  ASSERT_TRUE(Play(records, 1, {{"PosStartX", "-1"}, {"target", "1"}}));
  HeroBase* h = Hero();
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->isEquipWeapon);
  EXPECT_EQ(h->HeroAttack()->CurrentAttackPriority(), h->HeroAttack()->OrginAttackPriority() + HeroBase::kSwordPriority);
  EXPECT_EQ(Playing(), "idle_sword");
}

}  // namespace
