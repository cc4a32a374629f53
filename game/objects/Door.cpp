/*
 * Runs the sliding doors, the one-shot plates and the exit door, and reads and writes their level
 * records. A plate that is struck or touched switches its collider off, then either starts its
 * door's sliding coroutine or gives its spikes their gravity back. The coroutine changes the width
 * step by step, with UpdateSize keeping sprite and collider equal. Door-trigger records carry the
 * door's own keys, which go to and from the Door found on the trigger's archon. The exit door
 * follows level events instead, shrinking on a win and growing back when a level starts.
 */
#include "game/objects/Door.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "framework/Logs.h"
#include "framework/Yielder.h"
#include "game/objects/LocationLook.h"
#include "game/objects/Spike.h"

namespace {
std::string F(float v) { return JsonNode::FormatFloat(v); }
}  // namespace

// ---------------------------------------------------------------- Door

void Door::ActiveDoor() { StartRoutine(ActiveDoorCoroutine(), "ActiveDoorCoroutine"); }

// Slides the width to 0 when stillOpen is set, otherwise to the full sizeDoor.x. The target is
// taken before the loop because sizeDoor is overwritten on the way. Both exits call ActiveObject
// first, so a door without a collider still reports in.
engine::Routine Door::ActiveDoorCoroutine() {
  // Taken once, so a change of time scale during the slide does not alter it. It is both the wait
  // and the time behind the distance: with speedClose 5 and a step of 0.02 the width changes by
  // 0.1 a pass, so a door 1 wide takes about ten passes.
  const float step = engine::Time::fixedDeltaTime() * engine::Time::timeScale();
  const float target = stillOpen ? 0.0f : sizeDoor.x;
  // The smallest positive float, which makes the arrival test an equality test. It relies on
  // MoveTowards ending on the target itself instead of stepping past it.
  const float eps = std::numeric_limits<float>::denorm_min();
  if (speedClose <= 0) {
    // A door without a speed would wait forever and hold the level: it arrives at once.
    engine::Log::Warning("Door '" + gameObject().name() + "' has speedClose " + F(speedClose) +
                         "; it arrives at once");
    // With the collider already at the target width, the first pass of the loop below finds the
    // door arrived and finishes.
    sizeDoor = {target, sizeDoor.y};
    UpdateSize(sizeDoor);
  }
  while (true) {
    // Fetched again after each wait, since the reference may have emptied meanwhile. Without a
    // collider there is no width to measure, and the door counts as arrived.
    engine::BoxCollider2D* box = boxCollider.get();
    if (!box) {
      ActiveObject();
      co_return;
    }
    engine::Vec2 current = box->size();
    if (std::fabs(current.x - target) <= eps) {
      ActiveObject();
      co_return;
    }
    engine::Vec3 next = engine::Vec3::MoveTowards({current.x, current.y, 0}, {target, sizeDoor.y, 0}, speedClose * step);
    // sizeDoor follows the slide, so it holds the current width, not the full one, until a
    // shutting door arrives; after an opening its x is 0.
    sizeDoor = {next.x, next.y};
    UpdateSize(sizeDoor);
    co_await Zeph::Yielder::Wait(step);
  }
}

void Door::SetGravityScale(float gravity) {
  if (engine::Rigidbody2D* body = rb2d.get()) body->set_gravityScale(gravity);
}

void Door::UpdateSize(engine::Vec2 size) {
  if (engine::SpriteRenderer* sprite = sprRenderer.get()) sprite->size = size;
  if (engine::BoxCollider2D* box = boxCollider.get()) {
    box->set_size(size);
    // The offset is half the size, which keeps one corner at the origin: a size of (2, 1) gives an
    // offset of (1, 0.5), so the box runs from (0, 0) to (2, 1) and the door shrinks towards that
    // corner.
    box->set_offset(size * 0.5f);
  }
}

void Door::RefreshLayout() {
  // stillOpen marks a door that has yet to open, so it is drawn at full width; one that has yet to
  // shut is drawn as a sliver 0.01 wide.
  UpdateSize(stillOpen ? sizeDoor : engine::Vec2{0.01f, sizeDoor.y});
  if (engine::SpriteRenderer* strip = subSpr.get()) {
    strip->transform().set_localPosition({sizeDoor.x * 0.5f, 0.1f, 0});
    float sx = strip->transform().localScale().x;
    // Dividing by the strip's own scale makes it appear as wide as the door: width 3 at scale 0.5
    // gives a size of 6, drawn 3 wide. A scale of 0 skips the division.
    strip->size = {sx != 0 ? sizeDoor.x / sx : sizeDoor.x, 0.64f};
  }
}

void Door::WriteKeys(JsonNode& r) const {
  r.Set("speedClose", F(speedClose));
  r.Set("sizeDoorX", F(sizeDoor.x));
  r.Set("sizeDoorY", F(sizeDoor.y));
}

// Changes the fields only; the sprite and collider are not resized here.
void Door::ReadKeys(const JsonNode& r) {
  speedClose = r["speedClose"].AsFloat();
  sizeDoor = {r["sizeDoorX"].AsFloat(), r["sizeDoorY"].AsFloat()};
}

JsonNode Door::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  WriteKeys(r);
  return r;
}

void Door::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  // A record that does not parse to an object leaves speed and size as they were.
  if (r.IsObject()) ReadKeys(r);
}

// ---------------------------------------------------------------- TriggerDoor

void TriggerDoor::Start() {
  // Without gravity the door's body stays where it was placed.
  if (Door* d = door.get()) d->SetGravityScale(0);
}

void TriggerDoor::Fire() {
  // The collider goes first, so a plate fires once however many things strike it.
  if (engine::BoxCollider2D* box = boxCollider.get()) box->set_enabled(false);
  if (Door* d = door.get()) d->ActiveDoor();
  if (engine::ClipAnimation* a = anim.get()) a->Play("AnimTrigger");
}

void TriggerDoor::OnCollision() {
  // The disabled collider is the mark that the plate has fired, shared by OnCollision and OnHit. A
  // plate with no collider assigned has no such mark and fires on each call.
  if (boxCollider && !boxCollider->enabled()) return;
  Fire();
}
void TriggerDoor::OnHit() {
  if (boxCollider && !boxCollider->enabled()) return;
  Fire();
}
void TriggerDoor::EnableCollision2D() {
  // Also rearms the plate, since an enabled collider is what lets it fire again.
  if (engine::BoxCollider2D* box = boxCollider.get()) box->set_enabled(true);
}
void TriggerDoor::DisableCollision2D() {
  if (engine::BoxCollider2D* box = boxCollider.get()) box->set_enabled(false);
}

// ---------------------------------------------------------------- TriggerSpike

void TriggerSpike::Start() {
  // Holds the spikes up until Fire restores their default gravity.
  if (Spike* s = spike.get()) s->SetGravityScale(0);
}

void TriggerSpike::Fire() {
  // Same order as the door's plate: the collider goes off first, so a second strike is turned away
  // by the guards below.
  if (engine::BoxCollider2D* box = boxCollider.get()) box->set_enabled(false);
  if (Spike* s = spike.get()) s->SetDefaultGravityScale();
  if (engine::ClipAnimation* a = anim.get()) a->Play("AnimTrigger");
}

void TriggerSpike::OnCollision() {
  if (boxCollider && !boxCollider->enabled()) return;
  Fire();
}
void TriggerSpike::OnHit() {
  if (boxCollider && !boxCollider->enabled()) return;
  Fire();
}
void TriggerSpike::EnableCollision2D() {
  if (engine::BoxCollider2D* box = boxCollider.get()) box->set_enabled(true);
}
void TriggerSpike::DisableCollision2D() {
  if (engine::BoxCollider2D* box = boxCollider.get()) box->set_enabled(false);
}

// ---------------------------------------------------------------- trigger records

namespace {

// Gives null both when the trigger has no archon and when the archon carries no Door; callers test
// for it.
Door* ArchonDoor(ObjectInGameTrigger& t) {
  ObjectInGame* archon = t.GetObjectArchon();
  return archon ? archon->GetComponent<Door>() : nullptr;
}

// Takes the base class's record by value, adds the door keys and hands it back, so opening and
// closing triggers save alike.
JsonNode SaveDoorTrigger(ObjectInGameTrigger& t, JsonNode r) {
  if (Door* d = ArchonDoor(t)) {
    d->WriteKeys(r);
  } else {
    // The keys are always there: a missing "speedClose" would read as a door that never moves.
    r.Set("speedClose", F(5));
    // These fallbacks match the initial values of Door's own fields: speed 5 and size 1 by 1.
    r.Set("sizeDoorX", F(1));
    r.Set("sizeDoorY", F(1));
  }
  return r;
}

}  // namespace

JsonNode TriggerDoorOpen::SaveData() { return SaveDoorTrigger(*this, ObjectInGameTrigger::SaveData()); }
void TriggerDoorOpen::LoadData(const std::string& data) {
  ObjectInGameTrigger::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  // The values go straight to the door; a trigger without one ignores them silently.
  if (Door* d = ArchonDoor(*this)) d->ReadKeys(r);
}

JsonNode TriggerDoorClose::SaveData() { return SaveDoorTrigger(*this, ObjectInGameTrigger::SaveData()); }
void TriggerDoorClose::LoadData(const std::string& data) {
  ObjectInGameTrigger::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  if (Door* d = ArchonDoor(*this)) d->ReadKeys(r);
}

JsonNode TriggerSpikeParent::SaveData() {
  JsonNode r = ObjectInGameTrigger::SaveData();
  ObjectInGame* archon = GetObjectArchon();
  Spike* s = archon ? archon->GetComponent<Spike>() : nullptr;
  // Spikes or sprite may be absent; the record then still gets its three keys, with a default size
  // and flipY false.
  engine::SpriteRenderer* sprite = s ? s->sprRenderer.get() : nullptr;
  engine::Vec2 size = sprite ? sprite->size : engine::Vec2{};
  r.Set("sizeX", F(size.x));
  r.Set("sizeY", F(size.y));
  r.Set("flipY", JsonNode::FormatBool(sprite && sprite->flipY));
  return r;
}

void TriggerSpikeParent::LoadData(const std::string& data) {
  ObjectInGameTrigger::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  ObjectInGame* archon = GetObjectArchon();
  Spike* s = archon ? archon->GetComponent<Spike>() : nullptr;
  // Unlike the door triggers, a missing target is logged here, and the rest of the record is
  // dropped.
  if (!s) {
    Logs::LogError("Spike trigger '" + gameObject().name() + "' has no spikes");
    return;
  }
  if (engine::SpriteRenderer* sprite = s->sprRenderer.get()) {
    sprite->size = {r["sizeX"].AsFloat(), r["sizeY"].AsFloat()};
    sprite->flipY = r["flipY"].AsBool();
  }
  // Comes last, once the sprite carries the loaded size and flip.
  s->UpdateSizeBox();
}

// ---------------------------------------------------------------- DoorVertical

void DoorVertical::Start() {
  // Remembers the placed scale before a win can flatten it; StartNewLevel grows the door back to
  // this value. Whatever the registered field held is overwritten here.
  normalSize = transform().localScale();
  subs_.Add<EventKey::StartNewLevel>(this, &DoorVertical::StartNewLevel);
  subs_.Add<EventKey::EndGame>(this, &DoorVertical::EndGame);
}

// The handlers are bound to this object, so they must not outlive it.
void DoorVertical::OnDestroy() { subs_.Clear(); }

void DoorVertical::StartNewLevel() { engine::Tween::Scale(&transform(), normalSize, 0.75f); }

void DoorVertical::EndGame(const EventKey::EndGame& e) {
  // Only a win flattens the door; after a loss it keeps its scale.
  if (e.isWin) engine::Tween::ScaleY(&transform(), 0, 0.75f);
}

void DoorVertical::ChangeColorLocation() {
  engine::SpriteRenderer* sprite = Sprite();
  LocationEnvironment* env = LocationLook::Bank();
  if (!sprite || !env) return;
  const std::string& name = LocationLook::Pick(LocationLook::Name(), env->doorBank, env->doorMuseum, env->doorCastle);
  // An empty name keeps the present sprite and is logged. A missing renderer or location bank, by
  // contrast, returns quietly above.
  if (name.empty()) {
    Logs::LogError("Exit door '" + gameObject().name() + "': the location has no door sprite");
    return;
  }
  sprite->sprite = engine::Sprite::Find(name);
}

void DoorVertical::UpdateSizeBox() {
  engine::SpriteRenderer* sprite = Sprite();
  // Sets the size alone; the collider's offset is left as it was.
  if (auto* box = GetComponent<engine::BoxCollider2D>(); box && sprite) box->set_size(sprite->size);
}

JsonNode DoorVertical::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  // The sprite's size is what gets stored, and LoadData applies it to both sprite and collider.
  engine::Vec2 size = Sprite() ? Sprite()->size : engine::Vec2{};
  r.Set("sizeX", F(size.x));
  r.Set("sizeY", F(size.y));
  return r;
}

void DoorVertical::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  ChangeColorLocation();
  engine::Vec2 size{r["sizeX"].AsFloat(), r["sizeY"].AsFloat()};
  if (engine::SpriteRenderer* sprite = Sprite()) sprite->size = size;
  if (auto* box = GetComponent<engine::BoxCollider2D>()) {
    box->set_size(size);
    // Hangs the box below the origin: a height of 2 gives an offset of -1, so it spans from 0 down
    // to -2. Scaling y to 0 therefore draws it up to its top edge.
    box->set_offset({0, -size.y * 0.5f});
  }
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<Door> kDoor("Door", [](auto& f) {
  f.template Base<ObjectInGame>();
  // Registered but not among the record keys, so loading a level never changes which way a door
  // moves.
  f("stillOpen", &Door::stillOpen);
  f("speedClose", &Door::speedClose);
  f("boxCollider", &Door::boxCollider);
  f("sprRenderer", &Door::sprRenderer);
  f("subSpr", &Door::subSpr);
  f("sizeDoor", &Door::sizeDoor);
});
static engine::ComponentType<TriggerDoor> kTriggerDoor("TriggerDoor", [](auto& f) {
  f("door", &TriggerDoor::door);
  f("boxCollider", &TriggerDoor::boxCollider);
  f("anim", &TriggerDoor::anim);
});
static engine::ComponentType<TriggerSpike> kTriggerSpike("TriggerSpike", [](auto& f) {
  f("spike", &TriggerSpike::spike);
  f("boxCollider", &TriggerSpike::boxCollider);
  f("anim", &TriggerSpike::anim);
});
static engine::ComponentType<TriggerDoorOpen> kTriggerDoorOpen("TriggerDoorOpen",
                                                               [](auto& f) { f.template Base<ObjectInGameTrigger>(); });
static engine::ComponentType<TriggerDoorClose> kTriggerDoorClose("TriggerDoorClose",
                                                                 [](auto& f) { f.template Base<ObjectInGameTrigger>(); });
static engine::ComponentType<TriggerSpikeParent> kTriggerSpikeParent(
    "TriggerSpikeParent", [](auto& f) { f.template Base<ObjectInGameTrigger>(); });
static engine::ComponentType<DoorVertical> kDoorVertical("DoorVertical", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("normalSize", &DoorVertical::normalSize);
});
