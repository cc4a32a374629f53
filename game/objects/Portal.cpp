/*
 * Moves tagged bodies between two colliders and keeps them from bouncing straight back. The
 * physics step polls both colliders through their watches: an entry puts the body on a lock-out
 * list and moves it, and a leave starts the delay that takes it off. Both ends share the one list,
 * because arriving at the far collider is itself an entry. SetUp must have found the colliders
 * before a move or a load can use them.
 */
#include "game/objects/Portal.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "framework/Logs.h"

void Portal::EnableCollision2D() { Logs::LogError("not implemented"); }
void Portal::DisableCollision2D() { Logs::LogError("not implemented"); }

void Portal::Start() {
  ObjectInGame::Start();
  SetUp();
}

void Portal::SetUp() {
  // Assigned here on each run, so a list given by the template is replaced.
  tagTarget = {"Player", "Bug", "Golbin", "GolbinArcher", "Sword"};
  // Start runs SetUp again after a load; the loaded placement survives because it lives in the
  // colliders' transforms.
  objectJustChange.clear();
  std::vector<engine::Collider2D*> found = gameObject().GetComponentsInChildren<engine::Collider2D>(false);
  Portal1 = found.size() > 0 ? found[0] : nullptr;
  Portal2 = found.size() > 1 ? found[1] : nullptr;
  if (!Portal2) Logs::LogError("Portal '" + gameObject().name() + "' needs two colliders");
  watch1_.Clear();
  watch2_.Clear();
}

// The portals' triggers stand still, so their entries are found by query: Box2D would
// miss a character carried by a kinematic body.
void Portal::FixedUpdate() {
  auto enter = [this](engine::Collider2D& other) { OnEnter(other); };
  auto leave = [this](engine::Collider2D*, engine::Rigidbody2D* body) { OnLeave(body); };
  watch1_.Step(Portal1.get(), &transform(), enter, leave);
  watch2_.Step(Portal2.get(), &transform(), enter, leave);
}

// Callers check for null first: an entry whose body is gone reads null and would match a null
// argument.
bool Portal::JustChanged(const engine::Rigidbody2D* body) const {
  return std::any_of(objectJustChange.begin(), objectJustChange.end(),
                     [&](const auto& b) { return b.get() == body; });
}

void Portal::OnEnter(engine::Collider2D& other) {
  engine::Rigidbody2D* body = other.attachedRigidbody();
  if (!body) return;
  if (std::find(tagTarget.begin(), tagTarget.end(), body->tag()) == tagTarget.end()) return;
  if (JustChanged(body)) return;
  engine::Collider2D* p1 = Portal1.get();
  engine::Collider2D* p2 = Portal2.get();
  if (!p1 || !p2) return;
  // The body is listed before it is moved, so its arrival at the other collider is turned away by
  // JustChanged.
  objectJustChange.emplace_back(body);
  engine::Vec2 at = body->position();
  engine::Vec2 pos1 = p1->transform().position();
  engine::Vec2 pos2 = p2->transform().position();
  float d1 = engine::Vec2::Distance(at, pos1);
  float d2 = engine::Vec2::Distance(at, pos2);
  // The nearer collider is taken as the one entered. With portals at x = 0 and x = 10, a body at x
  // = 1 has distances 1 and 9 and goes to 10; a tie goes to the first portal.
  body->set_position(d1 < d2 ? pos2 : pos1);
}

// Each leave of a listed body starts its own delay, so two can run for one body; a call that finds
// no entry left does nothing.
void Portal::OnLeave(engine::Rigidbody2D* body) {
  if (!body || !JustChanged(body)) return;
  engine::Ref<Portal> self = this;
  engine::Ref<engine::Rigidbody2D> leaving = body;
  engine::Tween::DelayedCall(kLockOut, [self, leaving] {
    if (!self) return;
    auto& list = self->objectJustChange;
    // A body gone meanwhile reads null: its entry goes too.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& b) { return b.get() == leaving.get(); });
    if (it != list.end()) list.erase(it);
  }, true).SetLink(this);
}

JsonNode Portal::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  for (int i = 0; i < 2; ++i) {
    engine::Collider2D* c = (i == 0 ? Portal1 : Portal2).get();
    if (!c) continue;
    // Suffixes count from 1, so index 0 gives "portal1", matching the "posXportal1" family of keys
    // that LoadData reads.
    std::string n = std::to_string(i + 1);
    WritePart(r, c->transform(), "portal" + n, "posX", "posY", "rotation", "scaleX", "scaleY");
  }
  return r;
}

void Portal::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  // The loader runs before the start step: the portals are found here too.
  if (!Portal1 || !Portal2) SetUp();
  // The halves are read independently: a missing collider skips its own keys and the other is
  // still placed.
  if (engine::Collider2D* c = Portal1.get())
    ReadPart(r, c->transform(), "posXportal1", "posYportal1", "rotationportal1", "scaleXportal1", "scaleYportal1");
  if (engine::Collider2D* c = Portal2.get())
    ReadPart(r, c->transform(), "posXportal2", "posYportal2", "rotationportal2", "scaleXportal2", "scaleYportal2");
}

static engine::ComponentType<Portal> kPortal("Portal", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("Portal1", &Portal::Portal1);
  f("Portal2", &Portal::Portal2);
  f("tagTarget", &Portal::tagTarget);
});
