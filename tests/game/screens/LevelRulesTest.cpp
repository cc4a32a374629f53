// The level rules on every shipped level, played by the solver through real taps and
// swipes with the real hero: the hint wins, doing nothing does not, some order loses or
// sticks (past the tutorials), no template is missing, everything lies on the camera on
// a phone and a tablet. The first ten levels are solved over every order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/io/Resources.h"
#include "engine/services/Device.h"
#include "game/level/LevelSolver.h"
#include "game/level/LevelSource.h"
#include "game/level/LevelHardData.h"
#include "game/level/JsonNode.h"
#include "tests/game/level/LevelTestKit.h"

namespace {

constexpr int kTutorials = 3;        // levels that may have no wrong order
constexpr int kExhaustiveLevels = 10;  // levels solved over every order in the tests

bool Ships(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "Lv_%03d_Data.json", index + 1);
  return std::filesystem::exists(std::filesystem::path(engine::Resources::resourcesDir()) / "LevelsHardData" / name);
}

class LevelRules : public leveltest::LevelTest, public ::testing::WithParamInterface<int> {
 protected:
  // A fresh world for each play, as the solver asks.
  void Fresh(bool tablet) {
    LevelTest::TearDown();
    LevelTest::SetUp();
    if (tablet) engine::Device::ApplyProfile(engine::DeviceProfile::Tablet());
    BuildLevelScene();
    rt().Frame();
  }
};

TEST_P(LevelRules, Hold) {
  int index = GetParam();
  if (!Ships(index)) GTEST_SKIP() << "no level " << index + 1;
  // scripts/check-levels asks for every level over every order.
  bool exhaustive = index < kExhaustiveLevels || std::getenv("PINWORKS_SOLVE_ALL");
  LevelSolver::Solution s =
      LevelSolver::Solve(index, [this](bool tablet) { Fresh(tablet); }, LevelSolver::Options{}, exhaustive);
  ASSERT_TRUE(s.level.loaded) << s.level.name;
  // scripts/check-levels collects the solutions for the level report.
  if (const char* file = std::getenv("PINWORKS_LEVEL_REPORT")) std::ofstream(file, std::ios::app) << s.ToJson() << "\n";
  for (const std::string& b : s.RuleBreaks(index < kTutorials)) ADD_FAILURE() << s.level.name << ": " << b;
  if (exhaustive) {
    EXPECT_FALSE(s.orders.empty()) << s.level.name;
    EXPECT_FALSE(s.shortestWin.empty()) << s.level.name << ": no order wins";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelRules, ::testing::Range(0, 190),
                         [](const auto& info) { return "Lv" + std::to_string(info.param + 1); });

}  // namespace

namespace {

class LevelSolverRuns : public leveltest::LevelTest {
 protected:
  void Fresh() {
    LevelTest::TearDown();
    LevelTest::SetUp();
    BuildLevelScene();
    rt().Frame();
  }
};

// Two solutions of one level are the same, order by order: the solver plays from the file alone.
TEST_F(LevelSolverRuns, AreDeterministicAndReportEveryDecidedOrder) {
  auto fresh = [this](bool) { Fresh(); };
  LevelSolver::Solution a = LevelSolver::Solve(7, fresh, LevelSolver::Options{});
  LevelSolver::Solution b = LevelSolver::Solve(7, fresh, LevelSolver::Options{});
  ASSERT_TRUE(a.level.loaded);
  EXPECT_EQ(a.ToJson(), b.ToJson());
  ASSERT_EQ(a.level.actions.size(), 3u);
  EXPECT_EQ(a.wins + a.losses + a.stuck, static_cast<int>(a.orders.size()));
  EXPECT_EQ(a.Names(a.shortestWin), a.Names(a.level.hint));
  // Cutting the rock's rope first ends the level at once: one order of one action.
  bool rockFirst = false;
  for (const LevelSolver::Order& o : a.orders)
    if (o.actions.size() == 1 && a.level.actions[o.actions[0]].name.rfind("RockRope", 0) == 0)
      rockFirst = o.play.outcome == LevelSolver::Outcome::Lose;
  EXPECT_TRUE(rockFirst) << a.ToJson();
}

// Magma burns the wood (listed before the pins), which is destroyed; the gate pin after it
// is still the gate pin: the order plays on instead of finding nothing to touch.
TEST_F(LevelSolverRuns, ActionsKeepTheirObjectsOnceAnEarlierObjectIsDestroyed) {
  const char* source = R"({"level":{"condition":"Princess","target":1,"ActiveRequired":1,"isMagicMove":"True","hintNumber":2},
    "objects":[
    {"kind":"Hero","x":-2.2,"y":-3.5},
    {"kind":"WallNonShadow","x":0,"y":-4.375,"pathPosX0":6,"pathPosY0":0.875,"pathPosX1":6,"pathPosY1":-0.875,"pathPosX2":-6,"pathPosY2":-0.875,"pathPosX3":-6,"pathPosY3":0.875,"spriteX":12,"spriteY":1.75},
    {"kind":"Princess","x":2.2,"y":-3.5},
    {"kind":"Wood","x":1.7,"y":-0.85},
    {"kind":"Wall","x":0.55,"y":0.3,"colliderSizeX":0.3,"colliderSizeY":2.6,"spriteX":0.3,"spriteY":2.6},
    {"kind":"Wall","x":2.85,"y":0.3,"colliderSizeX":0.3,"colliderSizeY":2.6,"spriteX":0.3,"spriteY":2.6},
    {"kind":"Wall","x":1.7,"y":-1.6,"colliderSizeX":2.6,"colliderSizeY":0.3,"spriteX":2.6,"spriteY":0.3},
    {"kind":"SpawnerMagma","x":1.7,"y":1.5,"particalesCount":24},
    {"kind":"PullBar","x":0.4,"y":0.6,"numberDataHint":1,"indexHint0":0,"timeHint0":3,"sizeBarX":2.6,"sizeBarY":0.3},
    {"kind":"PullBar","x":-1.1,"y":-0.5,"rotation":270,"activeRequired":"True","numberDataHint":1,"indexHint0":1,"timeHint0":0,"sizeBarX":3,"sizeBarY":0.3}]})";
  std::optional<JsonNode> doc = LevelSource::ToDocument(JsonNode::Parse(source), nullptr);
  ASSERT_TRUE(doc);
  // The last level's file stands in for the test level, and comes back afterwards.
  LevelSolver::Solution s;
  {
    leveltest::HiddenLevel shipped(LevelHardData::LevelName(189));
    leveltest::WriteLevel(LevelHardData::LevelName(189), *doc);
    s = LevelSolver::Solve(189, [this](bool) { Fresh(); }, LevelSolver::Options{});
  }
  ASSERT_TRUE(s.level.loaded);
  bool bothPins = false;
  for (const LevelSolver::Order& o : s.orders) {
    EXPECT_EQ(o.play.note.find("found nothing to touch"), std::string::npos) << s.Names(o.actions) << ": " << o.play.note;
    if (o.actions.size() == 2) {
      bothPins = true;
      EXPECT_NE(o.play.outcome, LevelSolver::Outcome::Stuck) << s.Names(o.actions);
    }
  }
  EXPECT_TRUE(bothPins) << s.ToJson();
}

}  // namespace
