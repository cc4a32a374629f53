// The hero's walking: entrance, the first start's delay, hops over a step, falling and
// landing, the turn after a fall, and its weight against stones.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/game/characters/CharacterKit.h"

namespace {

using chartest::CharacterTest;
using chartest::Floor;
using chartest::Record;
using chartest::Recorder;

class HeroMoveTest : public CharacterTest {};

TEST_F(HeroMoveTest, TheEntranceWalksToThePlacedSpotAndEndsOnce) {
  Recorder<EventKey::StopIntro> stop;
  std::vector<std::string> records = {Record("Hero", 1, 0), Floor(0, 0, 24)};
  ASSERT_TRUE(Play(records, 1, {{"PosStartX", "-2"}, {"speedMove", "2"}}));
  ASSERT_EQ(stop.size(), 1u);
  EXPECT_TRUE(stop.last().isDone);
  EXPECT_GE(HeroX(), 1.0f);
  EXPECT_LT(HeroX(), 1.2f);
  rt().RunSeconds(1);
  EXPECT_EQ(stop.size(), 1u);
  EXPECT_EQ(Hero()->HeroAnimation()->anim, HeroAnimation::TypeAnim::Idle);
  EXPECT_TRUE(Hero()->HeroMove()->enableMove);
}

// Nowhere to walk would keep the level's mask up for good: the entrance ends at once.
TEST_F(HeroMoveTest, AnEntranceWhoseEndIsNotToTheRightEndsAtOnce) {
  ASSERT_TRUE(PlayOnFloor(0, {}));
  Recorder<EventKey::StopIntro> stop;
  Hero()->MoveIntroPhySics(EventKey::MoveIntro{.introPosEnd = {-3, 0, 0}, .speedMove = 2});
  ASSERT_EQ(stop.size(), 1u);
  EXPECT_TRUE(stop.last().isDone);
  EXPECT_FALSE(Hero()->HeroMove()->IsIntro());
}

TEST_F(HeroMoveTest, TheFirstWalkWaitsAFifthOfASecondAndLaterOnesDoNot) {
  ASSERT_TRUE(PlayOnFloor(0, {}));
  HeroBase* hero = Hero();
  double sent = engine::Time::unscaledTimeAsDouble();
  float start = HeroX();
  SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return HeroX() > start + 0.01f; }, 120));
  EXPECT_NEAR(engine::Time::unscaledTimeAsDouble() - sent, 0.2, 0.06);
  // A stop (as at a sword) and the walk goes on at once once moving is allowed again.
  hero->HeroMove()->StopMove();
  rt().Frame();
  float stoppedAt = HeroX();
  hero->HeroMove()->enableMove = true;
  rt().RunFrames(3);
  EXPECT_GT(HeroX(), stoppedAt + 0.02f);
}

TEST_F(HeroMoveTest, HopsOverAStepItIsStuckAgainst) {
  ASSERT_TRUE(PlayOnFloor(0, {Floor(2.5f, 0.3f, 1, 0.3f)}));
  SendOn(0);
  ASSERT_TRUE(rt().RunUntil([&] { return HeroX() > 3.3f; }, 600));
  EXPECT_GE(Hero()->HeroMove()->countJump, 1);
  EXPECT_FALSE(Hero()->IsDead());
}

TEST_F(HeroMoveTest, FallsOffALedgeLandsAndTurnsAsTheLevelSays) {
  // A ledge from -4 to 1 above a floor three units lower.
  std::vector<std::string> records = {Record("Hero", -1, 0), Floor(-1.5f, 0, 5), Floor(0, -3, 24)};
  ASSERT_TRUE(Play(records, 1, {{"PosStartX", "-2"}, {"PosEndX", "6"}, {"target", "1"}}));
  HeroBase* hero = Hero();
  HeroMove* move = hero->HeroMove();
  SendOn(1);
  ASSERT_TRUE(rt().RunUntil([&] { return move->isFreeDown; }, 300));
  EXPECT_EQ(hero->HeroAnimation()->anim, HeroAnimation::TypeAnim::Jump);
  EXPECT_FALSE(move->enableMove);
  ASSERT_TRUE(rt().RunUntil([&] { return !move->isFreeDown; }, 300));
  EXPECT_NEAR(hero->transform().position().y, -3, 0.1f);
  // Nothing in sight after the landing: direction 1 turns it left.
  EXPECT_NEAR(hero->transform().localEulerAngles().y, 180, 0.5f);
}

TEST_F(HeroMoveTest, DirectionTwoTurnsRightAndZeroKeepsTheFacing) {
  for (int direction : {2, 0}) {
    std::vector<std::string> records = {Record("Hero", -1, 0), Floor(-1.5f, 0, 5), Floor(0, -3, 24)};
    ASSERT_TRUE(Play(records, 1, {{"PosStartX", "-2"}, {"target", "1"}}));
    HeroBase* hero = Hero();
    SendOn(direction);
    ASSERT_TRUE(rt().RunUntil([&] { return hero->HeroMove()->isFreeDown; }, 300));
    hero->LookLeft();  // facing as it may be when it lands
    ASSERT_TRUE(rt().RunUntil([&] { return !hero->HeroMove()->isFreeDown; }, 300));
    EXPECT_NEAR(hero->transform().localEulerAngles().y, direction == 2 ? 0 : 180, 0.5f) << direction;
  }
}

TEST_F(HeroMoveTest, WeighsLittleAgainstAStoneAheadAndMuchOtherwise) {
  ASSERT_TRUE(PlayOnFloor(0, {}));
  engine::Rigidbody2D* body = Hero()->HeroMove()->MyRigi();
  EXPECT_FLOAT_EQ(body->mass(), HeroMove::kHeavyMass);

  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInChest", 3, 0)}));
  HeroBase* hero = Hero();
  body = hero->HeroMove()->MyRigi();
  hero->HeroMove()->StopMove();
  rt().RunSeconds(0.15f);
  EXPECT_NEAR(body->mass(), HeroMove::kLightMass, 1e-3f);
  // Facing away, the stone is behind it.
  hero->LookLeft();
  hero->HeroMove()->StopMove();
  EXPECT_FLOAT_EQ(body->mass(), HeroMove::kHeavyMass);
}

TEST_F(HeroMoveTest, StandingOnAStoneItKeepsItsOwnWeight) {
  std::vector<std::string> records = {Record("Hero", 0, 0.6f), Floor(0, 0, 24), Record("StandInChest", 0, 0)};
  ASSERT_TRUE(Play(records, 1, {{"PosStartX", "-1"}, {"PosStartY", "0.6"}, {"target", "1"}, {"speedMove", "0"}}));
  HeroBase* hero = Hero();
  rt().RunSeconds(0.5f);
  hero->HeroMove()->StopMove();
  EXPECT_FLOAT_EQ(hero->HeroMove()->MyRigi()->mass(), hero->HeroMove()->startMass);
}

}  // namespace
