/*
 * Runs the shared life of a character: set-up, the frame step, target search, walking, striking
 * and hazards. CharacterBase drives the other three parts and holds the flags that gate them; each
 * part finds its way back through its own CharacterBase(). FindTarget picks a target from box
 * casts to both sides, MoveToTarget walks to it or only faces it, and Attack compares priorities
 * before the kind's own Attacking runs. Initialize has to come before Update does anything, and
 * isAttacking holds the walk back until EndAttack clears it.
 */
#include "game/characters/CharacterBase.h"

#include <limits>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/characters/PartLookup.h"
#include "game/state/SoundManager.h"

namespace {

// Looks on the object that holds the rigidbody, so a collider on a child object still leads to its
// character. A hit without a body is no target.
IObjectTarget* TargetOf(const engine::RaycastHit2D& hit) {
  engine::Rigidbody2D* body = hit.rigidbody.get();
  return body ? body->gameObject().GetComponent<IObjectTarget>() : nullptr;
}

IObjectTarget* TargetOf(engine::Transform* t) { return t ? t->gameObject().GetComponent<IObjectTarget>() : nullptr; }

using part_lookup::FindPart;

}  // namespace

// ---------------------------------------------------------------- CharacterBase

CharacterAttack* CharacterBase::CharacterAttack() { return FindPart(characterAttack, *this); }
CharacterMove* CharacterBase::CharacterMove() { return FindPart(characterMove, *this); }
CharacterHitbox* CharacterBase::CharacterHitbox() { return FindPart(characterHitbox, *this); }

void CharacterBase::Initialize() {
  // Lets OnEnable run this only the first time; a character disabled and enabled again keeps its
  // state, a dead one included.
  haveDoneInit = true;
  if (auto* a = CharacterAttack()) a->Initialize();
  if (auto* m = CharacterMove()) m->Initialize();
  if (auto* h = CharacterHitbox()) h->Initialize();
  isDead = false;
  isInitialized = true;
  isFinishGame = false;
}

void CharacterBase::Destroy() {
  // The flags change before the parts are told, so a part that asks during its own Destroy already
  // sees a dead character. The scene object itself is not removed here.
  isDead = true;
  isInitialized = false;
  if (auto* a = CharacterAttack()) a->Destroy();
  if (auto* m = CharacterMove()) m->Destroy();
  if (auto* h = CharacterHitbox()) h->Destroy();
}

void CharacterBase::Updating() {
  if (auto* a = CharacterAttack()) a->Updating();
  if (auto* m = CharacterMove()) m->Updating();
  if (auto* h = CharacterHitbox()) h->Updating();
}

void CharacterBase::EndGame(const EventKey::EndGame&) { isFinishGame = true; }

void CharacterBase::OnEnable() {
  if (!haveDoneInit) Initialize();
  whileEnabled_.Add<EventKey::EndGame>(this, &CharacterBase::EndGame);
}

void CharacterBase::OnDisable() { whileEnabled_.Clear(); }

void CharacterBase::Update() {
  if (!isInitialized || isDead) return;
  // Once the result is in, other kinds freeze here, while the hero and the princess go on
  // stepping.
  if (isFinishGame && !StepsAfterFinish()) return;
  Updating();
}

void CharacterBase::SearchSide(engine::Vec2 start, engine::Vec2 direction) {
  // A box a tenth of the size probes for ground that blocks the view. The full box then travels
  // half its width less, so its front edge stops about at the wall: with boxSize.x 1, a wall at 4
  // gives a length of 3.5 and no wall gives 9.5.
  engine::RaycastHit2D ground =
      engine::Physics2D::BoxCast(start, boxSize / 10.0f, 0, direction, kSearchDistance, layerGround);
  float groundDistance = ground ? ground.distance : kSearchDistance;
  float length = groundDistance - boxSize.x / 2;
  // A blocker right at the start leaves nothing to see on this side.
  if (length < 0) return;
  for (const engine::RaycastHit2D& hit : engine::Physics2D::BoxCastAll(start, boxSize, 0, direction, length, layerFindTarget)) {
    IObjectTarget* t = TargetOf(hit);
    // The cast starts at the character, so its own body can be among the hits.
    if (!t || t == static_cast<IObjectTarget*>(this)) continue;
    ObjectType kind = t->GetObjectType();
    for (ObjectType wanted : targets) {
      if (wanted == kind) {
        targethits.push_back(hit);
        // One match is enough; without the break, a kind listed twice in targets would add the hit
        // twice.
        break;
      }
    }
  }
}

void CharacterBase::FindTarget(bool isPlayer, bool hasWeapon) {
  if (IsDead()) {
    target = nullptr;
    return;
  }
  targethits.clear();
  engine::Vec2 right = engine::Vec2(transform().right());
  engine::Vec2 from = engine::Vec2(transform().position());
  // right() turns with the character, so the first search covers the side it faces and the second
  // the side behind it.
  SearchSide(pointRight ? engine::Vec2(pointRight->position()) : from, right);
  SearchSide(pointLeft ? engine::Vec2(pointLeft->position()) : from, -right);

  const engine::RaycastHit2D* choice = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const engine::RaycastHit2D& hit : targethits) {
    // An unarmed player takes the first sword in the list, however near other hits are: with a
    // chest at 1 and a sword at 5, it picks the sword.
    if (isPlayer && !hasWeapon) {
      IObjectTarget* t = TargetOf(hit);
      if (t && t->GetObjectType() == ObjectType::Sword) {
        choice = &hit;
        break;
      }
    }
    // The strict comparison keeps the earlier hit on a tie, which favours the side the character
    // faces.
    if (hit.distance < best) {
      choice = &hit;
      best = hit.distance;
    }
  }
  // The old target is released before the new one is told. When both are the same object, the
  // reverse order would erase the whoTarget just set.
  if (IObjectTarget* old = TargetOf(target.get())) old->ResetTarget();
  target = choice ? choice->transform.get() : nullptr;
  if (IObjectTarget* now = TargetOf(target.get())) now->HaveHadTarget(this);
}

// Turning half around the vertical axis also turns transform().right(), so MoveFront walks left
// without a sign of its own.
void CharacterBase::LookLeft() { transform().set_localEulerAngles({0, 180, 0}); }
void CharacterBase::LookRight() { transform().set_localEulerAngles({0, 0, 0}); }

void CharacterBase::RemoveCollider() {
  for (auto& c : colliderNeedDeactive)
    if (c) c->set_enabled(false);
}

// The hazard methods check only the result, not death, so a kind's Die has to cope with being
// called again, as BugBase::Die does with its guard.
void CharacterBase::OnBurn() {
  if (!isFinishGame) DieMagma();
}
void CharacterBase::OnHit() {
  if (!isFinishGame) Die();
}
void CharacterBase::OnExplosion() {
  if (!isFinishGame) Die();
}
void CharacterBase::OnPoison() {
  if (!isFinishGame) Die();
}
void CharacterBase::OnClamp() {
  if (!isFinishGame) Die();
}
void CharacterBase::OnFreeze() {
  if (isFinishGame) return;
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlayAudioClip(AudioClipDefine::Freeze, SoundManager::PlaySoundType::Override);
  if (engine::SceneObject* frost = ice.get()) frost->SetActive(true);
  Die();
}

// ---------------------------------------------------------------- CharacterMove

CharacterBase* CharacterMove::CharacterBase() { return FindPart(characterBase, *this); }
engine::Rigidbody2D* CharacterMove::MyRigi() { return FindPart(myRigi, *this); }

void CharacterMove::MoveFront() {
  engine::Rigidbody2D* body = MyRigi();
  if (!body) return;
  // Only the horizontal speed is replaced, so falls and hops carry on while walking.
  body->set_velocity({transform().right().x * moveSpeed, body->velocity().y});
  // countMove is the time spent stuck. With timeWait 0.15 and one 0.02 second frame per physics
  // step, eight stuck steps make 0.16, and the hop comes on the next call.
  if (countMove > timeWait) {
    PushUp();
    countMove = 0;
  }
  engine::Vec2 now = body->position();
  // A walk that starts (again) measures from where it starts, not from where the last
  // walk ended; and bodies move only on physics steps, so a frame without one says
  // nothing about being stuck.
  int frame = engine::Time::frameCount();
  bool walkedLastFrame = frame - lastWalkFrame_ <= 1;
  lastWalkFrame_ = frame;
  if (!walkedLastFrame) {
    lastPos = now;
    lastStepAt_ = engine::Time::fixedTime();
    return;
  }
  float stepAt = engine::Time::fixedTime();
  if (stepAt == lastStepAt_) return;
  lastStepAt_ = stepAt;
  if (engine::Vec2::Distance(lastPos, now) <= kStuckDistance) countMove += engine::Time::deltaTime();
  else countMove = 0;
  lastPos = now;
}

void CharacterMove::PushUp() {
  engine::Rigidbody2D* body = MyRigi();
  if (!body) return;
  engine::Vec2 v = body->velocity();
  if (canJump) {
    // Counted before the test, so hops one and two use speed 4 and the third, no longer below
    // kSmallHops, uses 10. StopMove does not reset the count.
    ++countJump;
    v.y = onlyJumpSmall || countJump < kSmallHops ? kSmallHop : kBigHop;
  } else if (checkDown) {
    // Reached only when canJump is off; with both switches off the velocity is left as it is.
    v.y = kPushDown;
  } else {
    return;
  }
  body->set_velocity(v);
}

void CharacterMove::StopMove() {
  if (engine::Rigidbody2D* body = MyRigi()) body->set_velocity({0, body->velocity().y});
  countMove = 0;
}

void CharacterMove::MoveToTarget() {
  ::CharacterBase* self = CharacterBase();
  if (!self) return;
  ::CharacterAttack* ownAttack = self->CharacterAttack();
  // A character in the middle of an attack neither walks nor turns towards its target.
  if (ownAttack && ownAttack->IsAttacking()) return;
  engine::Transform* t = self->Target();
  if (!t) {
    MoveFront();
    return;
  }
  ::CharacterBase* other = t->gameObject().GetComponent<::CharacterBase>();
  ::CharacterAttack* otherAttack = other ? other->CharacterAttack() : nullptr;
  // A target that is no character is always approached. A character is approached only if its
  // starting priority is lower: with 3 of its own, this one walks towards a 2 but only turns to
  // face a 3. If either side lacks an attack part, it also just faces the other.
  if (!other || (otherAttack && ownAttack && otherAttack->OrginAttackPriority() < ownAttack->OrginAttackPriority()))
    MoveFront();
  LookTarget(engine::Vec2(t->position()));
}

void CharacterMove::LookTarget(engine::Vec2 targetPoint) {
  ::CharacterBase* self = CharacterBase();
  engine::Rigidbody2D* body = MyRigi();
  if (!self) return;
  float x = body ? body->position().x : transform().position().x;
  // A target at exactly the same x counts as being on the left.
  if (targetPoint.x - x > 0) self->LookRight();
  else self->LookLeft();
}

bool CharacterMove::IsFreeDrop() {
  engine::Rigidbody2D* body = MyRigi();
  // Falling speeds are negative: with speedDrop at -2, a velocity of -3 is a free drop and -1 is
  // not.
  return body && body->velocity().y <= speedDrop;
}

// ---------------------------------------------------------------- CharacterAttack

CharacterBase* CharacterAttack::CharacterBase() { return FindPart(characterBase, *this); }

void CharacterAttack::Attack(::CharacterBase* opponent) {
  if (!opponent) return;
  ::CharacterBase* self = CharacterBase();
  if (self) {
    if (::CharacterMove* move = self->CharacterMove()) move->LookTarget(engine::Vec2(opponent->transform().position()));
  }
  ::CharacterAttack* theirs = opponent->CharacterAttack();
  // An opponent without an attack part counts as priority 0, so a priority of at least 1 is needed
  // to strike it.
  int theirPriority = theirs ? theirs->CurrentAttackPriority() : 0;
  if (!CanAttack(theirPriority)) return;
  // Set before Attacking, so an override that calls EndAttack at once is not left marked as
  // attacking.
  isAttacking = true;
  Attacking(opponent);
}

// ---------------------------------------------------------------- CharacterHitbox

CharacterBase* CharacterHitbox::CharacterBase() { return FindPart(characterBase, *this); }

// ---------------------------------------------------------------- registration

// Templates name the kinds.
namespace engine {
template <>
struct FieldCodec<ObjectType> {
  static bool Read(const json& j, ObjectType& v, ReadContext&) {
    static const char* const kNames[] = {"Hero", "Princess", "Golbin", "Chest", "Coin",
                                         "Sword", "Bug", "Collider", "Car"};
    return ReadNamedEnum(j, v, kNames);
  }
  // Written as the enum's number, although the table above holds names.
  static json Write(ObjectType v, const WriteContext&) { return static_cast<int>(v); }
};
template <>
struct FieldCodec<::CharacterType> {
  static bool Read(const json& j, ::CharacterType& v, ReadContext&) {
    static const char* const kNames[] = {"Golbin", "Hero", "Princess", "Bug"};
    return ReadNamedEnum(j, v, kNames);
  }
  static json Write(::CharacterType v, const WriteContext&) { return static_cast<int>(v); }
};
}  // namespace engine

static engine::ComponentType<CharacterBase> kCharacterBase("CharacterBase", [](auto& f) {
  f("characterAttack", &CharacterBase::characterAttack);
  f("characterMove", &CharacterBase::characterMove);
  f("characterHitbox", &CharacterBase::characterHitbox);
  f("stateController", &CharacterBase::stateController);
  f("characterType", &CharacterBase::type);  // "type" names the component itself
  f("targets", &CharacterBase::targets);
  f("boxSize", &CharacterBase::boxSize);
  f("layerFindTarget", &CharacterBase::layerFindTarget);
  f("layerGround", &CharacterBase::layerGround);
  f("pointLeft", &CharacterBase::pointLeft);
  f("pointRight", &CharacterBase::pointRight);
  f("colliderWithGround", &CharacterBase::colliderWithGround);
  f("colliderNeedDeactive", &CharacterBase::colliderNeedDeactive);
  f("ice", &CharacterBase::ice);
});

static engine::ComponentType<CharacterMove> kCharacterMove("CharacterMove", [](auto& f) {
  f("timeWait", &CharacterMove::timeWait);
  f("characterBase", &CharacterMove::characterBase);
  f("moveSpeed", &CharacterMove::moveSpeed);
  f("speedDrop", &CharacterMove::speedDrop);
  f("canJump", &CharacterMove::canJump);
  f("checkDown", &CharacterMove::checkDown);
  f("onlyJumpSmall", &CharacterMove::onlyJumpSmall);
  f("myRigi", &CharacterMove::myRigi);
});

// currentAttackPriority is not a field here; Initialize fills it from startAttackPriority.
static engine::ComponentType<CharacterAttack> kCharacterAttack("CharacterAttack", [](auto& f) {
  f("characterBase", &CharacterAttack::characterBase);
  f("startAttackPriority", &CharacterAttack::startAttackPriority);
});

static engine::ComponentType<CharacterHitbox> kCharacterHitbox("CharacterHitbox", [](auto& f) {
  f("characterBase", &CharacterHitbox::characterBase);
});
