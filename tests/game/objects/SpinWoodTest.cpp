// The spinning wood and the saw: the plank's record with its hinge limits across a round
// trip, the plank turning within them, the saw's endless half turns, and its strike on
// bodies of every kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/physics/Joint2D.h"
#include "engine/render/RenderSystem.h"
#include "game/level/LevelLayers.h"
#include "game/objects/SpinWood.h"
#include "tests/game/level/PlayKit.h"
#include "tests/game/objects/TrapStandIns.h"

namespace {

using leveltest::Record;
using traptest::Harmed;
using Keys = std::vector<std::pair<std::string, std::string>>;

// Builds the plank's keys, with the hinge part and the plank part both at (x, y). The angles stay
// text so that tests can pass malformed ones. Tests edit entries by index: 2 and 3 are the angles
// and 9 is `posXTrigger`, so the order must not change.
Keys WoodKeys(const std::string& lower, const std::string& upper, float x = 0, float y = 0) {
  auto f = [](float v) { return JsonNode::FormatFloat(v); };
  return {{"sizeX", "2"},          {"sizeY", "0.24"},      {"lowerAngle", lower},   {"upperAngle", upper},
          {"posXArchon", f(x)},    {"posYArchon", f(y)},   {"rotationArchon", "0"}, {"scaleXArchon", "1"},
          {"scaleYArchon", "1"},   {"posXTrigger", f(x)},  {"posYTrigger", f(y)},   {"rotationTrigger", "0"},
          {"scaleXTrigger", "1"},  {"scaleYTrigger", "1"}};
}

class SpinWoodTest : public leveltest::PlayTest {
 protected:
  // Loads the keys into a freshly spawned plank at the origin. Returns null if the template or its
  // component is missing.
  SpinWood* MakeWood(const Keys& keys) {
    engine::SceneObject* o = Spawn("ObjectIngame/SpinWood");
    SpinWood* w = o ? o->GetComponent<SpinWood>() : nullptr;
    if (w) w->LoadData(Record("SpinWood", 0, 0, keys));
    return w;
  }
  // The joint sits on the turning part, not on the root object that carries the record.
  engine::HingeJoint2D* Hinge(SpinWood* w) { return w->spin->GetComponent<engine::HingeJoint2D>(); }
  // `half` is the time in seconds for half a turn, written into the record as text just as a saved
  // level would hold it.
  Saw* MakeSaw(float x, float y, float half) {
    engine::SceneObject* o = Spawn("ObjectIngame/Saw");
    Saw* s = o ? o->GetComponent<Saw>() : nullptr;
    if (s) s->LoadData(Record("Saw", x, y, {{"timeHalfRound", JsonNode::FormatFloat(half)}}));
    return s;
  }
};

// Limits are read back as they were written, decimals included.
TEST_F(SpinWoodTest, HingeLimitsSurviveARoundTrip) {
  struct Case {
    const char* lower;
    const char* upper;
    float min, max;
  };
  // Text that is not a number reads as 0, and exponent notation is understood, so "x" and "1E+01"
  // give 0 and 10.
  const Case cases[] = {{"-45", "45", -45, 45}, {"-30", "12.5", -30, 12.5f}, {"0", "90", 0, 90},
                        {"", "", 0, 0}, {"x", "1E+01", 0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lower) + " .. " + c.upper);
    Keys keys = WoodKeys(c.lower, c.upper);
    // Removes entries 2 and 3, so this row covers missing keys rather than empty values.
    if (std::string(c.lower).empty()) keys.erase(keys.begin() + 2, keys.begin() + 4);  // no angle keys at all
    SpinWood* w = MakeWood(keys);
    ASSERT_TRUE(w);
    EXPECT_EQ(Hinge(w)->limits().min, c.min);
    EXPECT_EQ(Hinge(w)->limits().max, c.max);
    std::string saved = w->SaveData().ToString();
    // Loaded from an empty record first, so the limits checked next can only come from the saved
    // text.
    SpinWood* again = MakeWood({});
    again->LoadData(saved);
    EXPECT_EQ(Hinge(again)->limits().min, c.min);
    EXPECT_EQ(Hinge(again)->limits().max, c.max);
    EXPECT_EQ(again->SaveData().ToString(), saved);
    EXPECT_TRUE(log.Contains("limits SpinWood"));
  }
}

TEST_F(SpinWoodTest, PlacesItsPartsAndSizesThePlank) {
  Keys keys = WoodKeys("-20", "20", 1, 0.5f);
  // Moves only the plank part, from 1 to 1.5. With different positions, a mix-up of the two key
  // groups would show below.
  keys[9] = {"posXTrigger", "1.5"};
  SpinWood* w = MakeWood(keys);
  ASSERT_TRUE(w);
  EXPECT_EQ(engine::Vec2(w->spin->transform().position()), engine::Vec2(1, 0.5f));
  EXPECT_EQ(engine::Vec2(w->wood->transform().position()), engine::Vec2(1.5f, 0.5f));
  EXPECT_EQ(w->spriteRenderer->size, engine::Vec2(2, 0.24f));
  EXPECT_EQ(w->wood->GetComponent<engine::BoxCollider2D>()->size(), engine::Vec2(2, 0.24f));
}

TEST_F(SpinWoodTest, APlankTurnsUnderAWeightUpToItsLimit) {
  SpinWood* w = MakeWood(WoodKeys("-30", "30", 0, 1));
  ASSERT_TRUE(w);
  // The weight lands 0.8 to the right of the hinge, within the plank's half width of 1, so it
  // pushes the right end down. That is a clockwise, negative turn.
  engine::SceneObject* weight = traptest::MakeBody({.name = "Weight", .at = {0.8f, 1.5f}, .size = {0.3f, 0.3f}});
  weight->GetComponent<engine::Rigidbody2D>()->set_mass(3);
  rt().RunSeconds(1.5f);
  float z = w->spin->transform().eulerAngles().z;
  // Euler angles run from 0 to 360, so a tilt of -30 reads as 330 and is brought back by
  // subtracting 360.
  float signedZ = z > 180 ? z - 360 : z;
  EXPECT_NEAR(signedZ, -30, 2) << "tipped clockwise to its lower limit";
}

TEST_F(SpinWoodTest, ASawRecordRoundTrips) {
  Saw* s = MakeSaw(1, -1, 2.5f);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->TimeHalfRound, 2.5f);
  EXPECT_EQ(s->SaveData().ToString(), Record("Saw", 1, -1, {{"timeHalfRound", "2.5"}}));
}

TEST_F(SpinWoodTest, ASawTurnsByHalfTurnsWithoutEnd) {
  Saw* s = MakeSaw(0, 0, 2);
  ASSERT_TRUE(s);
  rt().Frame();
  auto angle = [&] { return s->transform().eulerAngles().z; };
  float start = angle();
  for (int k = 1; k <= 3; ++k) {
    rt().RunSeconds(2);
    // Adding 3600, ten full turns, keeps the value given to fmod positive, since fmod keeps the
    // sign of its first argument.
    float expected = std::fmod(start - Saw::kTurn * static_cast<float>(k) + 3600.0f, 360.0f);
    // The remainder gives the shortest way round, so angles of 359 and 1 differ by 2 and not by
    // 358.
    float diff = std::fabs(std::remainder(angle() - expected, 360.0f));
    // Half a turn in 2 s averages 1.8 degrees per fiftieth of a second, so the tolerance allows
    // for about two such steps of timing error.
    EXPECT_LT(diff, 4) << "after " << k << " half turns";
  }
}

TEST_F(SpinWoodTest, ASawStrikesBodiesOfEveryKindThatTakeBlows) {
  struct Case {
    const char* name;
    engine::RigidbodyType2D type;
    bool takesBlows;
    int hits;
  };
  const Case cases[] = {{"dynamic", engine::RigidbodyType2D::Dynamic, true, 1},
                        {"kinematic", engine::RigidbodyType2D::Kinematic, true, 1},
                        {"without IHit", engine::RigidbodyType2D::Dynamic, false, 0}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSaw(x, 0, 1);
    // Starts 2 to the left of the blade. At speed 3 for 1.2 s it covers 3.6 and ends 1.6 beyond
    // the centre; gravity is off so that it keeps its height.
    engine::SceneObject* o = traptest::MakeBody({.at = {x - 2, 0}, .type = c.type, .size = {0.3f, 0.3f}, .gravity = 0});
    Harmed* h = c.takesBlows ? o->AddComponent<Harmed>() : nullptr;
    o->GetComponent<engine::Rigidbody2D>()->set_velocity({3, 0});
    rt().RunSeconds(1.2f);
    // The body that takes no blows has no counter, so for it only the passage through the blade is
    // checked.
    if (h) {
      EXPECT_EQ(h->hits, c.hits);
    }
    EXPECT_GT(o->transform().position().x, x) << "passes through the blade";
    // Sets the next saw far from this one, as earlier saws and bodies stay in the scene.
    x += 10;
  }
  // A saw carried by a kinematic mover strikes a kinematic hero standing in its way.
  Saw* carried = MakeSaw(x, 0, 1);
  auto* mover = carried->gameObject().AddComponent<engine::Rigidbody2D>();
  mover->set_bodyType(engine::RigidbodyType2D::Kinematic);
  mover->set_velocity({2, 0});
  // The saw travels 2.4 in 1.2 s and the hero stands 1.5 away, so the blade reaches him. Neither
  // body is dynamic, so the strike can't depend on one being so.
  Harmed* hero = traptest::MakeHero({x + 1.5f, 0}, engine::RigidbodyType2D::Kinematic);
  rt().RunSeconds(1.2f);
  EXPECT_EQ(hero->hits, 1);
}

// A level: the hero walks into a saw on the floor; above, a stone tips a plank to its limit.
TEST_F(SpinWoodTest, ALevelWithAPlankAndASaw) {
  // Four corners make a slab 7 wide and 0.5 high; centred at y = -0.25, its top lies at y = 0.
  std::string floor = Record("WallNonShadow", 0, -0.25f,
                             {{"elementCount", "4"}, {"pathPosX0", "3.5"}, {"pathPosY0", "0.25"}, {"pathPosX1", "3.5"},
                              {"pathPosY1", "-0.25"}, {"pathPosX2", "-3.5"}, {"pathPosY2", "-0.25"},
                              {"pathPosX3", "-3.5"}, {"pathPosY3", "0.25"}, {"spriteX", "7"}, {"spriteY", "0.5"}});
  ASSERT_TRUE(Play({floor, Record("SpinWood", 0, 0, WoodKeys("-35", "35", 1.2f, 1.8f)),
                    Record("Saw", 0, 0.35f, {{"timeHalfRound", "0.5"}})}));
  // The index follows the order of the records given to Play: the floor is 0, the plank 1 and the
  // saw 2.
  SpinWood* wood = Object<SpinWood>(1);
  ASSERT_TRUE(wood);
  // Dropped 0.7 to the right of the hinge at x = 1.2, so the plank tips clockwise, towards its
  // lower limit.
  engine::SceneObject* stone = traptest::MakeBody({.name = "Stone", .at = {1.9f, 2.3f}, .size = {0.35f, 0.35f},
                                                   .look = {"WhiteSquare", 0.35f, {}, {0.42f, 0.42f, 0.42f, 1}}});
  stone->GetComponent<engine::Rigidbody2D>()->set_mass(2);
  Harmed* hero = traptest::MakeHero({-2, 0.41f});
  // 1.5 a second for 1.4 s is 2.1, enough to bring the hero from x = -2 to the saw at x = 0.
  hero->walkSpeed = 1.5f;
  rt().RunSeconds(1.4f);
  traptest::Shot("SpinWoodSaw");
  EXPECT_EQ(hero->hits, 1) << "walked into the blade";
  float z = wood->spin->transform().eulerAngles().z;
  EXPECT_NEAR(z > 180 ? z - 360 : z, -35, 2) << "the stone tipped the plank to its lower limit";
}

}  // namespace
