// The two contact pieces of a character: one takes the level's hazards for it, the
// other is the trigger by which characters notice each other.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/characters/CharacterBase.h"
#include "game/level/ContactInterfaces.h"

// Sits on the object of the character's body, where hazards look their interfaces up.
class CollisionHitbox : public engine::Component,
                        public IHit,
                        public ICollision,
                        public IBurn,
                        public IFreeze,
                        public IClamp,
                        public IPoison,
                        public IExplosion {
 public:
  engine::Ref<CharacterHitbox> characterHitbox;

  void OnHit() override;
  void OnCollision() override {}
  void OnBurn() override;
  void OnFreeze() override;
  void OnClamp() override;
  void OnPoison() override;
  void OnExplosion(engine::Vec2 posBlast) override;

  // A character that walks into an object touches it.
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  CharacterBase* Character() const;
  // The character while the level's result has not reached it.
  CharacterBase* Live() const;
};

// A trigger that meets other characters' triggers; each side acts on its own call.
class CommunicationHitbox : public engine::Component {
 public:
  engine::Ref<CharacterHitbox> characterHitbox;
  engine::Ref<CharacterBase> baseC;

  CharacterHitbox* GetHitbox() const { return characterHitbox.get(); }
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
