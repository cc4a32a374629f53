// The fan of the level objects pulling the real gas: drops of a gas spawner and a placed
// gas body, found by the fan on the gas layer and pushed through their gas part.
#include <gtest/gtest.h>

#include <cmath>

#include "game/objects/Fan.h"
#include "tests/game/fluids/FluidKit.h"

namespace {

using namespace fluidtest;

Keys FanKeys(float force) {
  return {{"isActive", "False"}, {"speedRotate", "360"}, {"timeToMax", "0.5"}, {"radius", "4"},
          {"force", JsonNode::FormatFloat(force)}};
}

class FanGasTest : public FluidTest {
 protected:
  // Gas rising from below at x 0; a fan standing to its right, switched on by a tap.
  void PlayWithFan(float force, bool switchOn) {
    std::vector<std::string> records = {Spawner("Gas", 0, -3, 40, 4, 180), Record("Fan", 3.4f, -1, FanKeys(force))};
    ASSERT_TRUE(Play(records, 1, {{"condition", "Other"}, {"target", "1"}}));
    spawner = All<Hydrel::Hydrel_Spawner>().front();
    if (switchOn) Tap({3.4f, -1});
    fan = All<Fan>().front();
    ASSERT_EQ(fan->isActive, switchOn);
    rt().RunSeconds(4);
  }
  // Drops the spawner still counts as out but the fan switched off.
  int Swallowed() {
    int n = 0;
    for (size_t i = 0; i < spawner->WaterDropsObjects.size(); ++i)
      if (MetaballParticleClass* d = spawner->Drop(i); d && d->Active() && !d->gameObject().activeSelf()) ++n;
    return n;
  }
  Hydrel::Hydrel_Spawner* spawner = nullptr;
  Fan* fan = nullptr;
};

struct FanCase {
  const char* name;
  float force;
  bool on;
};

class FanPull : public FanGasTest, public ::testing::WithParamInterface<FanCase> {};

// Drops rise 2.4 or more from the fan, beyond its swallowing reach of 2 but within its
// pull: only a fan that pulls them in swallows them.
TEST_P(FanPull, OnlyAPullingFanSwallowsTheGasPassingBy) {
  const FanCase& c = GetParam();
  PlayWithFan(c.force, c.on);
  if (c.on && c.force > 0) EXPECT_GE(Swallowed(), 15) << c.name;
  else EXPECT_LE(Swallowed(), 2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FanPull,
                         ::testing::Values(FanCase{"off", 1, false}, FanCase{"on without force", 0, true},
                                           FanCase{"on and pulling", 1, true}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(FanGasTest, APlacedGasBodyIsDrawnTowardTheFan) {
  ASSERT_TRUE(Play({Record("GasBody", 0, 0), Record("Fan", 2.8f, 0, FanKeys(2))}, 1,
                   {{"condition", "Other"}, {"target", "1"}}));
  auto* gas = All<ObjectGas>().front();
  float before = gas->transform().position().x;
  Tap({2.8f, 0});
  ASSERT_TRUE(All<Fan>().front()->isActive);
  ASSERT_TRUE(rt().RunUntil([&] { return !gas->gameObject().activeSelf(); }, 400)) << "swallowed";
  EXPECT_GT(gas->transform().position().x, before + 0.5f);
}

}  // namespace
