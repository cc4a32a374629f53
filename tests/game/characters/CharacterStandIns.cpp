/*
 * Gives the hero simple partners to meet, and registers each kind by name so that levels can build
 * it. A character's hitbox passes a meeting to its attack, which kills the opponent and ends in
 * the same call; the death is then sent out as an event. The sword, chest, gold and hazard look on
 * the touching body for the interface they need and call it, doing nothing if it is not there.
 */
#include "tests/game/characters/CharacterStandIns.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/EventDispatcher.h"
#include "game/level/LevelManager.h"

ObjectType StandInCharacter::GetObjectType() {
  switch (type) {
    case ::CharacterType::Princess: return ObjectType::Princess;
    case ::CharacterType::Bug: return ObjectType::Bug;
    case ::CharacterType::Hero: return ObjectType::Hero;
    default: return ObjectType::Golbin;
  }
}

void StandInCharacter::Die() {
  // Once isDead is set, a further call neither counts nor reports.
  if (isDead) return;
  ++deaths;
  bool princess = type == ::CharacterType::Princess;
  // A princess is only marked dead here, while an enemy goes through Destroy.
  if (princess) isDead = true;
  else Destroy();
  RemoveCollider();
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::EffectToObject{
      .Type = princess ? Condition::Princess : Condition::Enemy, .Interactive = Interactive::Destroy});
}

void StandInAttack::Attacking(::CharacterBase* opponent) {
  // Counted even when there is no opponent.
  ++strikes;
  if (opponent) opponent->Die();
  // No animation is waited for, so the attack has to be closed here.
  EndAttack();
}

void StandInHitbox::Communicate(CharacterHitbox* opponent) {
  // Counted before the checks, so a princess's meetings and those without an opponent are
  // included.
  ++meetings;
  ::CharacterBase* self = CharacterBase();
  ::CharacterBase* other = opponent ? opponent->CharacterBase() : nullptr;
  if (!self || !other || self->CharacterType() == ::CharacterType::Princess) return;
  if (CharacterAttack* attack = self->CharacterAttack()) attack->Attack(other);
}

void StandInSword::OnTriggerEnter2D(engine::Collider2D& other) {
  // Colliders without a body, such as plain scenery, cannot be takers.
  if (!other.attachedRigidbody()) return;
  if (IEquipable* taker = Contact::Find<IEquipable>(&other)) {
    // The points are added first, so the taker already has its new priority when EquipWeapon runs.
    taker->AddPriority(attackPoint);
    taker->EquipWeapon(this);
  }
}

void StandInChest::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.rigidbody) return;
  if (IEquipable* taker = Contact::Find<IEquipable>(collision)) taker->EquipChest(this);
}

void StandInGold::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.rigidbody) return;
  IEquipable* taker = Contact::Find<IEquipable>(collision);
  if (!taker) return;
  // Asking Initialized first lets the pile work in a scene that has no level manager. After the
  // result the gold stays where it is.
  if (LevelManager::Initialized() && LevelManager::Instance()->HasFinish()) return;
  if (!taker->CanEquipGold()) return;
  // Reached only when the taker accepts, so refused gold stays visible and can be touched again.
  gameObject().SetActive(false);
  taker->EquipGold();
}

void StandInHazard::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.attachedRigidbody()) return;
  switch (kind) {
    case 1:
      if (IBurn* b = Contact::Find<IBurn>(&other)) b->OnBurn();
      break;
    case 2:
      if (IFreeze* f = Contact::Find<IFreeze>(&other)) f->OnFreeze();
      break;
    // Kind 0 lands here, as does any value other than 1 and 2.
    default:
      if (IHit* h = Contact::Find<IHit>(&other)) h->OnHit();
      break;
  }
}

// These static objects register the kinds while the program starts, before a test runs. The
// lambdas take f as auto, so calling Base with a type argument needs the template keyword.
static engine::ComponentType<StandInCharacter> kStandInCharacter("StandInCharacter", [](auto& f) {
  f.template Base<CharacterBase>();
});
static engine::ComponentType<StandInMove> kStandInMove("StandInMove", [](auto& f) { f.template Base<CharacterMove>(); });
static engine::ComponentType<StandInAttack> kStandInAttack("StandInAttack", [](auto& f) {
  f.template Base<CharacterAttack>();
});
static engine::ComponentType<StandInHitbox> kStandInHitbox("StandInHitbox", [](auto& f) {
  f.template Base<CharacterHitbox>();
});
static engine::ComponentType<StandInSword> kStandInSword("StandInSword", [](auto& f) {
  // Names ObjectInGame directly and passes over StandInThing, which has no fields and is not
  // registered.
  f.template Base<ObjectInGame>();
  f("attackPoint", &StandInSword::attackPoint);
});
static engine::ComponentType<StandInChest> kStandInChest("StandInChest", [](auto& f) { f.template Base<ObjectInGame>(); });
static engine::ComponentType<StandInGold> kStandInGold("StandInGold", [](auto& f) { f.template Base<ObjectInGame>(); });
static engine::ComponentType<StandInHazard> kStandInHazard("StandInHazard", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("kind", &StandInHazard::kind);
});
