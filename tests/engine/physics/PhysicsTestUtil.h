// Scene helpers for the physics tests: a fresh runtime per test and small builders.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/RuntimeTest.h"

namespace physics_test {

using namespace engine;

// Fixture that gathers log messages of type Warning, Error and Exception while a test runs, so a
// test can check that a message came or that none did.
class PhysicsTest : public testsupport::RuntimeTest {
 protected:
  PhysicsTest() : RuntimeTest(1.0f / 50.0f) {}  // one fixed step per frame
  void SetUp() override {
    RuntimeTest::SetUp();
    // The lambda captures this, so the listener must be removed before the fixture dies. It is
    // added after the base SetUp, so messages logged during that call are not collected.
    logToken_ = Log::AddListener([this](LogType type, const std::string& msg, const std::string&) {
      if (type == LogType::Warning || type == LogType::Error || type == LogType::Exception) warnings.push_back(msg);
    });
  }
  void TearDown() override {
    // The base teardown runs while the listener is still registered, so messages it logs are
    // collected too.
    RuntimeTest::TearDown();
    Log::RemoveListener(logToken_);
  }

  // pos is local: with a parent it is an offset from that parent. z starts at 0, so tests that
  // need depth set the position again afterwards.
  static SceneObject* Make(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().set_localPosition({pos.x, pos.y, 0});
    return o;
  }
  // Gets no Rigidbody2D, so it stays put. The box is centred on pos: with the defaults its top
  // face lies at y = 0.5, not at 0.
  static SceneObject* Ground(Vec2 pos = {0, 0}, Vec2 size = {20, 1}, const std::string& name = "ground") {
    SceneObject* o = Make(name, pos);
    o->AddComponent<BoxCollider2D>()->set_size(size);
    return o;
  }
  static SceneObject* Ball(Vec2 pos, float radius = 0.5f, const std::string& name = "ball") {
    SceneObject* o = Make(name, pos);
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->set_radius(radius);
    return o;
  }
  static SceneObject* Crate(Vec2 pos, Vec2 size = {1, 1}, const std::string& name = "crate") {
    SceneObject* o = Make(name, pos);
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>()->set_size(size);
    return o;
  }
  static void Frames(int n) { Runtime::Get().RunFrames(n); }
  // Matches a substring in any message gathered so far, whatever the order. It can't tell one
  // occurrence from several; check warnings.size() for that.
  bool Warned(const std::string& part) const {
    for (auto& w : warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> warnings;

 private:
  int logToken_ = 0;
};

// Writes down every contact callback its object gets.
struct Recorder : Component {
  std::vector<std::string> log;
  // Stays are counted but not written to log, so the log's length does not depend on how many
  // steps a contact lasts.
  int enters = 0, stays = 0, exits = 0, triggerEnters = 0, triggerStays = 0, triggerExits = 0;
  // Values of the latest collision enter. Normal and point keep their earlier values when a
  // collision arrives with no contacts.
  Vec2 enterVelocity, enterNormal, enterPoint;
  Ref<Collider2D> lastOther;
  // Set by collision enters alone, whereas lastOther is also set by triggers. After a trigger
  // enter the two may therefore describe different objects.
  Ref<Rigidbody2D> lastOtherBody;
  std::function<void(Recorder&, const Collision2D&)> onEnter;
  std::function<void(Recorder&, Collider2D&)> onTriggerEnter;

  void OnCollisionEnter2D(const Collision2D& c) override {
    ++enters;
    log.push_back("enter " + (c.gameObject ? c.gameObject->name() : std::string("?")));
    enterVelocity = c.relativeVelocity;
    if (c.contactCount > 0) {
      enterNormal = c.GetContact(0).normal;
      enterPoint = c.GetContact(0).point;
    }
    lastOther = c.collider;
    lastOtherBody = c.rigidbody;
    // Runs last, so the hook already sees the updated counters, log and lastOther.
    if (onEnter) onEnter(*this, c);
  }
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
  void OnCollisionExit2D(const Collision2D& c) override {
    ++exits;
    log.push_back("exit " + (c.gameObject ? c.gameObject->name() : std::string("?")));
  }
  void OnTriggerEnter2D(Collider2D& other) override {
    ++triggerEnters;
    log.push_back("trigger enter " + other.gameObject().name());
    lastOther = &other;
    if (onTriggerEnter) onTriggerEnter(*this, other);
  }
  void OnTriggerStay2D(Collider2D&) override { ++triggerStays; }
  void OnTriggerExit2D(Collider2D& other) override {
    ++triggerExits;
    log.push_back("trigger exit " + other.gameObject().name());
  }
};

inline void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace physics_test
