// The treasure in played levels: the chest opened by a taker, striking what it falls on,
// broken by magma once; its falling test; gold taken once, left lying when refused and
// lost in magma; coins scattered; and the flight of the treasure to the winning hero.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/level/LevelLayers.h"
#include "game/level/Rope.h"
#include "game/objects/Chest.h"
#include "game/objects/RopeObjects.h"
#include "game/state/SaverData.h"
#include "engine/render/Sprite.h"
#include "tests/game/level/StandIns.h"
#include "tests/game/objects/ObjectPlay.h"
#include "tests/game/objects/ObjectStandIns.h"

namespace {

using leveltest::Recorder;
using objecttest::Keys;
using objecttest::Record;

// Level settings that name only the condition by which the level is decided.
Keys Level(const char* condition) { return {{"condition", condition}}; }

// A chest on one upright rope hanging at (x, 0.5).
std::string ChestOnRope(float x) {
  // The same text places both the rope and the chest, so the chest hangs straight below its rope
  // and falls straight down once it is cut.
  std::string fx = JsonNode::FormatFloat(x);
  return Record("ChestRope", x, 0.5f,
                {{"posXr1", fx}, {"posYr1", "2.5"}, {"rotationr1", "0"}, {"scaleXr1", "1"}, {"scaleYr1", "1"},
                 {"numberRope", "1"}, {"posXobject", fx}, {"posYobject", "0.5"}, {"rotationrobject", "0"},
                 {"scaleXobject", "1"}, {"scaleYobject", "1"}});
}

class ChestTest : public objecttest::ObjectPlayTest {
 protected:
  // Swipes across the rope at about y 2.05, between its top at 2.5 and the chest at 0.5. The
  // stroke reaches one unit to each side of x, so another rope that near would be crossed too.
  void CutAt(float x) { Swipe({{x - 1, 2.0f}, {x + 1, 2.1f}}); }
};

TEST_F(ChestTest, ATakerThatReachesTheChestOpensItAndWinsTheLevel) {
  // Created before the level is loaded, so an end sent at any time from then on is counted.
  Recorder<EventKey::EndGame> end;
  ASSERT_TRUE(Play({Floor(), Record("Chest", -1, -2.75f), Record("TestTaker", 1, -2.75f)}, 1, Level("Chest")));
  auto* chest = Find<Chest>();
  auto* taker = Find<TestTaker>();
  ASSERT_TRUE(chest && taker);
  EXPECT_FALSE(chest->isOpen);
  // Two units lie between taker and chest, covered in about half a second at this speed; the run
  // of one second leaves time for the lid.
  taker->GetComponent<engine::Rigidbody2D>()->set_velocity({-4, 0});
  rt().RunSeconds(1);
  EXPECT_EQ(taker->chests, 1);
  EXPECT_TRUE(chest->isOpen);
  EXPECT_EQ(chest->gameObject().layer(), LevelLayers::Character);
  EXPECT_TRUE(log.Contains("Open Chest"));
  // Exactly one end, even though the taker may go on touching the chest after it opens.
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end.last().isWin);
  // The lid lifts and the diamond shows.
  EXPECT_GT(chest->dinamond->transform().localScale().x, 0.9f);
}

TEST_F(ChestTest, AChestLevelWonByPlayTheRopeIsCutAndTheChestFallsToTheHeroWhoOpensIt) {
  Recorder<EventKey::EndGame> end;
  // The hero stands directly under the chest, so the cut drops it on the hero's head. That is the
  // same fall that strikes the goblin in the next test.
  ASSERT_TRUE(Play({Floor(), Record("TestHeroTaker", 0, -2.75f), ChestOnRope(0)}, 1,
                   {{"condition", "Chest"}, {"PosStartX", "-1"}, {"PosStartY", "-2.75"}}));
  auto* hero = Find<TestTaker>();
  auto* chest = Find<Chest>();
  ASSERT_TRUE(hero && chest);
  ASSERT_TRUE(hero->gameObject().CompareTag("Player"));
  CutAt(0);
  // Checked first, so that a swipe that missed is reported as such and not as a chest that failed
  // to fall.
  ASSERT_TRUE(Find<ChestRope>()->Ropes()[0]->isCut);
  rt().RunSeconds(2);
  // Falling straight onto the hero is no blow: the hero takes the chest.
  EXPECT_EQ(hero->hits, 0);
  EXPECT_EQ(hero->chests, 1);
  EXPECT_TRUE(chest->isOpen);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end.last().isWin);
  // The hero plays its end and the diamond flies to it.
  rt().RunSeconds(3);
  // The diamond is switched off once its flight is over, so an inactive diamond means that it has
  // arrived.
  EXPECT_FALSE(chest->dinamond->activeSelf());
}

TEST_F(ChestTest, AChestFallingOnAGoblinStrikesIt) {
  ASSERT_TRUE(Play({Floor(), Record("TestGoblinTarget", 0, -2.75f), ChestOnRope(0)}, 2, Level("Chest")));
  auto* goblin = Find<TestTarget>();
  auto* chest = Find<Chest>();
  ASSERT_TRUE(goblin && chest);
  CutAt(0);
  ASSERT_TRUE(Find<ChestRope>()->Ropes()[0]->isCut);
  rt().RunSeconds(1.5f);
  // One blow only: a chest that comes to rest on the goblin or bounces on it does not strike
  // again.
  EXPECT_EQ(goblin->hits, 1);
  EXPECT_FALSE(chest->isBroken);
  EXPECT_EQ(Heard("MetalImpact"), 1);
}

TEST_F(ChestTest, AChestThatFallsIntoMagmaBreaksOnceAndTheLevelIsLost) {
  Recorder<EventKey::EffectToObject> outcomes;
  Recorder<EventKey::EndGame> end;
  ASSERT_TRUE(Play({Floor(), Record("TestMagma", 0, -2.45f), ChestOnRope(0)}, 2, Level("Chest")));
  auto* chest = Find<Chest>();
  CutAt(0);
  // Time for the fall from 0.5 into the magma, whose record stands at -2.45.
  rt().RunSeconds(1.5f);
  EXPECT_TRUE(chest->isBroken);
  EXPECT_TRUE(chest->maskBurn->activeSelf());
  EXPECT_EQ(chest->gameObject().layer(), LevelLayers::Default);
  EXPECT_TRUE(log.Contains("Chest Was Burn => Game Lose!"));
  // Burnt again: the line again, no second outcome.
  chest->OnBurn();
  // Counted after the second burn, so it covers both the fall into the magma and the direct call.
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, ::Condition::Chest);
  EXPECT_EQ(outcomes.last().Interactive, ::Interactive::Destroy);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_FALSE(end.last().isWin);
}

TEST_F(ChestTest, AnOpenChestDoesNotBurn) {
  Recorder<EventKey::EffectToObject> outcomes;
  engine::SceneObject* o = Spawn("ObjectIngame/Chest");
  auto* chest = o->GetComponent<Chest>();
  // The order matters: an unopened chest would break on the burn that follows.
  chest->OpenChest();
  chest->OnBurn();
  EXPECT_TRUE(chest->isOpen);
  EXPECT_FALSE(chest->isBroken);
  // Covers both calls: neither opening the chest directly nor burning it afterwards sends an
  // outcome.
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(ChestTest, OnAListedLevelTheChestShowsItsFurnitureAndTheLastMatchWins) {
  // Set before the chest is enabled, because the chest compares its list with the current level at
  // that moment.
  SaverData::set_Level(7);
  engine::SceneObject* o = Spawn("ObjectIngame/Chest");
  auto* chest = o->GetComponent<Chest>();
  // The three lists run in parallel, one index for each piece of furniture. Level 7 matches
  // entries 0 and 2, and the later one wins, giving the aquarium at (0.5, 0.8).
  chest->listLevel = {7, 3, 7};
  chest->listPos = {{0, 1, 0}, {0, 2, 0}, {0.5f, 0.8f, 0}};
  chest->listSprite = {engine::Sprite::Find("decor_rug"), engine::Sprite::Find("decor_sofa"),
                       engine::Sprite::Find("decor_aquarium")};
  // Spawning enabled the chest before these lists were filled. Switching it off and on makes it
  // choose again from the new ones.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(chest->furniture->gameObject().activeSelf());
  // The furniture takes the diamond's place; the two are not shown together.
  EXPECT_FALSE(chest->dinamond->activeSelf());
  EXPECT_EQ(chest->furniture->sprite, engine::Sprite::Find("decor_aquarium"));
  EXPECT_EQ(chest->furniture->transform().localPosition(), engine::Vec3(0.5f, 0.8f, 0));
  EXPECT_EQ(chest->furniture->sortingOrder, 1);  // the third entry draws in front
}

TEST_F(ChestTest, LeavingTheTriggerItWasCarriedOnGivesTheChestBackToItsParent) {
  engine::SceneObject* o = Spawn("ObjectIngame/Chest");
  auto* chest = o->GetComponent<Chest>();
  rt().Frame();  // starts: remembers its parent (the scene root)
  engine::SceneObject* platform = engine::SceneObject::Create("Platform");
  auto* trigger = platform->AddComponent<engine::BoxCollider2D>();
  trigger->set_isTrigger(true);
  o->transform().SetParent(&platform->transform(), true);
  engine::SceneObject* other = engine::SceneObject::Create("Other");
  auto* elsewhere = other->AddComponent<engine::BoxCollider2D>();
  // A trigger on some other object is ignored, so the chest stays with the platform. Only leaving
  // its present parent's trigger releases it.
  chest->OnTriggerExit2D(*elsewhere);
  EXPECT_EQ(o->transform().parent(), &platform->transform());
  chest->OnTriggerExit2D(*trigger);
  // A null parent is the scene root, which is where the chest was when it started.
  EXPECT_EQ(o->transform().parent(), nullptr);
}

// One velocity to judge. The angle runs counterclockwise from +x, so 270 is straight down and 90
// straight up; the speed is in units per second.
struct FallCase {
  float degrees;
  float speed;
  bool down;
};

class ChestFalling : public leveltest::LevelTest, public ::testing::WithParamInterface<FallCase> {};

// IsDown looks at both direction and speed. Thirty degrees either side of 270 gives 240 to 300, so
// 245 and 295 count and 235 and 305 do not. The speed has to pass a limit between 0.09 and 0.11,
// which keeps a chest that is almost at rest from counting as falling.
TEST_P(ChestFalling, CountsAsFallingWithinThirtyDegreesOfStraightDown) {
  const FallCase& c = GetParam();
  engine::SceneObject* o = Spawn("ObjectIngame/Chest");
  auto* chest = o->GetComponent<Chest>();
  float rad = c.degrees * 3.14159265f / 180;
  // For 270 degrees at speed 3 this gives about (0, -3). No frame runs before the check, so
  // gravity cannot change the velocity.
  chest->rb2d->set_velocity({std::cos(rad) * c.speed, std::sin(rad) * c.speed});
  EXPECT_EQ(chest->IsDown(), c.down) << c.degrees << " degrees at " << c.speed;
}

// The angles stay 5 degrees away from the limits at 240 and 300, so rounding in the sine and
// cosine cannot tip a case. The upward case shows that being vertical is not enough.
INSTANTIATE_TEST_SUITE_P(Directions, ChestFalling,
                         ::testing::Values(FallCase{270, 3, true}, FallCase{245, 3, true}, FallCase{295, 3, true},
                                           FallCase{235, 3, false}, FallCase{305, 3, false},
                                           FallCase{225, 3, false},  // a 45-degree slope
                                           FallCase{250, 3, true},   // steeper than 60 degrees
                                           FallCase{270, 0.09f, false}, FallCase{270, 0.11f, true},
                                           FallCase{90, 3, false}));

TEST_F(ChestTest, TheFirstGoldTakenWinsAndGoldReachedAfterwardsJustGoes) {
  Recorder<EventKey::EndGame> end;
  ASSERT_TRUE(Play({Floor(), Record("TestTaker", 0, -2.75f),
                    Record("CoinPile", 0, -0.5f, {{"SizeX", "0.8"}, {"SizeY", "0.5"}, {"number", "5"}})},
                   2, Level("Coin")));
  auto* taker = Find<TestTaker>();
  rt().RunSeconds(2);
  // Five pieces fall on the taker but only the first counts as taken. The rest arrive after the
  // level is decided.
  EXPECT_EQ(taker->gold, 1);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end.last().isWin);
}

// A taker that cannot take gold now leaves it lying; once it can, the next touch takes it.
TEST_F(ChestTest, GoldRefusedByItsTakerStaysForALaterTouch) {
  Recorder<EventKey::EndGame> end;
  Recorder<EventKey::EffectToObject> outcomes;
  // An area of zero size puts all five pieces at the same spot, so the taker meets them together.
  ASSERT_TRUE(Play({Floor(), Record("TestTaker", 0.5f, -2.75f),
                    Record("CoinPile", -1, -2.6f, {{"SizeX", "0"}, {"SizeY", "0"}, {"number", "5"}})},
                   2, Level("Coin")));
  auto* taker = Find<TestTaker>();
  auto* pile = Find<CoinPile>();
  ASSERT_TRUE(taker && pile);
  auto* body = taker->GetComponent<engine::Rigidbody2D>();
  // Counts the pieces still active in the scene. The search includes inactive children, and each
  // of those adds 0.
  auto lying = [&] {
    int n = 0;
    for (auto* gold : pile->gameObject().GetComponentsInChildren<ObjectPileOfGold>(true))
      n += gold->gameObject().activeInHierarchy() ? 1 : 0;
    return n;
  };
  ASSERT_EQ(lying(), 5);
  taker->takesGold = false;
  body->set_velocity({-4, 0});
  rt().RunSeconds(1);
  // Without this the checks below would also pass for a taker that stopped short of the gold.
  EXPECT_LT(taker->transform().position().x, -0.5f);  // it ran into the gold
  EXPECT_EQ(taker->gold, 0);
  EXPECT_EQ(lying(), 5);
  EXPECT_TRUE(outcomes.empty());
  EXPECT_TRUE(end.empty());
  // A refused touch must leave the level undecided, or the later one could not win it.
  EXPECT_FALSE(manager->HasFinish());
  // Back off, then come again, now able to take it.
  taker->takesGold = true;
  // Moving away ends the contact. Gold is offered on a new touch, so permission alone, given while
  // standing there, is not relied on.
  body->set_velocity({6, 0});
  rt().RunSeconds(0.6f);
  body->set_velocity({-6, 0});
  rt().RunSeconds(1.5f);
  EXPECT_EQ(taker->gold, 1);
  // Not an exact number: once the first piece has won the level, others the taker runs into may go
  // as well.
  EXPECT_LT(lying(), 5);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end.last().isWin);
}

TEST_F(ChestTest, GoldThatBurnsLosesTheLevelOnce) {
  Recorder<EventKey::EndGame> end;
  Recorder<EventKey::EffectToObject> outcomes;
  ASSERT_TRUE(Play({Floor(), Record("TestMagma", 0, -2.45f),
                    Record("CoinPile", 0, -1, {{"SizeX", "0.8"}, {"SizeY", "0.5"}, {"number", "5"}})},
                   2, Level("Coin")));
  rt().RunSeconds(2);
  // Several pieces may burn and each may report it, so only a minimum is required here. The level
  // must still end just once.
  ASSERT_GE(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.entries[0].payload.Type, ::Condition::Coin);
  EXPECT_EQ(outcomes.entries[0].payload.Interactive, ::Interactive::Destroy);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_FALSE(end.last().isWin);
  // The inactive pieces have to be included in the search, as they are the very ones that burnt.
  for (auto* gold : Find<CoinPile>()->gameObject().GetComponentsInChildren<ObjectPileOfGold>(true))
    EXPECT_FALSE(gold->gameObject().activeSelf());
}

TEST_F(ChestTest, ACoinPileScattersItsCoinsInsideItsArea) {
  engine::SceneObject* o = Spawn("ObjectIngame/CoinPile");
  auto* pile = o->GetComponent<CoinPile>();
  // The area is centred on the pile, so a size of 2 by 1 allows offsets up to 1 sideways and 0.5
  // up or down.
  pile->LoadData(Record("CoinPile", 0, 0, {{"SizeX", "2"}, {"SizeY", "1"}, {"number", "5"}}));
  ASSERT_EQ(o->transform().childCount(), 5);
  for (engine::Transform* c : o->transform().children()) {
    EXPECT_TRUE(c->gameObject().activeSelf());
    EXPECT_LE(std::fabs(c->localPosition().x), 1.0f);
    EXPECT_LE(std::fabs(c->localPosition().y), 0.5f);
  }
  // A second load places the coins afresh. With no area there is no room to scatter, so each must
  // sit exactly at the centre.
  pile->LoadData(Record("CoinPile", 0, 0, {{"SizeX", "0"}, {"SizeY", "0"}, {"number", "5"}}));
  for (engine::Transform* c : o->transform().children()) EXPECT_EQ(c->localPosition(), engine::Vec3(0, 0, 0));
}

TEST_F(ChestTest, AtTheWinningEndTheTreasureFliesToTheHero) {
  // Neither chest nor gold decides this level, and the taker stands clear of both, so the end can
  // be started by hand below.
  ASSERT_TRUE(Play({Floor(), Record("Chest", -2, -2.75f), Record("TestTaker", 2, -2.75f),
                    Record("CoinPile", 0, -2.4f, {{"SizeX", "1"}, {"SizeY", "0.1"}, {"number", "5"}})},
                   3, Level("Other")));
  rt().RunSeconds(1);
  auto* taker = Find<TestTaker>();
  auto* chest = Find<Chest>();
  // Nothing was taken beforehand, so a piece that disappears later can only have gone through the
  // end effect.
  EXPECT_EQ(taker->gold, 0);
  EventKey::EffectEndGame e;
  // Names the object the treasure flies to.
  e.player = &taker->gameObject();
  Zeph::EventDispatcher::Instance()->Dispatch(e);
  // The last piece needs at most 0.6 + 0.25 = 0.85 s.
  rt().RunSeconds(0.9f);
  // Every pile has arrived (delays up to 0.6 s, flights of 0.25 s) and gone.
  for (auto* gold : Find<CoinPile>()->gameObject().GetComponentsInChildren<ObjectPileOfGold>(true))
    EXPECT_FALSE(gold->gameObject().activeSelf());
  // The diamond flies whether or not the chest was opened, and goes 0.3 s after it arrives.
  rt().RunSeconds(1.5f);
  EXPECT_FALSE(chest->dinamond->activeSelf());
  // The diamond aims 0.75 above the hero's position, not at its feet.
  engine::Vec3 target = taker->transform().position() + engine::Vec3{0, 0.75f, 0};
  // Only x and y are compared, since depth does not matter here. The switched-off diamond keeps
  // its last position, so where it ended can still be read.
  EXPECT_LT((engine::Vec2(chest->dinamond->transform().position()) - engine::Vec2(target)).magnitude(), 0.3f);
}

}  // namespace
