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
  engine::Vec2 a = transform().position();
  engine::Transform* end = pointDrag.get();
  if (!end) return;
  engine::Vec2 b = end->position();
  engine::Vec2 m = engine::WorldPointer::position();
  engine::Vec2 l = lastMouse;
  if (m == l) return;
  // An upright rope or a swipe without sideways movement has no slope to cross with.
  if (b.x != a.x && m.x != l.x) {
    float k1 = (b.y - a.y) / (b.x - a.x);
    float k2 = (m.y - l.y) / (m.x - l.x);
    if (k1 != k2) {
      float c1 = b.y - k1 * b.x;
      float c2 = m.y - k2 * m.x;
      float x = (c2 - c1) / (k1 - k2);
      engine::Vec2 cross{x, c1 + k1 * x};
      bool onRopeSide = (cross - a).normalized().x * (b - a).normalized().x > 0;
      bool beforeEnd = (b - a).magnitude() > (cross - a).magnitude();
      bool withinSwipe = (m - l).magnitude() > (cross - l).magnitude();
      if (onRopeSide && beforeEnd && withinSwipe) Cut(cross);
    }
  }
  lastMouse = m;
}

static engine::ComponentType<Rope> kRope("Rope", [](auto& f) {
  f("isCut", &Rope::isCut);
  f("pointDrag", &Rope::pointDrag);
  f("lineRenderer", &Rope::lineRenderer);
  f("distanceJoint2D", &Rope::distanceJoint2D);
  f("objectRope", &Rope::objectRope);
  f("isRopeMove", &Rope::isRopeMove);
});
