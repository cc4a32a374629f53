/*
 * Looks for a target until the single shot goes off, then leaves the arrows to physics. Start may
 * set off a patrol; Update gates Check, which casts one box for blockers and another for targets
 * in front of them, and Fire launches the arrows through Initialized. These steps share wasFire,
 * which ends both the looking and the patrol once it is set.
 */
#include "game/objects/ArrowTrap.h"

#include <cmath>
#include <limits>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Tween.h"
#include "game/level/ContactInterfaces.h"

namespace {
std::string F(float v) { return JsonNode::FormatFloat(v); }
}  // namespace

// ---------------------------------------------------------------- ArrowInTrap

void ArrowInTrap::Initialized(engine::Vec2 direct) {
  transform().set_localScale({direct.x < 0 ? -1.0f : 1.0f, 1, 1});
  // Reads speedMove at this moment, so Fire sets that field first; SetSpeed does not change an
  // arrow already in flight.
  if (engine::Rigidbody2D* body = rB2D.get()) body->set_velocity(direct * speedMove);
  if (engine::Collider2D* c = coll.get()) c->set_enabled(true);
}

void ArrowInTrap::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (dealDamage) return;
  engine::Rigidbody2D* otherBody = collision.rigidbody.get();
  // Returns before dealDamage is set, so an arrow that brushes another arrow can still strike
  // something else.
  if (otherBody && otherBody->CompareTag("Arrow")) return;
  dealDamage = true;
  if (engine::Transform* t = Contact::Touched(collision)) transform().SetParent(t, true);
  if (engine::Rigidbody2D* body = rB2D.get()) {
    // Without a body the arrow is no longer simulated and simply follows the parent it was just
    // given.
    engine::DestroyImmediate(body);
    rB2D = nullptr;
  }
  if (engine::Collider2D* c = coll.get()) c->set_enabled(false);
  if (otherBody)
    if (IHit* hit = Contact::Find<IHit>(otherBody)) hit->OnHit();
}

// ---------------------------------------------------------------- ArrowTrap

void ArrowTrap::Start() {
  ObjectInGame::Start();
  for (auto& a : arrows)
    if (engine::SceneObject* o = a.get()) o->transform().set_localScale({isRight ? 1.0f : -1.0f, 1, 1});
  if (std::fabs(distanceMove) > std::numeric_limits<float>::denorm_min()) Move(distanceMove);
}

// A chain of relative moves with alternating sign: from y = 2 with distance 3 it goes to 5, back
// to 2, and so on. The Ref lets the callback notice that the trap is gone.
void ArrowTrap::Move(float distance) {
  engine::Ref<ArrowTrap> self = this;
  engine::Tween::MoveY(&transform(), distance, speedMove)
      .SetRelative()
      .SetSpeedBased()
      .OnComplete([self, distance] {
        if (self && !self->wasFire) self->Move(-distance);
      });
}

void ArrowTrap::Update() {
  if (wasFire) return;
  // lastTimeFire changes only when a shot is due, so firePer delays the first look and does not
  // space out later ones: after it, Check runs on each update.
  if (engine::Time::time() - lastTimeFire > firePer) Check();
}

void ArrowTrap::Check() {
  engine::Vec2 dir = isRight ? engine::Vec2(1, 0) : engine::Vec2(-1, 0);
  engine::Vec2 origin = transform().position();
  engine::RaycastHit2D block = engine::Physics2D::BoxCast(origin, boxSize / 10.0f, 0, dir, kSight, layerBlock);
  float reach = block ? block.distance : kSight;
  // Half the width comes off so that the box's front edge, not its centre, ends at reach. With
  // boxSize.x 0.1 and a blocker at distance 4, the centre travels 3.95 and the edge stops at 4.
  result = engine::Physics2D::BoxCastAll(origin, boxSize, 0, dir, reach - boxSize.x / 2, layerFindTarget);
  if (!result.empty()) {
    lastTimeFire = engine::Time::time();
    Fire();
  }
}

void ArrowTrap::Fire() {
  wasFire = true;
  engine::Vec3 right = transform().right() * (isRight ? 1.0f : -1.0f);
  for (auto& a : arrows) {
    engine::SceneObject* o = a.get();
    if (!o) continue;
    engine::Vec3 p = o->transform().localPosition();
    // Puts the arrow on the firing side wherever it was laid out: x = -0.4 becomes 0.4 when
    // isRight is set.
    p.x = isRight ? std::fabs(p.x) : -std::fabs(p.x);
    o->transform().set_localPosition(p);
    if (ArrowInTrap* arrow = o->GetComponent<ArrowInTrap>()) {
      arrow->speedMove = speedArrow;
      arrow->Initialized({right.x, right.y});
    }
  }
  engine::Tween::Kill(&transform());
}

JsonNode ArrowTrap::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  r.Set("boxSizeX", F(boxSize.x));
  r.Set("boxSizeY", F(boxSize.y));
  r.Set("firePer", F(firePer));
  r.Set("isRight", JsonNode::FormatBool(isRight));
  r.Set("distanceMove", F(distanceMove));
  r.Set("speedMove", F(speedMove));
  r.Set("speedArrow", F(speedArrow));
  r.Set("layerBlock", JsonNode::FormatInt(layerBlock));
  r.Set("layerFindTarget", JsonNode::FormatInt(layerFindTarget));
  return r;
}

// Start reads distanceMove and isRight once, so a record has to be loaded before it to affect the
// patrol and the arrows' mirroring.
void ArrowTrap::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  boxSize = {r["boxSizeX"].AsFloat(), r["boxSizeY"].AsFloat()};
  firePer = r["firePer"].AsFloat();
  isRight = r["isRight"].AsBool();
  distanceMove = r["distanceMove"].AsFloat();
  speedMove = r["speedMove"].AsFloat();
  speedArrow = r["speedArrow"].AsFloat();
  layerBlock = r["layerBlock"].AsInt();
  layerFindTarget = r["layerFindTarget"].AsInt();
}

static engine::ComponentType<ArrowInTrap> kArrowInTrap("ArrowInTrap", [](auto& f) {
  f("speedMove", &ArrowInTrap::speedMove);
  f("rB2D", &ArrowInTrap::rB2D);
  f("dealDamage", &ArrowInTrap::dealDamage);
  f("coll", &ArrowInTrap::coll);
});

static engine::ComponentType<ArrowTrap> kArrowTrap("ArrowTrap", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("arrows", &ArrowTrap::arrows);
  f("boxSize", &ArrowTrap::boxSize);
  f("firePer", &ArrowTrap::firePer);
  f("layerBlock", &ArrowTrap::layerBlock);
  f("layerFindTarget", &ArrowTrap::layerFindTarget);
  f("isRight", &ArrowTrap::isRight);
  f("distanceMove", &ArrowTrap::distanceMove);
  f("speedMove", &ArrowTrap::speedMove);
  f("speedArrow", &ArrowTrap::speedArrow);
});
