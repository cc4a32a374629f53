/*
 * Routes level events and pickups to the hero's move, attack and animation parts, then sends the
 * outcome back through the event dispatcher. Subscriptions made in Awake and Start bring the
 * orders in; pickups and hazards call the public methods directly. The flags isDead and preFinish,
 * together with IsFinishGame(), decide which calls still count, so they are set before any step
 * that could lead back here. Steps that must wait go through Later, and their callbacks look the
 * hero up again through a Ref.
 */
#include "game/characters/HeroBase.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/EventDispatcher.h"
#include "framework/Yielder.h"
#include "game/characters/HeroAnimation.h"
#include "game/characters/HeroAttack.h"
#include "game/characters/HeroMove.h"
#include "game/characters/PartLookup.h"
#include "game/level/ObjectInGame.h"
#include "game/state/SoundManager.h"

namespace {

// The instance is dereferenced unchecked, so a dispatcher has to exist whenever the hero sends an
// event.
Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }

void Report(Condition kind, Interactive what) { Events().Dispatch(EventKey::EffectToObject{.Type = kind, .Interactive = what}); }

using part_lookup::FindPart;

}  // namespace

// A part that isn't found is searched for again on the next call and comes back null, which is why
// callers test each result.
HeroAttack* HeroBase::HeroAttack() { return FindPart(heroAttack, *this); }
HeroMove* HeroBase::HeroMove() { return FindPart(heroMove, *this); }
HeroHitbox* HeroBase::HeroHitbox() { return FindPart(heroHitbox, *this); }
HeroAnimation* HeroBase::HeroAnimation() { return FindPart(heroAnimation, *this); }

engine::SkeletonAnimation* HeroBase::Figure() {
  ::HeroAnimation* a = HeroAnimation();
  return a ? a->SkeletonAnim() : nullptr;
}

// The hero's delayed steps are its own: they end with it, and killing them never
// touches anyone else's (the result screen counts its rewards on delayed calls too).
engine::Tween HeroBase::Later(float seconds, std::function<void()> fn) {
  // The target set here is the same object that OnDestroy passes to Tween::Kill, which is how that
  // call finds these steps.
  return engine::Tween::DelayedCall(seconds, std::move(fn), true).SetLink(&gameObject()).SetTarget(&gameObject());
}

// ---------------------------------------------------------------- life

void HeroBase::Awake() {
  // Intro and outro orders are taken from Awake on, while MovePlayer and ImmuneActive are taken
  // from Start on.
  fromCreation_.Add<EventKey::StopIntro>(this, &HeroBase::StopIntro);
  fromCreation_.Add<EventKey::MoveIntro>(this, &HeroBase::MoveIntroPhySics);
  fromCreation_.Add<EventKey::MoveOutro>(this, &HeroBase::MoveOutroPhySics);
  fromCreation_.Add<EventKey::SmokeMagicPlayer>(this, &HeroBase::MagicIntroOutro);
}

void HeroBase::Start() {
  fromStart_.Add<EventKey::MovePlayer>(this, &HeroBase::StartMove);
  fromStart_.Add<EventKey::ImmuneActive>(this, &HeroBase::ImmuneMove);
  // A hero who begins with a sword gets its fighting weight here; EquipWeapon adds no priority of
  // its own.
  if (isEquipWeapon) {
    isEquipWeapon = true;
    AddPriority(kSwordPriority);
  }
}

void HeroBase::OnDestroy() {
  fromCreation_.Clear();
  fromStart_.Clear();
  engine::Tween::Kill(&gameObject(), false);
}

// ---------------------------------------------------------------- orders

void HeroBase::StartMove(const EventKey::MovePlayer& moveData) {
  // DirectionMove packs two answers. 0 means no turn after a landing, 1 means turn left and 2 or
  // more means turn right: 1 gives left = true and turn = true, 2 gives left = false and turn =
  // true. HeroMove::Landing reads both.
  jumpDownMoveLeft = moveData.DirectionMove < 2;
  directionJumpDown = moveData.DirectionMove != 0;
  if (::HeroMove* m = HeroMove()) m->isMoveFollowCondition = true;
}

void HeroBase::ImmuneMove() {
  // From here on the hero walks only when he has a target to walk to.
  if (::HeroMove* m = HeroMove()) m->isMoveFollowCondition = false;
}

void HeroBase::StopIntro(const EventKey::StopIntro& stopIntro) {
  // HeroMove clears enableMove when the entrance walk ends and then sends StopIntro, so this
  // handler is what lets the hero follow the walk order again.
  if (::HeroMove* m = HeroMove()) m->enableMove = stopIntro.isDone;
}

void HeroBase::MoveIntroPhySics(const EventKey::MoveIntro& moveInfo) {
  if (::HeroAnimation* a = HeroAnimation()) a->PlayMove(isEquipWeapon);
  if (::HeroMove* m = HeroMove()) m->MoveIntroPhysic(moveInfo.introPosEnd, moveInfo.speedMove);
}

void HeroBase::MoveOutroPhySics(const EventKey::MoveOutro& moveInfo) {
  engine::Ref<HeroBase> self = this;
  // The values are copied because the walk may start 0.8 s later, when the event object may be
  // gone.
  engine::Vec3 end = moveInfo.outroPosEnd;
  float speed = moveInfo.speedMove;
  ::HeroAttack* attack = HeroAttack();
  // Read once so that both delays agree: in a fight the walk starts after 0.8 s and the effect
  // after 2 s, otherwise at once and after 1 s.
  bool fighting = attack && attack->IsAttacking();
  auto walk = [self, end, speed] {
    if (HeroBase* me = self.get())
      if (::HeroMove* m = me->HeroMove()) m->MoveOutroPhysic(end, speed);
  };
  if (fighting) Later(kOutroAfterAttack, walk);
  else walk();
  Later(fighting ? kEffectEndAfterAttack : kEffectEnd, [self] {
    if (HeroBase* me = self.get()) Events().Dispatch(EventKey::EffectEndGame{.player = &me->gameObject()});
  });
}

void HeroBase::MagicIntroOutro(const EventKey::SmokeMagicPlayer& data) {
  engine::Ref<HeroBase> self = this;
  // The smoke entrance has no walk, so the end of the intro is announced by time, 0.5 s after the
  // smoke starts.
  if (data.isStart) {
    if (engine::ParticleSystem* smoke = smokeParticle.get()) smoke->Play();
    Later(kSmokeIntro, [] { Events().Dispatch(EventKey::StopIntro{.isDone = true}); });
    return;
  }
  ::HeroAnimation* a = HeroAnimation();
  if (a) a->PlayWin(isEquipWeapon);
  Events().Dispatch(EventKey::EffectEndGame{.player = &gameObject()});
  // Without an animation part the length is 0 and the steps below follow without a wait.
  float w = a ? a->GetTimeAnimationWin(isEquipWeapon) : 0;
  // The win animation gets twice its length: one of 1.2 s puts the smoke at 2.4 s.
  Later(2 * w, [self] {
    HeroBase* me = self.get();
    if (!me) return;
    if (::HeroAnimation* anim = me->HeroAnimation()) anim->PlayIdle(me->isEquipWeapon, true);
    if (engine::ParticleSystem* smoke = me->smokeParticle.get()) smoke->Play();
    Events().Dispatch(EventKey::PrincessSmokeMagic{});
    if (engine::SkeletonAnimation* figure = me->Figure()) {
      // The figure's transform is scaled, not the hero's own, so the hero's object and its
      // colliders' root keep their size.
      me->t = engine::Tween::Scale(&figure->transform(), engine::Vec3{0, 0, 0}, kSmokeShrink)
                  .SetEase(engine::Ease::Linear)
                  .SetTarget(&me->gameObject())
                  .OnComplete([self] {
                    if (HeroBase* h = self.get()) {
                      h->t.Kill(false);
                      h->t = engine::Tween();
                    }
                  });
    }
    // The result is asked for 0.5 s after the smoke, which leaves the 0.2 s shrink time to finish
    // first.
    me->Later(kSmokeResult, [] { Events().Dispatch(EventKey::ShowResult{.isWin = true}); });
  });
}

// ---------------------------------------------------------------- taking things

void HeroBase::AddPriority(int point) {
  if (::HeroAttack* a = HeroAttack()) a->AddPriority(point);
}

void HeroBase::EquipWeapon(ObjectInGame* weapon) {
  if (IsDead() || preFinish || IsFinishGame()) return;
  if (weapon) weapon->gameObject().SetActive(false);
  // Set before StopMove, which picks its idle animation by this flag.
  isEquipWeapon = true;
  if (::HeroMove* m = HeroMove()) m->StopMove();
  target = nullptr;
  // Must follow StopMove, whose idle would otherwise replace the pick-up animation.
  if (::HeroAnimation* a = HeroAnimation()) a->PlayPickUp();
  StartRoutine(PickUpIdle());
}

engine::Routine HeroBase::PickUpIdle() {
  co_await Zeph::Yielder::Wait(kPickUpIdle);
  ::HeroAttack* attack = HeroAttack();
  // A fight or a death may have begun during the wait, and its animation must not be replaced by
  // the idle.
  if ((attack && attack->IsAttacking()) || IsDead()) co_return;
  if (::HeroAnimation* a = HeroAnimation()) a->PlayIdle(isEquipWeapon, true);
}

void HeroBase::DriveCar(ObjectInGame* car) {
  if (IsDead() || preFinish || IsFinishGame()) return;
  car_ = car;
  // Where the hero got in stays his seat: the car does not jump under him.
  if (car) carOffset_ = car->transform().position().x - transform().position().x;
  if (::HeroMove* m = HeroMove()) m->StopMove();
  target = nullptr;
  // Replaces the idle that StopMove has just chosen: in a car the hero uses the unarmed one even
  // when he has a sword.
  if (::HeroAnimation* a = HeroAnimation()) a->PlayIdle(false, true);
  if (engine::ParticleSystem* smoke = smokeParticle.get()) smoke->Play();
  // The offset is assigned, not added, so a second car leaves the collider at the same height.
  if (engine::Collider2D* feet = ColliderWithGround()) feet->transform().set_localPosition({0, -0.25f, 0});
}

void HeroBase::LateUpdate() {
  ObjectInGame* car = car_.get();
  if (!car || IsDead()) return;
  engine::Vec3 at = car->transform().position();
  // Only x follows; height and depth stay the car's own. A hero who got in at x 2 with the car at
  // 2.5 keeps an offset of 0.5, so at x 4 he puts the car at 4.5.
  car->transform().set_position({transform().position().x + carOffset_, at.y, at.z});
}

void HeroBase::EquipChest(IChest* chest) {
  // Tested before the chest is touched, so a refused hero leaves it closed. OpenChest() repeats
  // the test because it can also be called on its own.
  if (isHitWithEnemy || IsDead() || preFinish) return;
  if (chest) chest->OpenChest();
  OpenChest();
}

bool HeroBase::CanEquipGold() {
  return !(IsFinishGame() || IsDead() || isHitWithEnemy || whoTarget || preFinish);
}

void HeroBase::EquipGold() {
  if (!CanEquipGold()) return;
  // Gold ends the level's goal without StopMove: HeroMove::Updating stands still once preFinish is
  // set. It is set before the report, so a handler that calls back in is refused.
  preFinish = true;
  if (::HeroAnimation* a = HeroAnimation()) a->PlayIdle(isEquipWeapon, true);
  Report(Condition::Coin, Interactive::Rescure);
}

void HeroBase::OpenChest() {
  if (isHitWithEnemy || IsDead() || preFinish) return;
  ReachGoal(Condition::Chest);
}

void HeroBase::Rescure() {
  if (isHitWithEnemy || IsDead() || preFinish) return;
  ReachGoal(Condition::Princess);
}

void HeroBase::ReachGoal(Condition kind) {
  // Closes the goal at once, although the report comes later: in that second another goal or a
  // death is turned away.
  preFinish = true;
  if (::HeroMove* m = HeroMove()) m->StopMove();
  // Comes after StopMove, which plays an idle.
  if (::HeroAnimation* a = HeroAnimation()) a->PlayRescure(isEquipWeapon);
  Later(kReportDelay, [kind] { Report(kind, Interactive::Rescure); });
}

// ---------------------------------------------------------------- death and the end

void HeroBase::ReportDeath() {
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlayAudioClip(AudioClipDefine::PrinceDie, SoundManager::PlaySoundType::Override);
  Report(Condition::Hero, Interactive::Destroy);
}

void HeroBase::Die() {
  if (isDead || preFinish || IsFinishGame()) return;
  // Set before the report, so a second hazard in the same moment can't report the death again.
  isDead = true;
  if (::HeroMove* m = HeroMove()) m->StopMove();
  if (::HeroAnimation* a = HeroAnimation()) a->PlayDead();
  ReportDeath();
}

void HeroBase::DieMagma() {
  if (isDead || preFinish || IsFinishGame()) return;
  isDead = true;
  if (::HeroMove* m = HeroMove()) m->StopMove();
  if (::HeroAnimation* a = HeroAnimation()) a->PlayDeadMagma();
  // Tints the whole skeleton black, the one visible difference from Die besides the animation.
  if (engine::SkeletonAnimation* figure = Figure()) figure->skeleton().SetColor(engine::Color::black());
  ReportDeath();
}

void HeroBase::EndGame(const EventKey::EndGame& result) {
  // A dead hero keeps his death pose instead of playing the lose animation.
  if (IsFinishGame() || IsDead()) return;
  CharacterBase::EndGame(result);
  // A win plays nothing here; the outro handlers run that animation.
  if (!result.isWin) {
    engine::Ref<HeroBase> self = this;
    Later(kLoseDelay, [self] {
      if (HeroBase* me = self.get()) me->Lose();
    });
  }
}

void HeroBase::Lose() {
  if (::HeroAnimation* a = HeroAnimation()) a->PlayLose();
}

void HeroBase::Win() {
  if (::HeroAnimation* a = HeroAnimation()) a->PlayWin(isEquipWeapon);
}

void HeroBase::ResetTarget() {
  CharacterBase::ResetTarget();
  ::HeroAttack* attack = HeroAttack();
  // While blows are still being struck the flag stays, so chest, princess and gold remain refused
  // until the fight is over.
  if (!(attack && attack->IsAttacking())) isHitWithEnemy = false;
}

// preFinish, isHitWithEnemy and the car fields are not registered, as they belong to a running
// level.
static engine::ComponentType<HeroBase> kHeroBase("HeroBase", [](auto& f) {
  f.template Base<CharacterBase>();
  f("heroAttack", &HeroBase::heroAttack);
  f("heroMove", &HeroBase::heroMove);
  f("heroHitbox", &HeroBase::heroHitbox);
  f("heroAnimation", &HeroBase::heroAnimation);
  f("isEquipWeapon", &HeroBase::isEquipWeapon);
  f("smokeParticle", &HeroBase::smokeParticle);
  f("directionJumpDown", &HeroBase::directionJumpDown);
  f("jumpDownMoveLeft", &HeroBase::jumpDownMoveLeft);
});
