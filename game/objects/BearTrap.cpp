#include "game/objects/BearTrap.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "game/level/ContactInterfaces.h"

// Found by query each step: the trap's box stands still, and Box2D makes no contact
// between it and a kinematic body or another bodiless shape.
void BearTrap::FixedUpdate() {
  if (isActive) return;
  if (!settled_) {
    // What already lies in the box when the level starts (its floor) is marked as standing there.
    watch_.Settle(box.get(), &transform());
    settled_ = true;
    return;
  }
  watch_.Step(box.get(), &transform(), [this](engine::Collider2D& other) { OnEnter(other); });
}

void BearTrap::OnEnter(engine::Collider2D& other) {
  if (const engine::Rigidbody2D* body = other.attachedRigidbody()) {
    if (body->CompareTag("Coin") || body->CompareTag("Bar") || body->CompareTag("Water")) return;
  }
  Active();
}

void BearTrap::Active() {
  if (isActive) return;
  engine::Log::Info("acive");
  isActive = false;
  engine::Transform* l = left.get();
  engine::Transform* r = right.get();
  if (l) l->set_rotation(engine::Quat::identity());
  if (r) r->set_rotation(engine::Quat::identity());
  if (l) engine::Tween::Rotate(l, {0, 0, -angleTrap}, durationActive).SetEase(engine::Ease::OutBounce);
  if (r) engine::Tween::Rotate(r, {0, 0, angleTrap}, durationActive).SetEase(engine::Ease::OutBounce);
  if (engine::BoxCollider2D* b = box.get()) {
    engine::Vec2 size = b->size() * transform().lossyScale().x;
    for (const engine::RaycastHit2D& hit :
         engine::Physics2D::BoxCastAll(transform().position(), size, 0, {0, 1}, kClampReach, engine::Physics2D::AllLayers))
      if (IClamp* clamp = Contact::Find<IClamp>(hit.collider.get())) clamp->OnClamp();
  }
  isActive = true;
}

static engine::ComponentType<BearTrap> kBearTrap("BearTrap", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("box", &BearTrap::box);
  f("left", &BearTrap::left);
  f("right", &BearTrap::right);
  f("durationActive", &BearTrap::durationActive);
  f("angleTrap", &BearTrap::angleTrap);
  f("isActive", &BearTrap::isActive);
});
