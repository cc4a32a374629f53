/*
 * Runs a standing shooter as a loop of looking, shooting and waiting. In Detect, Updating polls
 * for a target; finding one turns the archer, starts the attack clip with a callback and starts a
 * timer that leads back to Detect. The animation runs the callback at its attack event, and the
 * callback takes an arrow from the pool and launches it. Hits go from the hitbox to the owning
 * character, while the arrow handles its own contacts.
 */
#include "game/characters/GolbinArcherBase.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/EventDispatcher.h"
#include "framework/Yielder.h"
#include "game/characters/PartLookup.h"
#include "game/level/LevelManager.h"
#include "game/state/SoundManager.h"

namespace {

using part_lookup::FindPart;

}  // namespace

// ---------------------------------------------------------------- GolbinArcherBase

GolbinArcherAnimation* GolbinArcherBase::CharacterAnimation() { return FindPart(characterAnimation, *this); }

void GolbinArcherBase::Die() {
  if (IsFinishGame() || IsDead()) return;
  // Set before the steps below, so a further call made while they run stops at the guard and the
  // death is not reported twice.
  isDead = true;
  RemoveCollider();
  if (engine::Transform* t = Target())
    if (IObjectTarget* chosen = t->gameObject().GetComponent<IObjectTarget>()) chosen->ResetTarget();
  // PlayDead also empties the pending attack callback, so an arrow not yet loosed stays unshot.
  if (GolbinArcherAnimation* a = CharacterAnimation()) a->PlayDead();
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlayAudioClip(AudioClipDefine::TrollDie, SoundManager::PlaySoundType::Override);
  Zeph::EventDispatcher::Instance()->Dispatch(
      EventKey::EffectToObject{.Type = Condition::Enemy, .Interactive = Interactive::Destroy});
  Destroy();
}

// ---------------------------------------------------------------- GolbinArcherAttack

void GolbinArcherAttack::Initialize() {
  CharacterAttack::Initialize();
  // Stays null when the owner is another kind of character; Updating then returns early and no
  // attack starts.
  golbinArcherBase = dynamic_cast<GolbinArcherBase*>(CharacterBase());
  SetStatusDetect();
}

void GolbinArcherAttack::SetStatusDetect() {
  status = Status::Detect;
  if (GolbinArcherBase* archer = golbinArcherBase.get())
    if (GolbinArcherAnimation* a = archer->CharacterAnimation()) a->PlayIdle();
}

void GolbinArcherAttack::Updating() {
  // No search runs during an attack, which keeps it to one shot per cycle; DetectLater brings the
  // status back.
  if (status != Status::Detect) return;
  GolbinArcherBase* archer = golbinArcherBase.get();
  if (!archer) return;
  archer->FindTarget(false, true);
  if (archer->Target()) SetStatusAttack();
}

// With no target it falls back on the way the archer faces, and without an archer on 1. A target
// at x = 2 seen from x = 5 gives -3, hence -1; equal x gives 0, hence 1.
float GolbinArcherAttack::TargetSide() const {
  GolbinArcherBase* archer = golbinArcherBase.get();
  engine::Transform* t = archer ? archer->Target() : nullptr;
  if (!t) return archer && archer->transform().right().x < 0 ? -1.0f : 1.0f;
  return t->position().x - archer->transform().position().x < 0 ? -1.0f : 1.0f;
}

void GolbinArcherAttack::SetStatusAttack() {
  status = Status::Attack;
  GolbinArcherBase* archer = golbinArcherBase.get();
  if (!archer) return;
  if (TargetSide() < 0) archer->LookLeft();
  else archer->LookRight();
  if (GolbinArcherAnimation* a = archer->CharacterAnimation()) {
    // The callback runs later, at the animation's event, so it holds a Ref and tests it instead of
    // using this directly.
    engine::Ref<GolbinArcherAttack> self = this;
    a->PlayAttack([self] {
      if (GolbinArcherAttack* me = self.get()) me->OnCreateBullet();
    });
  }
  // Started even when there is no animation, so the status still returns to Detect.
  StartRoutine(DetectLater());
}

engine::Routine GolbinArcherAttack::DetectLater() {
  co_await Zeph::Yielder::Wait(kCycle);
  GolbinArcherBase* archer = golbinArcherBase.get();
  // The archer may have died during the wait; going back to Detect would play idle over the death
  // clip.
  if (archer && !archer->IsDead()) SetStatusDetect();
}

// The side is worked out again at launch, so the arrow follows a target that crossed over since
// the attack began. Without pointSpawm it starts at the archer's own position.
void GolbinArcherAttack::OnCreateBullet() {
  engine::Vec3 at = pointSpawm ? pointSpawm->position() : transform().position();
  // Arrows go with the level they were shot in, so none flies on into the next one.
  engine::Transform* level = nullptr;
  if (LevelManager::Initialized())
    if (engine::SceneObject* go = LevelManager::Instance()->LevelGo()) level = &go->transform();
  engine::SceneObject* arrow = Zeph::PoolExtensions::Spawn(bulletPrefab, level, at);
  if (!arrow) return;
  if (GolbinarcherBullet* bullet = arrow->GetComponent<GolbinarcherBullet>())
    bullet->Initialized({TargetSide(), 0});
  else
    engine::Log::Error("[GolbinArcher] '" + bulletPrefab.name() + "' is no arrow");
}

// ---------------------------------------------------------------- GolbinArcherHitbox

void GolbinArcherHitbox::Initialize() { golbinArcherBase = dynamic_cast<GolbinArcherBase*>(CharacterBase()); }

::CharacterBase* GolbinArcherHitbox::Archer() { return CharacterBase(); }

void GolbinArcherHitbox::OnHit() {
  if (::CharacterBase* c = Archer()) c->OnHit();
}
void GolbinArcherHitbox::OnPoison() {
  if (::CharacterBase* c = Archer()) c->OnPoison();
}
void GolbinArcherHitbox::OnExplosion(engine::Vec2) {
  if (::CharacterBase* c = Archer()) c->OnExplosion();
}
void GolbinArcherHitbox::OnBurn() {
  if (::CharacterBase* c = Archer()) c->OnBurn();
}
void GolbinArcherHitbox::OnFreeze() {
  if (::CharacterBase* c = Archer()) c->OnFreeze();
}
void GolbinArcherHitbox::OnClamp() {
  ::CharacterBase* c = Archer();
  if (!c) return;
  c->OnClamp();
  // Besides forwarding, a clamp plays the death clip here, which also cancels a waiting shot.
  if (GolbinArcherBase* archer = golbinArcherBase.get())
    if (GolbinArcherAnimation* a = archer->CharacterAnimation()) a->PlayDead();
}

void GolbinArcherHitbox::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (ICollision* touched = Contact::Find<ICollision>(collision)) touched->OnCollision();
}

// ---------------------------------------------------------------- GolbinArcherAnimation

float GolbinArcherAnimation::PlayAttack(std::function<void()> attack) {
  EnemyAnimation::PlayAttack(std::move(attack));
  return GolbinArcherAttack::kCycle;
}

// ---------------------------------------------------------------- GolbinarcherBullet

void GolbinarcherBullet::Initialized(engine::Vec2 direction) {
  // Both directions set the scale, because a pooled arrow may still be mirrored from its last
  // flight.
  transform().set_localScale(direction.x < 0 ? engine::Vec3{-1, 1, 1} : engine::Vec3{1, 1, 1});
  float f = ignoreDeltaTime ? 1.0f : engine::Time::deltaTime();
  // Velocity is set once and nothing here updates it later. With ignoreDeltaTime on, direction -1
  // and speed 5 give -5 along x.
  if (engine::Rigidbody2D* body = rb2D.get()) body->set_velocity(direction * (speedMove * f));
}

void GolbinarcherBullet::OnCollision() { Zeph::PoolExtensions::Recycle(&gameObject()); }

void GolbinarcherBullet::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::Rigidbody2D* body = other.attachedRigidbody();
  // Tested first, so an arrow passes through coins without stopping.
  if (body && body->gameObject().CompareTag("Coin")) return;
  // A solid collider ends the flight even with no body attached; a trigger does not, though its
  // body can still take the hit below.
  if (!other.isTrigger()) gameObject().SetActive(false);
  if (!body) return;
  if (IHit* hit = Contact::Find<IHit>(body)) hit->OnHit();
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<GolbinArcherBase> kGolbinArcherBase("GolbinArcherBase", [](auto& f) {
  f.template Base<CharacterBase>();
  f("characterAnimation", &GolbinArcherBase::characterAnimation);
});
static engine::ComponentType<GolbinArcherMove> kGolbinArcherMove("GolbinArcherMove", [](auto& f) {
  f.template Base<CharacterMove>();
});
static engine::ComponentType<GolbinArcherAttack> kGolbinArcherAttack("GolbinArcherAttack", [](auto& f) {
  // status and golbinArcherBase are not listed, since Initialize sets both.
  f.template Base<CharacterAttack>();
  f("pointSpawm", &GolbinArcherAttack::pointSpawm);
  f("bulletPrefab", &GolbinArcherAttack::bulletPrefab);
  f("eventAttack", &GolbinArcherAttack::eventAttack);
});
static engine::ComponentType<GolbinArcherHitbox> kGolbinArcherHitbox("GolbinArcherHitbox", [](auto& f) {
  f.template Base<CharacterHitbox>();
});
static engine::ComponentType<GolbinArcherAnimation> kGolbinArcherAnimation("GolbinArcherAnimation", [](auto& f) {
  f.template Base<EnemyAnimation>();
});
static engine::ComponentType<GolbinarcherBullet> kGolbinarcherBullet("GolbinarcherBullet", [](auto& f) {
  f("ignoreDeltaTime", &GolbinarcherBullet::ignoreDeltaTime);
  f("speedMove", &GolbinarcherBullet::speedMove);
  f("rb2D", &GolbinarcherBullet::rb2D);
});
