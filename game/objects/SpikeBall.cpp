/*
 * Passes a solid collision on as a blow to the IHit found from the other side's body, and ignores
 * colliders without a body.
 */
#include "game/objects/SpikeBall.h"

#include "engine/core/Registry.h"
#include "game/level/ContactInterfaces.h"

void SpikeBall::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::Rigidbody2D* other = collision.rigidbody.get();
  if (!other) return;
  if (IHit* hit = Contact::Find<IHit>(other)) hit->OnHit();
}

static engine::ComponentType<SpikeBall> kSpikeBall("SpikeBall", [](auto& f) { f.template Base<ObjectInGame>(); });
