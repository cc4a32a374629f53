// Turns a collider's shapes (in its own units) into Box2D shapes in its body's
// frame. Used by the colliders and the world only.
#pragma once

#include <box2d/box2d.h>

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/physics/Affine2.h"
#include "engine/physics/Collider2D.h"

namespace engine {

using BuiltShape = std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape>;

struct ShapeScratch {
  std::vector<BuiltShape> shapes;
};

class ShapeBuilder {
 public:
  ShapeBuilder(const Affine2& toBody, std::vector<BuiltShape>& out, const Collider2D& owner)
      : m_(toBody), out_(out), owner_(owner) {}

  void Circle(Vec2 center, float radius);
  void Box(Vec2 center, Vec2 size);
  void Capsule(Vec2 center, Vec2 size, CapsuleDirection2D direction);
  // A closed path; `what` names it in the log line when it is rejected.
  void Polygon(std::span<const Vec2> path, const std::string& what);
  void Edges(std::span<const Vec2> points, float radius);

 private:
  void AddConvex(std::span<const Vec2> bodyPoints);
  void Reject(const std::string& what, const std::string& why) const;
  Affine2 m_;
  std::vector<BuiltShape>& out_;
  const Collider2D& owner_;
};

}  // namespace engine
