/*
 * Plays the hero's clips and records in anim which kind was last asked for. PlayIdle consults that
 * record and refuses to replace some kinds, whereas the other requests do not look at it. An
 * attack leaves its blow in onAttack for the skeleton event that Start hooks up, so Start must run
 * before that event is due; a pick-up runs a waiting blow itself.
 */
#include "game/characters/HeroAnimation.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"
#include "framework/ui/AnimationHelper.h"

void HeroAnimation::Play(const std::string& name, bool loop) {
  engine::SkeletonAnimation* s = skeletonAnim.get();
  Helper::AnimationHelper::PlayAnimation(s ? &s->animationState() : nullptr, 0, name, loop);
}

void HeroAnimation::Start() {
  engine::SkeletonAnimation* s = skeletonAnim.get();
  if (!s) return;
  s->Initialize();
  Helper::AnimationHelper::AddEvent(&s->animationState(), attackEvent, [ref = engine::Ref<HeroAnimation>(this)] {
    HeroAnimation* self = ref.get();
    if (!self || !self->onAttack) return;
    // Taken out first: a blow lands once, and the blow may queue the next attack.
    std::function<void()> blow = std::move(self->onAttack);
    self->onAttack = nullptr;
    blow();
  });
}

void HeroAnimation::PlayAttack(std::function<void()> attack) {
  anim = TypeAnim::Attack;
  onAttack = std::move(attack);
  if (attackAnim.empty()) {
    // Nothing to pick from: the blow waits for an event that will not come, so it lands now.
    engine::Log::Warning("[HeroAnimation] '" + gameObject().name() + "' has no attack animation");
    // With no clips, a blow that queues another attack comes straight back here, so a whole queue
    // plays out in nested calls.
    std::function<void()> blow = std::move(onAttack);
    onAttack = nullptr;
    if (blow) blow();
    return;
  }
  // A single clip skips the draw. The bounds 0 and 2 are fixed, so a list of more than two does
  // not widen the choice.
  int i = attackAnim.size() > 1 ? engine::Rand().Range(0, 2) : 0;
  Play(attackAnim[static_cast<size_t>(i)], false);
}

void HeroAnimation::PlayMove(bool withSword) {
  anim = TypeAnim::Move;
  // A walk already running is left alone, even if withSword has changed; another clip has to wait
  // until isMoving is cleared.
  if (isMoving) return;
  Play(withSword ? moveSwordAnim : moveAnim, true);
  isMoving = true;
}

void HeroAnimation::PlayIdle(bool withSword, bool isCheckPickUp) {
  if (anim == TypeAnim::Idle || anim == TypeAnim::Lose || anim == TypeAnim::Win) return;
  // The caller chooses: true protects a pick-up in progress, false lets idle take over from it.
  if (anim == TypeAnim::PickUp && isCheckPickUp) return;
  anim = TypeAnim::Idle;
  isMoving = false;
  Play(withSword ? idleSwordAnim : idleAnim, true);
}

void HeroAnimation::PlayPickUp() {
  // The pick-up cuts the attack animation short, and with it the event its blow waits
  // for: the blows queued so far land now instead of never.
  while (onAttack) {
    // With three foes queued in HeroAttack, one blow waits here and two are listed; each blow
    // starts the next, so the loop runs three times.
    std::function<void()> blow = std::move(onAttack);
    onAttack = nullptr;
    blow();
  }
  // Set after the loop, since a blow that starts another attack sets anim to Attack, and the
  // delayed idle below would then be skipped.
  anim = TypeAnim::PickUp;
  isMoving = false;
  Play(pickUpAnim, false);
  // The lambda holds a plain this, so SetLink ties the call to the game object's life.
  engine::Tween::DelayedCall(kPickUpToIdle, [this] {
    if (anim != TypeAnim::Attack) PlayIdle(true, false);
  }).SetLink(&gameObject()).SetTarget(&gameObject());
}

void HeroAnimation::PlayJump(bool withSword) {
  anim = TypeAnim::Jump;
  isMoving = false;
  Play(withSword ? jumpSwordAnim : jumpAnim, false);
}

void HeroAnimation::PlayDead() {
  anim = TypeAnim::Lose;
  Play(loseAnim, false);
}

void HeroAnimation::PlayDeadMagma() {
  anim = TypeAnim::Lose;
  Play(deadMagma, false);
}

void HeroAnimation::PlayLose() {
  anim = TypeAnim::Lose;
  Play(loseTarget, false);
  // Calls Play directly, as anim stays Lose and PlayIdle would refuse.
  engine::Tween::DelayedCall(kLoseToLoop, [this] { Play(loseTargetIdle, true); })
      .SetLink(&gameObject())
      .SetTarget(&gameObject());
}

void HeroAnimation::PlayWin(bool withSword) {
  anim = TypeAnim::Win;
  Play(withSword ? winSwordAnim : winAnim, true);
}

void HeroAnimation::PlayRescure(bool withSword) {
  anim = TypeAnim::Win;
  Play(withSword ? rescureSwordAnim : rescureAnim, true);
}

float HeroAnimation::GetTimeAnimationWin(bool withSword) const {
  const engine::SkeletonAnimation* s = skeletonAnim.get();
  const engine::SkeletonData* data = s ? s->skeletonData() : nullptr;
  const engine::Animation* a = data ? data->FindAnimation(withSword ? winSwordAnim : winAnim) : nullptr;
  // Zero when the skeleton, its data or the clip is missing.
  return a ? a->duration : 0;
}

static engine::ComponentType<HeroAnimation> kHeroAnimation("HeroAnimation", [](auto& f) {
  // onAttack, isMoving and anim hold run-time state and are not listed.
  f("skeletonAnim", &HeroAnimation::skeletonAnim);
  f("attackAnim", &HeroAnimation::attackAnim);
  f("attackEvent", &HeroAnimation::attackEvent);
  f("moveAnim", &HeroAnimation::moveAnim);
  f("moveSwordAnim", &HeroAnimation::moveSwordAnim);
  f("idleAnim", &HeroAnimation::idleAnim);
  f("idleSwordAnim", &HeroAnimation::idleSwordAnim);
  f("pickUpAnim", &HeroAnimation::pickUpAnim);
  f("jumpAnim", &HeroAnimation::jumpAnim);
  f("jumpSwordAnim", &HeroAnimation::jumpSwordAnim);
  f("loseAnim", &HeroAnimation::loseAnim);
  f("deadMagma", &HeroAnimation::deadMagma);
  f("loseTarget", &HeroAnimation::loseTarget);
  f("loseTargetIdle", &HeroAnimation::loseTargetIdle);
  f("winAnim", &HeroAnimation::winAnim);
  f("winSwordAnim", &HeroAnimation::winSwordAnim);
  f("rescureAnim", &HeroAnimation::rescureAnim);
  f("rescureSwordAnim", &HeroAnimation::rescureSwordAnim);
});
