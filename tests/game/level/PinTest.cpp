// Pins played by touch in a level: the tap that pulls a free pin, the wrong-way drag,
// the blocked pin that lurches and stays, the activation and immunity reports, and the
// pin's record; then the bar's collider profiles.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "framework/PoolManager.h"
#include "game/level/Bar.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLayers.h"
#include "game/level/PullBar.h"
#include "tests/game/level/PlayKit.h"

namespace {

using leveltest::Record;
using leveltest::Recorder;
using Keys = std::vector<std::pair<std::string, std::string>>;

// A pin record: lying (angle 0) it slides toward −x, its rod reaching from its origin to +x.
std::string Pin(float x, float y, float angle, float length, Keys more = {}) {
  Keys keys = {{"rotationZ", JsonNode::FormatFloat(angle)}, {"activeRequired", "True"},
               {"sizeBarX", JsonNode::FormatFloat(length)}, {"sizeBarY", "0.3"}, {"isThick", "False"},
               {"immuneActive", "False"}};
  for (auto& k : more) keys.push_back(k);
  return Record("PullBar", x, y, keys);
}

class PinTest : public leveltest::PlayTest {};

TEST_F(PinTest, ATapPullsAFreePinOutAndCountsOneActivation) {
  Recorder<EventKey::ActiveObject> active;
  Recorder<EventKey::MovePlayer> move;
  Recorder<EventKey::ImmuneActive> immune;
  ASSERT_TRUE(Play({Pin(-1, 1, 0, 2)}));
  PullBar* pin = Object<PullBar>(0);
  ASSERT_TRUE(pin);
  EXPECT_EQ(pin->transform().position(), engine::Vec3(-1, 1, PullBar::kDepth));
  int calls = 0;
  pin->AssignAction([&] { ++calls; });

  Tap({0, 1});  // on the rod
  ASSERT_EQ(active.size(), 1u);
  EXPECT_TRUE(active.last().Active);
  EXPECT_EQ(active.last().ObjActived.get(), &pin->gameObject());
  EXPECT_EQ(move.size(), 1u);  // the level's one activation sends the hero
  EXPECT_TRUE(immune.empty());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(pin->WasOut);
  EXPECT_EQ(Heard("DrawKey"), 1);

  rt().RunSeconds(0.6f);
  EXPECT_NEAR(pin->transform().position().x, -6, 1e-4);
  EXPECT_FALSE(pin->subPullBar->activeSelf());  // its bar no longer holds anything up

  // Pulled once per load: a hint step on it sends nothing more.
  pin->OnActiveHint();
  rt().RunSeconds(0.6f);
  EXPECT_EQ(active.size(), 1u);
  EXPECT_EQ(calls, 1);
}

// Unassigning drops every action the pin would run when pulled; the pull itself goes on.
TEST_F(PinTest, UnassignedActionsDoNotRunWhenThePinIsPulled) {
  Recorder<EventKey::ActiveObject> active;
  ASSERT_TRUE(Play({Pin(-1, 1, 0, 2)}));
  PullBar* pin = Object<PullBar>(0);
  ASSERT_TRUE(pin);
  int first = 0, second = 0, later = 0;
  pin->AssignAction([&] { ++first; });
  pin->AssignAction([&] { ++second; });
  pin->UnAssignAction();
  pin->AssignAction(nullptr);  // no action is no entry
  pin->AssignAction([&] { ++later; });
  Tap({0, 1});
  EXPECT_EQ(active.size(), 1u);
  EXPECT_TRUE(pin->WasOut);
  EXPECT_EQ(first + second, 0);
  EXPECT_EQ(later, 1);
}

TEST_F(PinTest, ABlockedPinLurchesToTheObstacleAndStays) {
  Recorder<EventKey::ActiveObject> active;
  // The lying pin slides toward −x, where the standing one crosses its path at x = −1.
  ASSERT_TRUE(Play({Pin(0.5f, 0, 0, 2), Pin(-1, 1.5f, 270, 3)}));
  PullBar* lying = Object<PullBar>(0);
  PullBar* standing = Object<PullBar>(1);
  ASSERT_TRUE(lying && standing);
  engine::Transform& sprite = lying->renderer->transform();
  engine::Vec3 rest = sprite.position();

  Tap({1.5f, 0});
  EXPECT_TRUE(active.empty());
  EXPECT_FALSE(lying->WasOut);
  EXPECT_EQ(Heard("DrawKey"), 1);  // a blocked pin still answers with the sound
  // The impact comes when the sprite reaches the standing pin's block collider (its right
  // side at x = −0.9), half a second later.
  double tapped = engine::Time::timeAsDouble();
  ASSERT_TRUE(rt().RunUntil([] { return Zeph::PoolManager::Instance()->SpawnedCount() == 1; }, 60));
  EXPECT_NEAR(engine::Time::timeAsDouble() - tapped, PullBar::kLurchTime, 0.04);
  EXPECT_NEAR(sprite.position().x, -0.9f, 1e-3);
  EXPECT_NEAR(sprite.position().y, 0, 1e-3);
  EXPECT_EQ(lying->transform().position(), engine::Vec3(0.5f, 0, PullBar::kDepth));
  rt().Frame();
  EXPECT_NE(lying->renderer->color, engine::Color::white());  // the tint flash

  rt().RunSeconds(1.2f);
  EXPECT_NEAR((sprite.position() - rest).magnitude(), 0, 1e-3);
  EXPECT_EQ(lying->renderer->color, engine::Color::white());
  EXPECT_EQ(Zeph::PoolManager::Instance()->SpawnedCount(), 0u);  // back in its pool
  EXPECT_TRUE(active.empty());

  // Once the standing pin has started out it blocks nothing.
  Tap({-1, 0.5f});
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active.last().ObjActived.get(), &standing->gameObject());
  Tap({1.5f, 0});
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active.last().ObjActived.get(), &lying->gameObject());
}

TEST_F(PinTest, ASliderBarInThePathBlocksUntilTheSliderCarriesItAway) {
  Recorder<EventKey::ActiveObject> active;
  // The slider's standing bar rests at x = −1.375 across the pin's way out; its End is far right.
  std::string slider = Record("SliderBar", -2, -1,
                              {{"activeRequired", "False"}, {"status", "Begin"}, {"speedMove", "5"}, {"timeMove", "0.5"},
                               {"isUseSpeed", "False"}, {"numberBar", "1"}, {"sizeSliderX", "5"}, {"sizeSliderY", "0.4"},
                               {"sizeBar0X", "2.5"}, {"sizeBar0Y", "0.3"}, {"anglePerBar0", "90"}});
  ASSERT_TRUE(Play({Pin(0.5f, 0, 0, 2.5f), slider}));
  Tap({1.5f, 0});
  EXPECT_TRUE(active.empty());
  rt().RunSeconds(1.2f);
  Tap({0, -1});  // the slider's rail
  rt().RunSeconds(0.6f);
  Tap({1.5f, 0});
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active.last().ObjActived.get(), &Object<PullBar>(0)->gameObject());
}

TEST_F(PinTest, AReleaseWhileItSlidesSoundsAgainButCountsOnce) {
  Recorder<EventKey::ActiveObject> active;
  ASSERT_TRUE(Play({Pin(0, 1, 0, 2)}));
  PullBar* pin = Object<PullBar>(0);
  ASSERT_TRUE(pin);
  engine::Vec3 rest = pin->renderer->transform().localPosition();
  Tap({0.5f, 1});
  rt().RunSeconds(0.2f);
  // The pin is on its way: tap where it is now.
  Tap({pin->transform().position().x + 0.5f, 1});
  rt().RunSeconds(0.5f);
  EXPECT_EQ(active.size(), 1u);
  EXPECT_EQ(Heard("DrawKey"), 2);
  // The sprite went back to its rest on the pin, not to where the pin was.
  EXPECT_EQ(pin->renderer->transform().localPosition(), rest);
  EXPECT_NEAR(pin->transform().position().x, -5, 1e-4);
}

TEST_F(PinTest, APinThatIsNotIdleIgnoresReleasesButAHintPullsIt) {
  Recorder<EventKey::ActiveObject> active;
  ASSERT_TRUE(Play({Pin(0, 1, 0, 2)}));
  PullBar* pin = Object<PullBar>(0);
  ASSERT_TRUE(pin);
  pin->status = PullBar::Status::MoveBack;
  Tap({0.5f, 1});
  EXPECT_TRUE(active.empty());
  EXPECT_EQ(Heard("DrawKey"), 0);
  pin->OnActiveHint();
  EXPECT_EQ(active.size(), 1u);
  EXPECT_EQ(Heard("DrawKey"), 0);
}

TEST_F(PinTest, AWrongWayDragDoesNothing) {
  Recorder<EventKey::ActiveObject> active;
  ASSERT_TRUE(Play({Pin(-1, 1, 0, 2)}));
  PullBar* pin = Object<PullBar>(0);
  ASSERT_TRUE(pin);
  engine::Vec3 restScale = pin->renderer->transform().localScale();

  // Held for a while first, so the pulse has moved the scale.
  engine::WorldPointer::QueuePress({0, 1});
  rt().RunSeconds(0.3f);
  EXPECT_NE(pin->renderer->transform().localScale(), restScale);
  engine::WorldPointer::QueueRelease({1.5f, 1});
  rt().Frame();
  EXPECT_TRUE(active.empty());
  EXPECT_EQ(Heard("DrawKey"), 0);
  EXPECT_EQ(pin->renderer->transform().localScale(), restScale);
  rt().RunSeconds(0.6f);
  EXPECT_EQ(pin->transform().position(), engine::Vec3(-1, 1, PullBar::kDepth));

  // The way it slides, it comes out.
  Drag({0.2f, 1}, {-0.8f, 1});
  EXPECT_EQ(active.size(), 1u);
  EXPECT_EQ(Heard("DrawKey"), 1);
}

TEST_F(PinTest, APressAnywhereOnThePinReachesIt) {
  // Lying at (0, 1), 2 long: its grip, its rod's centre line (the block collider), the lower
  // part of its main collider; and the same pin mirrored.
  struct Case {
    float rotationY;
    engine::Vec2 at;
  };
  const Case cases[] = {{0, {0.4f, 1}}, {0, {1.5f, 1}}, {0, {1, 0.4f}},
                        {180, {-0.4f, 1}}, {180, {-1.5f, 1}}, {180, {-1, 0.4f}}};
  for (const Case& c : cases) {
    Recorder<EventKey::ActiveObject> active;
    ASSERT_TRUE(Play({Pin(0, 1, 0, 2, {{"rotationY", JsonNode::FormatFloat(c.rotationY)}})}));
    Tap(c.at);
    EXPECT_EQ(active.size(), 1u) << c.rotationY << " at " << c.at.x << ", " << c.at.y;
  }
}

TEST_F(PinTest, TheReleaseTestByPinPose) {
  struct Case {
    const char* what;
    float angle, rotationY;
    engine::Vec2 drag;
    bool pulls;
  };
  const Case cases[] = {
      {"lying, a tap of 0.5 whatever the way", 0, 0, {0.5f, 0}, true},
      {"lying, dragged toward +x", 0, 0, {0.51f, 0}, false},
      {"lying, dragged toward -x", 0, 0, {-1, 0.2f}, true},
      {"upright, dragged any way", 90, 0, {1, 1}, true},
      {"mirrored, dragged toward +x", 0, 180, {1, 0}, true},
      {"mirrored, dragged toward -x", 0, 180, {-1, 0}, false},
  };
  engine::SceneObject* o = Spawn("ObjectIngame/PullBar");
  ASSERT_TRUE(o);
  PullBar* pin = o->GetComponent<PullBar>();
  for (const Case& c : cases) {
    pin->transform().set_localEulerAngles({0, c.rotationY, c.angle});
    bool pulls = PullBar::IsTap(c.drag) || !pin->IsWrongWay(c.drag);
    EXPECT_EQ(pulls, c.pulls) << c.what;
  }
}

TEST_F(PinTest, AFlaggedPinMakesTheHeroImmuneOnceBeforeItsWaitingActions) {
  Recorder<EventKey::ImmuneActive> immune;
  ASSERT_TRUE(Play({Pin(-1, 1, 0, 2, {{"immuneActive", "True"}})}));
  PullBar* pin = Object<PullBar>(0);
  ASSERT_TRUE(pin);
  size_t seen = 99;
  pin->AssignAction([&] { seen = immune.size(); });
  Tap({0, 1});
  Tap({0, 1});
  EXPECT_EQ(immune.size(), 1u);
  EXPECT_EQ(seen, 1u);
}

TEST_F(PinTest, ARecordLoadsBackToTheSameRecord) {
  ASSERT_TRUE(Play({Pin(-1.25f, 2.5f, 90, 2.75f, {{"isThick", "True"}, {"immuneActive", "True"}})}));
  PullBar* pin = Object<PullBar>(0);
  ASSERT_TRUE(pin);
  EXPECT_EQ(pin->sizeBar, engine::Vec2(2.75f, 0.3f));
  EXPECT_TRUE(pin->isThick);
  EXPECT_TRUE(pin->immuneActive);
  EXPECT_EQ(pin->SaveData().ToString(),
            Pin(-1.25f, 2.5f, 90, 2.75f, {{"isThick", "True"}, {"immuneActive", "True"}}));
  EXPECT_EQ(pin->capsuleCollider->size(), engine::Vec2(2.75f, 0.84f));
  EXPECT_EQ(pin->capsuleCollider->offset(), engine::Vec2(1.375f, 0));
}

TEST_F(PinTest, ARecordWithoutALengthMakesAPinOfLengthZero) {
  ASSERT_TRUE(Play({Record("PullBar", 0, 0, {{"activeRequired", "True"}})}));
  PullBar* pin = Object<PullBar>(0);
  ASSERT_TRUE(pin);
  EXPECT_EQ(pin->sizeBar, engine::Vec2(0, 0));
  EXPECT_EQ(pin->capsuleCollider->size().x, 0);
  EXPECT_FALSE(pin->CheckBlock());
}

TEST_F(PinTest, TheInertShapeShrinksToNothing) {
  ASSERT_TRUE(Play({Record("PullBar2", 1, 1)}));
  PullBar2* shape = Object<PullBar2>(0);
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->transform().localScale(), engine::Vec3(0, 0, 0));
  EXPECT_EQ(shape->SaveData().ToString(), Record("PullBar2", 1, 1, {{"scaleX", "0"}, {"scaleY", "0"}}));
}

// ---------------------------------------------------------------- Bar

class BarTest : public leveltest::LevelTest {};

TEST_F(BarTest, MainColliderByWorldAngleAndThickness) {
  struct Case {
    float z;
    bool thick;
    engine::Vec2 size, offset;
  };
  const float L = 3;
  const Case cases[] = {
      {0, false, {L, 0.87f}, {L / 2 - 0.62f, -0.335f}},   {60, false, {L, 0.87f}, {L / 2 - 0.62f, -0.335f}},
      {61, false, {L, 0.2f}, {L / 2 - 0.62f, 0}},         {119, false, {L, 0.2f}, {L / 2 - 0.62f, 0}},
      {120, false, {L, 0.87f}, {L / 2 - 0.62f, 0.335f}},  {240, false, {L, 0.87f}, {L / 2 - 0.62f, 0.335f}},
      {270, false, {L, 0.2f}, {L / 2 - 0.62f, 0}},        {300, false, {L, 0.87f}, {L / 2 - 0.62f, -0.335f}},
      {0, true, {L, 0.2f}, {L / 2 - 0.62f, 0}},           {180, true, {L, 0.2f}, {L / 2 - 0.62f, 0}},
  };
  engine::SceneObject* o = engine::SceneObject::Create("Bar");
  Bar* bar = o->AddComponent<Bar>();
  bar->boxCollision = o->AddComponent<engine::BoxCollider2D>();
  for (const Case& c : cases) {
    o->transform().set_localEulerAngles({0, 0, c.z});
    bar->UpdateSize({L, 0.3f}, c.thick);
    EXPECT_EQ(bar->boxCollision->size(), c.size) << c.z << (c.thick ? " thick" : "");
    EXPECT_NEAR(bar->boxCollision->offset().x, c.offset.x, 1e-6) << c.z;
    EXPECT_NEAR(bar->boxCollision->offset().y, c.offset.y, 1e-6) << c.z;
  }
  // The block collider was made on the first sizing, on its own layer, touching nothing.
  ASSERT_TRUE(bar->forCollision);
  EXPECT_EQ(bar->forCollision->gameObject().name(), "ForBlockBar");
  EXPECT_EQ(bar->forCollision->gameObject().layer(), LevelLayers::ForBarCollision);
  EXPECT_EQ(bar->forCollision->size(), engine::Vec2(L, 0.2f));
  EXPECT_NEAR(bar->forCollision->offset().x, L / 2 - 0.42f, 1e-6);
  EXPECT_EQ(engine::Physics2D::GetLayerCollisionMask(LevelLayers::ForBarCollision), 0);
}

TEST_F(BarTest, OnlyANearVerticalBarThickensWhileMoving) {
  engine::SceneObject* o = engine::SceneObject::Create("Bar");
  Bar* bar = o->AddComponent<Bar>();
  bar->boxCollision = o->AddComponent<engine::BoxCollider2D>();
  for (float z : {90.0f, 250.0f, 0.0f, 200.0f}) {
    o->transform().set_localEulerAngles({0, 0, z});
    bar->sizeBefore = 0;
    bar->UpdateSize({2, 0.3f}, false);
    engine::Vec2 before = bar->boxCollision->size();
    bar->IncreaseSize();
    bool near = Bar::IsNearVertical(z);
    EXPECT_EQ(bar->boxCollision->size(), near ? engine::Vec2(2, 0.6f) : before) << z;
    bar->DecreaseSize();
    EXPECT_EQ(bar->boxCollision->size(), before) << z;
  }
}

}  // namespace
