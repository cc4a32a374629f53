/*
 * Records and restores a hinged plank, and keeps a saw turning and striking. Loading the plank
 * places its two parts, sets sprite size and hinge limits, and ends by fitting the box to the
 * sprite. The saw turns by a chain of tweens begun in Start, while FixedUpdate has a TriggerWatch
 * compare overlaps and hits each newcomer.
 */
#include "game/objects/SpinWood.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/Logs.h"
#include "game/level/ContactInterfaces.h"

namespace {
std::string F(float v) { return JsonNode::FormatFloat(v); }
}  // namespace

// ---------------------------------------------------------------- SpinWood

void SpinWood::EnableCollision2D() { Logs::LogError("not implemented"); }
void SpinWood::DisableCollision2D() { Logs::LogError("not implemented"); }

// The hinge sits on the spin object and is looked up at each call; the result is null when spin is
// unset or carries no hinge, so callers test it.
engine::HingeJoint2D* SpinWood::Hinge() const {
  engine::SceneObject* s = spin.get();
  return s ? s->GetComponent<engine::HingeJoint2D>() : nullptr;
}

void SpinWood::UpdateCollider() {
  engine::SpriteRenderer* sprite = spriteRenderer.get();
  engine::SceneObject* w = wood.get();
  if (!sprite || !w) return;
  if (engine::BoxCollider2D* box = w->GetComponent<engine::BoxCollider2D>()) box->set_size(sprite->size);
}

JsonNode SpinWood::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  engine::Vec2 size = spriteRenderer ? spriteRenderer->size : engine::Vec2{};
  r.Set("sizeX", F(size.x));
  r.Set("sizeY", F(size.y));
  // Without a hinge, default limits are written, so both angle keys are still present.
  engine::JointAngleLimits2D limits = Hinge() ? Hinge()->limits() : engine::JointAngleLimits2D{};
  r.Set("lowerAngle", F(limits.min));
  r.Set("upperAngle", F(limits.max));
  if (engine::SceneObject* s = spin.get())
    WritePart(r, s->transform(), "Archon", "posX", "posY", "rotation", "scaleX", "scaleY");
  if (engine::SceneObject* w = wood.get())
    WritePart(r, w->transform(), "Trigger", "posX", "posY", "rotation", "scaleX", "scaleY");
  return r;
}

void SpinWood::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  if (engine::SceneObject* s = spin.get())
    ReadPart(r, s->transform(), "posXArchon", "posYArchon", "rotationArchon", "scaleXArchon", "scaleYArchon");
  if (engine::SceneObject* w = wood.get())
    ReadPart(r, w->transform(), "posXTrigger", "posYTrigger", "rotationTrigger", "scaleXTrigger", "scaleYTrigger");
  if (engine::SpriteRenderer* sprite = spriteRenderer.get()) sprite->size = {r["sizeX"].AsFloat(), r["sizeY"].AsFloat()};
  // The limits are written as decimals, so they are read as decimals: a whole-number
  // read would turn 12.5 into 0 on the way back.
  if (engine::HingeJoint2D* hinge = Hinge()) {
    // The limits are handled as one struct, so a copy is changed and then handed back to the
    // hinge.
    engine::JointAngleLimits2D limits = hinge->limits();
    limits.min = r["lowerAngle"].AsFloat();
    limits.max = r["upperAngle"].AsFloat();
    hinge->set_limits(limits);
    engine::Log::Info(F(limits.min) + " " + F(limits.max) + "limits " + gameObject().name());
  } else {
    Logs::LogError("Spinning wood '" + gameObject().name() + "' has no hinge");
  }
  // Must follow the sprite's new size, which is what the box copies.
  UpdateCollider();
}

// ---------------------------------------------------------------- Saw

void Saw::Start() {
  ObjectInGame::Start();
  // Looked up once and kept for FixedUpdate. If none is found the saw still turns, because the
  // watch treats a null trigger as overlapping nothing.
  trigger_ = Trigger();
  if (!trigger_) Logs::LogError("Saw '" + gameObject().name() + "' has no trigger: it strikes nothing");
  Rotation();
}

// Each finished tween starts the next from the angle reached: from 0 the first target is -179, and
// so on downwards. TimeHalfRound is read again each time, so a value loaded during a turn takes
// effect with the next one.
void Saw::Rotation() {
  float z = transform().eulerAngles().z;
  // The completion call may come after the saw is gone; the Ref then tests false and the chain
  // ends.
  engine::Ref<Saw> self = this;
  engine::Tween::Rotate(&transform(), {0, 0, z - kTurn}, TimeHalfRound, engine::RotateMode::Fast)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        if (self) self->Rotation();
      });
}

engine::Collider2D* Saw::Trigger() const {
  for (engine::Collider2D* c : gameObject().GetComponentsInChildren<engine::Collider2D>(false))
    if (c->isTrigger()) return c;
  return nullptr;
}

// Entries are found by query: a saw carried by a kinematic mover makes no Box2D
// contacts with a kinematic body, nor a bodiless saw with anything but dynamic bodies.
void Saw::FixedUpdate() {
  // No exit handler is given, so a collider that stays inside is struck once and must leave and
  // return to be struck again. The watch counts colliders, so a body entering with two of them is
  // struck for each.
  watch_.Step(trigger_.get(), &transform(), [](engine::Collider2D& other) {
    if (engine::Rigidbody2D* body = other.attachedRigidbody())
      if (IHit* hit = Contact::Find<IHit>(body)) hit->OnHit();
  });
}

JsonNode Saw::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  r.Set("timeHalfRound", F(TimeHalfRound));
  return r;
}

void Saw::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  // A time of 2 makes the blade cover 179 degrees in two seconds, or 89.5 degrees per second.
  TimeHalfRound = r["timeHalfRound"].AsFloat();
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<SpinWood> kSpinWood("SpinWood", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("spriteRenderer", &SpinWood::spriteRenderer);
  f("spin", &SpinWood::spin);
  f("wood", &SpinWood::wood);
});

static engine::ComponentType<Saw> kSaw("Saw", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("TimeHalfRound", &Saw::TimeHalfRound);
});
