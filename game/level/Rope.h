// One rope of a rope object: a line from the rope's own object to its drag point, a
// distance joint holding the hung body, cut where the player's swipe crosses it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint2D.h"
#include "engine/render/LineRenderer.h"

class ObjectInGame;
class ObjectInGameRope;

class Rope : public engine::Component {
 public:
  bool isCut = false;
  engine::Vec2 lastMouse;
  engine::Ref<engine::Transform> pointDrag;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::DistanceJoint2D> distanceJoint2D;
  engine::Ref<ObjectInGameRope> objectRope;
  bool isRopeMove = false;

  // Sends the activation when the owning rope object counts toward the level's activations.
  virtual void ActiveObject();

  // Binds the rope to its rope object: drag point and joint on the hung object.
  void Initialized(ObjectInGameRope* rope);
  // A rope of the hero's entrance or exit: the line ends at the hero's drag point.
  void InitRopeMove(ObjectInGame* objectHero);
  // Cuts the rope at a world point: its joint then holds a new free end. A cut rope stays cut.
  void Cut(engine::Vec2 point);

  // Point 0 at the rope's own position, point 1 at the drag point.
  void DrawLine();

  void Update() override;

  // Whether the swipe l→m crosses the rope a→b between its two ends; where, in `at`.
  static bool SwipeCrosses(engine::Vec2 a, engine::Vec2 b, engine::Vec2 l, engine::Vec2 m, engine::Vec2* at);

 private:
  void SwipeTest();
};
