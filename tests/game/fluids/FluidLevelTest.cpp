// A level of each fluid played by touch: the pin that holds the fluid is tapped, the fluid
// reaches what decides the level, and the level is won (or lost) by it.
#include <gtest/gtest.h>

#include "tests/game/fluids/FluidKit.h"
#include "tests/game/fluids/FluidStandIns.h"

namespace {

using namespace fluidtest;
using leveltest::Recorder;

class FluidLevelTest : public FluidTest {
 protected:
  // Pours `kind` onto a pin over a cup holding `goal`; the tap pulls the pin.
  bool PlayAndPull(const std::string& kind, const std::string& goal, const std::string& condition, float spawnY,
                   float angle, float speed, float goalY) {
    std::vector<std::string> records = Cup(-1.2f, 1.2f, -3, 2.5f);
    records.push_back(Pin(-1.4f, 0, 2.8f));
    records.push_back(Spawner(kind, 0, spawnY, 60, speed, angle));
    records.push_back(Record(goal, 0, goalY));
    if (!Play(records, 1, {{"condition", condition}, {"target", "1"}})) return false;
    rt().RunSeconds(3.5f);  // the fluid pours and settles on the pin
    return true;
  }
  void PullPin() { Tap({0.8f, 0}); }
};

TEST_F(FluidLevelTest, WaterFillsTheCupAndWins) {
  Recorder<EventKey::EndGame> end;
  ASSERT_TRUE(PlayAndPull("Water", "TestFillGoal", "Other", 2, 0, 6, -2.4f));
  auto* goal = All<TestFillGoal>().front();
  EXPECT_EQ(goal->fullReports, 0) << "held by the pin";
  EXPECT_TRUE(end.empty());
  PullPin();
  ASSERT_TRUE(rt().RunUntil([&] { return !end.empty(); }, 400));
  EXPECT_TRUE(end.last().isWin);
}

struct HazardCase {
  const char* kind;
  float spawnY, angle, speed, targetY;
  int TestFluidTarget::*counter;
};

class FluidHazardLevel : public FluidLevelTest, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(FluidHazardLevel, TheFluidReachesTheEnemyAndWins) {
  const HazardCase& c = GetParam();
  Recorder<EventKey::EndGame> end;
  ASSERT_TRUE(PlayAndPull(c.kind, "TestFluidTarget", "Enemy", c.spawnY, c.angle, c.speed, c.targetY));
  TestFluidTarget* target = All<TestFluidTarget>().front();
  EXPECT_EQ(target->*c.counter, 0) << "the pin keeps the fluid away";
  PullPin();
  ASSERT_TRUE(rt().RunUntil([&] { return !end.empty(); }, 600));
  EXPECT_TRUE(end.last().isWin);
  EXPECT_GE(target->*c.counter, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FluidHazardLevel,
                         ::testing::Values(HazardCase{"Magma", 2, 0, 6, -2.5f, &TestFluidTarget::burns},
                                           // Gas rises: it comes from below the pin, the enemy waits above.
                                           HazardCase{"Gas", -2.5f, 180, 4, 1.8f, &TestFluidTarget::poisons},
                                           HazardCase{"Frost", 2, 0, 6, -2.5f, &TestFluidTarget::freezes}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(FluidLevelTest, MagmaOnTheHeroLoses) {
  Recorder<EventKey::EndGame> end;
  std::vector<std::string> records = Cup(-1.2f, 1.2f, -3, 2.5f);
  records.push_back(Pin(-1.4f, 0, 2.8f));
  records.push_back(Spawner("Magma", 0, 2, 60, 6));
  records.push_back(Record("TestFluidTarget", 0, -2.5f));
  ASSERT_TRUE(Play(records, 1, {{"condition", "Enemy"}, {"target", "1"}}));
  All<TestFluidTarget>().front()->reportAs = static_cast<int>(Condition::Hero);
  rt().RunSeconds(3.5f);
  PullPin();
  ASSERT_TRUE(rt().RunUntil([&] { return !end.empty(); }, 600));
  EXPECT_FALSE(end.last().isWin);
}

}  // namespace
