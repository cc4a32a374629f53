/*
 * Turns the hero's contacts into fights and rescues, one foe at a time. HeroHitbox stops the walk
 * and, by the other character's type, hands it to the attack or starts the rescue. HeroAttack
 * queues a step per foe; the blow of one step starts the next through RunAttack, and an empty
 * queue frees the hero to walk, then ends the attack after a short wait.
 */
#include "game/characters/HeroAttack.h"

#include "engine/core/Registry.h"
#include "framework/Yielder.h"
#include "game/characters/HeroAnimation.h"
#include "game/characters/HeroBase.h"
#include "game/characters/HeroMove.h"
#include "game/level/LevelManager.h"
#include "game/state/SoundManager.h"

// ---------------------------------------------------------------- HeroHitbox

HeroBase* HeroHitbox::HeroBase() {
  // Cast on first use and kept; a failed cast is tried again at the next call.
  if (!heroBase) heroBase = dynamic_cast<::HeroBase*>(CharacterBase());
  return heroBase.get();
}

void HeroHitbox::Communicate(CharacterHitbox* opponent) {
  ::HeroBase* hero = HeroBase();
  ::CharacterBase* other = opponent ? opponent->CharacterBase() : nullptr;
  if (!hero || !other) return;
  if (HeroMove* move = hero->HeroMove()) move->StopMove();
  switch (other->CharacterType()) {
    case ::CharacterType::Golbin:
    case ::CharacterType::Bug:
      // Stays set until RunAttack finds the queue empty.
      hero->isHitWithEnemy = true;
      if (::HeroAttack* attack = hero->HeroAttack()) attack->Attack(other);
      break;
    case ::CharacterType::Princess:
      hero->Rescure();
      break;
    case ::CharacterType::Hero:
      break;
  }
}

// ---------------------------------------------------------------- HeroAttack

HeroBase* HeroAttack::HeroBase() {
  if (!heroBase) heroBase = dynamic_cast<::HeroBase*>(CharacterBase());
  return heroBase.get();
}

void HeroAttack::Initialize() {
  CharacterAttack::Initialize();
  listAttack.clear();
}

void HeroAttack::Attacking(::CharacterBase* opponent) {
  engine::Ref<::CharacterBase> foe = opponent;
  engine::Ref<HeroAttack> self = this;
  listAttack.push_back([self, foe] {
    HeroAttack* me = self.get();
    if (!me) return;
    ::HeroBase* hero = me->HeroBase();
    HeroAnimation* animation = hero ? hero->HeroAnimation() : nullptr;
    if (!animation) return;
    animation->PlayAttack([self, foe] {
      if (::CharacterBase* f = foe.get()) f->Die();
      if (HeroAttack* again = self.get()) again->RunAttack();
      if (SoundManager* sound = SoundManager::Instance())
        sound->PlayAudioClip(AudioClipDefine::SwordSlash, SoundManager::PlaySoundType::Override);
    });
  });
  // When two foes are touched in turn, the first attack starts at once and the second waits in the
  // list; the first blow then calls RunAttack, which starts the second.
  if (!attacking) RunAttack();
}

void HeroAttack::RunAttack() {
  if (!listAttack.empty()) {
    attacking = true;
    // Taken out of the list before it runs, because without an attack clip the blow lands inside
    // next() and RunAttack is entered again.
    std::function<void()> next = std::move(listAttack.front());
    listAttack.erase(listAttack.begin());
    next();
    return;
  }
  if (::HeroBase* hero = HeroBase()) {
    hero->isHitWithEnemy = false;
    if (HeroMove* move = hero->HeroMove()) move->enableMove = true;
  }
  StartRoutine(EndRoutine());
  attacking = false;
}

engine::Routine HeroAttack::EndRoutine() {
  co_await Zeph::Yielder::Wait(kEndWait);
  // A foe met during the wait has restarted the fight, so this ending gives way to the one after
  // its last blow.
  if (listAttack.empty() && !attacking) EndAttack();
}

void HeroAttack::EndAttack() {
  // Once the level is decided, idle is not requested; the base EndAttack runs either way.
  bool decided = LevelManager::Initialized() && LevelManager::Instance()->HasFinish();
  ::HeroBase* hero = HeroBase();
  if (!decided && hero) {
    if (HeroAnimation* animation = hero->HeroAnimation()) animation->PlayIdle(hero->isEquipWeapon, true);
  }
  CharacterAttack::EndAttack();
}

static engine::ComponentType<HeroHitbox> kHeroHitbox("HeroHitbox", [](auto& f) {
  f.template Base<CharacterHitbox>();
  f("heroBase", &HeroHitbox::heroBase);
});

static engine::ComponentType<HeroAttack> kHeroAttack("HeroAttack", [](auto& f) {
  f.template Base<CharacterAttack>();
  f("heroBase", &HeroAttack::heroBase);
});
