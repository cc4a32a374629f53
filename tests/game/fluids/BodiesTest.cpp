// Fluid bodies and triggers: stones that strike, touch or set off water and magma, gas
// pushes toward its bonus direction, and the trigger rules of gas and frost.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "tests/game/fluids/FluidKit.h"
#include "tests/game/fluids/FluidStandIns.h"
#include "tests/game/level/StandIns.h"

namespace {

using namespace fluidtest;
using engine::Vec2;

// Checks how stones, gas and frost act on other bodies. The stone and trigger tests call the
// handlers directly with prepared contacts, so tag, speed and relative velocity are exact; the
// push test runs frames and reads the velocity that results. SetUp plays an empty level first,
// because Body hangs its objects under the level's transform.
class BodiesTest : public FluidTest {
 protected:
  void SetUp() override {
    FluidTest::SetUp();
    ASSERT_TRUE(Play({}, 0));
  }
  engine::SceneObject* Body(const std::string& name, const std::string& tag, engine::RigidbodyType2D type) {
    auto* o = engine::SceneObject::Create(name, &manager->LevelGo()->transform());
    o->set_tag(tag);
    auto* b = o->AddComponent<engine::Rigidbody2D>();
    b->set_bodyType(type);
    o->AddComponent<engine::CircleCollider2D>();
    return o;
  }
  // Fills in only the body, collider, object and relative velocity. The object needs its body and
  // collider beforehand, as both are looked up here.
  engine::Collision2D With(engine::SceneObject* o, Vec2 rel) {
    engine::Collision2D c;
    c.rigidbody = o->GetComponent<engine::Rigidbody2D>();
    c.collider = o->GetComponent<engine::Collider2D>();
    c.gameObject = o;
    c.relativeVelocity = rel;
    return c;
  }
};

TEST_F(BodiesTest, AStoneStrikesWhenFallingFastTouchesAtRestAndSetsOffWaterAndMagma) {
  engine::SceneObject* stoneObj = Spawn("ObjectIngame/FluidStone");
  auto* stone = stoneObj->GetComponent<ObjectStone>();
  auto* body = stoneObj->GetComponent<engine::Rigidbody2D>();
  body->set_gravityScale(0);
  struct Case {
    const char* tag;
    float fall;
    Vec2 rel;
    int hits, touches;
  } cases[] = {
      {"Player", -1, {0, 5}, 1, 0},   // falling, hard and upward relative: a blow
      {"Player", -1, {0, 3}, 0, 0},   // falling but soft: nothing
      {"Player", -1, {0, -5}, 0, 0},  // falling, relative downward: nothing
      {"Player", 0, {0, 5}, 0, 1},    // at rest: a touch
      {"Player", 1, {0, 5}, 0, 1},    // rising: a touch
      {"Ground", -1, {0, 5}, 0, 0},   {"Stone", 0, {0, 1}, 0, 0}, {"Coin", 0, {0, 1}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.fall));
    engine::SceneObject* t = Body("Target", c.tag, engine::RigidbodyType2D::Kinematic);
    auto* target = t->AddComponent<TestTarget>();
    // The stone's own speed and the relative velocity are separate inputs: the first tells falling
    // from resting, the second how hard the contact is.
    body->set_velocity({0, c.fall});
    stone->OnCollisionEnter2D(With(t, c.rel));
    EXPECT_EQ(target->hits, c.hits);
    EXPECT_EQ(target->touches, c.touches);
  }
  // Water and magma bodies turn to stone whatever the stone's speed.
  body->set_velocity({0, 0});
  engine::SceneObject* water = Spawn("ObjectIngame/WaterBody");
  engine::SceneObject* magma = Spawn("ObjectIngame/MagmaBody");
  // These references turn false once their objects are destroyed, which the plain pointers would
  // not show.
  engine::Ref<engine::SceneObject> w(water), m(magma);
  // The count already includes the striking stone, so one new stone for the water and one for the
  // magma make two more.
  size_t stones = All<ObjectStone>().size();
  stone->OnCollisionEnter2D(With(water, {0, 0}));
  stone->OnCollisionEnter2D(With(magma, {0, 0}));
  EXPECT_FALSE(w);
  EXPECT_FALSE(m);
  EXPECT_EQ(All<ObjectStone>().size(), stones + 2);
}

TEST_F(BodiesTest, GasIsPushedWithinThirtyDegreesOfItsBonusDirection) {
  for (float percent : {100.0f, 0.0f}) {
    SCOPED_TRACE(percent);
    engine::SceneObject* o = Body("Gas", "Gas", engine::RigidbodyType2D::Dynamic);
    auto* b = o->GetComponent<engine::Rigidbody2D>();
    b->set_gravityScale(0);
    auto* gas = o->AddComponent<ObjectGas>();
    gas->rb2d = b;
    gas->timerPerForce = 0.2f;
    gas->force = 20;
    gas->bonusDirection = {0, 1};
    gas->percent = percent;
    rt().Frame();
    int outside = 0, pushes = 0;
    // A push every 0.2 seconds is one in about 12 frames at 60 a second, so 20 pushes need some
    // 240 frames. The limit of 300 leaves room and still ends the loop if no push comes.
    for (int frame = 0; frame < 300 && pushes < 20; ++frame) {
      rt().Frame();
      Vec2 v = b->velocity();
      if (v.magnitude() == 0) continue;
      ++pushes;
      // Passing x before y measures the angle from straight up, the bonus direction here: (0, 1)
      // gives 0 and (1, 1) gives 45. The absolute value treats left and right alike.
      float off = std::fabs(std::atan2(v.x, v.y)) * 180 / 3.14159265f;
      // One degree of slack over the thirty keeps rounding from failing a push at the edge.
      if (off > 31) ++outside;
      // Stopping the body makes the next speed the work of a single push, not the sum of several.
      b->set_velocity({0, 0});
    }
    EXPECT_EQ(pushes, 20);
    // At 100 percent no push may leave the cone. At 0 percent, directions spread evenly around the
    // circle would leave it five times in six, about 17 of 20, so more than 5 is an easy bound.
    if (percent == 100) EXPECT_EQ(outside, 0);
    else EXPECT_GT(outside, 5);
    engine::DestroyImmediate(o);
  }
}

TEST_F(BodiesTest, AGasGroupWithoutForceInItsRecordNeverPushes) {
  engine::SceneObject* tops = Spawn("ObjectIngame/GasTops");
  auto* g = tops->GetComponent<ObjectGasTops>();
  // The record has no force entry. The group must hand zero to its three gases and later save it
  // as "0".
  g->LoadData(Record("GasTops", 0, 0, {{"bonusDirectionX", "0"}, {"bonusDirectionY", "1"}, {"percent", "50"}}));
  rt().Frame();
  ASSERT_EQ(g->list.size(), 3u);
  for (auto& gas : g->list) {
    EXPECT_EQ(gas->force, 0);
    EXPECT_EQ(gas->percent, 50);
  }
  JsonNode r = g->SaveData();
  EXPECT_EQ(r["force"].Value(), "0");
  EXPECT_EQ(r["bonusDirectionY"].Value(), "1");
}

TEST_F(BodiesTest, GasAndFrostTriggersActOnBodiesOnly) {
  auto* trig = engine::SceneObject::Create("Triggers");
  auto* gas = trig->AddComponent<ObjectGasInvisible>();
  auto* frost = trig->AddComponent<ObjectFreezeInvisible>();
  // The tag exceptions differ: gas passes over Gas, Coin and Bug, while frost passes over Freeze.
  // The last row repeats the Player tag without a rigidbody, and then neither acts.
  struct Case {
    const char* tag;
    bool body;
    int poisons, freezes;
  } cases[] = {{"Player", true, 1, 1}, {"Gas", true, 0, 1}, {"Coin", true, 0, 1}, {"Bug", true, 0, 1},
               {"Freeze", true, 1, 0}, {"Player", false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.body ? " with a body" : " without"));
    auto* o = engine::SceneObject::Create("Target");
    o->set_tag(c.tag);
    if (c.body) o->AddComponent<engine::Rigidbody2D>()->set_bodyType(engine::RigidbodyType2D::Kinematic);
    auto* col = o->AddComponent<engine::CircleCollider2D>();
    auto* t = o->AddComponent<TestFluidTarget>();
    t->reportAs = static_cast<int>(Condition::Other);
    gas->OnTriggerEnter2D(*col);
    frost->OnTriggerEnter2D(*col);
    EXPECT_EQ(t->poisons, c.poisons);
    EXPECT_EQ(t->freezes, c.freezes);
  }
}

}  // namespace
