/*
 * Runs a pin from press to removal. A press stores the pointer position and starts the sprite
 * pulsing; the release ends the pulse, tests the drag and hands over to MoveOut, which hint steps
 * enter directly. MoveOut first casts a ray along the path: an obstacle sends the sprite through
 * Lurch and Impact and back to rest, while a free path marks the pin as out, notifies listeners
 * and slides the whole object. WasOut is the state pins share, as each pin's ray test reads it on
 * the others.
 */
#include "game/level/PullBar.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/WorldPointer.h"
#include "framework/EventDispatcher.h"
#include "framework/EventKey.h"
#include "framework/Logs.h"
#include "game/level/Bar.h"
#include "game/level/LevelLayers.h"
#include "game/state/SoundManager.h"

namespace {

// Indexed by the enum's value, so the order must match Status, and the bound in Write must grow
// with the list.
const char* const kStatusNames[] = {"Idle", "Move", "MoveBack"};

// Swings between 0 and `length` and back, a full swing taking 2 × length.
float PingPong(float t, float length) {
  // Also keeps fmod from dividing by zero.
  if (length <= 0) return 0;
  float r = std::fmod(t, 2 * length);
  if (r < 0) r += 2 * length;
  // With length 0.2, t = 0.3 gives 0.2 - |0.3 - 0.2| = 0.1, already on the way back down.
  return length - std::fabs(r - length);
}

// Both callbacks hold a Ref, not the raw pointer, so a tween that outlives the sprite reads white
// and writes nothing.
engine::Tween TintTween(engine::SpriteRenderer* sprite, engine::Color to, float duration) {
  engine::Ref<engine::SpriteRenderer> ref = sprite;
  return engine::Tween::To(
      sprite, [ref] { return ref ? ref->color : engine::Color::white(); },
      [ref](engine::Color c) {
        if (ref) ref->color = c;
      },
      to, duration);
}

}  // namespace

bool engine::FieldCodec<PullBar::Status>::Read(const json& j, PullBar::Status& v, ReadContext&) {
  return engine::ReadNamedEnum(j, v, kStatusNames);
}

engine::json engine::FieldCodec<PullBar::Status>::Write(PullBar::Status v, const WriteContext&) {
  int i = static_cast<int>(v);
  // A value outside the named range is written as its plain number instead of indexing past the
  // names.
  return i >= 0 && i < 3 ? json(kStatusNames[i]) : json(i);
}

// ---------------------------------------------------------------- PullBar

engine::Transform* PullBar::SpriteTransform() const {
  engine::SpriteRenderer* r = renderer.get();
  return r ? &r->transform() : nullptr;
}

// Captures the sprite's rest pose, which the pulse, the block test and the return from a lurch all
// go back to; it must therefore run before any of them. The layerBlock set here replaces whatever
// value the template carried.
void PullBar::Start() {
  if (effectImpact) Zeph::PoolExtensions::RegisterPool(effectImpact, 1);
  selected = false;
  WasOut = false;
  if (engine::Transform* s = SpriteTransform()) {
    curScale = s->localScale();
    curPos = s->localPosition();
    curRotation = s->localRotation();
  }
  layerBlock = LevelLayers::ForBarCollisionMask();
}

void PullBar::FixedUpdate() {
  if (!selected) return;
  engine::Transform* s = SpriteTransform();
  if (!s) return;
  // p runs from 0 to 0.2 and back in 0.8 seconds, so the scale swings between 1.1 and 0.9 of the
  // rest scale. Working from curScale, not the current scale, keeps the pulse from drifting.
  float p = PingPong(0.5f * engine::Time::time(), 0.2f);
  s->set_localScale(curScale * (1.1f - p));
}

void PullBar::OnMouseDown() {
  touchLast = engine::WorldPointer::position();
  selected = true;
}

// The slide goes against the right axis, so a drag along that axis is the wrong way. For an
// unrotated pin at scale 1, a drag to the right gives n.x = 1 and is refused, while a drag to the
// left gives -1 and passes.
bool PullBar::IsWrongWay(engine::Vec2 d) const {
  engine::Vec2 n = d.normalized();
  // Only x takes part: a pin standing upright accepts a drag any way (its right axis keeps
  // a rounding trace of x, which must not turn drags away).
  constexpr float kNoX = 1e-4f;
  return transform().right().x * transform().localScale().x * n.x > kNoX;
}

void PullBar::OnMouseUp() {
  selected = false;
  // Restored ahead of the early returns, so a refused release also leaves the sprite at its rest
  // size.
  if (engine::Transform* s = SpriteTransform()) s->set_localScale(curScale);
  if (status != Status::Idle) return;
  engine::Vec2 d = engine::WorldPointer::position() - touchLast;
  if (!IsTap(d) && IsWrongWay(d)) return;
  MoveOut();
  // Whatever the pin did: blocked, already sliding or out.
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlayAudioClip(AudioClipDefine::DrawKey, SoundManager::PlaySoundType::Override);
}

void PullBar::MoveOut() {
  if (CheckBlock()) return;
  // Set before the listeners run, so an action that pulls another pin already finds this one out
  // of the way.
  WasOut = true;
  // A repeated pull while the slide tween is held must not report the activation again or start a
  // second slide.
  if (moveTween) return;
  ActiveObject();
  if (immuneActive) Zeph::EventDispatcher::Instance()->Dispatch(EventKey::ImmuneActive{});
  if (!actionWhenPull.empty()) {
    engine::Log::Info("call for: " + gameObject().name());
    // Copied: a waiting action may assign or clear actions.
    std::vector<std::function<void()>> actions = actionWhenPull;
    for (auto& a : actions)
      if (a) a();
  }
  // An unrotated pin at x = 2 ends at x = -3. The completion callback holds only the inner
  // object's Ref, so it does not depend on the pin still existing.
  engine::Vec3 end = transform().position() - transform().right() * kSlideDistance;
  engine::Ref<engine::SceneObject> inner = subPullBar;
  moveTween = engine::Tween::Move(&transform(), end, kSlideTime, false).OnComplete([inner] {
    if (inner) inner->SetActive(false);
  });
}

bool PullBar::CheckBlock() {
  engine::Vec2 origin = transform().position();
  engine::Vec2 back = -engine::Vec2(transform().right());
  // The ray is as long as the bar in world units: sizeBar.x = 3 under a world scale of 0.5 gives
  // 1.5. The absolute value keeps the length positive for a mirrored pin.
  float distance = std::fabs(sizeBar.x * transform().lossyScale().x);
  std::vector<engine::RaycastHit2D> hits = engine::Physics2D::RaycastAll(origin, back, distance, layerBlock);

  if (engine::Transform* s = SpriteTransform()) {
    // Ends a lurch or return still under way and puts the sprite back at rest, so that a new lurch
    // starts from the pin and a slide carries the sprite in its proper place.
    engine::Tween::Kill(s);
    s->set_localPosition(curPos);
    s->set_localRotation(curRotation);
  }

  for (const engine::RaycastHit2D& hit : hits) {
    engine::Collider2D* c = hit.collider.get();
    if (!c) continue;
    // Null for a collider that belongs to no pin; such a hit passes both tests below and blocks.
    PullBar* pin = c->GetComponentInParent<PullBar>();
    // A pin on its way out blocks nothing, and a pin never blocks itself.
    if (pin && pin->WasOut) continue;
    if (pin == this) continue;
    Lurch(hit.point);
    return true;
  }
  return false;
}

// Moves only the sprite, in world space; the pin's own transform stays put, which lets Impact
// bring the sprite home with a local move. Without a sprite the impact follows at once.
void PullBar::Lurch(engine::Vec2 point) {
  engine::Transform* s = SpriteTransform();
  if (!s) {
    Impact(point);
    return;
  }
  engine::Ref<PullBar> self = this;
  engine::Tween::Move(s, {point.x, point.y, 0}, kLurchTime, false)
      .SetEase(engine::Ease::InQuad)
      .OnComplete([self, point] {
        if (self) self->Impact(point);
      });
}

void PullBar::Impact(engine::Vec2 point) {
  if (effectImpact) {
    engine::Ref<engine::SceneObject> effect = Zeph::PoolExtensions::Spawn(effectImpact, {point.x, point.y, 0});
    // Not tied to the pin: the effect goes back to the pool even when the level is cleared meanwhile.
    engine::Tween::DelayedCall(kEffectLifetime, [effect] {
      if (engine::SceneObject* e = effect.get(); e && Zeph::PoolManager::Initialized())
        Zeph::PoolManager::Instance()->Recycle(e);
    }, true);
  }
  engine::SpriteRenderer* sprite = renderer.get();
  if (!sprite) return;
  engine::Ref<engine::SpriteRenderer> ref = sprite;
  // The flash goes to colorimpact and then to white, so white is taken as the sprite's normal
  // colour. The return move below starts together with the flash, not after it.
  TintTween(sprite, colorimpact, kTintTime).OnComplete([ref] {
    if (ref) TintTween(ref.get(), engine::Color::white(), kTintTime);
  });
  engine::Tween::LocalMove(&sprite->transform(), curPos, kLurchTime, false);
}

void PullBar::UpdateSize(engine::Vec2 size) {
  if (engine::CapsuleCollider2D* c = capsuleCollider.get()) {
    c->set_size({size.x, 0.84f});
    // Half the length as offset makes the capsule start at the pin's origin: a size.x of 3 centres
    // it at 1.5 and covers 0 to 3.
    c->set_offset({size.x / 2, 0});
  }
  for (Bar* b : gameObject().GetComponentsInChildren<Bar>(true)) b->UpdateSize(size, isThick);
}

void PullBar::AssignAction(std::function<void()> a) {
  if (a) actionWhenPull.push_back(std::move(a));
}

// Drops the actions of every waiter, not just the caller's.
void PullBar::UnAssignAction() { actionWhenPull.clear(); }

JsonNode PullBar::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  r.Set("sizeBarX", JsonNode::FormatFloat(sizeBar.x));
  r.Set("sizeBarY", JsonNode::FormatFloat(sizeBar.y));
  r.Set("isThick", JsonNode::FormatBool(isThick));
  r.Set("immuneActive", JsonNode::FormatBool(immuneActive));
  return r;
}

void PullBar::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  // Leaves size, flags and slide state as they were when the text is no JSON object.
  if (!r.IsObject()) return;
  sizeBar = {r["sizeBarX"].AsFloat(), r["sizeBarY"].AsFloat()};
  isThick = r["isThick"].AsBool();
  immuneActive = r["immuneActive"].AsBool();
  // Undoes the switch-off at the end of a slide, so a pin that was pulled out can be loaded again.
  if (engine::SceneObject* inner = subPullBar.get()) inner->SetActive(true);
  UpdateSize(sizeBar);
  WasOut = false;
  if (moveTween) {
    // A slide still running would go on moving the pin away from its loaded place, and a held
    // tween would make MoveOut stop early.
    moveTween.Kill(false);
    moveTween.reset();
  }
  // Relies on the base load having just placed the pin at z 0, which gives -2; without that,
  // repeated loads would add up.
  transform().set_position(transform().position() + engine::Vec3(0, 0, kDepth));
}

// ---------------------------------------------------------------- PullBar2

void PullBar2::EnableCollision2D() { Logs::LogError("not implemented"); }
void PullBar2::DisableCollision2D() { Logs::LogError("not implemented"); }

void PullBar2::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  // Must follow the base load, which would otherwise put the record's scale back.
  transform().set_localScale({0, 0, 0});
}

// ---------------------------------------------------------------- PullBarTouch

PullBar* PullBarTouch::Pin() const { return GetComponentInParent<PullBar>(); }

// Press and release both have to be forwarded, because the release is measured from the point
// stored at the press. A part with no pin above it ignores them.
void PullBarTouch::OnMouseDown() {
  if (PullBar* pin = Pin()) pin->OnMouseDown();
}

void PullBarTouch::OnMouseUp() {
  if (PullBar* pin = Pin()) pin->OnMouseUp();
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<PullBar> kPullBar("PullBar", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("WasOut", &PullBar::WasOut);
  f("touchLast", &PullBar::touchLast);
  f("status", &PullBar::status);
  f("effectImpact", &PullBar::effectImpact);
  f("colorimpact", &PullBar::colorimpact);
  f("layerBlock", &PullBar::layerBlock);
  f("sizeBar", &PullBar::sizeBar);
  f("capsuleCollider", &PullBar::capsuleCollider);
  f("subPullBar", &PullBar::subPullBar);
  f("renderer", &PullBar::renderer);
  f("isThick", &PullBar::isThick);
  f("immuneActive", &PullBar::immuneActive);
});

static engine::ComponentType<PullBar2> kPullBar2("PullBar2", [](auto& f) { f.template Base<ObjectInGame>(); });

static engine::ComponentType<SubPullBar> kSubPullBar("SubPullBar");
static engine::ComponentType<PullBarTouch> kPullBarTouch("PullBarTouch");
