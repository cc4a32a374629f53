// What the hero reports to the level, once each: the rescue, the chest, gold, its death;
// what it refuses; the exits and their timing; the loss; its tweens at the end.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/characters/CharacterHitboxes.h"
#include "tests/game/characters/CharacterKit.h"

namespace {

using chartest::CharacterTest;
using chartest::Record;
using chartest::Recorder;

class HeroOutcomeTest : public CharacterTest {
 protected:
  // Gives the name of the animation on track 0, or an empty string without a skeleton or an entry,
  // so a name check fails instead of crashing.
  std::string Playing() {
    engine::SkeletonAnimation* s = Hero()->HeroAnimation()->SkeletonAnim();
    auto entry = s ? s->animationState().GetCurrent(0) : nullptr;
    return entry ? entry->animationName() : "";
  }
  // The tests call the handlers of this hitbox directly, which applies a hazard at an exact moment
  // without placing one in the level.
  CollisionHitbox* Hazards() { return Hero()->GetComponent<CollisionHitbox>(); }
};

TEST_F(HeroOutcomeTest, TheRescueIsReportedOnceASecondLaterAndSurvivesAHazardMeanwhile) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 2.5f, 0)}));
  Recorder<EventKey::EffectToObject> outcomes;
  Recorder<EventKey::EndGame> end;
  HeroBase* hero = Hero();
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return hero->preFinish; }, 600));
  double met = engine::Time::unscaledTimeAsDouble();
  EXPECT_EQ(Playing(), "rescue");
  // Both fall in the second between the meeting and its report. preFinish is already true by now,
  // and the rescue must still be reported after them.
  Hazards()->OnHit();
  Hazards()->OnBurn();
  EXPECT_FALSE(hero->IsDead());
  ASSERT_TRUE(rt().RunUntil([&] { return !outcomes.empty(); }, 120));
  EXPECT_NEAR(engine::Time::unscaledTimeAsDouble() - met, 1.0, 0.05);
  rt().RunSeconds(1);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, Condition::Princess);
  EXPECT_EQ(outcomes.last().Interactive, Interactive::Rescure);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end.last().isWin);
}

TEST_F(HeroOutcomeTest, MagmaKillsOnceWithTheFireDeathAndABlackenedFigure) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInFire", 2, 0)}));
  Recorder<EventKey::EffectToObject> outcomes;
  HeroBase* hero = Hero();
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return hero->IsDead(); }, 600));
  EXPECT_EQ(Playing(), "die_magma");
  engine::Color c = hero->HeroAnimation()->SkeletonAnim()->skeleton().color;
  EXPECT_EQ(c.r + c.g + c.b, 0);
  // Hazards on a hero already dead: the single outcome and the single PrinceDie below show that
  // neither starts a second death.
  Hazards()->OnHit();
  Hazards()->OnFreeze();
  rt().RunSeconds(0.5f);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, Condition::Hero);
  EXPECT_EQ(outcomes.last().Interactive, Interactive::Destroy);
  EXPECT_EQ(Heard("PrinceDie"), 1);
}

TEST_F(HeroOutcomeTest, AfterTheResultEveryHazardIsIgnored) {
  ASSERT_TRUE(PlayOnFloor(0, {}));
  HeroBase* hero = Hero();
  // Sent by hand, so the hero learns of the result without any goal being met; each of the six
  // handlers must then leave it alive.
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::EndGame{.isWin = true});
  CollisionHitbox* h = Hazards();
  h->OnHit();
  h->OnBurn();
  h->OnPoison();
  h->OnClamp();
  h->OnExplosion({0, 0});
  h->OnFreeze();
  EXPECT_FALSE(hero->IsDead());
}

TEST_F(HeroOutcomeTest, GoldIsTakenAtOnceAndWinsAGoldLevel) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInGold", 2, 0)}, "Coin"));
  Recorder<EventKey::EffectToObject> outcomes;
  Recorder<EventKey::EndGame> end;
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return !outcomes.empty(); }, 600));
  EXPECT_EQ(outcomes.last().Type, Condition::Coin);
  EXPECT_EQ(outcomes.last().Interactive, Interactive::Rescure);
  EXPECT_FALSE(Object<ObjectInGame>(2)->gameObject().activeSelf());
  EXPECT_TRUE(Hero()->preFinish);
  // No time is run after the outcome is seen, so the win has to be sent by the end of the same
  // frame that reported the gold.
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end.last().isWin);
}

// A refused pile stays where it is: hiding it would leave the level's goal gone.
TEST_F(HeroOutcomeTest, GoldTouchedWhileAnEnemyHasChosenTheHeroStaysAndReportsNothing) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInGold", 2, 0), Record("StandInBrute", -6, 0)}, "Coin"));
  HeroBase* hero = Hero();
  // Makes the brute the enemy that has chosen the hero without waiting for a search of its own.
  // SendOn then gets the hero walking in spite of it.
  hero->HaveHadTarget(Part<StandInCharacter>(3));
  Recorder<EventKey::EffectToObject> outcomes;
  SendOn();
  rt().RunSeconds(2.5f);
  EXPECT_GT(HeroX(), 1.0f);  // it walked into the pile
  EXPECT_TRUE(outcomes.empty());
  EXPECT_TRUE(Object<ObjectInGame>(2)->gameObject().activeSelf());
  EXPECT_FALSE(hero->preFinish);
}

TEST_F(HeroOutcomeTest, TheChestOpensAndIsReportedASecondLater) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInChest", 2.5f, 0)}, "Chest"));
  auto* chest = Part<StandInChest>(2);
  Recorder<EventKey::EffectToObject> outcomes;
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return chest->opened > 0; }, 600));
  EXPECT_TRUE(outcomes.empty());
  rt().RunSeconds(1.1f);
  EXPECT_EQ(chest->opened, 1);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, Condition::Chest);
}

TEST_F(HeroOutcomeTest, AChestTouchedDuringAFightIsNotOpened) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInChest", 2.5f, 0)}, "Chest"));
  auto* chest = Part<StandInChest>(2);
  // Set by hand in place of a real fight; EquipChest has to refuse before it opens the chest or
  // marks the hero as finishing.
  Hero()->isHitWithEnemy = true;
  Hero()->EquipChest(chest);
  EXPECT_EQ(chest->opened, 0);
  EXPECT_FALSE(Hero()->preFinish);
}

TEST_F(HeroOutcomeTest, ALostLevelPlaysTheLoseReactionThenItsLoop) {
  ASSERT_TRUE(PlayOnFloor(0, {}, "Chest"));
  Recorder<EventKey::EndGame> end;
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::EffectToObject{.Type = Condition::Chest, .Interactive = Interactive::Destroy});
  ASSERT_EQ(end.size(), 1u);
  EXPECT_FALSE(end.last().isWin);
  // The three waits add up from the loss: at 0.45 s the reaction has not begun, at 0.55 s it is
  // playing, and at 1.25 s the loop has taken over. The reaction thus starts about half a second
  // after the result.
  rt().RunSeconds(0.45f);
  EXPECT_NE(Playing(), "lose");
  rt().RunSeconds(0.1f);
  EXPECT_EQ(Playing(), "lose");
  rt().RunSeconds(0.7f);
  EXPECT_EQ(Playing(), "lose_idle");
}

TEST_F(HeroOutcomeTest, TheWalkingExitAsksForTheResultAfterTwoWinsAndTwoAndAHalfSeconds) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 2.5f, 0)}));
  Recorder<EventKey::MoveOutro> outro;
  Recorder<EventKey::EffectEndGame> effect;
  Recorder<EventKey::ShowResult> result;
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return !outro.empty(); }, 900));
  ASSERT_TRUE(rt().RunUntil([&] { return !result.empty(); }, 900));
  float w = Hero()->HeroAnimation()->GetTimeAnimationWin(false);
  // Both times come from the recorders' entries, so the frames spent polling do not matter. With a
  // win animation of 1 s, for example, the result is due 4.5 s after the exit order.
  EXPECT_NEAR(result.entries[0].at - outro.entries[0].at, 2 * w + 2.5, 0.06);
  ASSERT_EQ(effect.size(), 1u);
  EXPECT_NEAR(effect.entries[0].at - outro.entries[0].at, 1.0, 0.05);
  EXPECT_EQ(effect.last().player.get(), &Hero()->gameObject());
  EXPECT_TRUE(result.last().isWin);
  // It walked on toward the exit.
  EXPECT_GT(HeroX(), 2.5f);
}

TEST_F(HeroOutcomeTest, TheSmokeExitAsksForTheResultAfterTwoWinsAndHalfASecond) {
  // Must be listening before the level is built, because the entrance has already ended by the
  // time PlayOnFloor returns.
  Recorder<EventKey::StopIntro> stop;
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 2.5f, 0)}, "Princess", 1, {{"isMagicMove", "True"}}));
  ASSERT_EQ(stop.size(), 1u);
  Recorder<EventKey::EndGame> end;
  Recorder<EventKey::PrincessSmokeMagic> princess;
  Recorder<EventKey::ShowResult> result;
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return !result.empty(); }, 1200));
  float w = Hero()->HeroAnimation()->GetTimeAnimationWin(false);
  // Measured from EndGame, not from MoveOutro as in the walking exit. With a win animation of 1 s
  // the result is due after 2.5 s.
  EXPECT_NEAR(result.entries[0].at - end.entries[0].at, 2 * w + 0.5, 0.06);
  EXPECT_EQ(princess.size(), 1u);
  rt().RunSeconds(0.3f);
  EXPECT_NEAR(Hero()->HeroAnimation()->SkeletonAnim()->transform().localScale().x, 0, 1e-4f);
}

// Killing every tween in the game with the hero would cancel others' delayed work (the
// result screen's rewards among them).
TEST_F(HeroOutcomeTest, DestroyingTheHeroKillsOnlyItsOwnTweens) {
  ASSERT_TRUE(PlayOnFloor(0, {}));
  HeroBase* hero = Hero();
  hero->MagicIntroOutro(EventKey::SmokeMagicPlayer{.isStart = true});  // a tween of its own
  bool fired = false;
  // Not a tween of the hero. It is due 0.3 s in, after the hero is destroyed, so it fires only if
  // the destruction leaves other tweens alone.
  engine::Tween::DelayedCall(0.3f, [&] { fired = true; }, true);
  engine::Destroy(&hero->gameObject());
  Recorder<EventKey::StopIntro> stop;
  rt().RunSeconds(0.7f);
  EXPECT_TRUE(fired);
  EXPECT_TRUE(stop.empty());
}

}  // namespace

namespace {

using chartest::CharacterTest;
using chartest::Record;
using chartest::Recorder;

class HeroOrdersTest : public CharacterTest {};

// Chosen by an enemy, the hero waits unless the level sent it on; a pin flagged
// "immuneActive" takes that back, and it waits until the enemy looks elsewhere.
TEST_F(HeroOrdersTest, AnEnemysChoiceHoldsTheHeroUnlessItIsSentOn) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInGoblin", 3, 0)}, "Enemy"));
  HeroBase* hero = Hero();
  hero->HaveHadTarget(Part<StandInCharacter>(2));
  rt().RunSeconds(1);
  EXPECT_LT(HeroX(), 0.1f);
  SendOn();
  // Follows SendOn with no frame between, so the hero gets no chance to walk before the order is
  // taken back.
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::ImmuneActive{});
  rt().RunSeconds(1);
  EXPECT_LT(HeroX(), 0.1f);
  // No new SendOn is needed: with the enemy's choice gone the hero sets off by itself within the
  // half second.
  hero->ResetTarget();  // the goblin chose another target
  rt().RunSeconds(0.5f);
  EXPECT_GT(HeroX(), 0.3f);
}

TEST_F(HeroOrdersTest, AHeroChosenByAnEnemyStillWalksToASword) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInSword", 2.5f, 0), Record("StandInBrute", -8, 0)}, "Enemy"));
  HeroBase* hero = Hero();
  hero->HaveHadTarget(Part<StandInCharacter>(3));
  // No SendOn here: the sword alone has to get the hero moving while the brute's choice stands.
  ASSERT_TRUE(rt().RunUntil([&] { return hero->isEquipWeapon; }, 600));
  EXPECT_FALSE(Object<ObjectInGame>(2)->gameObject().activeSelf());
}

TEST_F(HeroOrdersTest, AnExitOrderedDuringAFightStartsLate) {
  ASSERT_TRUE(PlayOnFloor(0, {}));
  HeroBase* hero = Hero();
  // Set with no enemy placed: the flag alone must put the exit off.
  hero->HeroAttack()->isAttacking = true;
  Recorder<EventKey::PrincessMoveOutro> princess;
  Recorder<EventKey::EffectEndGame> effect;
  double at = engine::Time::unscaledTimeAsDouble();
  hero->MoveOutroPhySics(EventKey::MoveOutro{.outroPosEnd = {5, 0, 0}, .speedMove = 1.5f});
  ASSERT_TRUE(rt().RunUntil([&] { return !effect.empty(); }, 300));
  ASSERT_FALSE(princess.empty());
  EXPECT_NEAR(princess.entries[0].at - at, 0.8, 0.05);
  // One second more than the 1.0 s measured for the walking exit with no fight on; the princess's
  // order comes 0.8 s in.
  EXPECT_NEAR(effect.entries[0].at - at, 2.0, 0.05);
}

TEST_F(HeroOrdersTest, GettingIntoACarStopsTheHeroAndLowersItsFeet) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 3, 0)}));
  HeroBase* hero = Hero();
  // Gives the hero a target first, so that the null check after DriveCar shows it was dropped.
  hero->FindTarget(true, true);
  ASSERT_TRUE(hero->Target());
  hero->DriveCar(nullptr);
  EXPECT_EQ(hero->Target(), nullptr);
  EXPECT_EQ(hero->ColliderWithGround()->transform().localPosition(), engine::Vec3(0, -0.25f, 0));
  EXPECT_EQ(hero->HeroAnimation()->anim, HeroAnimation::TypeAnim::Idle);
  // Dead, it takes nothing.
  hero->Die();
  // Puts the feet back to zero, since the first call left them at -0.25 and a second lowering
  // would otherwise not show.
  hero->ColliderWithGround()->transform().set_localPosition({0, 0, 0});
  hero->DriveCar(nullptr);
  EXPECT_EQ(hero->ColliderWithGround()->transform().localPosition(), engine::Vec3(0, 0, 0));
}

}  // namespace
