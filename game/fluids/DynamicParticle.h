// A simpler particle liquid: small bodies with one picture per state (water, steam,
// lava, and stone in the config variant), stretched by speed; and their generator.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/io/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/ContactInterfaces.h"

// A particle whose size shows its remaining life and whose picture depends on its state.
class DynamicParticle : public engine::Component {
 public:
  // The numbers index particleImages and are what the codec writes, so reordering them changes
  // both. NONE means no state yet; asking SetState for it later destroys the object.
  enum class STATES { WATER = 0, GAS = 1, LAVA = 2, NONE = 3 };
  STATES currentState = STATES::NONE;
  engine::Ref<engine::SceneObject> currentImage;
  std::vector<engine::Ref<engine::SceneObject>> particleImages;
  float GAS_FLOATABILITY = 7;
  // Seconds counted from the last state change, not from creation.
  float particleLifeTime = 3;
  float startTime = 0;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void SetState(STATES newState);
  void SetLifeTime(float time) { particleLifeTime = time; }

 private:
  engine::Rigidbody2D* Body() const { return GetComponent<engine::Rigidbody2D>(); }
  void Stretch(engine::Rigidbody2D* body);
};

class DynamicParticleConfig : public engine::Component, public ICollision {
 public:
  // A separate enum with its own numbers: NONE is 4 here but 3 in DynamicParticle.
  enum class STATES { WATER = 0, GAS = 1, LAVA = 2, STONE = 3, NONE = 4 };
  STATES currentState = STATES::NONE;
  engine::Ref<engine::SceneObject> currentImage;
  float particleLifeTime = 3;
  float startTime = 0;
  engine::Ref<engine::Rigidbody2D> Rib;
  engine::Ref<engine::CircleCollider2D> Col;
  engine::TemplateRef stone;
  bool hadCollision = false;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void SetState(STATES newState);
  void OnCollision() override {}

 private:
  // alsoGone may be null when only this particle is to go.
  void StoneLater(engine::Vec3 at, engine::SceneObject* alsoGone);
};

class ParticleGenerator : public engine::Component {
 public:
  // At most one particle comes per Update, so 0.025 allows up to 40 a second and fewer at low
  // frame rates.
  float SPAWN_INTERVAL = 0.025f;
  // Starts at the lowest float so that the first Update spawns at once.
  float lastSpawnTime = std::numeric_limits<float>::lowest();
  float PARTICLE_LIFETIME = 3;
  engine::Vec3 particleForce;
  DynamicParticle::STATES particlesState = DynamicParticle::STATES::WATER;
  engine::Ref<engine::Transform> particlesParent;

  void Update() override;
};
