/*
 * Turns physics contacts into calls on a character. CollisionHitbox passes hazards to the
 * character behind its characterHitbox and tells objects it bumps into that they were touched.
 * CommunicationHitbox reacts when two such triggers overlap and hands the other side's hitbox to
 * its own Communicate.
 */
#include "game/characters/CharacterHitboxes.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

// ---------------------------------------------------------------- CollisionHitbox

CharacterBase* CollisionHitbox::Character() const {
  CharacterHitbox* h = characterHitbox.get();
  return h ? h->CharacterBase() : nullptr;
}

// Checks the result but not death, so a dead character is still returned and its Die decides what
// a repeat does.
CharacterBase* CollisionHitbox::Live() const {
  CharacterBase* c = Character();
  return c && !c->IsFinishGame() ? c : nullptr;
}

void CollisionHitbox::OnHit() {
  if (CharacterBase* c = Live()) c->Die();
}
void CollisionHitbox::OnPoison() {
  if (CharacterBase* c = Live()) c->Die();
}
void CollisionHitbox::OnClamp() {
  if (CharacterBase* c = Live()) c->Die();
}
void CollisionHitbox::OnExplosion(engine::Vec2) {
  if (CharacterBase* c = Live()) c->Die();
}
void CollisionHitbox::OnBurn() {
  if (CharacterBase* c = Live()) c->DieMagma();
}
void CollisionHitbox::OnFreeze() {
  // Uses Character() because CharacterBase::OnFreeze tests the result itself, and also plays the
  // sound and shows the ice before Die.
  if (CharacterBase* c = Character()) c->OnFreeze();
}

void CollisionHitbox::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (ICollision* touched = Contact::Find<ICollision>(collision)) touched->OnCollision();
}

// ---------------------------------------------------------------- CommunicationHitbox

void CommunicationHitbox::OnTriggerEnter2D(engine::Collider2D& other) {
  CharacterBase* self = baseC.get();
  // Only this side's death is tested; a dead opponent is still passed on to Communicate.
  if (!self || self->IsDead()) return;
  CommunicationHitbox* theirs = other.gameObject().GetComponent<CommunicationHitbox>();
  if (!theirs || theirs == this) return;
  CharacterHitbox* mine = characterHitbox.get();
  if (mine && theirs->GetHitbox()) mine->Communicate(theirs->GetHitbox());
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<CollisionHitbox> kCollisionHitbox("CollisionHitbox", [](auto& f) {
  f("characterHitbox", &CollisionHitbox::characterHitbox);
});

static engine::ComponentType<CommunicationHitbox> kCommunicationHitbox("CommunicationHitbox", [](auto& f) {
  f("characterHitbox", &CommunicationHitbox::characterHitbox);
  f("baseC", &CommunicationHitbox::baseC);
});
