/*
 * Carries a bug through walking, one lasting stop, biting and death. BugMove finds a target and
 * walks to it; a contact reaches BugHitbox, which halts the walk and passes the opponent to the
 * inherited Attack, and that calls BugAttack::Attacking to bite. A routine ends the bite later.
 * The parts reach each other through BugBase, whose isDead flag stops the frame updates.
 */
#include "game/characters/BugBase.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/EventDispatcher.h"
#include "framework/Yielder.h"
#include "game/characters/PartLookup.h"
#include "game/state/SoundManager.h"

namespace {

using part_lookup::FindPart;
using part_lookup::Narrow;

void Sound(AudioClipDefine clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudioClip(clip, SoundManager::PlaySoundType::Override);
}

}  // namespace

// ---------------------------------------------------------------- BugBase

BugAttack* BugBase::BugAttack() { return Narrow(bugAttack, CharacterAttack()); }
BugMove* BugBase::BugMove() { return Narrow(bugMove, CharacterMove()); }
BugHitbox* BugBase::BugHitbox() { return Narrow(bugHitbox, CharacterHitbox()); }
BugAnimation* BugBase::BugAnimation() { return FindPart(bugAnimation, *this); }

void BugBase::Die() {
  if (IsFinishGame() || IsDead()) return;
  // Set first, so a second hazard arriving during these steps returns at the guard above.
  isDead = true;
  RemoveCollider();
  if (engine::Transform* t = Target())
    if (IObjectTarget* chosen = t->gameObject().GetComponent<IObjectTarget>()) chosen->ResetTarget();
  // StopMove also plays idle, so it has to run before PlayDead or idle would replace the death
  // animation.
  if (::BugMove* m = BugMove()) m->StopMove();
  if (::BugAnimation* a = BugAnimation()) a->PlayDead();
  Zeph::EventDispatcher::Instance()->Dispatch(
      EventKey::EffectToObject{.Type = Condition::Enemy, .Interactive = Interactive::Destroy});
  Destroy();
  Sound(AudioClipDefine::BugDie);
}

// ---------------------------------------------------------------- BugMove

BugBase* BugMove::Bug() { return dynamic_cast<BugBase*>(CharacterBase()); }

void BugMove::Updating() {
  ::CharacterBase* self = CharacterBase();
  if (!self) return;
  // With updateCheck on, the target is chosen anew each frame. With it off, a search runs only
  // while there is no target, and one found below is walked to from the next frame.
  if (updateCheck) self->FindTarget(false, true);
  if (!self->Target()) {
    self->FindTarget(false, true);
    return;
  }
  if (enableMove) MoveToTarget();
  else countMove = timeWait;
}

void BugMove::MoveFront() {
  CharacterMove::MoveFront();
  if (::BugBase* b = Bug())
    if (BugAnimation* a = b->BugAnimation()) a->PlayMove();
}

void BugMove::StopMove() {
  CharacterMove::StopMove();
  // Only Initialize sets this back, and enabling the character again does not repeat Initialize.
  enableMove = false;
  if (::BugBase* b = Bug())
    if (BugAnimation* a = b->BugAnimation()) {
      a->StopMove();
      a->PlayIdle();
    }
}

// ---------------------------------------------------------------- BugAttack

BugBase* BugAttack::Bug() { return dynamic_cast<BugBase*>(CharacterBase()); }

void BugAttack::Attacking(::CharacterBase* opponent) {
  ::BugBase* b = Bug();
  if (BugAnimation* a = b ? b->BugAnimation() : nullptr) a->PlayKillingBlow(opponent, AudioClipDefine::BugBite);
  // Attack has already set isAttacking; it stays on until this routine calls EndAttack, one second
  // later with kBiteTime at 1.
  StartRoutine(EndLater());
}

engine::Routine BugAttack::EndLater() {
  co_await Zeph::Yielder::Wait(kBiteTime);
  ::CharacterBase* self = CharacterBase();
  // EndAttack plays idle, which must not cover the death animation of a bug killed during the
  // wait.
  if (self && !self->IsDead()) EndAttack();
}

void BugAttack::EndAttack() {
  CharacterAttack::EndAttack();
  if (::BugBase* b = Bug())
    if (BugAnimation* a = b->BugAnimation()) a->PlayIdle();
}

// ---------------------------------------------------------------- BugHitbox

void BugHitbox::Communicate(CharacterHitbox* opponent) {
  ::CharacterBase* self = CharacterBase();
  if (!self) return;
  // Runs before the opponent is checked, so even a contact with no character behind it ends the
  // walk.
  if (::CharacterMove* m = self->CharacterMove()) m->StopMove();
  ::CharacterBase* other = opponent ? opponent->CharacterBase() : nullptr;
  if (!other) return;
  // Being listed only permits an attempt: Attack still refuses an opponent of equal or higher
  // current priority.
  switch (other->CharacterType()) {
    case ::CharacterType::Princess:
    case ::CharacterType::Bug:
    case ::CharacterType::Hero:
      if (::CharacterAttack* a = self->CharacterAttack()) a->Attack(other);
      break;
    case ::CharacterType::Golbin:
      break;
  }
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<BugBase> kBugBase("BugBase", [](auto& f) {
  f.template Base<CharacterBase>();
  f("bugAttack", &BugBase::bugAttack);
  f("bugMove", &BugBase::bugMove);
  f("bugHitbox", &BugBase::bugHitbox);
  f("bugAnimation", &BugBase::bugAnimation);
});
static engine::ComponentType<BugMove> kBugMove("BugMove", [](auto& f) {
  f.template Base<CharacterMove>();
  f("updateCheck", &BugMove::updateCheck);
});
static engine::ComponentType<BugAttack> kBugAttack("BugAttack", [](auto& f) { f.template Base<CharacterAttack>(); });
static engine::ComponentType<BugHitbox> kBugHitbox("BugHitbox", [](auto& f) { f.template Base<CharacterHitbox>(); });
static engine::ComponentType<BugAnimation> kBugAnimation("BugAnimation", [](auto& f) {
  f.template Base<EnemyAnimation>();
});
