// The fan: its record, switching by tap and by hint, the propeller's spin-up and run-down,
// the pull on gas (pushed toward it, swallowed near it), the strike on the hero, and a
// level in which it draws gas away from the hero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/RenderSystem.h"
#include "game/level/LevelLayers.h"
#include "game/objects/Fan.h"
#include "tests/game/level/PlayKit.h"
#include "tests/game/objects/TrapStandIns.h"

namespace {

using leveltest::Record;
using traptest::GasStandIn;
using traptest::Harmed;
using Keys = std::vector<std::pair<std::string, std::string>>;

// The defaults describe a fan that is off, reaches 3 units and takes half a second to reach full
// speed.
Keys FanKeys(bool on = false, float radius = 3, float timeToMax = 0.5f, float force = 2) {
  // Numbers go through FormatFloat so that the text matches what SaveData writes; the round trip
  // below compares whole strings.
  return {{"isActive", on ? "True" : "False"},
          {"speedRotate", "360"},
          {"timeToMax", JsonNode::FormatFloat(timeToMax)},
          {"radius", JsonNode::FormatFloat(radius)},
          {"force", JsonNode::FormatFloat(force)}};
}

GasStandIn* Gas(engine::Vec2 at, bool pushable = true) {
  engine::SceneObject* o = traptest::MakeBody({.name = "Gas", .layer = LevelLayers::Gas, .at = at,
                                               .size = {0.2f, 0.2f}, .gravity = 0, .circle = true,
                                               .look = traptest::GasLook()});
  return pushable ? o->AddComponent<GasStandIn>() : nullptr;
}

class FanTest : public leveltest::PlayTest {
 protected:
  Fan* Make(float x, float y, const Keys& keys = FanKeys()) {
    engine::SceneObject* o = Spawn("ObjectIngame/Fan");
    Fan* f = o ? o->GetComponent<Fan>() : nullptr;
    // The record is loaded before the first frame, so the fan starts with these values already in
    // place.
    if (f) f->LoadData(Record("Fan", x, y, keys));
    return f;
  }
  float PropellerZ(Fan* f) { return f->propeller->transform().eulerAngles().z; }
};

TEST_F(FanTest, ARecordRoundTripsAndStandsBehindTheLevel) {
  Fan* f = Make(1, 2, FanKeys(false, 2.5f));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->SaveData().ToString(), Record("Fan", 1, 2, FanKeys(false, 2.5f)));
  rt().Frame();
  // The record holds only x and y; the depth of -2 is the fan's own.
  EXPECT_EQ(f->transform().position(), engine::Vec3(1, 2, -2));
  // Loading a record without keys overwrites the old values with zero instead of keeping them.
  f->LoadData(Record("Fan", 0, 0));
  EXPECT_EQ(f->radius, 0);
  EXPECT_EQ(f->force, 0);
}

TEST_F(FanTest, ATapSwitchesItAndItPullsGasTowardItself) {
  Fan* f = Make(0, 0);
  ASSERT_TRUE(f);
  GasStandIn* gas = Gas({2, 0});
  // With a body radius of 0.1 its nearest edge is 3.4 from the fan, beyond the reach of 3.
  GasStandIn* outside = Gas({0, 3.5f});
  rt().Frame();
  rt().RunSeconds(0.3f);
  EXPECT_TRUE(gas->pushes.empty()) << "off: no pull";
  Tap({0, 0});
  EXPECT_TRUE(f->isActive);
  rt().RunSeconds(0.1f);
  ASSERT_FALSE(gas->pushes.empty());
  // The push is the unit direction (-1, 0) times the force 2. Its strength doesn't grow with
  // distance: the raw offset of -2 would have given -4.
  EXPECT_NEAR(gas->pushes.back().x, -2, 1e-3) << "toward the fan, times its force";
  EXPECT_NEAR(gas->pushes.back().y, 0, 1e-3);
  EXPECT_TRUE(outside->pushes.empty());
  // Pulled in until it comes within twice the fan's scale: swallowed.
  rt().RunUntil([&] { return !gas->gameObject().activeSelf(); }, 300);
  EXPECT_FALSE(gas->gameObject().activeSelf());
  EXPECT_LT(engine::Vec2::Distance(gas->transform().position(), {0, 0}), 2.2f);
  Tap({0, 0});
  EXPECT_FALSE(f->isActive);
  // Fresh gas at the spot where the first was pushed, so only the switched-off fan explains the
  // lack of pushes.
  GasStandIn* later = Gas({2, 0});
  rt().RunSeconds(0.2f);
  EXPECT_TRUE(later->pushes.empty()) << "off again: the pull stopped at once";
}

TEST_F(FanTest, NearGasIsSwallowedAndGasWithoutABodyPartIsLeftAlone) {
  Fan* f = Make(0, 0, FanKeys(false, 3));
  ASSERT_TRUE(f);
  GasStandIn* near = Gas({1.5f, 0});
  // Nothing is checked on this one; the pass just has to get past a gas body that lacks the
  // component.
  Gas({2.5f, 0}, false);
  rt().Frame();
  // Called directly on a fan that is off: the pass doesn't look at the switch, so whoever
  // schedules it must.
  f->PullPass();
  EXPECT_FALSE(near->gameObject().activeSelf());
  // Gas close enough to be swallowed is not pushed in the same pass.
  EXPECT_TRUE(near->pushes.empty());
  // Radius 0: only what overlaps the centre.
  Fan* small = Make(10, 0, FanKeys(false, 0));
  GasStandIn* onCentre = Gas({10, 0});
  // Its edge is 0.5 - 0.1 = 0.4 from the centre, so a radius of 0 doesn't touch it.
  GasStandIn* aside = Gas({10.5f, 0});
  rt().Frame();
  small->PullPass();
  EXPECT_FALSE(onCentre->gameObject().activeSelf());
  EXPECT_TRUE(aside->gameObject().activeSelf());
}

TEST_F(FanTest, ThePropellerSpinsUpRunsAndRunsDown) {
  Fan* f = Make(0, 0, FanKeys(false, 3, 0.5f));
  ASSERT_TRUE(f);
  rt().Frame();
  float z0 = PropellerZ(f);
  f->OnActiveHint();
  ASSERT_TRUE(f->isActive);
  // Half of the 0.5 s spin-up. InQuart has then covered 0.5^4 = 1/16 of its turn, which is 22.5
  // degrees of a full circle.
  rt().RunSeconds(0.25f);
  float early = PropellerZ(f);
  // remainder gives the shortest way round, so passing zero does no harm: from 0 to 350 counts as
  // 10 degrees, not 350.
  EXPECT_LT(std::fabs(std::remainder(z0 - early, 360.0f)), 30) << "spin-up starts slowly (InQuart)";
  // Together 0.6 s, past the 0.5 s spin-up, so the loop count below belongs to the steady run that
  // follows it.
  rt().RunSeconds(0.35f);
  ASSERT_TRUE(f->rotateFan.IsActive());
  EXPECT_EQ(f->rotateFan.Loops(), Fan::kRunLoops) << "running at full speed";
  // Two taps within the spin-up: the run-down starts from where it was.
  f->OnActiveHint();
  EXPECT_FALSE(f->isActive);
  f->OnActiveHint();
  EXPECT_TRUE(f->isActive);
  // Only 0.1 s of a 0.5 s spin-up, so the next switch interrupts it midway.
  rt().RunSeconds(0.1f);
  f->OnActiveHint();
  // Read before another frame runs, so this is the very angle from which the run-down starts.
  float stopFrom = PropellerZ(f);
  rt().RunSeconds(0.6f);
  EXPECT_FALSE(f->rotateFan.IsActive()) << "the run-down ends";
  float stoppedAt = PropellerZ(f);
  // The angle falls as the propeller turns. Adding 360 keeps the difference positive across zero:
  // from 10 to 300 gives 10 - 300 + 360 = 70.
  float turned = std::fmod(stopFrom - stoppedAt + 360.0f, 360.0f);
  EXPECT_NEAR(turned, Fan::kTurn, 1);
}

TEST_F(FanTest, ALoadedOnFanRunsFromTheStartAndStrikesOnlyTheHero) {
  Fan* f = Make(0, 0, FanKeys(true, 3));
  ASSERT_TRUE(f);
  GasStandIn* gas = Gas({2, 0});
  rt().RunSeconds(0.2f);
  EXPECT_TRUE(f->Running());
  EXPECT_FALSE(gas->pushes.empty()) << "placed on, it pulls from the start";
  Harmed* hero = traptest::MakeHero({-2, 0}, engine::RigidbodyType2D::Kinematic);
  // From 2 units away at speed 3 the hero gets to the fan in about 0.7 s, within the second that
  // is run below.
  hero->walkSpeed = 3;
  // Dropped from above the fan, so it comes to the blades as well; its hits must still stay at 0.
  engine::SceneObject* other = traptest::MakeBody({.name = "Goblin", .tag = "Golbin", .layer = LevelLayers::Character,
                                                   .at = {0, 2}, .gravity = 1});
  Harmed* goblin = other->AddComponent<Harmed>();
  rt().RunSeconds(1);
  EXPECT_EQ(hero->hits, 1) << "a kinematic hero walking in is struck too";
  EXPECT_EQ(goblin->hits, 0);
  // The first tap turns it off.
  f->ActivePullAir();
  EXPECT_FALSE(f->isActive);
  EXPECT_FALSE(f->Running());
}

// A level: gas hangs around the hero; the player switches the fan on and the gas is
// drawn away and swallowed.
TEST_F(FanTest, ALevelFanBlowsGasAwayFromTheHero) {
  // A reach of 4.5 takes in the farthest gas, about 3.85 away. The weak force of 0.4 keeps the
  // drift slow enough to be seen in the picture.
  ASSERT_TRUE(Play({Record("Fan", 2, 1.5f, FanKeys(false, 4.5f, 0.5f, 0.4f))}));
  Fan* fan = Object<Fan>(0);
  ASSERT_TRUE(fan);
  Harmed* hero = traptest::MakeHero({-1.5f, 0}, engine::RigidbodyType2D::Kinematic);
  std::vector<GasStandIn*> cloud;
  for (int i = 0; i < 6; ++i)
    cloud.push_back(Gas({-1.8f + 0.25f * static_cast<float>(i % 3), 0.9f + 0.3f * static_cast<float>(i / 3)}));
  // Counts gas that is still active and within 1.5 of the hero, so swallowed gas and gas drawn
  // away both drop out. At the start the farthest is about 1.24 away.
  auto near = [&] {
    int n = 0;
    for (GasStandIn* g : cloud)
      if (g->gameObject().activeSelf() && engine::Vec2::Distance(g->transform().position(), hero->transform().position()) < 1.5f)
        ++n;
    return n;
  };
  EXPECT_EQ(near(), 6);
  traptest::Shot("FanOff");
  Tap({2, 1.5f});
  ASSERT_TRUE(fan->isActive);
  rt().RunSeconds(0.25f);
  traptest::Shot("Fan");
  rt().RunSeconds(3);
  EXPECT_EQ(near(), 0);
  // The fan's strike must not reach a hero who stands well away from it, even though its pull
  // reaches past him.
  EXPECT_EQ(hero->hits, 0);
}

}  // namespace
