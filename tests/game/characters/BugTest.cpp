// The bug enemy in small levels: it walks to its target, stops for good at its first
// contact, bites the weaker on its attack event and idles where it stands; hazards
// reach it through its body.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/characters/BugBase.h"
#include "game/characters/CharacterHitboxes.h"
#include "game/characters/GolbinBase.h"
#include "tests/game/characters/CharacterKit.h"

namespace {

using chartest::CharacterTest;
using chartest::Record;
using chartest::Recorder;

class BugTest : public CharacterTest {
 protected:
  BugBase* Bug(size_t record) { return Part<BugBase>(record); }
  static std::string Playing(BugBase* b) {
    auto entry = b->BugAnimation()->skeletonAnim->animationState().GetCurrent(0);
    return entry ? entry->animationName() : "";
  }
  // Sets the start value and the current one together so that the two agree. The higher priority
  // bites the lower, and equals leave each other alone.
  static void SetPriority(CharacterBase* c, int p) {
    c->CharacterAttack()->startAttackPriority = p;
    c->CharacterAttack()->currentAttackPriority = p;
  }
};

TEST_F(BugTest, ItWalksToTheHeroBitesOnItsEventAndStaysWhereItStopped) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Dog", 4, 0)}, "Enemy"));
  BugBase* bug = Bug(2);
  Recorder<EventKey::EffectToObject> outcomes;
  ASSERT_TRUE(rt().RunUntil([&] { return bug->CharacterAttack()->IsAttacking(); }, 600));
  // Both later times are measured from this moment, the first frame on which the bug is seen
  // attacking: the hero dies about 0.25 s after it and the attack ends about 1.0 s after it.
  double bite = engine::Time::timeAsDouble();
  EXPECT_LT(bug->transform().position().x, 4);
  EXPECT_FALSE(bug->BugMove()->enableMove);
  // Starting the attack does no harm yet; the bite lands only on the animation's event.
  EXPECT_FALSE(Hero()->IsDead());
  EXPECT_EQ(Playing(bug), "attack");
  ASSERT_TRUE(rt().RunUntil([&] { return Hero()->IsDead(); }, 120));
  EXPECT_NEAR(engine::Time::timeAsDouble() - bite, 0.25, 0.05);
  EXPECT_EQ(Heard("BugBite"), 1);
  ASSERT_TRUE(rt().RunUntil([&] { return !bug->CharacterAttack()->IsAttacking(); }, 120));
  EXPECT_NEAR(engine::Time::timeAsDouble() - bite, 1.0, 0.05);
  EXPECT_EQ(Playing(bug), "idle");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, Condition::Hero);
}

TEST_F(BugTest, AfterItsFirstContactItNeverWalksAgain) {
  ASSERT_TRUE(PlayOnFloor(-9, {Record("Dog", 2, 0), Record("SecurityMan", 4, 0)}, "Enemy", 1, {{"target", "3"}}));
  BugBase* bug = Bug(2);
  GolbinBase* goblin = Part<GolbinBase>(3);
  // The meeting is made by a direct call, so the goblin need not be walked to, and the stop can be
  // checked before another frame runs.
  bug->BugHitbox()->Communicate(goblin->GolbinHitbox());
  EXPECT_FALSE(bug->BugMove()->enableMove);
  EXPECT_FALSE(bug->CharacterAttack()->IsAttacking());  // goblins are not bitten
  // Taken after the stop, so the comparison below measures only movement that follows the contact.
  float x = bug->transform().position().x;
  rt().RunSeconds(1.5f);
  EXPECT_NEAR(bug->transform().position().x, x, 0.02f);
  EXPECT_FALSE(goblin->IsDead());
}

// Equals never walk to each other; placed side by side they meet at once.
TEST_F(BugTest, TwoBugsOfEqualPriorityBothStopAndNeitherBites) {
  // At 0.7 units apart their bodies meet without either having to walk, which equals would not do.
  ASSERT_TRUE(PlayOnFloor(-9, {Record("Dog", 2, 0), Record("Dog", 2.7f, 0)}, "Enemy", 1, {{"target", "3"}}));
  BugBase* a = Bug(2);
  BugBase* b = Bug(3);
  // Both have to stop: each bug handles the contact for itself, so one stopping says nothing about
  // the other.
  ASSERT_TRUE(rt().RunUntil([&] { return !a->BugMove()->enableMove && !b->BugMove()->enableMove; }, 300));
  rt().RunSeconds(1.5f);
  EXPECT_FALSE(a->IsDead());
  EXPECT_FALSE(b->IsDead());
  EXPECT_FALSE(a->CharacterAttack()->IsAttacking());
}

TEST_F(BugTest, AStrongerBugBitesAWeakerOne) {
  ASSERT_TRUE(PlayOnFloor(-9, {Record("Dog", 2, 0), Record("Dog", 4, 0)}, "Enemy", 1, {{"target", "3"}}));
  // Only the first bug is raised, before the two are given time to meet; the other keeps the
  // priority it was built with.
  SetPriority(Bug(2), 4);
  Recorder<EventKey::EffectToObject> outcomes;
  ASSERT_TRUE(rt().RunUntil([&] { return Bug(3)->IsDead(); }, 300));
  // Leaves time for a second report, or for a bite in return, to show up in the checks below.
  rt().RunSeconds(0.5f);
  EXPECT_FALSE(Bug(2)->IsDead());
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, Condition::Enemy);
  EXPECT_EQ(Heard("BugDie"), 1);
  EXPECT_EQ(Playing(Bug(3)), "die");
}

TEST_F(BugTest, KilledDuringItsBiteItStaysDead) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Dog", 4, 0)}, "Enemy"));
  BugBase* bug = Bug(2);
  ASSERT_TRUE(rt().RunUntil([&] { return bug->CharacterAttack()->IsAttacking(); }, 600));
  Recorder<EventKey::EffectToObject> outcomes;
  CollisionHitbox* h = bug->GetComponent<CollisionHitbox>();
  // Three hazards arrive with no frame between them. The first kills, and the other two must add
  // no second report.
  h->OnHit();
  h->OnBurn();
  h->OnFreeze();
  // Covers both the bite's event at 0.25 s and the attack's end at 1.0 s, so a blow that still
  // landed would kill the hero and a return to idle would replace "die".
  rt().RunSeconds(1.5f);
  EXPECT_TRUE(bug->IsDead());
  EXPECT_EQ(Playing(bug), "die");
  EXPECT_FALSE(Hero()->IsDead());
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(bug->BugAnimation()->skeletonAnim->skeleton().color.ToHex(), bug->BugAnimation()->colorDead.ToHex());
}

// Without updateCheck it keeps a target that died; it searches only when it has none.
TEST_F(BugTest, WithoutUpdateCheckItKeepsADeadTarget) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Dog", 4, 0)}, "Enemy"));
  BugBase* bug = Bug(2);
  ASSERT_TRUE(rt().RunUntil([&] { return Hero()->IsDead(); }, 600));
  // Compares addresses: the dead hero's object stays in the scene, and the bug still points to its
  // transform.
  EXPECT_EQ(bug->Target(), &Hero()->transform());
}

TEST_F(BugTest, AfterTheResultHazardsLeaveItAlive) {
  ASSERT_TRUE(PlayOnFloor(-9, {Record("Dog", 4, 0)}, "Enemy"));
  BugBase* bug = Bug(2);
  // Sent before any hazard, since it is the finished level that makes the bug immune. Each of the
  // six hazards is then tried on the same bug, so a single one getting through fails the test.
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::EndGame{.isWin = false});
  CollisionHitbox* h = bug->GetComponent<CollisionHitbox>();
  h->OnHit();
  h->OnBurn();
  h->OnFreeze();
  h->OnClamp();
  h->OnPoison();
  h->OnExplosion({0, 0});
  EXPECT_FALSE(bug->IsDead());
  // The freeze after the result leaves no ice either.
  EXPECT_FALSE(bug->ice->activeSelf());
}

}  // namespace
