#include "game/level/Rope.h"

#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WorldPointer.h"
#include "framework/EventKey.h"
#include "game/level/LevelInputMask.h"
#include "game/level/LevelManager.h"
#include "game/level/ObjectInGame.h"

void Rope::ActiveObject() {
  ObjectInGameRope* owner = objectRope.get();
  if (!owner || !owner->ActiveRequired()) return;
  EventKey::ActiveObject e;
  e.ObjActived = &gameObject();
  e.Active = true;
  Zeph::EventDispatcher::Instance()->Dispatch(e);
}

void Rope::Initialized(ObjectInGameRope* rope) {
  objectRope = rope;
  lineRenderer = GetComponent<engine::LineRenderer>();
  distanceJoint2D = GetComponent<engine::DistanceJoint2D>();
  if (ObjectInGame* hung = rope ? rope->GetObjectArchon() : nullptr) {
    pointDrag = hung->GetPointDrag();
    engine::Rigidbody2D* body = hung->rb2d ? hung->rb2d.get() : hung->GetComponent<engine::Rigidbody2D>();
    if (engine::DistanceJoint2D* joint = distanceJoint2D.get(); joint && body) joint->set_connectedBody(body);
  }
  DrawLine();
}

void Rope::InitRopeMove(ObjectInGame* objectHero) {
  lineRenderer = GetComponent<engine::LineRenderer>();
  if (objectHero) pointDrag = objectHero->GetPointDrag();
  DrawLine();
}

void Rope::Cut(engine::Vec2 point) {
  // A hint step on a rope the player has already cut must neither hang a second free
  // end nor count the activation again.
  if (isCut) return;
  isCut = true;
  engine::SceneObject* end = engine::SceneObject::Create("RopeEnd");
  auto* body = end->AddComponent<engine::Rigidbody2D>();
  body->set_bodyType(engine::RigidbodyType2D::Dynamic);
  body->set_freezeRotation(true);
  if (engine::DistanceJoint2D* joint = distanceJoint2D.get()) {
    engine::Vec2 anchor = joint->connectedAnchor();
    joint->set_connectedBody(body);
    engine::Vec2 own = transform().position();
    joint->set_distance((point - own + anchor).magnitude());
    end->transform().set_position({point.x, point.y, 0});
    joint->set_connectedAnchor({0, 0});
  } else {
    end->transform().set_position({point.x, point.y, 0});
  }
  pointDrag = &end->transform();
  if (LevelManager::Initialized()) {
    if (engine::SceneObject* level = LevelManager::Instance()->LevelGo()) end->transform().SetParent(&level->transform(), true);
  }
  ActiveObject();
}

void Rope::DrawLine() {
  engine::LineRenderer* line = lineRenderer.get();
  if (!line) return;
  if (line->positionCount() < 2) line->set_positionCount(2);
  line->SetPosition(0, transform().position());
  if (engine::Transform* end = pointDrag.get()) line->SetPosition(1, end->position());
}

void Rope::Update() {
  DrawLine();
  if (isRopeMove || isCut) return;
  // While the level's mask is up the player cannot act on it, ropes included.
  if (LevelInputMask::Blocking()) return;
  if (engine::Input::GetMouseButtonDown(0)) lastMouse = engine::WorldPointer::position();
  if (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0)) SwipeTest();
}

void Rope::SwipeTest() {
  engine::Transform* end = pointDrag.get();
  if (!end) return;
  engine::Vec2 m = engine::WorldPointer::position();
  if (m == lastMouse) return;
  engine::Vec2 cross;
  if (SwipeCrosses(transform().position(), end->position(), lastMouse, m, &cross)) Cut(cross);
  lastMouse = m;
}

bool Rope::SwipeCrosses(engine::Vec2 a, engine::Vec2 b, engine::Vec2 l, engine::Vec2 m, engine::Vec2* at) {
  // Segments a-b (the rope) and l-m (this frame's swipe), in parametric form, so an
  // upright rope or an upright swipe crosses like any other.
  engine::Vec2 r = b - a, s = m - l;
  float denom = r.x * s.y - r.y * s.x;
  if (denom == 0) return false;  // parallel (or a rope of no length): nothing to cross
  engine::Vec2 q = l - a;
  float t = (q.x * s.y - q.y * s.x) / denom;  // along the rope, 0 at its anchor
  float u = (q.x * r.y - q.y * r.x) / denom;  // along the swipe, 0 at the last position
  // Strictly between the anchor and the drag point; anywhere on the swipe.
  if (!(t > 0 && t < 1 && u >= 0 && u <= 1)) return false;
  if (at) *at = a + r * t;
  return true;
}

static engine::ComponentType<Rope> kRope("Rope", [](auto& f) {
  f("isCut", &Rope::isCut);
  f("pointDrag", &Rope::pointDrag);
  f("lineRenderer", &Rope::lineRenderer);
  f("distanceJoint2D", &Rope::distanceJoint2D);
  f("objectRope", &Rope::objectRope);
  f("isRopeMove", &Rope::isRopeMove);
});
