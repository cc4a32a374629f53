/*
 * Drives a walking enemy through a cycle of search, walk, contact and blow. GolbinMove looks for a
 * target and walks to it; contact reaches GolbinHitbox, which halts the walk and asks the attack
 * part to strike. The blow waits in EnemyAnimation's onAttack until the skeleton's event runs it,
 * while a separate timer ends the attack. The enableMove flag links these parts: StopMove clears
 * it and EndAttack sets it again.
 */
#include "game/characters/GolbinBase.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/EventDispatcher.h"
#include "framework/Yielder.h"
#include "framework/ui/AnimationHelper.h"
#include "game/characters/PartLookup.h"
#include "game/state/SoundManager.h"

namespace {

using part_lookup::FindPart;
using part_lookup::Narrow;

void Sound(AudioClipDefine clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudioClip(clip, SoundManager::PlaySoundType::Override);
}

}  // namespace

// ---------------------------------------------------------------- GolbinBase

GolbinAttack* GolbinBase::GolbinAttack() { return Narrow(golbinAttack, CharacterAttack()); }
GolbinMove* GolbinBase::GolbinMove() { return Narrow(golbinMove, CharacterMove()); }
GolbinHitbox* GolbinBase::GolbinHitbox() { return Narrow(golbinHitbox, CharacterHitbox()); }
GolbinAnimation* GolbinBase::GolbinAnimation() { return FindPart(golbinAnimation, *this); }

void GolbinBase::Die() {
  if (IsFinishGame() || IsDead()) return;
  isDead = true;
  if (engine::Transform* t = Target())
    if (IObjectTarget* chosen = t->gameObject().GetComponent<IObjectTarget>()) chosen->ResetTarget();
  RemoveCollider();
  // StopMove plays idle, so it must come before PlayDead, or idle would replace the death clip.
  if (::GolbinMove* m = GolbinMove()) m->StopMove();
  if (::GolbinAnimation* a = GolbinAnimation()) a->PlayDead();
  Zeph::EventDispatcher::Instance()->Dispatch(
      EventKey::EffectToObject{.Type = Condition::Enemy, .Interactive = Interactive::Destroy});
  Destroy();
  Sound(AudioClipDefine::TrollDie);
}

// ---------------------------------------------------------------- GolbinMove

GolbinBase* GolbinMove::Golbin() { return dynamic_cast<GolbinBase*>(CharacterBase()); }

// A held target is kept without a new search unless updateCheck is on. While enableMove is off, as
// during an attack, the goblin stands and just resets its count.
void GolbinMove::Updating() {
  ::CharacterBase* self = CharacterBase();
  if (!self) return;
  bool hadTarget = self->Target() != nullptr;
  if (updateCheck) self->FindTarget(false, true);
  if (self->Target()) {
    if (enableMove) MoveToTarget();
    else ResetCount();
    return;
  }
  self->FindTarget(false, true);
  // hadTarget is true here when the search above lost the target, so idle is played once at the
  // loss and not on each update without one.
  if (hadTarget)
    if (::GolbinBase* g = Golbin())
      if (GolbinAnimation* a = g->GolbinAnimation()) a->PlayIdle();
}

void GolbinMove::MoveFront() {
  CharacterMove::MoveFront();
  if (::GolbinBase* g = Golbin())
    if (GolbinAnimation* a = g->GolbinAnimation()) a->PlayMove();
}

void GolbinMove::StopMove() {
  CharacterMove::StopMove();
  // Stays off until EndAttack turns it back on, so Updating does not walk on in mid-blow.
  enableMove = false;
  if (::GolbinBase* g = Golbin())
    if (GolbinAnimation* a = g->GolbinAnimation()) {
      a->StopMove();
      a->PlayIdle();
    }
}

// ---------------------------------------------------------------- GolbinAttack

GolbinBase* GolbinAttack::Golbin() { return dynamic_cast<GolbinBase*>(CharacterBase()); }

void GolbinAttack::Attacking(::CharacterBase* opponent) {
  ::GolbinBase* g = Golbin();
  if (GolbinAnimation* a = g ? g->GolbinAnimation() : nullptr) a->PlayKillingBlow(opponent, AudioClipDefine::TrollAtack);
  // The timer runs apart from the animation event, so the attack ends even if the blow does not
  // land.
  StartRoutine(EndLater());
}

engine::Routine GolbinAttack::EndLater() {
  co_await Zeph::Yielder::Wait(kAttackTime);
  ::CharacterBase* self = CharacterBase();
  // A goblin killed during the wait must keep its death clip, which EndAttack would replace with
  // idle.
  if (self && !self->IsDead()) EndAttack();
}

void GolbinAttack::EndAttack() {
  CharacterAttack::EndAttack();
  ::GolbinBase* g = Golbin();
  if (!g) return;
  if (::GolbinMove* m = g->GolbinMove()) m->set_EnableMove(true);
  if (GolbinAnimation* a = g->GolbinAnimation()) a->PlayIdle();
  // With updateCheck off, Updating does not search while a target is held, so the fresh look after
  // a fight happens here.
  g->FindTarget(false, true);
}

// ---------------------------------------------------------------- GolbinHitbox

void GolbinHitbox::Communicate(CharacterHitbox* opponent) {
  ::CharacterBase* other = opponent ? opponent->CharacterBase() : nullptr;
  ::CharacterBase* self = CharacterBase();
  if (!other || !self) return;
  switch (other->CharacterType()) {
    case ::CharacterType::Princess:
    case ::CharacterType::Bug:
    case ::CharacterType::Hero:
      // StopMove goes first: it plays idle, which would otherwise replace the attack clip and its
      // event.
      if (::CharacterMove* m = self->CharacterMove()) m->StopMove();
      if (::CharacterAttack* a = self->CharacterAttack()) a->Attack(other);
      break;
    case ::CharacterType::Golbin:
      break;
  }
}

void GolbinHitbox::OnHit() {
  if (::CharacterBase* c = CharacterBase()) c->OnHit();
}
void GolbinHitbox::OnPoison() {
  if (::CharacterBase* c = CharacterBase()) c->OnPoison();
}
void GolbinHitbox::OnExplosion(engine::Vec2) {
  if (::CharacterBase* c = CharacterBase()) c->OnExplosion();
}
void GolbinHitbox::OnClamp() {
  if (::CharacterBase* c = CharacterBase()) c->OnClamp();
}
void GolbinHitbox::OnBurn() {
  // Burning and freezing share this flag, so the first of them counts and the later one is
  // ignored: burn followed by freeze calls OnBurn alone. The other hazards do not check it.
  if (isDie) return;
  isDie = true;
  if (::CharacterBase* c = CharacterBase()) c->OnBurn();
}
void GolbinHitbox::OnFreeze() {
  if (isDie) return;
  isDie = true;
  if (::CharacterBase* c = CharacterBase()) c->OnFreeze();
}

// ---------------------------------------------------------------- EnemyAnimation

void EnemyAnimation::Play(const std::string& name, bool loop) {
  engine::SkeletonAnimation* s = skeletonAnim.get();
  // The first play may come while the level builds, before the figure's own start.
  if (s) s->Initialize();
  // Every clip of this class goes to index 0, so a new one takes over from the one playing.
  Helper::AnimationHelper::PlayAnimation(s ? &s->animationState() : nullptr, 0, name, loop);
}

void EnemyAnimation::Start() {
  engine::SkeletonAnimation* s = skeletonAnim.get();
  if (!s) return;
  s->Initialize();
  // One handler serves all attacks, because it looks up onAttack when the event fires; with
  // nothing waiting, the event does nothing.
  Helper::AnimationHelper::AddEvent(&s->animationState(), attackEvent, [ref = engine::Ref<EnemyAnimation>(this)] {
    if (EnemyAnimation* self = ref.get()) self->LandPendingBlow();
  });
}

bool EnemyAnimation::LandPendingBlow() {
  if (!onAttack) return false;
  // Taken out first: a blow lands once.
  std::function<void()> blow = std::move(onAttack);
  // A moved-from std::function has no guaranteed state, so it is emptied by hand, and before the
  // call so that an attack started by the blow is kept.
  onAttack = nullptr;
  blow();
  return true;
}

// There is a single slot: a new attack replaces a blow still waiting, which then does not run.
void EnemyAnimation::PlayAttack(std::function<void()> attack) {
  onAttack = std::move(attack);
  Play(attackAnim, false);
}

void EnemyAnimation::PlayKillingBlow(::CharacterBase* foe, AudioClipDefine clip) {
  PlayAttack([foe = engine::Ref<::CharacterBase>(foe), clip] {
    // The foe may be gone by the time the event fires; the sound plays all the same.
    if (::CharacterBase* f = foe.get()) f->Die();
    Sound(clip);
  });
}

void EnemyAnimation::PlayMove() {
  // Repeated calls would otherwise restart the walk clip; StopMove, or a goblin's idle, clears the
  // flag.
  if (isMoving) return;
  Play(moveAnim, true);
  isMoving = true;
}

void EnemyAnimation::PlayIdle() {
  if (IdleStopsMove()) isMoving = false;
  Play(idleAnim, true);
}

void EnemyAnimation::PlayDead() {
  // A blow still waiting dies with the one who swung it.
  onAttack = nullptr;
  Play(deadAnim, false);
  if (engine::SkeletonAnimation* s = skeletonAnim.get()) s->skeleton().SetColor(colorDead);
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<GolbinBase> kGolbinBase("GolbinBase", [](auto& f) {
  f.template Base<CharacterBase>();
  f("golbinAttack", &GolbinBase::golbinAttack);
  f("golbinMove", &GolbinBase::golbinMove);
  f("golbinHitbox", &GolbinBase::golbinHitbox);
  f("golbinAnimation", &GolbinBase::golbinAnimation);
});
static engine::ComponentType<GolbinMove> kGolbinMove("GolbinMove", [](auto& f) {
  f.template Base<CharacterMove>();
  // enableMove is not listed; Initialize switches it on.
  f("updateCheck", &GolbinMove::updateCheck);
});
static engine::ComponentType<GolbinAttack> kGolbinAttack("GolbinAttack", [](auto& f) {
  f.template Base<CharacterAttack>();
});
static engine::ComponentType<GolbinHitbox> kGolbinHitbox("GolbinHitbox", [](auto& f) {
  f.template Base<CharacterHitbox>();
});
static engine::ComponentType<EnemyAnimation> kEnemyAnimation("EnemyAnimation", [](auto& f) {
  // onAttack and isMoving are left out, being run-time state.
  f("skeletonAnim", &EnemyAnimation::skeletonAnim);
  f("attackAnim", &EnemyAnimation::attackAnim);
  f("moveAnim", &EnemyAnimation::moveAnim);
  f("idleAnim", &EnemyAnimation::idleAnim);
  f("deadAnim", &EnemyAnimation::deadAnim);
  f("attackEvent", &EnemyAnimation::attackEvent);
  f("colorDead", &EnemyAnimation::colorDead);
});
static engine::ComponentType<GolbinAnimation> kGolbinAnimation("GolbinAnimation", [](auto& f) {
  f.template Base<EnemyAnimation>();
});
