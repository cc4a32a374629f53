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

struct Outcome {
  Condition type;
  Interactive what;
};

struct OutcomeCase {
  const char* name;
  float heroX;
  std::vector<std::string> records;
  const char* condition;
  int target;
  bool sendOn;  // the required pins are out: the hero goes on
  bool wins;
  std::vector<Outcome> outcomes;
};

class OutcomeTable : public CharacterTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTable, DecidesTheLevelOnce) {
  const OutcomeCase& c = GetParam();
  ASSERT_TRUE(PlayOnFloor(c.heroX, c.records, c.condition, 1, {{"target", std::to_string(c.target)}})) << c.name;
  Recorder<EventKey::EffectToObject> outcomes;
  Recorder<EventKey::EndGame> end;
  if (c.sendOn) SendOn();
  ASSERT_TRUE(rt().RunUntil([&] { return !end.empty(); }, 60 * 15)) << c.name;
  rt().RunSeconds(2.5f);
  if (const char* dir = std::getenv("PINWORKS_SHOT_DIR")) {
    engine::RenderSystem::Get().RenderNow();
    engine::RenderSystem::Get().WritePng(std::string(dir) + "/outcome-" + c.name +
                                         ".png");
  }
  ASSERT_EQ(end.size(), 1u) << c.name;
  EXPECT_EQ(end.last().isWin, c.wins) << c.name;
  ASSERT_EQ(outcomes.size(), c.outcomes.size()) << c.name;
  for (size_t i = 0; i < c.outcomes.size(); ++i) {
    EXPECT_EQ(outcomes.entries[i].payload.Type, c.outcomes[i].type) << c.name << " #" << i;
    EXPECT_EQ(outcomes.entries[i].payload.Interactive, c.outcomes[i].what) << c.name << " #" << i;
  }
}

constexpr Outcome kRescue{Condition::Princess, Interactive::Rescure};
constexpr Outcome kPrincessDies{Condition::Princess, Interactive::Destroy};
constexpr Outcome kHeroDies{Condition::Hero, Interactive::Destroy};
constexpr Outcome kEnemyDies{Condition::Enemy, Interactive::Destroy};

INSTANTIATE_TEST_SUITE_P(
    Table, OutcomeTable,
    ::testing::Values(
        OutcomeCase{"HeroRescuesThePrincess", 0, {Record("Princess", 3, 0)}, "Princess", 1, true, true, {kRescue}},
        OutcomeCase{"ARockFallsOnThePrincess", -8, {Record("Princess", 3, 0), Record("Rock", 3, 5)}, "Princess", 1, false,
                    false, {kPrincessDies}},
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
