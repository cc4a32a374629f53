// Spikes: their record and sizes, the blow to what enters them, and their release.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/objects/Spike.h"
#include "tests/game/level/LevelTestKit.h"
#include "tests/game/level/StandIns.h"

namespace {

using leveltest::Record;
using leveltest::Recorder;

class SpikeTest : public leveltest::LevelTest {
 protected:
  // Returns null when the template can't be spawned, so each test asserts the result before using
  // it.
  Spike* Make() {
    engine::SceneObject* o = Spawn("ObjectIngame/Spike");
    return o ? o->GetComponent<Spike>() : nullptr;
  }
  // A falling body that takes blows, dropped onto the spikes.
  TestTarget* Drop(engine::Vec2 at, bool takesBlows = true) {
    engine::SceneObject* o = engine::SceneObject::Create("Faller");
    o->transform().set_position(at);
    o->AddComponent<engine::Rigidbody2D>();
    o->AddComponent<engine::BoxCollider2D>()->set_size({0.3f, 0.3f});
    // A body without a target has nothing to count hits on, so the result is null and callers must
    // not use it.
    return takesBlows ? o->AddComponent<TestTarget>() : nullptr;
  }
};

TEST_F(SpikeTest, LoadsItsSizeIntoTheSpriteAndBothBoxes) {
  Spike* s = Make();
  ASSERT_TRUE(s);
  // Taken before loading, because the second box follows the record in width only and has to keep
  // this height.
  float baseHeight = s->subBox->size().y;
  s->LoadData(Record("Spike", 1, -2, {{"sizeX", "3"}, {"sizeY", "0.5"}}));
  EXPECT_EQ(s->sprRenderer->size, engine::Vec2(3, 0.5f));
  EXPECT_EQ(s->boxCollider->size(), engine::Vec2(3, 0.5f));
  EXPECT_EQ(s->subBox->size(), engine::Vec2(3, baseHeight));
  EXPECT_EQ(s->sizeX, 3);
  EXPECT_EQ(s->SaveData().ToString(), Record("Spike", 1, -2, {{"sizeX", "3"}, {"sizeY", "0.5"}}));
  // Absent sizes read 0.
  s->LoadData(Record("Spike", 0, 0));
  EXPECT_EQ(s->sprRenderer->size, engine::Vec2(0, 0));
}

TEST_F(SpikeTest, WhatFallsIntoThemTakesOneBlow) {
  Spike* s = Make();
  ASSERT_TRUE(s);
  s->LoadData(Record("Spike", 0, 0, {{"sizeX", "2"}, {"sizeY", "0.6"}}));
  // Lands at x = 0.5, inside a strip that is 2 wide and so reaches from -1 to 1.
  TestTarget* target = Drop({0.5f, 1.5f});
  Drop({-0.5f, 1.5f}, false);  // a rock: no blow to take, nothing happens
  rt().RunSeconds(1.0f);
  EXPECT_EQ(target->hits, 1);
  EXPECT_EQ(target->touches, 0);
}

TEST_F(SpikeTest, ReleasedWithoutABodyTheyStayButReportTheActivation) {
  Recorder<EventKey::ActiveObject> active;
  Spike* s = Make();
  ASSERT_TRUE(s);
  s->LoadData(Record("Spike", 0, 1, {{"activeRequired", "True"}, {"sizeX", "1"}, {"sizeY", "0.6"}}));
  s->SetGravityScale(3);  // no body: nothing to set
  s->SetDefaultGravityScale();
  rt().RunSeconds(0.5f);
  EXPECT_EQ(s->transform().position().y, 1);
  // The two gravity calls together report one activation, even though there is no body to release.
  EXPECT_EQ(active.size(), 1u);

  // With a body they fall.
  auto* body = s->gameObject().AddComponent<engine::Rigidbody2D>();
  // Starts kinematic so that the change to a dynamic body below can only come from the release.
  body->set_bodyType(engine::RigidbodyType2D::Kinematic);
  // The body was added after the spikes were made, so it has to be handed to them by hand.
  s->rb2d = body;
  // A new body has a gravity scale of 1, so reading 0 back proves that the call reached it.
  s->SetGravityScale(0);
  EXPECT_EQ(body->gravityScale(), 0);
  s->SetDefaultGravityScale();
  EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
  EXPECT_EQ(body->gravityScale(), 1);
  rt().RunSeconds(0.5f);
  // From y = 1 it has to drop more than one unit in half a second to get below 0.
  EXPECT_LT(s->transform().position().y, 0);
  // The second pair of calls adds one more report; a release is not limited to one per object.
  EXPECT_EQ(active.size(), 2u);
}

}  // namespace
