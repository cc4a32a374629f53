/*
 * Fills a collider's shape with the spawner's drops and reports when enough tagged objects lie in
 * an area. ColliderFiller lays a grid over the collider's bounds, sorts the points by an outline
 * test and moves one drop to each inside point. Refresh must run before Fill, which places the
 * stored points. ColliderTrigger compares the objects in its area with the filler's inside count
 * and fires one of two events.
 */
#include "game/fluids/ColliderFiller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/fluids/Hydrel_Spawner.h"
#include "game/fluids/MetaballParticleClass.h"

using engine::Vec2;
using engine::Vec3;

namespace Hydrel {

namespace {

// Outlines must be in world space, because the grid points they are tested against come from the
// world bounds.
std::vector<Vec2> ToWorld(const engine::Collider2D& c, const std::vector<Vec2>& local) {
  std::vector<Vec2> out;
  out.reserve(local.size());
  for (Vec2 p : local) {
    Vec3 w = c.transform().TransformPoint({p.x, p.y, 0});
    out.push_back({w.x, w.y});
  }
  return out;
}

}  // namespace

// A spawner's drop size wins over the field, so the grid spacing matches the drops being placed.
float ColliderFiller::Radius() const {
  if (Hydrel_Spawner* s = hydrel_Spawner.get()) return s->size * s->ColliderSize;
  return radius;
}

// Reacts only to a different collider being assigned; moving or resizing the current one does not
// refill it.
void ColliderFiller::Update() {
  if (collider.get() == _lastCollider.get()) return;
  _lastCollider = collider;
  Refresh();
  Fill();
}

// The corners run round the box in order, since the inside test joins each point to its neighbour.
std::vector<Vec2> ColliderFiller::GetBoxPoints(const engine::BoxCollider2D& box) {
  Vec2 s = box.size();
  return ToWorld(box, {{-s.x / 2, s.y / 2}, {s.x / 2, s.y / 2}, {s.x / 2, -s.y / 2}, {-s.x / 2, -s.y / 2}});
}

// Four points on radius 1 give (1,0), (0,1), (-1,0) and (0,-1). The corners lie on the circle and
// the sides cut inside it, so a low count loses area near the rim.
std::vector<Vec2> ColliderFiller::GetCirclePoints(const engine::CircleCollider2D& circle, int count) {
  std::vector<Vec2> local;
  for (int k = 0; k < count; ++k) {
    float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(count);
    local.push_back(Vec2{std::cos(a), std::sin(a)} * circle.radius());
  }
  return ToWorld(circle, local);
}

// Only the first path is used, so holes or islands in further paths do not count.
std::vector<Vec2> ColliderFiller::GetPolygonPoints(const engine::PolygonCollider2D& polygon) {
  if (polygon.pathCount() < 1) return {};
  return ToWorld(polygon, polygon.GetPath(0));
}

// Gives the centres of whole cells of side 2r, starting from the lower left. Bounds of 2 by 1 with
// r = 0.25 give 4 by 2 cells, with x from -0.75 to 0.75 about the centre. A remainder narrower
// than a cell stays empty at the right or top. The radius check also keeps the division from
// meeting zero.
void ColliderFiller::FillByGrid(engine::Collider2D& c, float r, const std::function<void(Vec3)>& action, float zPos) {
  if (r <= 0) return;
  engine::Bounds2D b = c.bounds();
  Vec2 centre = b.center, s = b.size;
  float d = 2 * r;
  int nx = static_cast<int>(s.x / d), ny = static_cast<int>(s.y / d);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i)
      action(Vec3{centre.x + d * static_cast<float>(i) + r - s.x / 2, centre.y + d * static_cast<float>(j) + r - s.y / 2,
                  zPos});
}

// Counts the edges to the right of p; each flips the result. For a square from -1 to 1, the point
// (0,0) meets one edge and is inside, while (-2,0) meets two and is outside. Starting from masked
// swaps the answers, and an empty outline returns masked itself.
bool ColliderFiller::IsPointInPolygon(Vec2 p, const std::vector<Vec2>& polygon, bool masked) {
  bool result = masked;
  size_t n = polygon.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    Vec2 vi = polygon[i], vj = polygon[j];
    // The first test also rejects horizontal edges, so the division never has a zero divisor.
    if ((vi.y > p.y) != (vj.y > p.y) && p.x < (vj.x - vi.x) * (p.y - vi.y) / (vj.y - vi.y) + vi.x) result = !result;
  }
  return result;
}

// Both lists are emptied first. Only a null collider gives false; an unsupported shape gives true
// with empty lists.
bool ColliderFiller::GetPointsInCollider(engine::Collider2D* c, float r, std::vector<Vec3>& inside,
                                         std::vector<Vec3>& outside, float zPos, bool masked) const {
  inside.clear();
  outside.clear();
  if (!c) {
    engine::Log::Error("Collider is NULL!");
    return false;
  }
  std::vector<Vec2> outline;
  if (auto* box = dynamic_cast<engine::BoxCollider2D*>(c)) outline = GetBoxPoints(*box);
  else if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(c)) outline = GetCirclePoints(*circle, circleDetailPoints);
  else if (auto* poly = dynamic_cast<engine::PolygonCollider2D*>(c)) outline = GetPolygonPoints(*poly);
  else return true;
  FillByGrid(*c, r, [&](Vec3 p) { (IsPointInPolygon({p.x, p.y}, outline, masked) ? inside : outside).push_back(p); },
             zPos);
  return true;
}

void ColliderFiller::Refresh() {
  engine::Collider2D* c = collider.get();
  if (!c) return;
  float z = c->transform().position().z;
  hasPoints = GetPointsInCollider(c, Radius(), pointsInside, pointsOutside, z, Masked);
  if (Hydrel_Spawner* s = hydrel_Spawner.get()) s->DropsUsed = InsidePointsCount();
}

// Point i goes to drop i. With 120 points and 100 drops the first 100 are placed, and the shortage
// is logged only on setup. An empty drop slot still uses up its point.
void ColliderFiller::PlaceDrops(bool setup) {
  Hydrel_Spawner* s = hydrel_Spawner.get();
  if (!s) {
    engine::Log::Error("Hydrel Spawner is NULL!");
    return;
  }
  if (setup) s->SetupParticles();
  // Counted after SetupParticles, so drops it adds are included.
  size_t drops = s->WaterDropsObjects.size();
  for (size_t i = 0; i < pointsInside.size(); ++i) {
    if (i >= drops) {
      if (setup)
        engine::Log::Error("Points in the shape exceed the number of drops. You should increment to " +
                           std::to_string(pointsInside.size()) + " drops in the spawner");
      return;
    }
    engine::SceneObject* drop = s->WaterDropsObjects[i].get();
    if (!drop) continue;
    drop->transform().set_position(pointsInside[i]);
    if (auto* d = drop->GetComponent<MetaballParticleClass>()) d->set_Active(true);
  }
}

void ColliderFiller::Fill() { PlaceDrops(true); }

void ColliderFiller::Clear() {
  // Checked here too, because the spawner is used again after PlaceDrops returns.
  if (!hydrel_Spawner) {
    engine::Log::Error("Hydrel Spawner is NULL!");
    return;
  }
  PlaceDrops(false);
  hydrel_Spawner->Restore();
}

namespace Extentions {

bool ColliderTrigger::CheckFilled() const {
  ColliderFiller* f = colliderFiller.get();
  if (!f) return false;
  return static_cast<int>(inArea.size()) >= f->InsidePointsCount();
}

// Fires after every counted entry or exit, not only when the answer changes, so listeners must
// accept repeats.
void ColliderTrigger::Apply(bool active) {
  if (active) onTrue.Invoke();
  else onFalse.Invoke();
}

void ColliderTrigger::Start() { Apply(false); }

// While check is off, entries and exits leave the area list alone.
bool ColliderTrigger::Counts(const engine::Collider2D& other) const {
  if (!check) return false;
  return std::find(tags.begin(), tags.end(), other.gameObject().tag()) != tags.end();
}

void ColliderTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!Counts(other)) return;
  engine::Transform* t = &other.transform();
  // An object with several colliders is listed once, by its transform.
  for (auto& r : inArea)
    if (r.get() == t) return;
  inArea.emplace_back(t);
  Apply(CheckFilled());
}

void ColliderTrigger::OnTriggerExit2D(engine::Collider2D& other) {
  if (!Counts(other)) return;
  engine::Transform* t = &other.transform();
  auto it = std::find_if(inArea.begin(), inArea.end(), [t](const engine::Ref<engine::Transform>& r) { return r.get() == t; });
  if (it == inArea.end()) return;
  inArea.erase(it);
  Apply(CheckFilled());
}

}  // namespace Extentions
}  // namespace Hydrel

// The point lists are not registered; Update computes them when it first sees the collider.
static engine::ComponentType<Hydrel::ColliderFiller> kFiller("ColliderFiller", [](auto& f) {
  f("collider", &Hydrel::ColliderFiller::collider);
  f("hydrel_Spawner", &Hydrel::ColliderFiller::hydrel_Spawner);
  f("radius", &Hydrel::ColliderFiller::radius);
  f("circleDetailPoints", &Hydrel::ColliderFiller::circleDetailPoints);
  f("Masked", &Hydrel::ColliderFiller::Masked);
});
static engine::ComponentType<Hydrel::Extentions::ColliderTrigger> kTrigger("ColliderTrigger", [](auto& f) {
  f("colliderFiller", &Hydrel::Extentions::ColliderTrigger::colliderFiller);
  f("tags", &Hydrel::Extentions::ColliderTrigger::tags);
  f("check", &Hydrel::Extentions::ColliderTrigger::check);
});
