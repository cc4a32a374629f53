/*
 * Chooses at each step between a scripted walk, standing still, falling and walking to a target,
 * in that order of precedence. HeroBase sets the order flags and Updating turns them into
 * canMoveToward, which a short first delay then lets through to the walk. Entrance and exit share
 * one mechanism: targetPos and isIntro are set, and MoveIntroOutro walks until the point is
 * passed. StopMove is the common brake, and it also weighs the hero anew.
 */
#include "game/characters/HeroMove.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Physics2D.h"
#include "framework/EventDispatcher.h"
#include "game/characters/HeroAnimation.h"
#include "game/characters/HeroAttack.h"
#include "game/characters/HeroBase.h"
#include "game/level/LevelLayers.h"

namespace {

Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }

// Cars count too: both are things the hero still walks to while WhoTarget() is set.
bool IsSword(engine::Transform* t) {
  IObjectTarget* target = t ? t->gameObject().GetComponent<IObjectTarget>() : nullptr;
  if (!target) return false;
  ObjectType kind = target->GetObjectType();
  return kind == ObjectType::Sword || kind == ObjectType::Car;
}

}  // namespace

HeroBase* HeroMove::HeroBase() {
  // The cast gives null when the owner is another kind of character, so callers check the result.
  if (!heroBase) heroBase = dynamic_cast<::HeroBase*>(CharacterBase());
  return heroBase.get();
}

void HeroMove::Initialize() {
  isMoveFollowCondition = false;
  // Has to be read before ChangeMass, which overwrites the body's mass; the layer mask below is
  // needed by its casts as well.
  if (engine::Rigidbody2D* body = MyRigi()) startMass = body->mass();
  layerCheckMass = LevelLayers::Mask(LevelLayers::Stone) | LevelLayers::Mask(LevelLayers::Rock);
  ChangeMass(false);
  enableMove = true;
}

void HeroMove::MoveFront() {
  CharacterMove::MoveFront();
  ::HeroBase* hero = HeroBase();
  if (HeroAnimation* a = hero ? hero->HeroAnimation() : nullptr) a->PlayMove(hero->isEquipWeapon);
}

void HeroMove::StopMove() {
  CharacterMove::StopMove();
  // The walk order now waits until StopIntro or a landing sets this again. A target can still draw
  // the hero on, since Updating does not ask for enableMove in that case.
  enableMove = false;
  ChangeMass(false);
  countMove = 0;
  ::HeroBase* hero = HeroBase();
  if (!hero) return;
  HeroAnimation* a = hero->HeroAnimation();
  if (a) a->isMoving = false;
  ::HeroAttack* attack = hero->HeroAttack();
  // During a fight the idle would replace the attack animation and the events its blows depend on.
  if (a && !(attack && attack->IsAttacking())) a->PlayIdle(hero->isEquipWeapon, true);
}

void HeroMove::ChangeMass(bool ignorFace) {
  engine::Rigidbody2D* body = MyRigi();
  if (!body) return;
  engine::Vec2 at = engine::Vec2(transform().position());
  float wanted = kHeavyMass;
  // A flat box dropped up to 10 units finds what lies below; with nothing on the checked layers
  // there, the hero stays heavy.
  if (engine::RaycastHit2D below =
          engine::Physics2D::BoxCast(at, {1, 0.1f}, 0, {0, -1}, 10, layerCheckMass)) {
    engine::SceneObject& o = below.transform ? below.transform->gameObject() : below.collider->gameObject();
    if (o.CompareTag("Chest") || o.CompareTag("Stone") || o.CompareTag("BarBell")) wanted = startMass;
  }
  engine::Vec2 right = engine::Vec2(transform().right());
  // The cast starts one unit behind the hero and half a unit lower, so 4 units of travel reach 3
  // units ahead. For a hero at (0, 0) with right along +x, it runs from x -1 to 3 and covers y
  // from -2 to 1.
  engine::Vec2 from = at - engine::Vec2(transform().up()) * 0.5f - right;
  bool ahead = !engine::Physics2D::BoxCastAll(from, {0.1f, 3}, 0, right, 4, layerCheckMass).empty();
  // A tween still running would go on writing its own mass over the one chosen now.
  if (massTween_) massTween_.Kill(false);
  if (ignorFace || !ahead) {
    body->set_mass(wanted);
    return;
  }
  // The tween is linked to this object, not to the body, so the body is checked on each write.
  engine::Ref<engine::Rigidbody2D> ref = body;
  massTween_ = engine::Tween::Value(body->mass(), kLightMass, kMassTweenTime,
                                    [ref](float m) {
                                      if (engine::Rigidbody2D* b = ref.get()) b->set_mass(m);
                                    })
                   .SetEase(engine::Ease::Linear)
                   .SetLink(&gameObject())
                   .SetTarget(&gameObject());
}

void HeroMove::Landing() {
  // Cleared before the early returns, so a landing during a fight or after death is not handled
  // again.
  isFreeDown = false;
  ::HeroBase* hero = HeroBase();
  if (!hero) return;
  ::HeroAttack* attack = hero->HeroAttack();
  if ((attack && attack->IsAttacking()) || hero->IsDead() || hero->IsFinishGame()) return;
  // Undoes the StopMove made when the fall began.
  enableMove = true;
  if (HeroAnimation* a = hero->HeroAnimation()) a->PlayIdle(hero->isEquipWeapon, true);
  if (isMoveFollowCondition) {
    hero->FindTarget(false, true);
    // The turn applies only with no target; otherwise the target decides where to go.
    if (!hero->Target() && hero->directionJumpDown) DirectionJumpDown();
  }
}

void HeroMove::Updating() {
  // Comes before the finished-game test, because the exit walk runs when the level may already be
  // over.
  if (isIntro) {
    MoveIntroOutro();
    return;
  }
  ::HeroBase* hero = HeroBase();
  if (!hero) return;
  ::HeroAttack* attack = hero->HeroAttack();
  HeroAnimation* animation = hero->HeroAnimation();
  if (hero->IsDead() || hero->IsFinishGame() || (attack && attack->IsAttacking()) || hero->preFinish) {
    canMoveToward = false;
    return;
  }
  bool dropping = IsFreeDrop();
  // isFreeDown makes the start of a fall happen once, not at each step of it.
  if (dropping && !isFreeDown) {
    StopMove();
    canMoveToward = false;
    isFreeDown = true;
    if (animation) animation->PlayJump(hero->isEquipWeapon);
    return;
  }
  if (!dropping && isFreeDown) Landing();

  hero->FindTarget(true, hero->isEquipWeapon);
  engine::Transform* target = hero->Target();
  // A walk order needs no target. Without one the hero stands if there is no target, and with a
  // target he walks unless WhoTarget() is set, where only a sword or a car still draws him.
  if (isMoveFollowCondition && enableMove) canMoveToward = true;
  else if (!target) canMoveToward = false;
  else canMoveToward = !hero->WhoTarget() || IsSword(target);

  if (canMoveToward) {
    if (!enableMoveDelay) {
      // Later steps end here while the 0.2 s wait is running, so just one delayed call is pending.
      if (tweenStartMove && tweenStartMove.IsActive()) return;
      engine::Ref<HeroMove> self = this;
      // The delayed call's own callback is its completion: it also lets go of the handle.
      tweenStartMove = engine::Tween::DelayedCall(kStartDelay, [self] {
                         HeroMove* me = self.get();
                         if (!me) return;
                         // If the reason to walk has passed meanwhile, the flag stays off and the
                         // next walk waits again. Once set, it is not cleared in this class.
                         if (me->canMoveToward) me->enableMoveDelay = true;
                         me->tweenStartMove = engine::Tween();
                       }, true)
                           .SetLink(&gameObject())
                           .SetTarget(&gameObject());
      return;
    }
    // Weighing casts into the scene, so it is done on the change from standing to walking, not at
    // every step.
    if (isIdle) {
      ChangeMass(false);
      isIdle = false;
    }
    MoveToTarget();
    return;
  }
  // The idle is started on the change to standing only; repeating it would restart the animation
  // at each step.
  if (!isIdle && animation) animation->PlayIdle(hero->isEquipWeapon, true);
  isIdle = true;
  ResetCount();
}

void HeroMove::MoveIntroPhysic(engine::Vec3 pathStart, float speed) {
  // The entrance runs toward larger x, so an end point level with the hero or behind him counts as
  // reached.
  if (pathStart.x > transform().position().x) {
    moveSpeed = speed;
    targetPos = pathStart;
    isIntro = true;
    return;
  }
  // Nowhere to walk: the entrance is over where the hero stands, or the level would
  // keep its input mask for good.
  Events().Dispatch(EventKey::StopIntro{.isDone = true});
}

void HeroMove::MoveIntroOutro() {
  MoveFront();
  // Tested after the move, so the hero may stop slightly past the point.
  if (transform().position().x < targetPos.x) return;
  StopMove();
  isIntro = false;
  countMove = 0;
  // Sent after isIntro is cleared and StopMove is done, since the answer to it sets enableMove
  // again. The exit walk ends here too and sends the same event.
  Events().Dispatch(EventKey::StopIntro{.isDone = true});
}

void HeroMove::MoveOutroPhysic(engine::Vec3 outroPosEnd, float speed) {
  StopMove();
  // The princess is first sent to where the hero stands; the real exit point follows when he
  // starts to walk.
  Events().Dispatch(EventKey::PrincessMoveOutro{.outroPosEnd = transform().position(), .speedMove = speed});
  ::HeroBase* hero = HeroBase();
  HeroAnimation* animation = hero ? hero->HeroAnimation() : nullptr;
  bool sword = hero && hero->isEquipWeapon;
  if (animation) animation->PlayWin(sword);
  float w = animation ? animation->GetTimeAnimationWin(sword) : 0;
  engine::Ref<HeroMove> self = this;
  // With a win animation of 1 s the walk begins at 2 s and the result is asked for at 4.5 s.
  engine::Tween::DelayedCall(2 * w, [self, outroPosEnd, speed] {
    HeroMove* me = self.get();
    if (!me) return;
    ::HeroBase* h = me->HeroBase();
    bool onward = outroPosEnd.x > me->transform().position().x;
    if (onward && h) h->LookRight();
    if (HeroAnimation* a = h ? h->HeroAnimation() : nullptr) a->PlayMove(h->isEquipWeapon);
    if (onward) {
      me->moveSpeed = speed;
      me->targetPos = outroPosEnd;
      me->isIntro = true;
      Events().Dispatch(EventKey::PrincessMoveOutro{.outroPosEnd = outroPosEnd, .speedMove = speed});
    }
    // Outside the test for a walk, so a hero with nowhere to go still brings the level to its
    // result.
    engine::Tween::DelayedCall(kOutroResultDelay, [] {
      Events().Dispatch(EventKey::ShowResult{.isWin = true});
    }).SetLink(&me->gameObject()).SetTarget(&me->gameObject());
  }).SetLink(&gameObject()).SetTarget(&gameObject());
}

void HeroMove::DirectionJumpDown() {
  ::HeroBase* hero = HeroBase();
  if (!hero) return;
  if (hero->jumpDownMoveLeft) hero->LookLeft();
  else hero->LookRight();
}

static engine::ComponentType<HeroMove> kHeroMove("HeroMove", [](auto& f) {
  f.template Base<CharacterMove>();
  f("heroBase", &HeroMove::heroBase);
});
