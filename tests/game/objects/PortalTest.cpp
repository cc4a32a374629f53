// The portal: its record, who it moves and where, the lock-out, bodies of every kind
// (dynamic, kinematic) and a level in which it moves the hero and a sword.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderSystem.h"
#include "game/level/LevelLayers.h"
#include "game/objects/Portal.h"
#include "tests/game/level/PlayKit.h"
#include "tests/game/objects/TrapStandIns.h"

namespace {

using leveltest::Record;
using traptest::Block;
using traptest::BodySpec;
using Keys = std::vector<std::pair<std::string, std::string>>;

// Portal 1 at (x1, y1), portal 2 at (x2, y2).
Keys PortalKeys(float x1, float y1, float x2, float y2, float rotation2 = 0) {
  auto f = [](float v) { return JsonNode::FormatFloat(v); };
  return {{"posXportal1", f(x1)}, {"posYportal1", f(y1)}, {"rotationportal1", "0"},   {"scaleXportal1", "1"},
          {"scaleYportal1", "1"}, {"posXportal2", f(x2)}, {"posYportal2", f(y2)}, {"rotationportal2", f(rotation2)},
          {"scaleXportal2", "1"}, {"scaleYportal2", "1"}};
}

class PortalTest : public leveltest::LevelTest {
 protected:
  Portal* Make(const Keys& keys = PortalKeys(-2, 0, 2, 0)) {
    engine::SceneObject* o = Spawn("ObjectIngame/Portal");
    Portal* p = o ? o->GetComponent<Portal>() : nullptr;
    if (p) p->LoadData(Record("Portal", 0, 0, keys));
    return p;
  }
  engine::Rigidbody2D* Body(const BodySpec& spec) { return traptest::MakeBody(spec)->GetComponent<engine::Rigidbody2D>(); }
};

TEST_F(PortalTest, ARecordRoundTrips) {
  Keys keys = PortalKeys(-1.5f, 0.5f, 2.25f, -1, 90);
  Portal* p = Make(keys);
  ASSERT_TRUE(p && p->Portal1 && p->Portal2);
  EXPECT_EQ(engine::Vec2(p->Portal2->transform().position()), engine::Vec2(2.25f, -1));
  EXPECT_NEAR(p->Portal2->transform().localEulerAngles().z, 90, 1e-4);
  EXPECT_EQ(p->SaveData().ToString(), Record("Portal", 0, 0, keys));
  rt().Frame();
  EXPECT_EQ(p->tagTarget, (std::vector<std::string>{"Player", "Bug", "Golbin", "GolbinArcher", "Sword"}));
}

// Who passes through: the five tags are moved, whatever carries their body; others are not.
TEST_F(PortalTest, MovesCharactersAndSwordsOfEveryBodyKindKeepingTheirVelocity) {
  struct Case {
    const char* tag;
    engine::RigidbodyType2D type;
    bool moved;
  };
  const Case cases[] = {{"Player", engine::RigidbodyType2D::Dynamic, true},
                        {"Player", engine::RigidbodyType2D::Kinematic, true},
                        {"Golbin", engine::RigidbodyType2D::Dynamic, true},
                        {"GolbinArcher", engine::RigidbodyType2D::Kinematic, true},
                        {"Bug", engine::RigidbodyType2D::Dynamic, true},
                        {"Sword", engine::RigidbodyType2D::Dynamic, true},
                        {"Chest", engine::RigidbodyType2D::Dynamic, false},
                        {"Stone", engine::RigidbodyType2D::Dynamic, false}};
  Portal* p = Make();
  ASSERT_TRUE(p);
  float y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.type == engine::RigidbodyType2D::Kinematic ? " kinematic" : " dynamic"));
    p->LoadData(Record("Portal", 0, 0, PortalKeys(-2, y, 2, y)));
    engine::Rigidbody2D* body = Body({.tag = c.tag, .at = {-3, y}, .type = c.type, .size = {0.3f, 0.3f}, .gravity = 0});
    body->set_velocity({2, 0});
    rt().RunSeconds(0.6f);
    float x = body->position().x;
    if (c.moved) {
      EXPECT_GT(x, 2) << "came out of portal 2";
      EXPECT_NEAR(body->velocity().x, 2, 1e-3);
    } else {
      EXPECT_LT(x, 0);
    }
    y += 3;
  }
}

TEST_F(PortalTest, ABodyMovedInIsNotSentBackUntilItLeavesAndEntersAgain) {
  Portal* p = Make();
  ASSERT_TRUE(p);
  engine::Rigidbody2D* body = Body({.tag = "Player", .at = {-3, 0}, .size = {0.3f, 0.3f}, .gravity = 0});
  body->set_velocity({2, 0});
  rt().RunUntil([&] { return body->position().x > 1; }, 200);
  EXPECT_NEAR(body->position().x, 2, 0.1f);
  body->set_velocity({0, 0});  // it stays inside portal 2
  rt().RunSeconds(1.5f);
  EXPECT_NEAR(body->position().x, 2, 0.1f) << "not moved back while it stays";
  EXPECT_TRUE(p->objectJustChange.empty()) << "free half a second after it left portal 1";
  // Out and in again: moved to portal 1.
  body->set_velocity({3, 0});
  rt().RunSeconds(0.5f);
  body->set_velocity({-3, 0});
  rt().RunUntil([&] { return body->position().x < 0; }, 200);
  EXPECT_NEAR(body->position().x, -2, 0.1f);
}

TEST_F(PortalTest, ABodyOrThePortalGoneDuringTheLockOut) {
  Portal* p = Make();
  ASSERT_TRUE(p);
  engine::Rigidbody2D* body = Body({.tag = "Player", .at = {-2, 0}, .size = {0.3f, 0.3f}, .gravity = 0});
  rt().RunSeconds(0.1f);
  ASSERT_EQ(p->objectJustChange.size(), 1u);
  engine::Destroy(&body->gameObject());  // its leaving is reported with the body gone
  rt().RunSeconds(0.7f);
  EXPECT_TRUE(p->objectJustChange.empty());
  // A portal cleared while a release is pending: the release finds nothing.
  engine::Rigidbody2D* other = Body({.tag = "Bug", .at = {-2, 3}, .size = {0.3f, 0.3f}, .gravity = 0});
  p->LoadData(Record("Portal", 0, 0, PortalKeys(-2, 3, 2, 3)));
  rt().RunSeconds(0.1f);
  other->set_velocity({5, 0});
  rt().RunSeconds(0.2f);
  engine::Destroy(&p->gameObject());
  rt().RunSeconds(1);
  EXPECT_GT(other->position().x, 2);
}

TEST_F(PortalTest, GeometryOfTheMove) {
  // A body exactly as far from both goes to portal 1; a body with several colliders moves once.
  Portal* p = Make(PortalKeys(-1, 0, 1, 0));
  ASSERT_TRUE(p);
  engine::Rigidbody2D* between = Body({.tag = "Player", .at = {0, 5}, .size = {0.2f, 0.2f}, .gravity = 0});
  p->objectJustChange.clear();
  // Entering portal 2's collider from exactly between the portals.
  engine::Collider2D* c = between->GetComponent<engine::Collider2D>();
  p->OnEnter(*c);
  EXPECT_EQ(between->position(), engine::Vec2(-1, 0));

  engine::SceneObject* o = traptest::MakeBody({.tag = "Sword", .at = {-3, 0}, .size = {0.2f, 0.2f}, .gravity = 0});
  o->AddComponent<engine::CircleCollider2D>()->set_radius(0.1f);
  engine::SceneObject* part = engine::SceneObject::Create("Blade", &o->transform());
  part->AddComponent<engine::BoxCollider2D>()->set_size({0.3f, 0.05f});
  auto* body = o->GetComponent<engine::Rigidbody2D>();
  body->set_velocity({2, 0});
  rt().RunSeconds(1.5f);
  EXPECT_GT(body->position().x, 1) << "moved once, by its first collider, and not back by the others";
}

// A level: the hero walks into portal 1 and comes out of portal 2 on a higher floor; a
// sword falls into portal 2 and comes out of portal 1.
class PortalLevelTest : public leveltest::PlayTest {};

TEST_F(PortalLevelTest, MovesTheHeroAndASword) {
  ASSERT_TRUE(Play({Block(0, -0.25f, 7, 0.5f), Block(1.5f, 1.6f, 4, 0.5f),
                    Record("Portal", 0, 0, PortalKeys(-0.5f, 0.5f, 1.8f, 2.35f))}));
  Portal* portal = Object<Portal>(2);
  ASSERT_TRUE(portal);
  traptest::Harmed* hero = traptest::MakeHero({-2.5f, 0.41f});
  hero->walkSpeed = 1.2f;
  engine::Rigidbody2D* sword = traptest::MakeBody({.name = "Sword", .tag = "Sword", .at = {1.8f, 4}, .size = {0.1f, 0.5f},
                                                              .look = {"WhiteSquare", 0.1f, {}, {0.72f, 0.76f, 0.8f, 1}, 7, 0.5f}})->GetComponent<engine::Rigidbody2D>();
  rt().RunUntil([&] { return hero->transform().position().y > 1.6f; }, 300);
  EXPECT_GT(hero->transform().position().y, 1.6f) << "on the upper floor";
  EXPECT_NEAR(hero->transform().position().x, 1.8f, 0.3f);
  rt().RunSeconds(0.1f);
  traptest::Shot("Portal");
  EXPECT_NEAR(sword->position().x, -0.5f, 0.3f) << "the sword fell through portal 2 and out of portal 1";
  EXPECT_LT(sword->position().y, 1);
}

}  // namespace
