// What each kind of character decides in a real level, in one table: the princess
// rescued or killed, the goblin, the archer and the bug killing or killed, enemy levels
// won when every enemy is dead. Each level is played until its result, which must come
// once, with exactly the outcomes listed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderSystem.h"
#include "tests/game/characters/CharacterKit.h"

namespace {

using chartest::CharacterTest;
using chartest::Record;
using chartest::Recorder;

// One expected EffectToObject event. Rows list these in the order they must arrive, since the test
// compares entry i with recorded event i.
struct Outcome {
  Condition type;
  Interactive what;
};

// One row of the table. The name also becomes the test's name and part of the picture's file name,
// so it must be unique and hold nothing but letters and digits. The swipe comes last with an empty
// default, so rows without a finger can leave it out.
struct OutcomeCase {
  const char* name;
  float heroX;
  std::vector<std::string> records;
  const char* condition;
  int target;
  bool sendOn;  // the required pins are out: the hero goes on
  bool wins;
  std::vector<Outcome> outcomes;
  std::vector<engine::Vec2> swipe = {};  // a finger drawn from the first point to the second
};

// CharacterTest supplies the level and its clock, WithParamInterface supplies the row; a
// value-parameterised test on an existing fixture needs both.
class OutcomeTable : public CharacterTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTable, DecidesTheLevelOnce) {
  const OutcomeCase& c = GetParam();
  ASSERT_TRUE(PlayOnFloor(c.heroX, c.records, c.condition, 1, {{"target", std::to_string(c.target)}})) << c.name;
  // The recorders start once the level is up and before any input, so whatever the swipe or the
  // hero brings about is counted.
  Recorder<EventKey::EffectToObject> outcomes;
  Recorder<EventKey::EndGame> end;
  // The second of waiting shows that the rock hangs by itself: a level already decided here would
  // make the swipe meaningless.
  if (c.swipe.size() == 2) {
    rt().RunSeconds(1);
    ASSERT_TRUE(end.empty()) << c.name << ": nothing happens before the swipe";
    engine::WorldPointer::QueuePress(c.swipe[0]);
    rt().Frame();
    // The finger moves in eight equal steps with a frame for each. From (1.5, 3.6) to (4.5, 3.6) a
    // step is 3 / 8 = 0.375, so the ropes are crossed by a drag over several frames and not by one
    // jump.
    for (int i = 1; i <= 8; ++i) {
      engine::WorldPointer::QueueMove(c.swipe[0] + (c.swipe[1] - c.swipe[0]) * (i / 8.0f));
      rt().Frame();
    }
    engine::WorldPointer::QueueRelease(c.swipe[1]);
    rt().Frame();
  }
  if (c.sendOn) SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return !end.empty(); }, 60 * 15)) << c.name;
  // The level runs on after its first result, so that a second result or a late outcome is
  // recorded too and fails the size checks below.
  rt().RunSeconds(2.5f);
  // The picture is taken before the results are compared, so a row with a wrong result still
  // leaves one to look at.
  if (const char* dir = std::getenv("PINWORKS_SHOT_DIR")) {
    engine::RenderSystem::Get().RenderNow();
    engine::RenderSystem::Get().WritePng(std::string(dir) + "/outcome-" + c.name +
                                         ".png");
  }
  ASSERT_EQ(end.size(), 1u) << c.name;
  EXPECT_EQ(end.last().isWin, c.wins) << c.name;
  // This must be an ASSERT: the loop below indexes the recorded entries by the expected count.
  ASSERT_EQ(outcomes.size(), c.outcomes.size()) << c.name;
  for (size_t i = 0; i < c.outcomes.size(); ++i) {
    EXPECT_EQ(outcomes.entries[i].payload.Type, c.outcomes[i].type) << c.name << " #" << i;
    EXPECT_EQ(outcomes.entries[i].payload.Interactive, c.outcomes[i].what) << c.name << " #" << i;
  }
}

// A rock hung at (x, y) from two ropes anchored 2.2 above it, 0.6 to each side.
std::string RockOnTwoRopes(float x, float y) {
  // Record values are text, so the coordinates are formatted first. For a rock at (3, 2.4) the
  // ropes hang from (2.4, 4.6) and (3.6, 4.6); a swipe at y 3.6 from x 1.5 to 4.5 passes between
  // rock and anchors and crosses both.
  auto f = [](float v) { return JsonNode::FormatFloat(v); };
  return Record("RockRope", x, y,
                {{"posXr1", f(x - 0.6f)}, {"posYr1", f(y + 2.2f)}, {"rotationr1", "0"}, {"scaleXr1", "1"}, {"scaleYr1", "1"},
                 {"numberRope", "2"}, {"posXr2", f(x + 0.6f)}, {"posYr2", f(y + 2.2f)}, {"rotationr2", "0"},
                 {"scaleXr2", "1"}, {"scaleYr2", "1"}, {"posXobject", f(x)}, {"posYobject", f(y)},
                 {"rotationrobject", "0"}, {"scaleXobject", "1"}, {"scaleYobject", "1"}});
}

constexpr Outcome kRescue{Condition::Princess, Interactive::Rescure};
constexpr Outcome kPrincessDies{Condition::Princess, Interactive::Destroy};
constexpr Outcome kHeroDies{Condition::Hero, Interactive::Destroy};
constexpr Outcome kEnemyDies{Condition::Enemy, Interactive::Destroy};

// A hero at x -8 is kept out of the scene, so that the rock or the goblin decides it without him.
// In the row with two goblins the target is 2: both deaths must be reported before the one win.
INSTANTIATE_TEST_SUITE_P(
    Table, OutcomeTable,
    ::testing::Values(
        OutcomeCase{"HeroRescuesThePrincess", 0, {Record("Princess", 3, 0)}, "Princess", 1, true, true, {kRescue}},
        OutcomeCase{"ARockFallsOnThePrincess", -8, {Record("Princess", 3, 0), Record("Rock", 3, 5)}, "Princess", 1, false,
                    false, {kPrincessDies}},
        OutcomeCase{"ASwipeCutsTheRopesAndTheRockFallsOnThePrincess", -8,
                    {Record("Princess", 3, 0), RockOnTwoRopes(3, 2.4f)}, "Princess", 1, false, false, {kPrincessDies},
                    {{1.5f, 3.6f}, {4.5f, 3.6f}}},
        OutcomeCase{"AGoblinKillsTheSwordlessHero", 0, {Record("SecurityMan", 4, 0)}, "Enemy", 1, false, false,
                    {kHeroDies}},
        OutcomeCase{"AGoblinKillsThePrincess", -8, {Record("Princess", 2, 0), Record("SecurityMan", 4, 0)}, "Princess", 1,
                    false, false, {kPrincessDies}},
        OutcomeCase{"TheArmedHeroKillsTheGoblin", 0, {Record("Weapon", 1.5f, 0.2f), Record("SecurityMan", 5, 0)}, "Enemy",
                    1, true, true, {kEnemyDies}},
        OutcomeCase{"TheArmedHeroKillsTwoGoblinsAndWinsOnTheSecond", 0,
                    {Record("Weapon", 1.5f, 0.2f), Record("SecurityMan", 4.5f, 0), Record("SecurityMan", 6.5f, 0)},
                    "Enemy", 2, true, true, {kEnemyDies, kEnemyDies}},
        OutcomeCase{"AnArcherShootsTheHeroInLine", 0, {Record("GunnerSecurityMan", 5, 0)}, "Enemy", 1, false, false,
                    {kHeroDies}},
        OutcomeCase{"AnArcherBehindAWallLetsTheRescueHappen", 0,
                    {Record("Princess", 2.5f, 0), Record("TestGroundWall", 4, 0, {{"scaleY", "3"}}),
                     Record("GunnerSecurityMan", 6, 0)},
                    "Princess", 1, true, true, {kRescue}},
        OutcomeCase{"ABugBitesTheHero", 0, {Record("Dog", 4, 0)}, "Enemy", 1, false, false, {kHeroDies}},
        OutcomeCase{"TheArmedHeroKillsTheBug", 0, {Record("Weapon", 1.5f, 0.2f), Record("Dog", 5, 0)}, "Enemy", 1, true,
                    true, {kEnemyDies}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
