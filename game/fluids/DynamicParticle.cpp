/*
 * Runs short-lived liquid particles through water, gas and lava, and spawns them at a set pace.
 * ParticleGenerator instantiates a particle, gives it a lifetime and then a state; from there a
 * DynamicParticle shrinks with age until it destroys itself. Contacts change the matter: a water
 * DynamicParticle that meets lava turns to gas, while a lava DynamicParticleConfig that meets
 * water puts a stone in place of the pair. Both classes enter a state through their own SetState,
 * which keeps gravity, start time and picture in step.
 */
#include "game/fluids/DynamicParticle.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Tween.h"

namespace {

constexpr const char* kParticlePath = "LiquidPhysics/DynamicParticle";

void StretchImage(engine::SceneObject* image, engine::Rigidbody2D* body) {
  if (!image || !body) return;
  engine::Vec2 v = body->velocity();
  image->transform().set_localScale({1 + std::fabs(v.x) / 30, 1, 1 + std::fabs(v.y) / 30});
}

}  // namespace

// ---- DynamicParticle

void DynamicParticle::Awake() {
  // currentState is still NONE here unless something set it earlier, so SetState gets past its
  // same-state check and the water setup really runs.
  if (currentState == STATES::NONE) SetState(STATES::WATER);
}

// Setting the current state again does nothing. Without that check a repeated GAS would halve the
// lifetime once more and restart the clock.
void DynamicParticle::SetState(STATES s) {
  if (s == currentState) return;
  engine::Rigidbody2D* body = Body();
  switch (s) {
    case STATES::WATER:
      if (body) body->set_gravityScale(1);
      break;
    case STATES::GAS:
      // Gas lasts half as long, counted afresh from the startTime set below: a lifetime of 3 gives
      // 1.5 seconds from the change.
      particleLifeTime /= 2;
      // Gravity is off because Update lifts gas with its own force.
      if (body) body->set_gravityScale(0);
      // A negative index means there is no such layer, and the object then stays on the one it
      // has.
      if (int gas = engine::Layers::NameToLayer("Gas"); gas >= 0) gameObject().set_layer(gas);
      break;
    case STATES::LAVA:
      if (body) body->set_gravityScale(0.3f);
      break;
    case STATES::NONE:
      engine::Destroy(&gameObject());
      return;
  }
  currentState = s;
  startTime = engine::Time::time();
  if (body) body->set_velocity({0, 0});
  if (engine::SceneObject* img = currentImage.get()) img->SetActive(false);
  size_t i = static_cast<size_t>(s);
  // The state's number is the index into particleImages. A list too short for it leaves the
  // particle without a picture instead of reading past the end.
  currentImage = i < particleImages.size() ? particleImages[i] : nullptr;
  if (engine::SceneObject* img = currentImage.get()) img->SetActive(true);
}

void DynamicParticle::Update() {
  if (currentState == STATES::NONE) return;
  engine::Rigidbody2D* body = Body();
  if (currentState == STATES::GAS) {
    // The lift is withheld once the particle rises at 50 or more, so this push cannot speed it up
    // without limit.
    if (body && body->velocity().y < 50) body->AddForce({0, GAS_FLOATABILITY});
  } else {
    StretchImage(currentImage.get(), body);
  }
  // The share of life left is also the size: with a lifetime of 3, after 1.5 seconds t is 0.5 and
  // the particle is half size; at 3 seconds it is destroyed.
  float t = 1 - (engine::Time::time() - startTime) / particleLifeTime;
  if (t <= 0) {
    engine::Destroy(&gameObject());
    return;
  }
  transform().set_localScale({t, t, 0});
}

// Only the water side reacts. A lava particle returns at once and stays lava.
void DynamicParticle::OnCollisionEnter2D(const engine::Collision2D& c) {
  if (currentState != STATES::WATER) return;
  engine::SceneObject* o = c.gameObject.get();
  engine::Collider2D* col = c.collider.get();
  if (!o || !col || !o->CompareTag("DynamicParticle")) return;
  auto* other = col->gameObject().GetComponent<DynamicParticle>();
  if (other && other->currentState == STATES::LAVA) SetState(STATES::GAS);
}

// ---- DynamicParticleConfig

void DynamicParticleConfig::Awake() {
  if (currentState == STATES::NONE) SetState(STATES::WATER);
}

// Differs from DynamicParticle: there is one picture, switched on and never swapped, and STONE,
// not GAS, halves the lifetime.
void DynamicParticleConfig::SetState(STATES s) {
  if (s == currentState) return;
  engine::Rigidbody2D* body = Rib.get();
  switch (s) {
    case STATES::WATER:
      if (body) body->set_gravityScale(1);
      break;
    case STATES::GAS:
      if (body) body->set_gravityScale(2);
      break;
    case STATES::LAVA:
      if (body) body->set_gravityScale(0.3f);
      break;
    case STATES::STONE:
      particleLifeTime /= 2;
      if (body) body->set_gravityScale(2);
      break;
    case STATES::NONE:
      engine::Destroy(&gameObject());
      return;
  }
  currentState = s;
  startTime = engine::Time::time();
  if (body) body->set_velocity({0, 0});
  if (engine::SceneObject* img = currentImage.get()) img->SetActive(true);
}

void DynamicParticleConfig::Update() {
  if (currentState != STATES::NONE) StretchImage(currentImage.get(), Rib.get());
}

// Swaps the particle for a stone after 0.05 seconds. The callback works from refs and copies, not
// from this, and checks the refs again because either object may be gone by then. With an empty
// template no stone appears, but the objects are still destroyed.
void DynamicParticleConfig::StoneLater(engine::Vec3 at, engine::SceneObject* alsoGone) {
  engine::Ref<engine::SceneObject> self(&gameObject()), other(alsoGone);
  engine::TemplateRef tmpl = stone;
  engine::Tween::DelayedCall(0.05f, [self, other, tmpl, at] {
    if (!tmpl.empty())
      if (engine::SceneObject* s = engine::Resources::Instantiate(tmpl.path)) {
        s->transform().set_position(at);
        s->transform().set_localScale({0.2f, 0.2f, 0.2f});
      }
    if (engine::SceneObject* o = self.get()) engine::Destroy(o);
    if (engine::SceneObject* o = other.get()) engine::Destroy(o);
  });
}

void DynamicParticleConfig::OnCollisionEnter2D(const engine::Collision2D& c) {
  engine::SceneObject* o = c.gameObject.get();
  engine::Collider2D* col = c.collider.get();
  if (o && col && o->CompareTag("DynamicParticle")) {
    auto* other = col->gameObject().GetComponent<DynamicParticleConfig>();
    // Acts from the lava side alone, so a pair that reports the contact to both particles still
    // makes one stone.
    if (other && other->currentState == STATES::WATER && currentState == STATES::LAVA) {
      hadCollision = true;
      // Both objects live on until the delayed call, so their colliders go off now to keep them
      // from starting further contacts.
      if (Col) Col->set_enabled(false);
      if (auto* oc = o->GetComponent<engine::CircleCollider2D>()) oc->set_enabled(false);
      StoneLater(transform().position(), o);
    }
  } else if (o && o->CompareTag("Stone")) {
    if (Col) Col->set_enabled(false);
    // Here only this particle is replaced. The new stone lands 0.1 higher and up to 0.05 to either
    // side.
    StoneLater(transform().position() + engine::Vec3{engine::Rand().Range(-0.05f, 0.05f), 0.1f, 0}, nullptr);
  }
  // Runs for whatever was touched, also after the branches above.
  if (o)
    if (ICollision* touch = o->GetComponent<ICollision>()) touch->OnCollision();
}

// ---- ParticleGenerator

void ParticleGenerator::Update() {
  float now = engine::Time::time();
  if (!(now > lastSpawnTime + SPAWN_INTERVAL)) return;
  engine::SceneObject* p = engine::Resources::Instantiate(kParticlePath);
  if (!p) return;
  auto* particle = p->GetComponent<DynamicParticle>();
  if (auto* body = p->GetComponent<engine::Rigidbody2D>()) body->AddForce({particleForce.x, particleForce.y});
  if (particle) {
    // The lifetime must come before the state, since GAS halves the value it finds.
    particle->SetLifeTime(PARTICLE_LIFETIME);
    particle->SetState(particlesState);
  }
  p->transform().set_position(transform().position());
  if (engine::Transform* parent = particlesParent.get()) p->transform().SetParent(parent, true);
  // Recorded only after a successful spawn, so a failed one is tried again on the next Update.
  lastSpawnTime = now;
}

namespace engine {
template <>
struct FieldCodec<DynamicParticle::STATES> {
  // Accepts a number or a name. The names must stay in enum order because the index becomes the
  // value; an unknown name returns false and leaves v alone.
  static bool Read(const json& j, DynamicParticle::STATES& v, ReadContext&) {
    static const char* names[] = {"WATER", "GAS", "LAVA", "NONE"};
    if (j.is_number()) {
      v = static_cast<DynamicParticle::STATES>(j.get<int>());
      return true;
    }
    for (int i = 0; i < 4; ++i)
      if (j == names[i]) {
        v = static_cast<DynamicParticle::STATES>(i);
        return true;
      }
    return false;
  }
  static json Write(DynamicParticle::STATES v, const WriteContext&) { return static_cast<int>(v); }
};
}  // namespace engine

// currentState is not listed, so Awake, not the stored fields, picks the first state.
static engine::ComponentType<DynamicParticle> kParticle("DynamicParticle", [](auto& f) {
  f("currentImage", &DynamicParticle::currentImage);
  f("particleImages", &DynamicParticle::particleImages);
  f("GAS_FLOATABILITY", &DynamicParticle::GAS_FLOATABILITY);
  f("particleLifeTime", &DynamicParticle::particleLifeTime);
});
static engine::ComponentType<DynamicParticleConfig> kConfig("DynamicParticleConfig", [](auto& f) {
  f("currentImage", &DynamicParticleConfig::currentImage);
  f("particleLifeTime", &DynamicParticleConfig::particleLifeTime);
  f("Rib", &DynamicParticleConfig::Rib);
  f("Col", &DynamicParticleConfig::Col);
  f("stone", &DynamicParticleConfig::stone);
});
static engine::ComponentType<ParticleGenerator> kGenerator("ParticleGenerator", [](auto& f) {
  f("SPAWN_INTERVAL", &ParticleGenerator::SPAWN_INTERVAL);
  f("PARTICLE_LIFETIME", &ParticleGenerator::PARTICLE_LIFETIME);
  f("particleForce", &ParticleGenerator::particleForce);
  f("particlesState", &ParticleGenerator::particlesState);
  f("particlesParent", &ParticleGenerator::particlesParent);
});
