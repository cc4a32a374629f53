// Fill shapes: drops laid on a grid inside a box, circle or polygon collider, and a
// trigger that tells whether it holds as many tagged bodies as its filler has points.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"

namespace Hydrel {

class Hydrel_Spawner;

class ColliderFiller : public engine::Component {
 public:
  engine::Ref<engine::Collider2D> collider;
  engine::Ref<Hydrel_Spawner> hydrel_Spawner;
  float radius = 1;
  int circleDetailPoints = 10;
  std::vector<engine::Vec3> pointsInside, pointsOutside;
  bool hasPoints = false;  // the arrays exist (a refresh ran with a collider)
  bool Masked = false;
  engine::Ref<engine::Collider2D> _lastCollider;

  const std::vector<engine::Vec3>& PointsInside() const { return pointsInside; }
  const std::vector<engine::Vec3>& PointsOutside() const { return pointsOutside; }
  int InsidePointsCount() const { return static_cast<int>(pointsInside.size()); }
  int OutsidePointsCount() const { return static_cast<int>(pointsOutside.size()); }
  float Radius() const;

  void Update() override;
  void Refresh();
  void Fill();
  void Clear();

  // Returns false (logged) without a collider.
  bool GetPointsInCollider(engine::Collider2D* c, float r, std::vector<engine::Vec3>& inside,
                           std::vector<engine::Vec3>& outside, float zPos = 0, bool masked = false) const;
  static void FillByGrid(engine::Collider2D& c, float r, const std::function<void(engine::Vec3)>& action,
                         float zPos = 0);
  static std::vector<engine::Vec2> GetBoxPoints(const engine::BoxCollider2D& box);
  static std::vector<engine::Vec2> GetCirclePoints(const engine::CircleCollider2D& circle, int count);
  static std::vector<engine::Vec2> GetPolygonPoints(const engine::PolygonCollider2D& polygon);
  static bool IsPointInPolygon(engine::Vec2 point, const std::vector<engine::Vec2>& polygon, bool masked = false);

 private:
  void PlaceDrops(bool setup);
};

namespace Extentions {

class ColliderTrigger : public engine::Component {
 public:
  engine::Ref<ColliderFiller> colliderFiller;
  std::vector<std::string> tags{"Metaball_liquid"};
  bool check = false;
  engine::Event<> onTrue, onFalse;
  std::vector<engine::Ref<engine::Transform>> inArea;

  bool CheckFilled() const;
  void Apply(bool active);
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  bool Counts(const engine::Collider2D& other) const;
};

}  // namespace Extentions
}  // namespace Hydrel
