// Sliders played by touch in a level: each tap flips the end, reports activation or
// withdrawal and moves the bars, which push what is in their way; the record's status,
// bar count and timing; the push forces; the hint step and the lock.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/SliderBar.h"
#include "tests/game/level/PlayKit.h"

namespace {

using leveltest::Record;
using leveltest::Recorder;
using Keys = std::vector<std::pair<std::string, std::string>>;
using Status = SliderBarBase::Status;

Keys With(Keys keys, const Keys& more) {
  for (const auto& [k, v] : more) {
    bool replaced = false;
    for (auto& kv : keys)
      if (kv.first == k) {
        kv.second = v;
        replaced = true;
      }
    if (!replaced) keys.emplace_back(k, v);
  }
  return keys;
}

// A slider lying along x from (x, y), 4 long, with one standing bar 2 long.
std::string Slider(float x, float y, const Keys& more = {}) {
  Keys keys = {{"activeRequired", "True"}, {"status", "Begin"}, {"angleSubBar", "0"}, {"speedMove", "5"},
               {"timeMove", "0.75"},      {"isUseSpeed", "False"}, {"numberBar", "1"}, {"sizeSliderX", "4"},
               {"sizeSliderY", "0.4"},    {"sizeBar0X", "2"},      {"sizeBar0Y", "0.3"}, {"anglePerBar0", "90"}};
  return Record("SliderBar", x, y, With(keys, more));
}

class SliderTest : public leveltest::PlayTest {
 protected:
  float PartX(SliderBarBase* s) { return s->subSliderBar->localPosition().x; }
};

TEST_F(SliderTest, TappedTwiceItReportsActivationThenWithdrawalAndPushesABodyInItsWay) {
  Recorder<EventKey::ActiveObject> active;
  Recorder<EventKey::MovePlayer> move;
  // The bar stands at x = −1.375; the crate waits just ahead of it.
  ASSERT_TRUE(Play({Slider(-2, 0), Record("TestCrate", -1.05f, 0.5f)}));
  SliderBar* slider = Object<SliderBar>(0);
  engine::Rigidbody2D* crate = Object<ObjectInGame>(1)->rb2d.get();
  ASSERT_TRUE(slider && crate);
  EXPECT_EQ(slider->transform().position().z, SliderBarBase::kDepth);
  EXPECT_EQ(slider->status, Status::Begin);
  Bar* bar = slider->bar[0].get();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->boxCollision->size(), engine::Vec2(2, 0.2f));

  Tap({0, 0});  // on the track
  ASSERT_EQ(active.size(), 1u);
  EXPECT_TRUE(active.last().Active);
  EXPECT_EQ(active.last().ObjActived.get(), &slider->gameObject());
  EXPECT_EQ(move.size(), 1u);
  EXPECT_EQ(slider->status, Status::End);
  EXPECT_EQ(bar->boxCollision->size(), engine::Vec2(2, 0.6f));  // a standing bar thickens while it moves
  rt().RunSeconds(0.8f);
  EXPECT_NEAR(PartX(slider), 4 - 0.625f, 1e-4);
  EXPECT_EQ(bar->boxCollision->size(), engine::Vec2(2, 0.2f));
  // Pushed along the travel, and still ahead of the bar.
  EXPECT_GT(crate->position().x, 1.375f);
  EXPECT_GT(crate->velocity().x, 0);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);

  // The second tap lands on the bar above the track: its proxy passes it on.
  Tap({1.375f, 1});
  ASSERT_EQ(active.size(), 2u);
  EXPECT_FALSE(active.last().Active);
  EXPECT_EQ(slider->status, Status::Begin);
  EXPECT_EQ(manager->currentActived, 0);
  rt().RunSeconds(0.8f);
  EXPECT_NEAR(PartX(slider), 0.625f, 1e-4);
  EXPECT_EQ(Heard("DrawKey"), 2);
  EXPECT_EQ(move.size(), 1u);
}

TEST_F(SliderTest, TheRecordedStatusDecidesTheFirstTap) {
  struct Case {
    const char* status;  // nullptr: no key
    Status loaded;
    float firstStop;
    bool firstActive;
  };
  const Case cases[] = {{"Begin", Status::Begin, 4 - 0.625f, true},
                        {"End", Status::End, 0.625f, false},
                        {"begin", Status::End, 0.625f, false},
                        {nullptr, Status::End, 0.625f, false}};
  for (const Case& c : cases) {
    Recorder<EventKey::ActiveObject> active;
    std::string record = Slider(-2, 0, {{"status", c.status ? c.status : ""}});
    if (!c.status) {
      JsonNode r = JsonNode::MakeObject();
      JsonNode full = JsonNode::Parse(record);
      for (const auto& [k, v] : full.members())
        if (k != "status") r.Set(k, v);
      record = r.ToString();
    }
    ASSERT_TRUE(Play({record}));
    SliderBar* slider = Object<SliderBar>(0);
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->status, c.loaded) << (c.status ? c.status : "(none)");
    EXPECT_NEAR(PartX(slider), 0.625f, 1e-4);  // it rests at Begin whatever the status
    slider->Tap();
    rt().RunSeconds(0.8f);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active.last().Active, c.firstActive) << (c.status ? c.status : "(none)");
    EXPECT_NEAR(PartX(slider), c.firstStop, 1e-4) << (c.status ? c.status : "(none)");
    slider->Tap();
    rt().RunSeconds(0.8f);
    EXPECT_NEAR(PartX(slider), c.firstStop > 1 ? 0.625f : 4 - 0.625f, 1e-4);
  }
}

TEST_F(SliderTest, MovesTakeTheirTimeOrGoAtTheirSpeed) {
  struct Case {
    Keys keys;
    float seconds;
  };
  // Travel: 3.25 − 2 × 0.625 = 2 units.
  const Case cases[] = {{{{"isUseSpeed", "True"}, {"speedMove", "5"}}, 0.4f},
                        {{{"isUseSpeed", "False"}, {"timeMove", "0.75"}}, 0.75f},
                        {{{"isUseSpeed", "False"}, {"timeMove", "0"}}, 0},
                        {{{"isUseSpeed", "True"}, {"speedMove", "0"}}, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Play({Slider(-2, 0, With(c.keys, {{"sizeSliderX", "3.25"}}))}));
    SliderBar* slider = Object<SliderBar>(0);
    ASSERT_TRUE(slider);
    double start = engine::Time::timeAsDouble();
    slider->Tap();
    ASSERT_TRUE(rt().RunUntil([&] { return std::fabs(PartX(slider) - 2.625f) < 1e-4f; }, 120));
    EXPECT_NEAR(engine::Time::timeAsDouble() - start, c.seconds, 0.02) << c.keys[0].second << c.keys[1].second;
  }
}

TEST_F(SliderTest, ExtraBarsComeFromTheBarTemplateWhileTheCountExceedsTheIndex) {
  for (const char* count : {"3", "2.5"}) {
    Keys keys = {{"numberBar", count},    {"sizeBar1X", "1.5"}, {"sizeBar1Y", "0.25"}, {"sizeBar2X", "1"},
                 {"sizeBar2Y", "0.5"},    {"anglePerBar1", "45"}, {"anglePerBar2", "270"}};
    ASSERT_TRUE(Play({Slider(-2, 0, keys)}));
    SliderBar* slider = Object<SliderBar>(0);
    ASSERT_TRUE(slider);
    ASSERT_EQ(slider->bar.size(), 3u) << count;
    EXPECT_EQ(slider->sizeBar, (std::vector<engine::Vec2>{{2, 0.3f}, {1.5f, 0.25f}, {1, 0.5f}}));
    EXPECT_EQ(slider->anglePerBar, (std::vector<float>{90, 45, 270}));
    EXPECT_NEAR(slider->subSliderBar->GetChild(1)->localEulerAngles().z, 45, 1e-3);
    EXPECT_EQ(slider->bar[2]->sprRenderer->size, engine::Vec2(0.5f, 1));
  }
  // Written back with every size pair first, then every angle.
  SliderBar* slider = Object<SliderBar>(0);
  std::vector<std::string> keys;
  JsonNode saved = slider->SaveData();
  for (const auto& [k, v] : saved.members()) keys.push_back(k);
  std::vector<std::string> tail(keys.end() - 9, keys.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"sizeBar0X", "sizeBar0Y", "sizeBar1X", "sizeBar1Y", "sizeBar2X",
                                            "sizeBar2Y", "anglePerBar0", "anglePerBar1", "anglePerBar2"}));
  EXPECT_EQ(slider->SaveData()["numberBar"].Value(), "3");
}

TEST_F(SliderTest, TheRecordCarriesTheStatusItIsIn) {
  ASSERT_TRUE(Play({Slider(-2, 0)}));
  SliderBar* slider = Object<SliderBar>(0);
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->SaveData().ToString(), Slider(-2, 0));
  slider->Tap();
  EXPECT_EQ(slider->SaveData()["status"].Value(), "End");
}

TEST_F(SliderTest, AHintStepMovesALockedSliderWithoutASound) {
  Recorder<EventKey::ActiveObject> active;
  ASSERT_TRUE(Play({Slider(-2, 0)}));
  SliderBar* slider = Object<SliderBar>(0);
  ASSERT_TRUE(slider);
  slider->Lock(true);
  Tap({0, 0});
  EXPECT_TRUE(active.empty());
  EXPECT_EQ(slider->status, Status::Begin);
  slider->OnActiveHint();
  EXPECT_EQ(active.size(), 1u);
  EXPECT_TRUE(log.Contains("Hint Slider"));
  rt().RunSeconds(0.8f);
  EXPECT_NEAR(PartX(slider), 4 - 0.625f, 1e-4);
  EXPECT_EQ(Heard("DrawKey"), 0);
  EXPECT_FALSE(slider->CheckBlockByRaycast());
}

// ---------------------------------------------------------------- the push

class SliderPushTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::Physics2D::set_autoSimulation(false);
    engine::Physics2D::set_gravity({0, 0});
    engine::SceneObject* o = Spawn("ObjectIngame/SliderBar");
    ASSERT_TRUE(o);
    slider = o->GetComponent<SliderBar>();
    slider->Refresh();  // the standing bar at x = 0.625, from y −0.62 to 1.38
    slider->status = Status::End;  // heading for the End: pushes toward +x
  }
  // A small trigger body ahead of the bar, so nothing but the push moves it.
  engine::Rigidbody2D* Body(float x, float y, float mass, float friction) {
    engine::SceneObject* o = engine::SceneObject::Create("Body");
    o->transform().set_position({x, y, 0});
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->set_mass(mass);
    if (friction > 0) rb->set_sharedMaterial(engine::PhysicsMaterial2D{"grip", friction, 0});
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->set_size({0.02f, 0.02f});
    box->set_isTrigger(true);
    return rb;
  }
  // The force each body got from one push, from the speed it has after one step.
  std::vector<float> Push(const std::vector<engine::Rigidbody2D*>& bodies) {
    slider->CheckMove(false, 1);
    const float dt = 0.02f;
    engine::Physics2D::Simulate(dt);
    std::vector<float> forces;
    for (auto* b : bodies) forces.push_back(b->velocity().x * b->mass() / dt);
    return forces;
  }
  SliderBar* slider = nullptr;
};

TEST_F(SliderPushTest, LightBodiesGetOneHeavyOnesFive) {
  auto light = Body(0.67f, 0, 0.4f, 0);
  auto heavy = Body(0.71f, 0.5f, 1, 0);
  auto slippery = Body(0.75f, 1, 1, 1.5f);
  std::vector<float> f = Push({light, heavy, slippery});
  EXPECT_NEAR(f[0], 1, 0.01);
  EXPECT_NEAR(f[1], 5, 0.01);
  EXPECT_NEAR(f[2], 5, 0.01);
  EXPECT_EQ(light->velocity().y, 0);
}

TEST_F(SliderPushTest, EachGrippyHeavyBodyRaisesThePushForTheRest) {
  // Nearest first: 500 for the first grippy body, then 100 times that for every later one.
  auto first = Body(0.67f, 0, 10, 2);
  auto second = Body(0.71f, 0.5f, 1000, 3);
  auto plain = Body(0.75f, 1, 1000, 0);
  auto light = Body(0.79f, 1.2f, 0.4f, 0);
  std::vector<float> f = Push({first, second, plain, light});
  EXPECT_NEAR(f[0], 500, 0.5);
  EXPECT_NEAR(f[1], 50000, 50);
  EXPECT_NEAR(f[2], 50000, 50);
  EXPECT_NEAR(f[3], 1, 0.01);
  // The next push starts from five again.
  engine::Rigidbody2D* later = Body(0.69f, 0.25f, 1, 0);
  first->set_velocity({});
  second->set_velocity({});
  plain->set_velocity({});
  light->set_velocity({});
  f = Push({later});
  EXPECT_NEAR(f[0], 5, 0.01);
}

TEST_F(SliderPushTest, NothingBehindTheBarOrBeyondItsReach) {
  auto behind = Body(0.55f, 0.5f, 1, 0);
  auto far = Body(0.9f, 0.5f, 1, 0);
  std::vector<float> f = Push({behind, far});
  EXPECT_EQ(f[0], 0);
  EXPECT_EQ(f[1], 0);
}

}  // namespace
