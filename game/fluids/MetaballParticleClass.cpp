/*
 * Carries a pooled drop from being switched on to its return to the pool, either switched off or
 * turned to stone. Contacts drive the changes: water calls ICool on what it touches, magma calls
 * IBurn, and a drop hit that way answers through the shared TurnToStone. From then on the Dead
 * flag blocks a second change until a delayed call has reset the drop for its next use. The kinds
 * run the base Start first, since it fetches the body and the trail, and then add their own random
 * values.
 */
#include "game/fluids/MetaballParticleClass.h"

#include "engine/core/Clock.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "game/fluids/FluidCommon.h"
#include "game/fluids/Hydrel_Spawner.h"

using engine::Vec3;

// Switching off takes one from the spawner's DropsUsed without looking at the earlier state, so
// pass false just once for a drop that is out.
void MetaballParticleClass::set_Active(bool v) {
  _active = v;
  if (engine::SceneObject* o = MObject.get()) {
    o->SetActive(v);
    // Start may not have run yet, so the trail is looked up while tr is empty. Clearing it keeps a
    // moved drop from drawing a streak from its old place to the new one.
    if (engine::TrailRenderer* t = tr ? tr.get() : o->GetComponent<engine::TrailRenderer>()) t->Clear();
  }
  if (!v) {
    if (Hydrel::Hydrel_Spawner* s = SpawnerParent.get()) --s->DropsUsed;
    if (engine::Rigidbody2D* body = Body()) body->set_velocity({0, 0});
  }
}

void MetaballParticleClass::Awake() {
  for (engine::Collider2D* c : gameObject().GetComponentsInChildren<engine::Collider2D>(true))
    engine::Physics2D::SetStaysReported(*c, false);
}

void MetaballParticleClass::Start() {
  rb = gameObject().GetComponent<engine::Rigidbody2D>();
  tr = gameObject().GetComponent<engine::TrailRenderer>();
}

void MetaballParticleClass::Jitter() {
  engine::Random& r = engine::Rand();
  float x = r.Range(-0.1f, 0.1f);
  float y = r.Range(-0.1f, 0.1f);
  transform().set_localPosition(transform().localPosition() + Vec3{x, y, 0});
}

// Returns true when the contact must be ignored. The body turns Static here, not in TurnToStone,
// so a dead drop that touches nothing keeps moving until it is recycled.
bool MetaballParticleClass::StopIfDead() {
  if (!Dead) return false;
  if (engine::Rigidbody2D* body = Body()) body->set_bodyType(engine::RigidbodyType2D::Static);
  return true;
}

void MetaballParticleClass::TurnToStone(const Zeph::PoolTemplate& stone, bool magmaSound) {
  if (Dead) return;
  // Set before the stone is made, so a burn or cool arriving from here on returns at once and one
  // drop can't leave two stones.
  Dead = true;
  Hydrel::Common::MakeStone(stone, transform().position(), 0.16f, true);
  if (magmaSound) Hydrel::Common::PlayMagmaSound();
  // The drop leaves its spawner for good: the slot gets a fresh drop and this one goes
  // back to the pool switched off, so no other spawner inherits a drop still counted here.
  if (Hydrel::Hydrel_Spawner* s = SpawnerParent.get()) s->ReleaseDrop(&gameObject());
  // The drop may be destroyed during the wait, so the call holds a Ref and checks it.
  engine::Ref<MetaballParticleClass> self(this);
  engine::Tween::DelayedCall(0.3f, [self] {
    MetaballParticleClass* d = self.get();
    if (!d) return;
    // With the parent cleared, a later set_Active(false) finds no spawner and can't lower a count
    // that ReleaseDrop has already settled.
    d->SpawnerParent = nullptr;
    d->_active = false;
    Zeph::PoolExtensions::Recycle(&d->gameObject());
    // Dead is lifted only after the recycling, and the body is made Dynamic again because
    // StopIfDead may have frozen it.
    d->Dead = false;
    if (engine::Rigidbody2D* body = d->Body()) body->set_bodyType(engine::RigidbodyType2D::Dynamic);
  });
}

// ---- water

void MetaballParticleClassWater::Awake() {
  MetaballParticleClass::Awake();
  Zeph::PoolExtensions::RegisterPool(stone, 50);
}

void MetaballParticleClassWater::Start() {
  MetaballParticleClass::Start();
  Jitter();
}

void MetaballParticleClassWater::OnDisable() {
  // A drop switched off while Static would otherwise come back frozen.
  if (engine::Rigidbody2D* body = Body()) body->set_bodyType(engine::RigidbodyType2D::Dynamic);
}

void MetaballParticleClassWater::OnCollisionEnter2D(const engine::Collision2D& c) {
  if (StopIfDead()) return;
  // A collider that belongs to a body is judged by the body's object, which may sit higher up; one
  // without a body is judged by its own.
  engine::SceneObject* other = c.rigidbody ? &c.rigidbody->gameObject() : c.gameObject.get();
  if (!other || other->CompareTag("Water") || other->CompareTag("Coin")) return;
  if (ICool* cool = other->GetComponent<ICool>()) cool->OnCool();
}

// ---- magma

void MetaballParticleClassMagma::Start() {
  MetaballParticleClass::Start();
  Zeph::PoolExtensions::RegisterPool(stone, 50);
  if (smoke) {
    if (engine::SceneObject* s = Zeph::PoolExtensions::Spawn(smoke, &transform(), transform().position(),
                                                             Vec3::one(), engine::Quat::identity(), true)) {
      // The smoke is a child of the drop; resetting its local values centres it there at the
      // drop's own scale.
      s->transform().set_localScale(Vec3::one());
      s->transform().set_localPosition(Vec3::zero());
    }
  }
  Jitter();
}

void MetaballParticleClassMagma::OnCollisionEnter2D(const engine::Collision2D& c) {
  if (StopIfDead()) return;
  engine::Rigidbody2D* body = c.rigidbody.get();
  if (!body) return;
  engine::SceneObject& other = body->gameObject();
  if (other.CompareTag("Magma")) return;
  IBurn* burnt = other.GetComponentInChildren<IBurn>();
  if (!burnt) return;
  Hydrel::Common::PlayMagmaSound();
  burnt->OnBurn();
  // The draw runs from 0 to 100, so about one such contact in ten shows the effect: 7.2 does, 35
  // does not.
  if ((other.CompareTag("Water") || other.CompareTag("Stone")) && engine::Rand().Range(0.0f, 100.0f) < 10)
    Hydrel::Common::PlayPooledEffect(burn, transform().position(), 2.5f);
}

// ---- gas and frost

void MetaballParticleClassGas::Start() {
  MetaballParticleClass::Start();
  if (engine::Rigidbody2D* body = rb2d ? rb2d.get() : Body()) {
    engine::Random& r = engine::Rand();
    // Goes off before the mass is set, so that the drawn mass stands instead of one worked out
    // from the colliders.
    body->set_useAutoMass(false);
    body->set_gravityScale(r.Range(minGravity, maxGravity));
    body->set_angularDrag(r.Range(minAngularDrag, maxAngularDrag));
    body->set_mass(r.Range(minMass, maxMass));
    body->set_drag(r.Range(minLinearDrag, maxLinearDrag));
  }
  Jitter();
}

void MetaballParticleClassGas::AddForce(engine::Vec2 direction, float force) {
  if (engine::Rigidbody2D* body = Body()) body->AddForce(direction * force);
}

void MetaballParticleClassFrost::Start() {
  MetaballParticleClass::Start();
  if (engine::Rigidbody2D* body = rb2d ? rb2d.get() : Body()) body->set_gravityScale(engine::Rand().Range(0.01f, 0.05f));
  Jitter();
}

// Registers the fields under these names. SpawnerParent, rb and tr are left out because they are
// filled in at run time.
static engine::ComponentType<MetaballParticleClass> kDrop("MetaballParticleClass", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("MObject", &MetaballParticleClass::MObject);
  f("Dead", &MetaballParticleClass::Dead);
});
static engine::ComponentType<MetaballParticleClassWater> kWater("MetaballParticleClassWater", [](auto& f) {
  f.template Base<MetaballParticleClass>();
  f("stone", &MetaballParticleClassWater::stone);
});
static engine::ComponentType<MetaballParticleClassMagma> kMagma("MetaballParticleClassMagma", [](auto& f) {
  f.template Base<MetaballParticleClass>();
  f("stone", &MetaballParticleClassMagma::stone);
  f("smoke", &MetaballParticleClassMagma::smoke);
  f("burn", &MetaballParticleClassMagma::burn);
});
static engine::ComponentType<MetaballParticleClassGas> kGas("MetaballParticleClassGas", [](auto& f) {
  f.template Base<MetaballParticleClass>();
  f("minMass", &MetaballParticleClassGas::minMass);
  f("maxMass", &MetaballParticleClassGas::maxMass);
  f("minGravity", &MetaballParticleClassGas::minGravity);
  f("maxGravity", &MetaballParticleClassGas::maxGravity);
  f("minAngularDrag", &MetaballParticleClassGas::minAngularDrag);
  f("maxAngularDrag", &MetaballParticleClassGas::maxAngularDrag);
  f("minLinearDrag", &MetaballParticleClassGas::minLinearDrag);
  f("maxLinearDrag", &MetaballParticleClassGas::maxLinearDrag);
});
static engine::ComponentType<MetaballParticleClassFrost> kFrost("MetaballParticleClassFrost", [](auto& f) {
  f.template Base<MetaballParticleClass>();
});
