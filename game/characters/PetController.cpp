/*
 * Moves a pet from perch to perch in a loop: StartMove rests, TakeOff picks a perch and flies, and
 * Landing checks the footing and rests again. The single Tween handle holds whichever rest or
 * flight is pending, so it is killed before a new rest begins. Perches are searched afresh before
 * each flight because pins can be pulled meanwhile. PetFlyAround is a simpler mover that swings
 * between two fixed points.
 */
#include "game/characters/PetController.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "framework/ui/AnimationHelper.h"
#include "game/level/PullBar.h"
#include "game/state/SaverData.h"

namespace {

// Positions are computed floats, so equality is taken within a small distance.
bool Near(engine::Vec2 a, engine::Vec2 b) { return (a - b).magnitude() < 1e-4f; }

bool Contains(const std::vector<engine::Vec2>& list, engine::Vec2 p) {
  for (engine::Vec2 q : list)
    if (Near(p, q)) return true;
  return false;
}

// Pins met from one side: 11 casts across the level, kept only well off the middle.
void SidePerches(float fromX, engine::Vec2 direction, int barLayer, std::vector<engine::Vec2>& out) {
  // Rows one unit apart with boxes one unit high leave no gaps, and a pin met by two rows is kept
  // once.
  for (int y = -5; y <= 5; ++y) {
    engine::RaycastHit2D hit =
        engine::Physics2D::BoxCast({fromX, static_cast<float>(y)}, {1, 1}, 0, direction, 10, barLayer);
    engine::Transform* t = hit ? hit.transform.get() : nullptr;
    if (!t) continue;
    engine::Vec3 at = t->position();
    engine::Vec2 p{at.x, at.y + 0.25f};
    // A pin at (3, 1) gives the perch (3, 1.25); one at x 2.5 or nearer the middle is dropped.
    if (std::fabs(at.x) > 2.5f && !Contains(out, p)) out.push_back(p);
  }
}

}  // namespace

// ---------------------------------------------------------------- PetController

void PetController::Start() { subs_.Add<EventKey::StartNewLevel>(this, &PetController::StartLevel); }

void PetController::OnDestroy() { Tween.Kill(); }

void PetController::Face(float yaw) { transform().set_rotation(engine::Quat::Euler({0, yaw, 0})); }

void PetController::Play(const std::string& anim) {
  engine::SkeletonAnimation* s = skeleton.get();
  Helper::AnimationHelper::PlayAnimation(s ? &s->animationState() : nullptr, 0, anim, true);
}

void PetController::StartLevel() {
  Tween.Kill();
  transform().set_position({kParkX, kParkY, 0});
  // With -1 selected the pet stays parked and no rest or flight is started.
  if (SaverData::CurrentPetSelect() != -1) StartMove(kFirstRest);
}

void PetController::StartMove(float wait) {
  // Also reached from a pulled pin while a longer rest is running, which must not fire afterwards.
  Tween.Kill();
  Play(idleAnim);
  Face(RestYaw(transform().position().x));
  // The callback holds a plain pointer, so the call is linked to the object and OnDestroy kills it
  // too.
  Tween = engine::Tween::DelayedCall(wait, [this] { TakeOff(); }).SetLink(&gameObject());
}

engine::Vec3 PetController::ControlPoint(engine::Vec3 s, engine::Vec3 p) {
  engine::Vec3 c = (s + p) * 0.5f;
  float dy = p.y - s.y;
  // Steep flights bend by their own height difference, flat ones by a full unit so that the path
  // still curves. From (0, 0) to (4, 2) the middle is (2, 1) and the bend lifts it to (2, 3).
  if (std::fabs(dy) > 0.5f) c.y += dy;
  else c.y += dy > 0 ? 1.0f : -1.0f;
  // Mirrors a low point above the goal, so the pet comes down onto its perch. From (0, 2) to (4,
  // 0) the bend gives y -1, which becomes 1.
  if (c.y < p.y) c.y = 2 * p.y - c.y;
  return c;
}

void PetController::TakeOff() {
  // Releases the pin before leaving, so pulling it later doesn't disturb the pet elsewhere.
  if (PullBar* pin = curPullBar.get()) pin->UnAssignAction();
  curPullBar = nullptr;
  FindPositionForPet();
  Play(flyAnim);
  if (_posCanSpawn.empty()) {
    // Nowhere to go in this level: stay put and look again after a rest.
    StartMove(timeWait);
    return;
  }
  engine::Vec2 pick = _posCanSpawn[engine::Rand().Range(0, static_cast<int>(_posCanSpawn.size()))];
  engine::Vec3 s = transform().position();
  engine::Vec3 p{pick.x, pick.y, 0};
  engine::Vec3 c = ControlPoint(s, p);
  // The path is speed based, so speedFly is a speed and longer flights take longer.
  Tween = engine::Tween::Path(&transform(), {c, p}, speedFly, engine::PathType::CatmullRom, engine::PathMode::Full3D, 1)
              .SetSpeedBased()
              .OnComplete([this] { Landing(); });
  Face(FlightYaw(s, p));
}

void PetController::Landing() {
  engine::Vec3 at = transform().position();
  engine::RaycastHit2D hit = engine::Physics2D::BoxCast({at.x, at.y}, {0.05f, 1}, 0, {0, -1}, 10, _groundLayer);
  // The ground is too far below, as when the pin was pulled during the flight, so the pet moves on
  // after a short rest.
  if (hit.distance > kPerchDistance) {
    StartMove(kShortRest);
    return;
  }
  engine::Rigidbody2D* body = hit ? hit.rigidbody.get() : nullptr;
  PullBar* pin = body ? body->GetComponentInParent<PullBar>() : nullptr;
  curPullBar = pin;
  // Pulling the pin cuts the long rest short. The pin keeps this callback and may outlive the pet,
  // hence the checked Ref.
  if (pin) pin->AssignAction([self = engine::Ref<PetController>(this)] {
      if (PetController* pet = self.get()) pet->StartMove(kShortRest);
    });
  StartMove(timeWait);
}

std::vector<engine::Vec2> PetController::TopPerches(int groundLayer) {
  std::vector<engine::Vec2> top;
  for (int x = -5; x <= 5; ++x) {
    engine::RaycastHit2D hit =
        engine::Physics2D::BoxCast({static_cast<float>(x), 10}, {1, 1}, 0, {0, -1}, 10, groundLayer);
    engine::Transform* t = hit ? hit.transform.get() : nullptr;
    // Only the first thing met in each column is looked at, so a perch covered by something else
    // is skipped.
    if (!t || t->gameObject().name().find(kPerchName) == std::string::npos) continue;
    engine::Vec3 w = t->position();
    engine::Vec2 p{w.x, w.y + 0.15f};
    if (!Contains(top, p)) top.push_back(p);
  }
  return top;
}

void PetController::FindPositionForPet() {
  _posCanSpawn.clear();
  std::vector<engine::Vec2> top = TopPerches(_groundLayer);
  std::vector<engine::Vec2> left, right;
  SidePerches(-5, {1, 0}, _barLayer, left);
  SidePerches(5, {-1, 0}, _barLayer, right);
  engine::Vec3 here3 = transform().position();
  engine::Vec2 here{here3.x, here3.y};
  // The three lists may share points, so each is checked against the result. Spots within half a
  // unit are left out, or the pet could choose the perch it already sits on.
  for (const auto* list : {&top, &left, &right})
    for (engine::Vec2 p : *list)
      if (!Contains(_posCanSpawn, p) && (p - here).magnitude() > 0.5f) _posCanSpawn.push_back(p);
}

static engine::ComponentType<PetController> kPetController("PetController", [](auto& f) {
  f("skeleton", &PetController::skeleton);
  f("_barLayer", &PetController::_barLayer);
  f("_groundLayer", &PetController::_groundLayer);
  f("timeWait", &PetController::timeWait);
  f("idleAnim", &PetController::idleAnim);
  f("speedFly", &PetController::speedFly);
  f("flyAnim", &PetController::flyAnim);
});

// ---------------------------------------------------------------- PetFlyAround

void PetFlyAround::Start() {
  skeleton_ = GetComponent<engine::SkeletonAnimation>();
  // The skeleton may sit on a child instead of on this object.
  if (!skeleton_) skeleton_ = GetComponentInChildren<engine::SkeletonAnimation>();
  engine::SkeletonAnimation* s = skeleton_.get();
  Helper::AnimationHelper::PlayAnimation(s ? &s->animationState() : nullptr, 0, animMove, true);
  FlyLeft();
}

void PetFlyAround::FlyLeft() {
  transform().set_rotation(engine::Quat::Euler({0, 180, 0}));
  // Each leg starts the other when it ends, which keeps the pet going. Every leg takes kLegTime
  // whatever its length, including the first one from the starting place.
  leg_ = engine::Tween::LocalMove(&transform(), {posLeft.x, posLeft.y, 0}, kLegTime).OnComplete([this] { FlyRight(); });
}

void PetFlyAround::FlyRight() {
  transform().set_rotation(engine::Quat::Euler({0, 0, 0}));
  leg_ = engine::Tween::LocalMove(&transform(), {posRight.x, posRight.y, 0}, kLegTime).OnComplete([this] { FlyLeft(); });
}

static engine::ComponentType<PetFlyAround> kPetFlyAround("PetFlyAround", [](auto& f) {
  f("posLeft", &PetFlyAround::posLeft);
  f("posRight", &PetFlyAround::posRight);
  f("animMove", &PetFlyAround::animMove);
});
