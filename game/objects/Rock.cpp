#include "game/objects/Rock.h"

#include <cmath>
#include <limits>

#include "engine/core/Registry.h"
#include "game/level/ContactInterfaces.h"

void Rock::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::Rigidbody2D* other = collision.rigidbody.get();
  if (!other || other->gameObject().CompareTag("Stone")) return;
  engine::Rigidbody2D* own = rb2d.get();
  engine::Vec2 v = own ? own->velocity() : engine::Vec2{};
  // Any downward or sideways motion at all counts as moving.
  const float eps = std::numeric_limits<float>::denorm_min();
  bool moving = v.y <= -eps || std::fabs(v.x) > eps;
  if (moving) {
    // A body falling faster than the rock was not struck by it, and neither is one the
    // rock only grazes.
    if (other->velocity().y < -1.5f || collision.relativeVelocity.y < 0.01f) return;
    if (IHit* hit = Contact::Find<IHit>(other)) hit->OnHit();
  } else if (ICollision* touch = Contact::Find<ICollision>(other)) {
    touch->OnCollision();
  }
}

void Barbell::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::Rigidbody2D* other = collision.rigidbody.get();
  if (!other) return;
  if (IsMoveDown()) {
    if (IHit* hit = Contact::Find<IHit>(other)) hit->OnHit();
  } else if (ICollision* touch = Contact::Find<ICollision>(other)) {
    touch->OnCollision();
  }
}

static engine::ComponentType<Rock> kRock("Rock", [](auto& f) { f.template Base<ObjectInGame>(); });
static engine::ComponentType<Barbell> kBarbell("Barbell", [](auto& f) { f.template Base<ObjectInGame>(); });
