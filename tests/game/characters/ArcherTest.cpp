// The goblin archer and its arrow in small levels: one arrow per 1.1 s cycle at what it
// sees in line, none through a wall; the arrow's launch, what it ignores, strikes and
// stops at; the archer's hazards.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "framework/PoolManager.h"
#include "game/characters/GolbinArcherBase.h"
#include "game/characters/PrincessBase.h"
#include "tests/game/characters/CharacterKit.h"

namespace {

using chartest::CharacterTest;
using chartest::Record;
using chartest::Recorder;

class ArcherTest : public CharacterTest {
 protected:
  // Records are counted over the whole level. PlayOnFloor puts the hero at 0 and the floor at 1,
  // so the first record a test lists is 2.
  GolbinArcherBase* Archer(size_t record) { return Part<GolbinArcherBase>(record); }
  static std::string Playing(GolbinArcherBase* a) {
    // Track 0 may have no entry; the empty string then simply fails a comparison with "idle" or
    // "die" instead of crashing the test.
    auto entry = a->CharacterAnimation()->skeletonAnim->animationState().GetCurrent(0);
    return entry ? entry->animationName() : "";
  }
  // Times at which arrows were loosed during `seconds`.
  std::vector<double> Shots(float seconds) {
    std::vector<double> at;
    // The count before the first frame is the baseline, so arrows already out are not taken for
    // new shots.
    size_t seen = Zeph::PoolManager::Instance()->SpawnedCount();
    double end = engine::Time::timeAsDouble() + seconds;
    while (engine::Time::timeAsDouble() < end) {
      rt().Frame();
      size_t now = Zeph::PoolManager::Instance()->SpawnedCount();
      // Only a rise in the count is a shot. The time is read after the frame, so it can lie up to
      // one frame behind the attack event.
      if (now > seen) at.push_back(engine::Time::timeAsDouble());
      // Stored after a fall too: if the count goes 2, 1, 2 as an arrow returns and another leaves,
      // the second rise is still seen.
      seen = now;
    }
    return at;
  }
  engine::SceneObject* Arrow() {
    engine::SceneObject* o = Spawn("ObjectIngame/ArcherArrow");
    return o;
  }
};

// A rescued princess cannot die, so she takes every arrow.
TEST_F(ArcherTest, ItShootsATargetInLineOncePerCycleOnItsAttackEvent) {
  ASSERT_TRUE(PlayOnFloor(-9, {Record("GunnerSecurityMan", 4, 0), Record("Princess", 1, 0)}));
  engine::SceneObject* p = engine::FindWithTag("Princess");
  p->GetComponent<PrincessBase>()->preFinish = true;
  GolbinArcherBase* archer = Archer(2);
  // At 1.1 s a cycle, 4.5 s has room for four cycles; asking for three shots leaves time for
  // turning and the first draw.
  std::vector<double> shots = Shots(4.5f);
  ASSERT_GE(shots.size(), 3u);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 1.1, 0.03) << i;
  EXPECT_LT(archer->transform().right().x, 0);  // it turned to her
  EXPECT_EQ(archer->Target(), &p->transform());
  EXPECT_FALSE(archer->IsDead());
}

TEST_F(ArcherTest, ItsArrowKillsTheHeroAndLosesTheLevelOnce) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("GunnerSecurityMan", 5, 0)}));
  Recorder<EventKey::EffectToObject> outcomes;
  Recorder<EventKey::EndGame> end;
  ASSERT_TRUE(rt().RunUntil([&] { return Hero()->IsDead(); }, 300));
  // Time for more than one further cycle, so a second death report or a second end of the level
  // would show in the counts below.
  rt().RunSeconds(2);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, Condition::Hero);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_FALSE(end.last().isWin);
}

TEST_F(ArcherTest, NothingBehindAWallIsShot) {
  // The wall at x 3 stands between the archer at 5 and the hero at 0, and is stretched upwards so
  // that it covers the line of fire.
  ASSERT_TRUE(PlayOnFloor(0, {Record("GunnerSecurityMan", 5, 0), Record("TestGroundWall", 3, 0, {{"scaleY", "3"}})}));
  GolbinArcherBase* archer = Archer(2);
  // Three seconds would hold at least two cycles if the archer saw the hero.
  EXPECT_TRUE(Shots(3).empty());
  EXPECT_EQ(archer->Target(), nullptr);
  EXPECT_FALSE(Hero()->IsDead());
  EXPECT_EQ(Playing(archer), "idle");
}

// One launch and what it should give. The velocity is written for a factor of 1; the test scales
// it by the frame's step when ignoreDeltaTime is false.
struct LaunchCase {
  engine::Vec2 direction;
  bool ignoreDeltaTime;
  float scaleX;
  engine::Vec2 velocity;
};

class ArrowLaunch : public ArcherTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(ArrowLaunch, ScaleAndVelocity) {
  const LaunchCase& c = GetParam();
  BuildLevelScene();
  rt().Frame();
  engine::SceneObject* arrow = Arrow();
  ASSERT_TRUE(arrow);
  auto* bullet = arrow->GetComponent<GolbinarcherBullet>();
  bullet->ignoreDeltaTime = c.ignoreDeltaTime;
  // Read after a frame has run and just before the launch. No frame passes in between, so
  // Initialized works with this same step.
  float dt = engine::Time::deltaTime();
  bullet->Initialized(c.direction);
  EXPECT_EQ(arrow->transform().localScale().x, c.scaleX);
  engine::Vec2 v = bullet->rb2D->velocity();
  // With a step of 0.02 s, the row that launches left without the flag expects -5 * 0.02 = -0.1,
  // while the same row with the flag expects -5.
  float f = c.ignoreDeltaTime ? 1 : dt;
  EXPECT_NEAR(v.x, c.velocity.x * f, 1e-4f);
  EXPECT_NEAR(v.y, c.velocity.y * f, 1e-4f);
}

// The zero direction has a row of its own: the arrow keeps scale 1, as if facing right, and does
// not move.
INSTANTIATE_TEST_SUITE_P(Table, ArrowLaunch,
                         ::testing::Values(LaunchCase{{-1, 0}, true, -1, {-5, 0}},
                                           LaunchCase{{1, 0}, true, 1, {5, 0}},
                                           LaunchCase{{0, 0}, true, 1, {0, 0}},
                                           // The frame's time step scales a launch without the flag.
                                           LaunchCase{{-1, 0}, false, -1, {-5, 0}}));

// The shipped arrow flies at one speed whatever the frame rate.
TEST_F(ArcherTest, TheShippedArrowIgnoresTheFrameTime) {
  BuildLevelScene();
  rt().Frame();
  // Read before Initialized or the test touches the component, so this is the value the spawned
  // resource carries.
  EXPECT_TRUE(Arrow()->GetComponent<GolbinarcherBullet>()->ignoreDeltaTime);
}

struct FlightCase {
  const char* name;
  const char* obstacle;  // at x 2, in the arrow's way
  bool flewOn;
};

class ArrowFlight : public ArcherTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(ArrowFlight, ThroughOrStopped) {
  const FlightCase& c = GetParam();
  // The hero at -9 is behind an arrow that starts at 0 and flies right, so the obstacle at 2 is
  // the one thing in its way.
  ASSERT_TRUE(PlayOnFloor(-9, {Record(c.obstacle, 2, 0)}, "Chest"));
  engine::SceneObject* arrow = Arrow();
  arrow->transform().set_position({0, 0.2f, 0});
  arrow->GetComponent<GolbinarcherBullet>()->Initialized({1, 0});
  // At 5 units a second a free arrow ends near x 5, past the bound of 4, while one stopped by the
  // obstacle at 2 stays short of 2.5.
  rt().RunSeconds(1);
  EXPECT_EQ(arrow->activeSelf(), c.flewOn) << c.name;
  if (c.flewOn) EXPECT_GT(arrow->transform().position().x, 4) << c.name;
  else EXPECT_LT(arrow->transform().position().x, 2.5f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ArrowFlight,
                         ::testing::Values(FlightCase{"gold is ignored", "StandInGold", true},
                                           FlightCase{"a wall stops it", "TestGroundWall", false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// A trigger zone with a body that takes blows is struck and the arrow flies on.
TEST_F(ArcherTest, AnArrowStrikesThroughATriggerAndFliesOn) {
  ASSERT_TRUE(PlayOnFloor(-9, {Record("GunnerSecurityMan", 8, 0)}, "Enemy"));
  GolbinArcherBase* archer = Archer(2);
  engine::SceneObject* arrow = Arrow();
  arrow->transform().set_position({7, 0.6f, 0});
  // Its trigger alone: the archer's body is out of the way.
  archer->GetComponentInChildren<engine::CapsuleCollider2D>(true)->set_enabled(false);
  arrow->GetComponent<GolbinarcherBullet>()->Initialized({1, 0});
  // Half a second at 5 units a second takes the arrow from 7 to about 9.5, beyond the archer at 8,
  // so the last check fails if the hit slowed or stopped it.
  rt().RunSeconds(0.5f);
  EXPECT_TRUE(archer->IsDead());
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_GT(arrow->transform().position().x, 8.5f);
}

TEST_F(ArcherTest, AnArrowTouchingTheArcherGoesBackToThePool) {
  ASSERT_TRUE(PlayOnFloor(-9, {Record("GunnerSecurityMan", 4, 0)}, "Enemy"));
  GolbinArcherBase* archer = Archer(2);
  // Spawned through the pool because the last check asks the pool manager about this very object.
  engine::SceneObject* arrow =
      Zeph::PoolExtensions::Spawn(Zeph::PoolTemplate::Resource("ObjectIngame/ArcherArrow"), engine::Vec3{0, 0, 0});
  ASSERT_TRUE(arrow);
  // The contact is built by hand and passed straight to the hitbox, so the result does not depend
  // on flight or physics. The arrow is given both as the body and as the object touched.
  engine::Collision2D touch;
  touch.rigidbody = arrow->GetComponent<engine::Rigidbody2D>();
  touch.gameObject = arrow;
  archer->GetComponent<GolbinArcherHitbox>()->OnCollisionEnter2D(touch);
  EXPECT_FALSE(arrow->activeSelf());
  // Being inactive is not enough: an arrow that was merely hidden would still count as spawned.
  EXPECT_FALSE(Zeph::PoolManager::Instance()->HasSpawned(arrow));
}

TEST_F(ArcherTest, FrozenTwiceItShowsIceAndSoundsTwiceButDiesAndReportsOnce) {
  // A target of 2 with a single enemy keeps its death from ending the level, since hazards act
  // differently once there is a result.
  ASSERT_TRUE(PlayOnFloor(-9, {Record("GunnerSecurityMan", 4, 0)}, "Enemy", 1, {{"target", "2"}}));
  GolbinArcherBase* archer = Archer(2);
  Recorder<EventKey::EffectToObject> outcomes;
  archer->GetComponent<GolbinArcherHitbox>()->OnFreeze();
  // Hidden by hand so that the second freeze has to show it again; otherwise the check below would
  // already hold from the first.
  archer->ice->SetActive(false);
  archer->GetComponent<GolbinArcherHitbox>()->OnFreeze();
  EXPECT_TRUE(archer->ice->activeSelf());
  EXPECT_EQ(Heard("Freeze"), 2);
  EXPECT_TRUE(archer->IsDead());
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(Heard("TrollDie"), 1);
}

TEST_F(ArcherTest, ClampedAfterTheResultItLooksDeadButStaysAliveAndSilent) {
  ASSERT_TRUE(PlayOnFloor(-9, {Record("GunnerSecurityMan", 4, 0)}, "Enemy"));
  GolbinArcherBase* archer = Archer(2);
  Recorder<EventKey::EffectToObject> outcomes;
  // The result must come before the clamp: from then on the hazard changes the look but neither
  // kills nor reports.
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::EndGame{.isWin = false});
  archer->GetComponent<GolbinArcherHitbox>()->OnClamp();
  EXPECT_FALSE(archer->IsDead());
  EXPECT_EQ(Playing(archer), "die");
  EXPECT_EQ(archer->CharacterAnimation()->skeletonAnim->skeleton().color.ToHex(),
            archer->CharacterAnimation()->colorDead.ToHex());
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(ArcherTest, KilledDuringItsAttackItDoesNotWatchAgain) {
  ASSERT_TRUE(PlayOnFloor(-9, {Record("GunnerSecurityMan", 4, 0), Record("Princess", 1, 0)}));
  GolbinArcherBase* archer = Archer(2);
  auto* attack = archer->GetComponent<GolbinArcherAttack>();
  // Waiting for the Attack status makes sure the blow falls in the middle of a cycle and not while
  // the archer is watching.
  ASSERT_TRUE(rt().RunUntil([&] { return attack->status == GolbinArcherAttack::Status::Attack; }, 120));
  archer->GetComponent<GolbinArcherHitbox>()->OnHit();
  // Longer than a full 1.1 s cycle, so an archer whose cycle went on would have left the Attack
  // status by now.
  rt().RunSeconds(1.5f);
  EXPECT_EQ(attack->status, GolbinArcherAttack::Status::Attack);
  EXPECT_EQ(Playing(archer), "die");
}

}  // namespace
