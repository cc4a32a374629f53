/*
 * Turns events and contacts into the princess's walks, smoke, death and rescue. PrincessBase
 * receives the events and hands walks to PrincessMove, which reaches back through it to the
 * animation part. A hero's hitbox leads to Rescure. Die and Rescure share the preFinish flag, so
 * whichever comes first shuts out the other. The animation part picks her skin by level each time
 * it is enabled and plays the clips the other parts ask for.
 */
#include "game/characters/PrincessBase.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/EventDispatcher.h"
#include "framework/ui/AnimationHelper.h"
#include "game/characters/PartLookup.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"

namespace {

using part_lookup::FindPart;
using part_lookup::Narrow;

// Lets callers pass the sound manager's instance unchecked; without one the clip is skipped.
void Play(SoundManager* sound, AudioClipDefine clip) {
  if (sound) sound->PlayAudioClip(clip, SoundManager::PlaySoundType::Override);
}

}  // namespace

// ---------------------------------------------------------------- PrincessBase

PrincessAttack* PrincessBase::PrincessAttack() { return Narrow(princessAttack, CharacterAttack()); }
// Inside the class the method PrincessMove hides the type of the same name, so method bodies write
// ::PrincessMove for the type. The other parts follow the same pattern.
PrincessMove* PrincessBase::PrincessMove() { return Narrow(princessMove, CharacterMove()); }
PrincessHitbox* PrincessBase::PrincessHitbox() { return Narrow(princessHitbox, CharacterHitbox()); }
PrincessAnimation* PrincessBase::PrincessAnimation() { return FindPart(princessAnimation, *this); }

// These subscriptions last from creation to destruction and are not tied to enabling or disabling.
void PrincessBase::Awake() {
  fromCreation_.Add<EventKey::PrincessMoveIntro>(this, &PrincessBase::MoveIntroPhySics);
  fromCreation_.Add<EventKey::PrincessMoveOutro>(this, &PrincessBase::MoveOuttroPhySics);
  fromCreation_.Add<EventKey::PrincessSmokeMagic>(this, &PrincessBase::MagicIntroOutro);
}

void PrincessBase::OnDestroy() {
  fromCreation_.Clear();
  // Stops a shrink still under way, so it does not go on after her.
  t.Kill(false);
}

void PrincessBase::MoveIntroPhySics(const EventKey::PrincessMoveIntro& moveInfo) {
  if (::PrincessMove* m = PrincessMove()) m->MoveIntroOutroPhysic(moveInfo.introPosEnd, moveInfo.speedMove);
}

void PrincessBase::MoveOuttroPhySics(const EventKey::PrincessMoveOutro& moveInfo) {
  if (::PrincessMove* m = PrincessMove()) m->MoveIntroOutroPhysic(moveInfo.outroPosEnd, moveInfo.speedMove);
}

// Plays the smoke and shrinks the figure to nothing in 0.2 seconds. Without an animation part or
// figure, only the smoke plays.
void PrincessBase::MagicIntroOutro() {
  if (engine::ParticleSystem* smoke = smokeParticle.get()) smoke->Play();
  ::PrincessAnimation* a = PrincessAnimation();
  engine::SkeletonAnimation* figure = a ? a->skeletonAnim.get() : nullptr;
  if (!figure) return;
  engine::Ref<PrincessBase> self = this;
  // A second smoke event during a shrink replaces the first tween, so two never scale the same
  // figure.
  t.Kill(false);
  t = engine::Tween::Scale(&figure->transform(), engine::Vec3{0, 0, 0}, kSmokeShrink)
          .SetEase(engine::Ease::Linear)
          .SetTarget(&gameObject())
          .OnComplete([self] {
            if (PrincessBase* me = self.get()) me->t = engine::Tween();
          });
}

void PrincessBase::DriveCar(ObjectInGame*) {
  if (engine::ParticleSystem* smoke = smokeParticle.get()) smoke->Play();
}

void PrincessBase::EquipGold() { engine::Log::Info("Princess"); }

// Both flags are set before anything else happens, so a second hazard, or a listener that leads
// back here during the dispatch, returns at the first line and the death is reported once. A
// princess already rescued cannot die.
void PrincessBase::Die() {
  if (IsFinishGame() || preFinish) return;
  isDead = true;
  preFinish = true;
  // Contacts and movement end before the death clip starts, so she does not slide on while it
  // plays.
  RemoveCollider();
  if (::CharacterMove* m = CharacterMove()) m->StopMove();
  if (::PrincessAnimation* a = PrincessAnimation()) a->PlayDead();
  Play(SoundManager::Instance(), AudioClipDefine::PrincessHurt);
  Zeph::EventDispatcher::Instance()->Dispatch(
      EventKey::EffectToObject{.Type = Condition::Princess, .Interactive = Interactive::Destroy});
}

// Sets the flag that Die tests, so a hazard reaching her after the rescue has no effect. Repeated
// contacts with the hero also stop here.
void PrincessBase::Rescure() {
  if (IsDead() || preFinish) return;
  preFinish = true;
  if (::PrincessAnimation* a = PrincessAnimation()) a->PlayRescure();
  if (engine::ParticleSystem* hearts = heartParticle.get()) hearts->Play(true);
  Play(SoundManager::Instance(), AudioClipDefine::PrincessRescued);
}

// ---------------------------------------------------------------- PrincessMove

PrincessBase* PrincessMove::PrincessBase() { return Narrow(princessBase, CharacterBase()); }

// Only x decides. From x = 2 with an end at x = 5 she turns right and the walk begins; with an end
// at x = 2 or less the walk clip is requested, but speed, target and intro flag stay as they were.
void PrincessMove::MoveIntroOutroPhysic(engine::Vec3 posEnd, float speed) {
  ::PrincessBase* princess = PrincessBase();
  float x = transform().position().x;
  bool ahead = posEnd.x > x;
  if (ahead && princess) princess->LookRight();
  if (princess)
    if (PrincessAnimation* a = princess->PrincessAnimation()) a->PlayMove();
  if (!ahead) return;
  set_MoveSpeed(speed);
  set_TargetPos(posEnd);
  set_IsIntro(true);
}

// Steps first and tests afterwards, so she stops on the first step that reaches or passes the
// target and is not pulled back to it. With a target at x = 5, a step to 4.9 goes on and one to
// 5.1 ends the walk.
void PrincessMove::Updating() {
  if (!IsIntro()) return;
  MoveFront();
  if (transform().position().x < TargetPos().x) return;
  set_IsIntro(false);
  countMove = 0;
  ::PrincessBase* princess = PrincessBase();
  if (PrincessAnimation* a = princess ? princess->PrincessAnimation() : nullptr) {
    a->PlayWin();
    // PlayMove does nothing while this is set, so without the reset her next walk would keep the
    // win loop.
    a->isMoving = false;
  }
}

// ---------------------------------------------------------------- PrincessAttack, PrincessHitbox

PrincessBase* PrincessAttack::PrincessBase() { return Narrow(princessBase, CharacterBase()); }
PrincessBase* PrincessHitbox::PrincessBase() { return Narrow(princessBase, CharacterBase()); }

// Only a hero rescues her. A missing opponent, or a hitbox without a character, is ignored.
void PrincessHitbox::Communicate(CharacterHitbox* opponent) {
  ::CharacterBase* other = opponent ? opponent->CharacterBase() : nullptr;
  if (!other || other->CharacterType() != ::CharacterType::Hero) return;
  if (::PrincessBase* princess = PrincessBase()) princess->Rescure();
}

void PrincessHitbox::OnHit() {
  if (::CharacterBase* c = CharacterBase()) c->OnHit();
}

// ---------------------------------------------------------------- PrincessAnimation

void PrincessAnimation::Play(const std::string& name, bool loop) {
  engine::SkeletonAnimation* s = skeletonAnim.get();
  // The first play may come while the level builds, before the figure's own start.
  if (s) s->Initialize();
  Helper::AnimationHelper::PlayAnimation(s ? &s->animationState() : nullptr, 0, name, loop);
}

// Takes the last match in list order, not the highest level, so bands must be listed by rising
// level. With bands at 1, 10 and 20, level 12 gives the band at 10; a level below them all gives
// the first. The result points into the list and is valid only while the list is unchanged.
const DataSkinPrincess* PrincessAnimation::PickBand(const std::vector<DataSkinPrincess>& bands, int level) {
  if (bands.empty()) return nullptr;
  const DataSkinPrincess* choice = &bands[0];
  for (const DataSkinPrincess& band : bands)
    if (band.Level() <= level) choice = &band;
  return choice;
}

void PrincessAnimation::OnEnable() {
  const DataSkinPrincess* band = PickBand(data, SaverData::Level());
  if (!band) {
    engine::Log::Warning("[PrincessAnimation] '" + gameObject().name() + "' has no skin bands; she keeps her skin");
    return;
  }
  if (engine::SkeletonAnimation* s = skeletonAnim.get()) {
    s->Initialize();
    // An unknown skin is logged by the skeleton; she keeps the one she wears.
    if (s->skeleton().SetSkin(band->Skin())) s->skeleton().SetSlotsToSetupPose();
    // Poses the figure in its new skin at once, without waiting for the next frame.
    s->Update(0);
  }
  PlayIdle();
}

void PrincessAnimation::PlayIdle() { Play(idleAnim, true); }
// Death and losing share one clip, played once, so she is not looped back to standing.
void PrincessAnimation::PlayDead() { Play(loseAnim, false); }
void PrincessAnimation::PlayLose() { Play(loseAnim, false); }
void PrincessAnimation::PlayWin() { Play(winAnim, true); }

// The rescue clip plays once and the win loop takes over after 0.6 seconds, whatever the clip's
// length. The call is linked to the object and checks the component again before using it.
void PrincessAnimation::PlayRescure() {
  Play(rescureAnim, false);
  engine::Ref<PrincessAnimation> self = this;
  engine::Tween::DelayedCall(kRescureToWin, [self] {
    if (PrincessAnimation* me = self.get()) me->PlayWin();
  }).SetLink(&gameObject()).SetTarget(&gameObject());
}

// Repeated requests during a walk are dropped, as each would restart the clip from its first
// frame.
void PrincessAnimation::PlayMove() {
  if (isMoving) return;
  Play(moveAnim, true);
  isMoving = true;
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<PrincessBase> kPrincessBase("PrincessBase", [](auto& f) {
  // The word template is needed because f has a deduced type; without it the < would be read as a
  // comparison.
  f.template Base<CharacterBase>();
  f("smokeParticle", &PrincessBase::smokeParticle);
  f("heartParticle", &PrincessBase::heartParticle);
  f("princessAttack", &PrincessBase::princessAttack);
  f("princessMove", &PrincessBase::princessMove);
  f("princessHitbox", &PrincessBase::princessHitbox);
  f("princessAnimation", &PrincessBase::princessAnimation);
});
// The princessBase reference is not listed here or for the other two parts; their PrincessBase
// methods obtain it from the character base.
static engine::ComponentType<PrincessMove> kPrincessMove("PrincessMove", [](auto& f) {
  f.template Base<CharacterMove>();
});
static engine::ComponentType<PrincessAttack> kPrincessAttack("PrincessAttack", [](auto& f) {
  f.template Base<CharacterAttack>();
});
static engine::ComponentType<PrincessHitbox> kPrincessHitbox("PrincessHitbox", [](auto& f) {
  f.template Base<CharacterHitbox>();
});
static engine::ComponentType<PrincessAnimation> kPrincessAnimation("PrincessAnimation", [](auto& f) {
  f("skeletonAnim", &PrincessAnimation::skeletonAnim);
  f("data", &PrincessAnimation::data);
  f("idleAnim", &PrincessAnimation::idleAnim);
  f("loseAnim", &PrincessAnimation::loseAnim);
  f("winAnim", &PrincessAnimation::winAnim);
  f("rescureAnim", &PrincessAnimation::rescureAnim);
  f("moveAnim", &PrincessAnimation::moveAnim);
});
