/*
 * Turns small parts of level templates and chooses a brick's sprite. Two swinging components share
 * SwingStep, which handles the rest and the motion, and then test their own limits to reverse or
 * stop. The spinner uses a tween instead, whose completion starts the next half turn for as long
 * as the component is enabled. The brick makes its choice on being enabled, taking the location
 * from the level manager or, without one, from the saved level.
 */
#include "game/objects/SmallMovers.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "game/level/Backdrops.h"
#include "game/level/LevelManager.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"

namespace {
// A swing's physics step: after its resting frames it turns the body to its angle and
// moves the angle on. False while it rests or has no body.
template <class Mover>
bool SwingStep(Mover& m) {
  engine::Rigidbody2D* body = m.rb.get();
  if (!body) return false;
  // With deadFrames 10 the counts 0 to 10 pass this test, giving 11 resting steps; the twelfth
  // call is the first to turn the body.
  if (m.deadFramesCount <= m.deadFrames) {
    ++m.deadFramesCount;
    return false;
  }
  // The body gets the current angle before it moves on, so the limits the callers test apply to
  // the next step's angle.
  body->MoveRotation(m.angle);
  m.angle += m.wise * Mover::kStep;
  return true;
}
}  // namespace

// ---------------------------------------------------------------- AlwaysFaceUp

void AlwaysFaceUp::LateUpdate() { transform().set_rotation(engine::Quat::identity()); }

// ---------------------------------------------------------------- BalancingMovement

void BalancingMovement::Start() { rb = GetComponent<engine::Rigidbody2D>(); }

void BalancingMovement::FixedUpdate() {
  if (!SwingStep(*this)) return;
  // From 0, 37 steps reach 29.6 and the 38th reaches 30.4, which reverses the swing. The first
  // step after the rest gives 29.6, back inside the limit, so the direction does not flip twice.
  if (angle >= kLimit || angle <= -kLimit) {
    deadFramesCount = 0;
    wise = -wise;
  }
}

// ---------------------------------------------------------------- SimpleRotation

void SimpleRotation::Start() { rb = GetComponent<engine::Rigidbody2D>(); }

// Only raises the flag; a call during a swing does not restart it.
void SimpleRotation::StartRotation() {
  canRotate = true;
  engine::Log::Info("end spawn");
}

void SimpleRotation::FixedUpdate() {
  if (!canRotate || !SwingStep(*this)) return;
  if (angle >= kOpen) {
    deadFramesCount = 0;
    wise = -wise;
  }
  // The first moving step has already raised the angle from 0 to 0.8, so the start is not taken
  // for the close. Flipping wise back to its opening direction lets a later StartRotation open it
  // again.
  if (angle <= 0) {
    canRotate = false;
    wise = -wise;
  }
}

// ---------------------------------------------------------------- Rotate

void Rotate::OnEnable() { Step(); }

// Killing the tween stops the turn where it is; the next enable starts a fresh half turn from that
// angle.
void Rotate::OnDisable() {
  if (t) t.Kill();
}

void Rotate::Step() {
  // The angle is read anew for each half turn: 90 leads to 270, and 270 leads to 450, which is 90
  // again.
  engine::Vec3 euler = transform().eulerAngles();
  engine::Ref<Rotate> self = this;
  // As written, so the half turn always goes the same way round.
  t = engine::Tween::Rotate(&transform(), euler + engine::Vec3(0, 0, 180), kHalfTurnSeconds,
                            engine::RotateMode::FastBeyond360)
          .SetEase(engine::Ease::Linear)
          .OnComplete([self] {
            // The object may be gone or disabled when the turn completes; either one ends the
            // chain here.
            if (self && self->isActiveAndEnabled()) self->Step();
          });
}

// ---------------------------------------------------------------- BrickChange

void BrickChange::OnEnable() {
  engine::SpriteRenderer* sprite = renderer.get();
  if (!sprite) return;
  LocationEnvironment* env = ResourcesData::Instance()->Location();
  if (!env) return;  // the loader has logged; the brick keeps its template sprite
  ::LocationBG where = LevelManager::Initialized() ? LevelManager::Instance()->Location()
                                                   : TowerBackground::LocationFor(SaverData::Level());
  std::string name = env->GetWall(where, index);
  if (name.empty()) return;  // logged by the catalogue
  auto found = engine::Sprite::Find(name);
  if (!found) {
    engine::Log::Error("BrickChange '" + gameObject().name() + "': no sprite \"" + name + "\"");
    return;
  }
  // Assigned only once all lookups have succeeded, so a failed one leaves the earlier sprite
  // showing.
  sprite->sprite = found;
}

void BrickChange::Reset() { renderer = GetComponent<engine::SpriteRenderer>(); }

// ---------------------------------------------------------------- registration

static engine::ComponentType<AlwaysFaceUp> kAlwaysFaceUp("AlwaysFaceUp");
// The running values are registered too, so a template can begin part-way: angle 15 with wise -1
// starts at 15 and swings down first.
static engine::ComponentType<BalancingMovement> kBalancingMovement("BalancingMovement", [](auto& f) {
  f("rb", &BalancingMovement::rb);
  f("angle", &BalancingMovement::angle);
  f("wise", &BalancingMovement::wise);
  f("deadFrames", &BalancingMovement::deadFrames);
  f("deadFramesCount", &BalancingMovement::deadFramesCount);
});
static engine::ComponentType<SimpleRotation> kSimpleRotation("SimpleRotation", [](auto& f) {
  f("hydrel", &SimpleRotation::hydrel);
  f("rb", &SimpleRotation::rb);
  f("angle", &SimpleRotation::angle);
  f("wise", &SimpleRotation::wise);
  f("deadFrames", &SimpleRotation::deadFrames);
  f("deadFramesCount", &SimpleRotation::deadFramesCount);
  f("canRotate", &SimpleRotation::canRotate);
});
static engine::ComponentType<Rotate> kRotate("Rotate");
static engine::ComponentType<BrickChange> kBrickChange("BrickChange", [](auto& f) {
  f("renderer", &BrickChange::renderer);
  f("index", &BrickChange::index);
});
