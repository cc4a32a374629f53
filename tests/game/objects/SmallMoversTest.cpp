// The small movers: the swing and the opener stepped by physics, the spinner keeping an
// upright part upright, bricks dressed by the level's location, and the hero's path points
// with the level data's path set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "game/level/Backdrops.h"
#include "game/level/LevelData.h"
#include "game/level/PositionMove.h"
#include "game/objects/SmallMovers.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "tests/game/level/LevelTestKit.h"
#include "tests/game/objects/ObjectPlay.h"
#include "tests/game/objects/TrapStandIns.h"

namespace {

constexpr float kStep = 1.0f / 50;

class SmallMoversTest : public leveltest::LevelTest {
 protected:
  // A kinematic plank with the mover T; or without a body.
  template <class T>
  T* Plank(bool withBody = true) {
    engine::SceneObject* o = traptest::MakeBody(
        {.name = "Plank", .at = {}, .type = withBody ? engine::RigidbodyType2D::Kinematic : engine::RigidbodyType2D::Static,
         .size = {2, 0.2f}});
    return o->AddComponent<T>();
  }
  static float Angle(const engine::Component* c) {
    const auto* body = c->GetComponent<engine::Rigidbody2D>();
    return body ? body->rotation() : c->transform().eulerAngles().z;
  }
  // The least and greatest angle of the body over `seconds`.
  std::pair<float, float> Range(const engine::Component* c, float seconds) {
    float lo = 1e9f, hi = -1e9f;
    for (float t = 0; t < seconds; t += kStep) {
      rt().RunSeconds(kStep);
      lo = std::min(lo, Angle(c));
      hi = std::max(hi, Angle(c));
    }
    return {lo, hi};
  }
};

TEST_F(SmallMoversTest, ABalancingBodyRestsThenSwingsBetweenMinusAndPlusThirty) {
  auto* swing = Plank<BalancingMovement>();
  rt().RunSeconds(10 * kStep);
  EXPECT_EQ(Angle(swing), 0) << "resting its first steps";
  auto [lo, hi] = Range(swing, 8);
  EXPECT_NEAR(hi, 30.4f, 0.5f);
  EXPECT_NEAR(lo, -30.4f, 0.5f);
  // 0.8 degrees a physics step between the rests.
  float before = swing->angle;
  float from = engine::Time::fixedTime();
  int restedBefore = swing->deadFramesCount;
  rt().RunSeconds(0.1f);
  int steps = static_cast<int>(std::lround((engine::Time::fixedTime() - from) / kStep));
  if (restedBefore > swing->deadFrames && swing->deadFramesCount > swing->deadFrames &&
      std::abs(swing->angle) < 25) {
    EXPECT_NEAR(std::abs(swing->angle - before), 0.8f * steps, 1e-3);
  }
  // Without a body it neither moves nor counts.
  auto* still = Plank<BalancingMovement>(false);
  rt().RunSeconds(1);
  EXPECT_EQ(still->deadFramesCount, 0);
  EXPECT_EQ(still->angle, 0);
  EXPECT_EQ(Angle(still), 0);
}

TEST_F(SmallMoversTest, AnOpenerSwingsOutToOneFortyAndBackOncePerStart) {
  struct Case {
    const char* name;
    bool start;
    bool againMidway;  // StartRotation again while it swings
  };
  const Case cases[] = {{"never started", false, false}, {"started", true, false}, {"started twice", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* opener = Plank<SimpleRotation>();
    rt().Frame();
    if (c.start) opener->StartRotation();
    auto [lo, hi] = Range(opener, 2);
    if (c.againMidway) opener->StartRotation();
    auto [lo2, hi2] = Range(opener, 6);
    if (!c.start) {
      EXPECT_EQ(hi2, 0);
      EXPECT_FALSE(opener->canRotate);
      continue;
    }
    EXPECT_TRUE(log.Contains("end spawn"));
    EXPECT_NEAR(std::max(hi, hi2), 140, 1);
    EXPECT_GE(std::min(lo, lo2), -1);
    EXPECT_FALSE(opener->canRotate) << "closed and stopped";
    EXPECT_NEAR(Angle(opener), 0, 1);
    // A later start opens again at once: the rest is behind it.
    opener->StartRotation();
    rt().RunSeconds(5 * kStep);
    EXPECT_GT(Angle(opener), 2);
    engine::Destroy(&opener->gameObject());
    rt().Frame();
  }
}

// A spinner turns half a turn every 2 s, the same way round; the part on it that keeps
// upright stays upright, the other part turns with it.
TEST_F(SmallMoversTest, ASpinnerTurnsOnAndKeepsItsUprightPartUpright) {
  engine::SceneObject* spinner = engine::SceneObject::Create("Spinner");
  engine::SceneObject* upright = engine::SceneObject::Create("Upright", &spinner->transform());
  upright->transform().set_localPosition({1, 0, 0});
  upright->AddComponent<AlwaysFaceUp>();
  engine::SceneObject* turning = engine::SceneObject::Create("Turning", &spinner->transform());
  turning->transform().set_localPosition({-1, 0, 0});
  auto* rotate = spinner->AddComponent<Rotate>();
  rt().Frame();
  float turned = 0;
  float last = spinner->transform().eulerAngles().z;
  float from = engine::Time::time();
  for (int i = 0; i < 150; ++i) {
    rt().RunSeconds(kStep);
    float z = spinner->transform().eulerAngles().z;
    float d = std::fmod(z - last + 540.0f, 360.0f) - 180.0f;
    EXPECT_GE(d, 0) << "always the same way round";
    turned += d;
    last = z;
    EXPECT_NEAR(upright->transform().eulerAngles().z, 0, 1e-3);
  }
  EXPECT_NEAR(turned, 90 * (engine::Time::time() - from), 4) << "a half turn every two seconds";
  EXPECT_GT(turned, 360);
  EXPECT_NEAR(std::abs(std::fmod(turning->transform().eulerAngles().z - last + 360.0f, 360.0f)), 0, 1e-2);
  // Switched off it stops where it is; on again it turns on.
  rotate->set_enabled(false);
  float stopped = spinner->transform().eulerAngles().z;
  rt().RunSeconds(1);
  EXPECT_NEAR(spinner->transform().eulerAngles().z, stopped, 1e-3);
  EXPECT_FALSE(rotate->t.IsActive());
  rotate->set_enabled(true);
  rt().RunSeconds(1);
  EXPECT_GT(std::fmod(spinner->transform().eulerAngles().z - stopped + 360.0f, 360.0f), 80);
}

TEST_F(SmallMoversTest, ABrickTakesTheBrickOfTheLevelsLocation) {
  LocationEnvironment* env = ResourcesData::Instance()->Location();
  ASSERT_TRUE(env);
  struct Case {
    int level;
    int index;
    const char* sprite;  // null: keeps the template's
  };
  const Case cases[] = {{0, 1, "brick_bank_1"}, {5, 2, nullptr}, {10, 0, nullptr}, {0, 7, nullptr}};
  for (const Case& c : cases) {
    SaverData::set_Level(c.level);
    engine::SceneObject* o = engine::SceneObject::Create("Brick");
    o->SetActive(false);
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Find("WhiteSquare");
    auto* brick = o->AddComponent<BrickChange>();
    brick->Reset();
    brick->index = c.index;
    o->SetActive(true);
    std::string expected = c.sprite ? c.sprite : "WhiteSquare";
    if (!c.sprite && c.index < 3)
      expected = env->GetWall(TowerBackground::LocationFor(c.level), c.index);
    SCOPED_TRACE(expected);
    ASSERT_TRUE(r->sprite);
    EXPECT_EQ(r->sprite->name, expected);
  }
  EXPECT_TRUE(log.Contains("has no brick 7"));
  // Without a renderer nothing changes.
  engine::SceneObject* bare = engine::SceneObject::Create("Bare");
  bare->SetActive(false);
  bare->AddComponent<BrickChange>()->index = 1;
  bare->SetActive(true);
  EXPECT_FALSE(bare->GetComponent<engine::SpriteRenderer>());
}

class PathPointsTest : public leveltest::LevelTest {
 protected:
  // A holder under `parent` with points at these world x (y = 1).
  engine::Transform* Holder(engine::Transform* parent, const char* name, std::vector<float> xs) {
    engine::SceneObject* h = engine::SceneObject::Create(name, parent);
    for (float x : xs) {
      engine::SceneObject* p = engine::SceneObject::Create("Point", &h->transform());
      p->transform().set_position({x, 1, 0});
    }
    return &h->transform();
  }
};

TEST_F(PathPointsTest, PathPointsAndTheLevelDatasPathSetUp) {
  engine::SceneObject* levelObject = engine::SceneObject::Create("Lv_Path");
  auto* level = levelObject->AddComponent<LevelData>();
  // Without a path the level gets the magic entrance.
  level->isMagicMove = false;
  level->LoadMoveZicZacPos();
  EXPECT_TRUE(level->isMagicMove);

  engine::SceneObject* pathObject = engine::SceneObject::Create("Path", &levelObject->transform());
  pathObject->transform().set_position({0.5f, 0, 0});
  auto* path = pathObject->AddComponent<PositionMove>();
  path->startTrans = Holder(&pathObject->transform(), "Start", {-6, -4.5f, -3});
  path->winTrans = Holder(&pathObject->transform(), "Win", {4, 6});
  EXPECT_EQ(path->getIntroPos(), engine::Vec3(-6, 1, 0));
  EXPECT_EQ(path->getOutroPos(), engine::Vec3(4, 1, 0));
  ASSERT_EQ(path->getPathMoveStart().size(), 3u);
  EXPECT_EQ(path->getPathMoveStart()[1], engine::Vec3(-4.5f, 1, 0));
  ASSERT_EQ(path->getPathMoveWin().size(), 2u);
  EXPECT_EQ(path->getPathMoveWin()[1], engine::Vec3(6, 1, 0));
  level->LoadMoveZicZacPos();
  EXPECT_FALSE(level->isMagicMove);
  EXPECT_EQ(level->introBeginPos, engine::Vec3(-6, 1, 0));
  EXPECT_EQ(level->outroEndPos, engine::Vec3(4, 1, 0));

  // An empty exit holder: logged, no point read past the end, the magic entrance.
  for (engine::Transform* p : std::vector<engine::Transform*>(path->winTrans->children()))
    engine::DestroyImmediate(&p->gameObject());
  EXPECT_EQ(path->getOutroPos(), engine::Vec3(0.5f, 0, 0));
  EXPECT_TRUE(path->getPathMoveWin().empty());
  level->LoadMoveZicZacPos();
  EXPECT_TRUE(level->isMagicMove);
  EXPECT_EQ(level->introBeginPos, engine::Vec3(-6, 1, 0)) << "left as it was";
  EXPECT_TRUE(log.Contains("lacks entrance or exit points"));
}

// The shipped movers in a played level: the wheel turns, its seats (bodies) stay upright
// and carry a crate round; the plank swings; the path holder gives the level its path.
class MoversLevelTest : public objecttest::ObjectPlayTest {};

TEST_F(MoversLevelTest, TheWheelKeepsItsSeatsUprightAndThePlankSwings) {
  ASSERT_TRUE(Play({Floor(), objecttest::Record("SpinWheel", 0, 0), objecttest::Record("SwingPlank", 3, 1),
                    objecttest::Record("PositionMove", 0, -2.75f)}));
  auto* wheel = Find<Rotate>();
  auto* plank = Find<BalancingMovement>();
  ASSERT_TRUE(wheel && plank);
  std::vector<AlwaysFaceUp*> seats = wheel->GetComponentsInChildren<AlwaysFaceUp>(false);
  ASSERT_EQ(seats.size(), 2u);
  float plankLo = 0, plankHi = 0;
  for (int i = 0; i < 100; ++i) {
    rt().Frame();
    for (AlwaysFaceUp* seat : seats) {
      EXPECT_NEAR(seat->transform().eulerAngles().z, 0, 1e-3);
      EXPECT_NEAR(std::remainder(seat->GetComponent<engine::Rigidbody2D>()->rotation(), 360.0f), 0, 1e-2);
    }
    plankLo = std::min(plankLo, plank->GetComponent<engine::Rigidbody2D>()->rotation());
    plankHi = std::max(plankHi, plank->GetComponent<engine::Rigidbody2D>()->rotation());
  }
  EXPECT_GT(std::abs(std::remainder(wheel->transform().eulerAngles().z, 360.0f)), 30) << "the wheel turned";
  // The seat that started on the right has gone round, upright.
  EXPECT_GT(seats[0]->transform().position().y, 0.3f);
  EXPECT_GT(plankHi, 20);
  EXPECT_GE(plankLo, -31);
  traptest::Shot("Movers");
  // The level data's path set-up finds the placed path holder.
  LevelData* level = manager->CurLvlGO();
  level->LoadMoveZicZacPos();
  EXPECT_FALSE(level->isMagicMove);
  EXPECT_NEAR(level->introBeginPos.x, -6, 1e-4);
  EXPECT_NEAR(level->outroEndPos.x, 4, 1e-4);
  EXPECT_NEAR(level->introBeginPos.y, -2.75f, 1e-4);
}

}  // namespace
