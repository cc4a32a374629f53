// Ropes in played levels: the swipe test's geometry, a swipe that cuts the right rope and
// drops the weight on what lies below, an upright rope, a hint step on a cut rope, the
// weights' blows, and the entrance and exit ropes.
#include <gtest/gtest.h>

#include "game/level/Rope.h"
#include "game/objects/Rock.h"
#include "game/objects/RopeMove.h"
#include "game/objects/RopeObjects.h"
#include "tests/game/level/StandIns.h"
#include "tests/game/objects/ObjectPlay.h"

namespace {

using leveltest::Recorder;
using objecttest::Keys;
using objecttest::Record;

// The rope runs from its anchor a to its drag point b, and the swipe from l to m. Both are
// segments: a crossing of their extended lines does not count as a cut.
struct SwipeCase {
  const char* what;
  engine::Vec2 a, b, l, m;
  bool cuts;
};

class SwipeGeometry : public ::testing::TestWithParam<SwipeCase> {};

// Checks only the yes or no; the point that SwipeCrosses hands back is checked in the test after
// the table.
TEST_P(SwipeGeometry, CutsOnlyWhereTheSwipeCrossesTheRope) {
  const SwipeCase& c = GetParam();
  engine::Vec2 at;
  EXPECT_EQ(Rope::SwipeCrosses(c.a, c.b, c.l, c.m, &at), c.cuts) << c.what;
}

// In the first case the rope is at x = -0.5 when y = 2, which lies between the swipe's ends at -2
// and 1. Upright ropes and swipes have cases of their own because such a line has no finite slope.
// The last two miss by only 0.1, one on either side of the rope.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwipeGeometry,
    ::testing::Values(SwipeCase{"slanted rope, sideways swipe", {-1, 3}, {0, 1}, {-2, 2}, {1, 2}, true},
                      SwipeCase{"upright rope", {0, 3}, {0, 1}, {-1, 2}, {1, 2.2f}, true},
                      SwipeCase{"upright swipe across a slanted rope", {-1, 3}, {1, 1}, {0, 3}, {0, 1}, true},
                      SwipeCase{"parallel swipe", {0, 3}, {0, 1}, {0.5f, 3}, {0.5f, 1}, false},
                      SwipeCase{"along the rope itself", {0, 3}, {0, 1}, {0, 2.5f}, {0, 1.5f}, false},
                      SwipeCase{"beyond the drag point", {0, 3}, {0, 1}, {-1, 0.5f}, {1, 0.5f}, false},
                      SwipeCase{"behind the anchor", {0, 3}, {0, 1}, {-1, 3.5f}, {1, 3.5f}, false},
                      SwipeCase{"stops short of the rope", {0, 3}, {0, 1}, {-2, 2}, {-0.1f, 2}, false},
                      SwipeCase{"starts past the rope", {0, 3}, {0, 1}, {0.1f, 2}, {2, 2}, false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so the description is rewritten:
      // "upright rope" becomes upright_rope. The cast is needed because isalnum is undefined for
      // negative values, which a plain char can have.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(SwipeGeometryPoint, TheCutIsWhereTheLinesMeet) {
  engine::Vec2 at;
  ASSERT_TRUE(Rope::SwipeCrosses({0, 3}, {0, 1}, {-1, 2}, {1, 2}, &at));
  EXPECT_NEAR(at.x, 0, 1e-6);
  EXPECT_NEAR(at.y, 2, 1e-6);
}

class RopeKindsTest : public objecttest::ObjectPlayTest {
 protected:
  // A rock on one rope (or two) above a goblin stand-in standing on the floor.
  std::string RockRopeRecord(float ropeX, int ropes = 1, bool activeRequired = false, const char* kind = "RockRope") {
    // The keys of the second rope are written even when there is one; numberRope decides whether
    // it is used. The hung object is at (0, 0.5) and the second anchor at x = 1, so ropeX alone
    // sets how the first rope slants.
    Keys k = {{"activeRequired", activeRequired ? "True" : "False"},
              {"posXr1", JsonNode::FormatFloat(ropeX)}, {"posYr1", "2.5"}, {"rotationr1", "0"},
              {"scaleXr1", "1"}, {"scaleYr1", "1"}, {"numberRope", std::to_string(ropes)},
              {"posXr2", "1"}, {"posYr2", "2.5"}, {"rotationr2", "0"}, {"scaleXr2", "1"}, {"scaleYr2", "1"},
              {"posXobject", "0"}, {"posYobject", "0.5"}, {"rotationrobject", "0"}, {"scaleXobject", "1"},
              {"scaleYobject", "1"}};
    return Record(kind, 0, 0.5f, k);
  }
};

// The goblin stands at the floor's top, straight under the rock, so a rock let go by both ropes
// falls onto it.
TEST_F(RopeKindsTest, OneSwipeAcrossBothRopesCutsThemAndTheRockStrikesTheGoblinBelow) {
  ASSERT_TRUE(Play({Floor(), Record("TestGoblinTarget", 0, -2.75f), RockRopeRecord(-1, 2)}, 3));
  auto* goblin = Find<TestTarget>();
  auto* rope = Find<RockRope>();
  ASSERT_TRUE(goblin && rope);
  ASSERT_EQ(rope->Ropes().size(), 2u);
  rt().RunSeconds(0.5f);
  EXPECT_EQ(goblin->hits, 0);  // hanging: the ropes hold it
  // Both ropes run from (±1, 2.5) down to the rock's top (0, 0.8); one stroke crosses both.
  Swipe({{-1.5f, 1.7f}, {1.5f, 1.7f}});
  // At y = 1.7 the ropes are at about x = -0.53 and x = 0.53, both well within the swipe's reach
  // from -1.5 to 1.5.
  EXPECT_TRUE(rope->Ropes()[0]->isCut);
  EXPECT_TRUE(rope->Ropes()[1]->isCut);
  rt().RunSeconds(1.5f);
  // Exactly one blow: the rock may go on touching the goblin after the fall, but that must not
  // count as further hits.
  EXPECT_EQ(goblin->hits, 1);
}

TEST_F(RopeKindsTest, AnUprightRopeIsCut) {
  ASSERT_TRUE(Play({Floor(), Record("TestGoblinTarget", 0, -2.75f), RockRopeRecord(0)}, 2));
  auto* goblin = Find<TestTarget>();
  Rope* r = Find<RockRope>()->Ropes()[0];
  // Compares exactly, to be sure that the rope has no slant at all. A slight one would let the
  // test pass without trying the upright case.
  ASSERT_EQ(r->transform().position().x, r->pointDrag->position().x);
  // The swipe rises a little and meets the rope at y = 1.55.
  Swipe({{-1, 1.5f}, {1, 1.6f}});
  EXPECT_TRUE(r->isCut);
  rt().RunSeconds(1.5f);
  EXPECT_EQ(goblin->hits, 1);
}

TEST_F(RopeKindsTest, ASwipeCutsOnlyTheRopeItCrosses) {
  ASSERT_TRUE(Play({RockRopeRecord(-1, 2)}, 2));
  auto* rope = Find<RockRope>();
  ASSERT_EQ(rope->Ropes().size(), 2u);
  Rope* left = rope->Ropes()[0];
  Rope* right = rope->Ropes()[1];
  // The right rope runs from (1, 2.5) to the rock's top (0, 0.8); cross it alone.
  Swipe({{1.5f, 1.5f}, {0.3f, 1.7f}});
  // The swipe meets the right rope at about (0.51, 1.67) and ends at x = 0.3. The left rope lies
  // wholly at x = 0 or less, so it is never reached.
  EXPECT_TRUE(right->isCut);
  EXPECT_FALSE(left->isCut);
  // The rock now swings on the left rope and stays within its length of the anchor.
  rt().RunSeconds(1);
  // The rock's centre starts about 2.24 from the left anchor, so 2.5 leaves a little slack for the
  // swing. There is no floor in this level, so a rock that had come loose would keep falling away.
  EXPECT_LT((engine::Vec2(rope->GetObjectArchon()->transform().position()) - engine::Vec2(-1, 2.5f)).magnitude(), 2.5f);
}

TEST_F(RopeKindsTest, AHintStepOnARopeAlreadyCutCountsNothingMore) {
  // The rope object counts as a required step here, so cutting its rope sends one ActiveObject
  // event.
  ASSERT_TRUE(Play({RockRopeRecord(-0.5f, 1, true)}, 3));
  // Created after Play, so it records only what the swipe and the hint send.
  Recorder<EventKey::ActiveObject> active;
  auto* rope = Find<RockRope>();
  Rope* r = rope->Ropes()[0];
  Swipe({{-1.5f, 1.6f}, {1.5f, 1.8f}});
  ASSERT_TRUE(r->isCut);
  // Read after the cut, because the hint must leave the drag point as the cut made it.
  engine::Transform* freeEnd = r->pointDrag.get();
  EXPECT_EQ(active.size(), 1u);
  rope->OnActiveHint();
  EXPECT_EQ(active.size(), 1u);
  EXPECT_EQ(r->pointDrag.get(), freeEnd);
}

// The same rope and swipe as in the test before, with only activeRequired changed, so the missing
// event can be due to nothing else.
TEST_F(RopeKindsTest, CuttingARopeOfAnObjectThatDoesNotCountSendsNothing) {
  ASSERT_TRUE(Play({RockRopeRecord(-0.5f, 1, false)}, 3));
  Recorder<EventKey::ActiveObject> active;
  Swipe({{-1.5f, 1.6f}, {1.5f, 1.8f}});
  // Shows that the swipe did hit; without this check, a miss would also leave the recorder empty.
  EXPECT_TRUE(Find<RockRope>()->Ropes()[0]->isCut);
  EXPECT_TRUE(active.empty());
}

TEST_F(RopeKindsTest, ABarbellFallingOnTheGoblinStrikesIt) {
  ASSERT_TRUE(Play({Floor(), Record("TestGoblinTarget", 0, -2.75f), RockRopeRecord(-0.5f, 1, false, "BarbellRope")}, 2));
  auto* goblin = Find<TestTarget>();
  Swipe({{-1.5f, 1.2f}, {1.5f, 1.5f}});
  // Stops the test here if the swipe missed, so that a missing blow below can only come from the
  // barbell's fall.
  ASSERT_TRUE(Find<BarbellRope>()->Ropes()[0]->isCut);
  rt().RunSeconds(1.5f);
  EXPECT_EQ(goblin->hits, 1);
}

TEST_F(RopeKindsTest, ASpikedBallOnARopeFallsOnTheGoblinAndStrikesIt) {
  ASSERT_TRUE(Play({Floor(), Record("TestGoblinTarget", 0, -2.75f), RockRopeRecord(0, 1, false, "SpikeBallRope")}, 2));
  auto* goblin = Find<TestTarget>();
  Swipe({{-1, 1.6f}, {1, 1.7f}});
  ASSERT_TRUE(Find<SpikeBallRope>()->Ropes()[0]->isCut);
  rt().RunSeconds(1.5f);
  EXPECT_EQ(goblin->hits, 1);
}

TEST_F(RopeKindsTest, AHungWoodTakesItsSizeAndItsBoxFollows) {
  // Spawned by itself with no level played, since reading the record is enough to set the sizes
  // and switch the ropes.
  engine::SceneObject* o = Spawn("ObjectIngame/WoodRope");
  auto* rope = o->GetComponent<WoodRope>();
  Keys k = {{"posXr1", "-0.5"}, {"posYr1", "2"}, {"rotationr1", "0"}, {"scaleXr1", "1"}, {"scaleYr1", "1"},
            {"numberRope", "1"}, {"posXobject", "0"}, {"posYobject", "0"}, {"rotationrobject", "0"},
            {"scaleXobject", "1"}, {"scaleYobject", "1"}, {"sizeX", "3"}, {"sizeY", "0.4"}};
  rope->LoadData(Record("WoodRope", 0, 0, k));
  EXPECT_EQ(rope->sprWood->size, engine::Vec2(3, 0.4f));
  // The collider sits on the sprite's own object and must take the same size, or things would land
  // beside the wood that is drawn.
  EXPECT_EQ(rope->sprWood->GetComponent<engine::BoxCollider2D>()->size(), engine::Vec2(3, 0.4f));
  EXPECT_FALSE(o->transform().GetChild(1)->gameObject().activeSelf());  // one rope
}

TEST_F(RopeKindsTest, ARockLyingStillOnlyTouchesWhatComesToIt) {
  ASSERT_TRUE(Play({Floor(), Record("Rock", 0, -2.4f)}, 2));
  // The rock starts slightly above its resting place and needs this time to settle. The goblin is
  // spawned only afterwards, because a rock still falling could strike it.
  rt().RunSeconds(1.0f);  // at rest
  engine::SceneObject* o = Spawn("ObjectIngame/TestGoblinTarget");
  o->transform().set_position({0, -1.9f, 0});
  // Taken from the spawned object itself, as Find looks only through objects that came from the
  // level's records.
  auto* goblin = o->GetComponent<TestTarget>();
  rt().RunSeconds(0.6f);
  EXPECT_EQ(goblin->hits, 0);
  // The number of touches depends on how the two bodies settle, so only the first is required.
  EXPECT_GE(goblin->touches, 1);
}

// With a count of 1 it is the first child that goes off and the second that stays, the reverse of
// a hung object's ropes.
TEST_F(RopeKindsTest, AnEntranceRecordWithOneRopeSwitchesTheFirstRopeOff) {
  engine::SceneObject* o = Spawn("ObjectIngame/RopeMove");
  auto* move = o->GetComponent<RopeMove>();
  move->LoadData(Record("RopeMove", 0, 0, {{"posXr1", "-2"}, {"posYr1", "3"}, {"rotationr1", "0"}, {"scaleXr1", "1"},
                                          {"scaleYr1", "1"}, {"numberRope", "1"}}));
  EXPECT_FALSE(o->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_TRUE(o->transform().GetChild(1)->gameObject().activeSelf());
  // The r1 keys still place the first rope although it is switched off.
  EXPECT_EQ(engine::Vec2(move->Ropes()[0]->transform().position()), engine::Vec2(-2, 3));
  // Loads into the same object, so the count must be able to switch a rope on again as well as
  // off.
  move->LoadData(Record("RopeMove", 0, 0, {{"numberRope", "2"}}));
  EXPECT_TRUE(o->transform().GetChild(0)->gameObject().activeSelf());
}

TEST_F(RopeKindsTest, TheEntranceRopeGoesWhenTheHeroArrivesAndTheExitRopeSpringsBack) {
  Keys k = {{"posXr1", "-2"}, {"posYr1", "3"}, {"rotationr1", "0"}, {"scaleXr1", "1"}, {"scaleYr1", "1"},
            {"numberRope", "2"}, {"posXr2", "2"}, {"posYr2", "3"}, {"rotationr2", "0"}, {"scaleXr2", "1"},
            {"scaleYr2", "1"}};
  ASSERT_TRUE(Play({Record("Hero", 1, -2.5f), Record("RopeMove", 0, 0, k)}, 5));
  auto* move = Find<RopeMove>();
  ASSERT_TRUE(move);
  ASSERT_TRUE(move->Hero());
  Rope* in = move->Ropes()[0].get();
  Rope* out = move->Ropes()[1].get();
  // By the time Play returns, the hero has arrived and both ropes are off, yet the first still has
  // the hero's drag point as its end.
  EXPECT_FALSE(in->gameObject().activeSelf());  // the entrance is over
  EXPECT_FALSE(out->gameObject().activeSelf());
  EXPECT_EQ(in->pointDrag.get(), move->Hero()->GetPointDrag());

  // A lost level still plays the exit rope.
  EventKey::EndGame end;
  end.isWin = false;
  Zeph::EventDispatcher::Instance()->Dispatch(end);
  // Checked with no frame in between, so the rope has to be switched on during the dispatch
  // itself.
  EXPECT_TRUE(out->gameObject().activeSelf());
  rt().Frame();
  // The exit rope starts at the hero, not at its own anchor, and only then moves off. After two
  // seconds it must be at (2, 3), the place that the r2 keys give it.
  EXPECT_LT((engine::Vec2(out->transform().position()) - engine::Vec2(move->Hero()->transform().position())).magnitude(),
            0.5f);
  rt().RunSeconds(2);
  EXPECT_NEAR(out->transform().position().x, 2, 1e-3);
  EXPECT_NEAR(out->transform().position().y, 3, 1e-3);
  // The far end stays tied to the hero while the rope's own end springs back.
  EXPECT_EQ(out->pointDrag.get(), move->Hero()->GetPointDrag());
}

}  // namespace
