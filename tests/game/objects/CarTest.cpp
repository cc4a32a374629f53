// The car in played levels: a character that takes things gets in, gains the car's points
// and wins a duel it would lose on foot; entering twice repeats the hand-over without
// running away; bodies that take nothing pass it; its record has the base keys only.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "game/level/LevelLayers.h"
#include "game/objects/CarIngame.h"
#include "tests/game/objects/ObjectPlay.h"
#include "tests/game/objects/TrapStandIns.h"

namespace {

using leveltest::Recorder;
using objecttest::Keys;
using objecttest::Record;

// A hero that drives: walks right once the level lets it, takes the car's points and,
// once in the car, carries it along.
class TestDriver : public engine::Component, public IEquipable, public IHit {
 public:
  int priority = 1;
  int priorityAdds = 0;
  int drives = 0;
  bool dead = false;
  bool walking = false;
  float speed = 2.5f;
  engine::Ref<ObjectInGame> car;

  void Awake() override { subs_.Add<EventKey::MovePlayer>(this, &TestDriver::Go); }
  void Go() { walking = true; }
  void FixedUpdate() override {
    if (!walking || dead) return;
    auto* body = GetComponent<engine::Rigidbody2D>();
    engine::Vec2 next = body->position() + engine::Vec2(speed * engine::Time::fixedDeltaTime(), 0);
    body->MovePosition(next);
    if (ObjectInGame* c = car.get()) c->transform().set_position({next.x, c->transform().position().y, 0});
  }
  void EquipWeapon(ObjectInGame*) override {}
  void DriveCar(ObjectInGame* c) override {
    ++drives;
    car = c;
  }
  void EquipChest(IChest*) override {}
  void EquipGold() override {}
  void AddPriority(int point) override {
    priority += point;
    ++priorityAdds;
  }
  void OnHit() override { dead = true; }

 private:
  Zeph::Subscriptions subs_;
};

// An enemy that fights the first driver it meets: the higher priority wins.
class TestDuelist : public engine::Component {
 public:
  int priority = 3;
  bool dead = false;

  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    TestDriver* driver = Contact::Find<TestDriver>(c);
    if (dead || !driver || driver->dead) return;
    EventKey::EffectToObject e;
    e.Interactive = ::Interactive::Destroy;
    if (driver->priority > priority) {
      dead = true;
      e.Type = ::Condition::Enemy;
      gameObject().SetActive(false);
    } else {
      driver->dead = true;
      e.Type = ::Condition::Hero;
    }
    Zeph::EventDispatcher::Instance()->Dispatch(e);
  }
};

std::string Pin() {
  return Record("PullBar", -2.5f, 0.5f,
                {{"rotationZ", "0"}, {"activeRequired", "True"}, {"sizeBarX", "1.2"}, {"sizeBarY", "0.3"},
                 {"isThick", "False"}, {"immuneActive", "False"}});
}

class CarTest : public objecttest::ObjectPlayTest {
 protected:
  TestDriver* MakeDriver(float x) {
    engine::SceneObject* o = traptest::MakeBody({.name = "Hero", .tag = "Player", .layer = LevelLayers::Character,
                                                 .at = {x, -2.35f}, .type = engine::RigidbodyType2D::Kinematic,
                                                 .look = traptest::HeroLook()});
    return o->AddComponent<TestDriver>();
  }
  TestDuelist* MakeDuelist(float x) {
    engine::SceneObject* o = traptest::MakeBody({.name = "Goblin", .tag = "Golbin", .layer = LevelLayers::Character,
                                                 .at = {x, -2.35f}, .look = traptest::GoblinLook()});
    return o->AddComponent<TestDuelist>();
  }
  engine::SkeletonRenderer* Mesh(CarIngame* car) { return car->carSkeleton->GetComponent<engine::SkeletonRenderer>(); }

  struct Duel {
    bool won = false;
    bool decided = false;
    TestDriver* driver = nullptr;
    TestDuelist* goblin = nullptr;
  };
  // The hero waits behind the pin; pulled, it walks right toward the goblin, past the car
  // when there is one.
  Duel PlayDuel(bool withCar) {
    Recorder<EventKey::EndGame> end;
    std::vector<std::string> records = {Floor(), Pin()};
    if (withCar) records.push_back(Record("CarIngame", 0, -2.75f));
    Duel d;
    if (!Play(records, 1, {{"condition", "Enemy"}, {"target", "1"}})) return d;
    d.driver = MakeDriver(-2);
    d.goblin = MakeDuelist(2.5f);
    rt().RunSeconds(0.3f);
    EXPECT_FALSE(d.driver->walking);
    Tap({-2.5f, 0.5f});
    rt().RunUntil([&] { return end.size() > 0; }, 400);
    d.decided = end.size() == 1;
    d.won = d.decided && end.last().isWin;
    return d;
  }
};

TEST_F(CarTest, ALevelWithACarIsWonByDriving) {
  Duel d = PlayDuel(true);
  ASSERT_TRUE(d.driver);
  auto* car = Find<CarIngame>();
  ASSERT_TRUE(car);
  EXPECT_TRUE(d.decided);
  EXPECT_TRUE(d.won);
  EXPECT_EQ(d.driver->drives, 1);
  EXPECT_EQ(d.driver->priority, 1 + car->attackPoint);
  EXPECT_TRUE(d.goblin->dead);
  EXPECT_FALSE(d.driver->dead);
  // Taken: in front, no longer findable, and carried along by its driver.
  EXPECT_EQ(Mesh(car)->sortingLayerName(), "Chest");
  EXPECT_EQ(Mesh(car)->sortingOrder, 10);
  EXPECT_FALSE(car->findTarget->activeSelf());
  EXPECT_GT(car->transform().position().x, 1);
  traptest::Shot("Car");
}

TEST_F(CarTest, OnFootTheSameHeroLosesTheDuel) {
  Duel d = PlayDuel(false);
  ASSERT_TRUE(d.driver);
  EXPECT_TRUE(d.decided);
  EXPECT_FALSE(d.won);
  EXPECT_TRUE(d.driver->dead);
  EXPECT_FALSE(d.goblin->dead);
}

// Each entry repeats the hand-over; staying inside is one entry, so nothing runs away,
// and the driver still goes on to win.
TEST_F(CarTest, AHeroEnteringTwiceGetsInTwiceAndStillDrivesOn) {
  Recorder<EventKey::EndGame> end;
  ASSERT_TRUE(Play({Floor(), Pin(), Record("CarIngame", 0, -2.75f)}, 1, {{"condition", "Enemy"}, {"target", "1"}}));
  auto* car = Find<CarIngame>();
  ASSERT_TRUE(car);
  TestDriver* driver = MakeDriver(-2);
  TestDuelist* goblin = MakeDuelist(3);
  auto* body = driver->GetComponent<engine::Rigidbody2D>();
  for (int entry = 1; entry <= 2; ++entry) {
    SCOPED_TRACE(entry);
    body->set_position({0, -2.35f});
    rt().RunSeconds(1);  // fifty steps inside
    EXPECT_EQ(driver->drives, entry);
    EXPECT_EQ(driver->priorityAdds, entry);
    EXPECT_EQ(driver->priority, 1 + entry * car->attackPoint);
    EXPECT_EQ(Mesh(car)->sortingLayerName(), "Chest");
    EXPECT_EQ(Mesh(car)->sortingOrder, 10);
    EXPECT_FALSE(car->findTarget->activeSelf());
    body->set_position({-2, -2.35f});
    rt().RunSeconds(0.2f);
  }
  EXPECT_EQ(driver->drives, 2);
  Tap({-2.5f, 0.5f});
  rt().RunUntil([&] { return end.size() > 0; }, 400);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end.last().isWin);
  EXPECT_TRUE(goblin->dead);
  EXPECT_EQ(driver->drives, 3) << "walking back in is a third entry";
}

// What a character's target search sees: the car, until a character has got in.
TEST_F(CarTest, TheCarIsFindableUntilTaken) {
  ASSERT_TRUE(Play({Floor(), Pin(), Record("CarIngame", 0, -2.75f)}));
  auto* car = Find<CarIngame>();
  ASSERT_TRUE(car);
  auto cars = [] {
    int n = 0;
    for (const engine::RaycastHit2D& hit : engine::Physics2D::BoxCastAll({-3, -2.3f}, {0.2f, 0.6f}, 0, {1, 0}, 6)) {
      engine::Rigidbody2D* body = hit.rigidbody.get();
      IObjectTarget* target = body ? body->gameObject().GetComponent<IObjectTarget>() : nullptr;
      if (target && target->GetObjectType() == ObjectType::Car) ++n;
    }
    return n;
  };
  EXPECT_EQ(cars(), 1);
  TestDriver* driver = MakeDriver(0);
  rt().RunSeconds(0.2f);
  ASSERT_EQ(driver->drives, 1);
  EXPECT_EQ(cars(), 0);
}

TEST_F(CarTest, BodiesThatTakeNothingPassTheCar) {
  ASSERT_TRUE(Play({Floor(), Pin(), Record("CarIngame", 0, -2.75f)}));
  auto* car = Find<CarIngame>();
  ASSERT_TRUE(car);
  EXPECT_EQ(car->GetObjectType(), ObjectType::Car);
  EXPECT_EQ(&car->GetTransform(), &car->transform());
  // A rock falling through, a goblin walking through, a bodiless block standing in it.
  engine::SceneObject* rock = traptest::MakeBody({.name = "Rock", .tag = "Stone", .layer = LevelLayers::Rock,
                                                  .at = {0, 1}, .size = {0.4f, 0.4f}, .circle = true});
  traptest::Harmed* goblin = traptest::MakeBody({.name = "Goblin", .tag = "Golbin", .layer = LevelLayers::Character,
                                                 .at = {-1.5f, -2.35f}, .type = engine::RigidbodyType2D::Kinematic})
                                 ->AddComponent<traptest::Harmed>();
  goblin->walkSpeed = 2;
  traptest::MakeBody({.name = "Block", .at = {0.2f, -2.5f}, .type = engine::RigidbodyType2D::Static,
                      .size = {0.3f, 0.3f}});
  rt().RunSeconds(2);
  EXPECT_GT(goblin->transform().position().x, 1.5f) << "the goblin walked through";
  EXPECT_LT(rock->transform().position().y, -1.5f);
  EXPECT_TRUE(car->findTarget->activeSelf());
  EXPECT_EQ(Mesh(car)->sortingLayerName(), "Default");
  EXPECT_EQ(Mesh(car)->sortingOrder, 6);
  EXPECT_EQ(goblin->hits + goblin->touches, 0);
}

// Loading a level with a car, a hung mine and a pin again and again leaves nothing behind.
TEST_F(CarTest, FiveHundredLoadsOfACarLevelLeaveNoObjectsBehind) {
  Keys mineRope = {{"posXr1", "2"},       {"posYr1", "2.5"},     {"rotationr1", "0"},       {"scaleXr1", "1"},
                   {"scaleYr1", "1"},     {"numberRope", "1"},   {"posXobject", "2"},       {"posYobject", "0.8"},
                   {"rotationrobject", "0"}, {"scaleXobject", "1"}, {"scaleYobject", "1"}, {"mineBlastRadius", "2"},
                   {"mineBlastForce", "2"}, {"layerBlock", "1"}};
  ASSERT_TRUE(Play({Floor(), Pin(), Record("CarIngame", 0, -2.75f), Record("MineRope", 2, 0.8f, mineRope)}));
  size_t after = 0;
  Recorder<EventKey::StartNewLevel> starts;
  for (int i = 0; i < 500; ++i) {
    manager->LoadLevel(kLevel, true, true, false, true);
    rt().Frame();
    if (i == 9) after = rt().objectCount();
  }
  EXPECT_EQ(starts.size(), 500u) << "every load built the level again";
  ASSERT_TRUE(Find<CarIngame>());
  EXPECT_EQ(rt().objectCount(), after);
}

}  // namespace
