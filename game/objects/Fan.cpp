/*
 * Toggles a fan that pulls gas in and turns a propeller. ActivePullAir starts or stops a coroutine
 * that repeats PullPass, while the propeller runs on its own chain of tweens: speed up, full
 * speed, slow down. isActive is the switch for both, and FixedUpdate reads it before striking the
 * hero.
 */
#include "game/objects/Fan.h"

#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "framework/Logs.h"
#include "framework/Yielder.h"
#include "game/level/ContactInterfaces.h"
#include "game/level/GasBody.h"

namespace {
std::string F(float v) { return JsonNode::FormatFloat(v); }
}  // namespace

void Fan::EnableCollision2D() { Logs::LogError("not implemented"); }
void Fan::DisableCollision2D() { Logs::LogError("not implemented"); }

void Fan::Start() {
  ObjectInGame::Start();
  // Shifts the fan relative to its current position, so a second call would push it back again.
  transform().set_position(transform().position() + transform().forward() * -kDepth);
  // A fan placed switched on runs from the start (rather than being on but idle).
  if (isActive && !Running()) activeFan = StartRoutine(ActiveFan());
}

void Fan::ActivePullAir() {
  bool wasOn = isActive;
  isActive = !isActive;
  if (wasOn) {
    // Replaces the running spin with the slowdown. The cleared id then makes Running() false.
    RotateToStop();
    if (activeFan) StopRoutine(activeFan);
    activeFan = {};
  } else {
    if (rotateFan) rotateFan.Kill();
    activeFan = StartRoutine(ActiveFan());
  }
}

engine::Routine Fan::ActiveFan() {
  // The interval is taken once, from the frame time at the start. The loop has no end of its own
  // and runs until StopRoutine.
  const engine::WaitSeconds& wait = Zeph::Yielder::Wait(engine::Time::deltaTime());
  RotateToStart();
  co_await wait;
  for (;;) {
    PullPass();
    co_await wait;
  }
}

void Fan::PullPass() {
  engine::Vec2 at = transform().position();
  // With a cast distance of 0 the direction has no effect; this is a plain overlap test on the gas
  // layer.
  std::vector<engine::RaycastHit2D> hits = engine::Physics2D::CircleCastAll(at, radius, {1, 1}, 0, layerGas);
  // The swallowing distance grows with the fan: at scale 0.5 it is 1 unit. Distances are measured
  // in two dimensions, so the fan's depth does not count.
  float swallow = 2 * transform().localScale().x;
  for (const engine::RaycastHit2D& hit : hits) {
    engine::Transform* t = hit.transform.get();
    if (!t || !t->gameObject().activeInHierarchy()) continue;  // swallowed by an earlier hit
    engine::Vec2 v = at - engine::Vec2(t->position());
    if (v.magnitude() < swallow) {
      t->gameObject().SetActive(false);
    } else if (IGasBody* gas = t->gameObject().GetComponent<IGasBody>()) {
      // The vector points from the gas to the fan and is normalized, so the force passed on is the
      // same at any distance.
      gas->AddForce(v.normalized(), force);
    }
  }
}

engine::Tween Fan::Turn(float duration) {
  if (rotateFan) rotateFan.Kill();
  engine::Transform* t = propeller ? &propeller->transform() : nullptr;
  if (!t) return {};
  float z = t->eulerAngles().z;
  // Just under half a turn, because the Fast mode takes the shorter way round and a larger angle
  // would turn backwards. From 30 degrees the target is -149.
  return engine::Tween::Rotate(t, {0, 0, z - kTurn}, duration, engine::RotateMode::Fast).SetLink(this);
}

void Fan::RotateToStart() {
  // The callback holds a checked reference, so it does nothing if the fan is gone by then.
  engine::Ref<Fan> self = this;
  rotateFan = Turn(timeToMax);
  if (!rotateFan) return;
  rotateFan.SetEase(engine::Ease::InQuart).OnComplete([self] {
    if (self) self->RotateMaxSpeed();
  });
}

void Fan::RotateMaxSpeed() {
  engine::Ref<Fan> self = this;
  rotateFan = Turn(speedRotate);
  if (!rotateFan) return;
  // Speed-based, so speedRotate is degrees per second, not a duration: 179 degrees at 180 take
  // about a second, and 100 loops about 99 seconds before the callback starts the next run.
  rotateFan.SetSpeedBased()
      .SetEase(engine::Ease::Linear)
      .SetLoops(kRunLoops, engine::LoopType::Restart)
      .OnComplete([self] {
        if (self) self->RotateMaxSpeed();
      });
}

void Fan::RotateToStop() {
  // Turn kills the full-speed tween, so its callback does not start another run.
  rotateFan = Turn(timeToMax);
  if (rotateFan) rotateFan.SetEase(engine::Ease::OutQuart);
}

// The trigger stands still: entries are found by query, so a hero carried by a
// kinematic body is struck too.
void Fan::FixedUpdate() {
  watch_.Step(trigger.get(), nullptr, [this](engine::Collider2D& other) {
    // An entry reported while the fan is off is dropped, not stored for later.
    if (!isActive) return;
    engine::Rigidbody2D* body = other.attachedRigidbody();
    // The tag is checked on the body, so a collider on one of the hero's child objects counts too.
    if (!body || !body->CompareTag("Player")) return;
    if (IHit* hit = Contact::Find<IHit>(body)) hit->OnHit();
  });
}

JsonNode Fan::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  r.Set("isActive", JsonNode::FormatBool(isActive));
  r.Set("speedRotate", F(speedRotate));
  r.Set("timeToMax", F(timeToMax));
  r.Set("radius", F(radius));
  r.Set("force", F(force));
  return r;
}

void Fan::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  // Only sets the flag; Start launches the coroutine for a fan loaded as on.
  isActive = r["isActive"].AsBool();
  speedRotate = r["speedRotate"].AsFloat();
  timeToMax = r["timeToMax"].AsFloat();
  radius = r["radius"].AsFloat();
  force = r["force"].AsFloat();
}

static engine::ComponentType<Fan> kFan("Fan", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("isActive", &Fan::isActive);
  f("speedRotate", &Fan::speedRotate);
  f("timeToMax", &Fan::timeToMax);
  f("layerGas", &Fan::layerGas);
  f("propeller", &Fan::propeller);
  f("radius", &Fan::radius);
  f("force", &Fan::force);
  f("trigger", &Fan::trigger);
});
