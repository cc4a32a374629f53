/*
 * Converts points between screen and world, finds the collider a press would take and calls the
 * mouse handlers on its object. A press stores its collider in pressed_; later moves and the
 * release go to that one, whatever is under the pointer by then. The Queue functions go the other
 * way, turning world points into screen events for Input.
 */
#include "engine/physics/WorldPointer.h"

#include <exception>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
constexpr float kDefaultHalfHeight = 5;  // the view without a camera

float Aspect() {
  int h = Screen::height();
  return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}

using Callback = void (Component::*)();

void Send(Collider2D* c, Callback fn, const char* what) {
  // The collider can be destroyed or its object switched off between press and release; the
  // message is then dropped.
  if (!c || !c->IsAlive()) return;
  SceneObject& o = c->gameObject();
  if (!o.IsAlive() || !o.activeInHierarchy()) return;
  // Handlers may add or remove components, which would upset a loop over the live list, so the
  // loop runs over a copy. Each entry is checked again just before its call, since an earlier
  // handler may have disabled it.
  std::vector<Component*> snap;
  const auto& comps = o.components();
  for (size_t i = 1; i < comps.size(); ++i) snap.push_back(comps[i].get());
  for (Component* comp : snap) {
    if (!comp->IsAlive() || !comp->isActiveAndEnabled()) continue;
    // A throwing handler is logged and the remaining components still get their message.
    try {
      (comp->*fn)();
    } catch (const std::exception& e) {
      Log::Exception(std::string("Exception in ") + what + " of " + comp->typeName() + " on '" + o.name() +
                     "': " + e.what());
    } catch (...) {
      Log::Exception(std::string("Unknown exception in ") + what + " of " + comp->typeName() + " on '" + o.name() +
                     "'");
    }
  }
}
}  // namespace

Vec2 WorldPointer::ScreenToWorld(Vec2 screen) {
  if (Camera* cam = Camera::main()) {
    Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y};
  }
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // A screen without size maps to the centre of the view. At 800 x 600, the point (800, 300) gives
  // 1 and 0.5, hence world (6.67, 0).
  float vx = w > 0 ? screen.x / w : 0.5f, vy = h > 0 ? screen.y / h : 0.5f;
  return {(vx - 0.5f) * 2 * kDefaultHalfHeight * Aspect(), (vy - 0.5f) * 2 * kDefaultHalfHeight};
}

Vec2 WorldPointer::WorldToScreen(Vec2 world) {
  if (Camera* cam = Camera::main()) {
    Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The inverse of the mapping in ScreenToWorld: world (0, 5) gives 0.5 and 1, the middle of the
  // top edge.
  float vx = world.x / (2 * kDefaultHalfHeight * Aspect()) + 0.5f, vy = world.y / (2 * kDefaultHalfHeight) + 0.5f;
  return {vx * w, vy * h};
}

Vec2 WorldPointer::position() { return ScreenToWorld(Input::mousePosition()); }

Collider2D* WorldPointer::PickAt(Vec2 world) {
  PhysicsWorld* pw = PhysicsWorld::Find();
  if (!pw) return nullptr;
  Camera* cam = Camera::main();
  ContactFilter2D filter;
  filter.useTriggers = pw->queriesHitTriggers;
  // A layer must be in both masks to be picked.
  filter.SetLayerMask((cam ? cam->cullingMask : Physics2D::AllLayers) & Physics2D::DefaultRaycastLayers);
  std::vector<Collider2D*> hits;
  Physics2D::OverlapPoint(world, filter, hits);
  Vec3 eye = cam ? cam->transform().position() : Vec3{};
  Vec3 ahead = cam ? cam->transform().forward() : Vec3::forward();
  Collider2D* best = nullptr;
  float bestDepth = 0;
  for (Collider2D* c : hits) {
    // Distance along the view direction only; an offset to the side does not count.
    float depth = Vec3::Dot(c->transform().position() - eye, ahead);
    // Depths within 1e-5 count as equal and the higher instance ID wins: at 10 and 10.000005, ID 7
    // beats ID 4 in either order.
    bool nearer = !best || depth < bestDepth - 1e-5f ||
                  (depth <= bestDepth + 1e-5f && c->GetInstanceID() > best->GetInstanceID());
    if (nearer) {
      best = c;
      bestDepth = depth;
    }
  }
  return best;
}

void WorldPointer::QueuePress(Vec2 world) { Input::QueuePointer(PointerPhase::Down, WorldToScreen(world)); }
void WorldPointer::QueueMove(Vec2 world) { Input::QueuePointer(PointerPhase::Move, WorldToScreen(world)); }
void WorldPointer::QueueRelease(Vec2 world) { Input::QueuePointer(PointerPhase::Up, WorldToScreen(world)); }
void WorldPointer::QueueTap(Vec2 world) {
  QueuePress(world);
  QueueRelease(world);
}

bool ColliderPointer::OnPointerPress(Vec2 screen) {
  Collider2D* c = WorldPointer::PickAt(WorldPointer::ScreenToWorld(screen));
  // Stored before the message goes out, so handlers already see it through pressed(). A miss
  // clears the previous one.
  pressed_ = c;
  if (!c) return false;
  Send(c, &Component::OnMouseDown, "OnMouseDown");
  return true;
}

void ColliderPointer::OnPointerMove(Vec2) { Send(pressed_.get(), &Component::OnMouseDrag, "OnMouseDrag"); }

void ColliderPointer::OnPointerRelease(Vec2 screen) {
  Ref<Collider2D> c = pressed_;
  // Cleared before any handler runs, so pressed() is already null inside OnMouseUp.
  pressed_ = nullptr;
  if (!c) return;
  // Tested before OnMouseUp, whose handler may move the collider.
  bool over = c->OverlapPoint(WorldPointer::ScreenToWorld(screen));
  Send(c.get(), &Component::OnMouseUp, "OnMouseUp");
  if (over) Send(c.get(), &Component::OnMouseUpAsButton, "OnMouseUpAsButton");
}

}  // namespace engine
