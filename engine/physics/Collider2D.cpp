/*
 * Turns collider settings into Box2D shapes and answers geometric queries about them. Geometry
 * setters store a value and raise a dirty flag while the collider is registered with a
 * PhysicsWorld. BuildShapes hands local geometry, offset added, to a ShapeBuilder, which maps it
 * through its matrix and appends the resulting shapes to its output. Queries that read the body or
 * the fixtures call Flush first, so a collider still waiting to be attached is attached before it
 * is read. Static objects at the end register each component type with its Reflect function.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonDecomposition.h"
#include "engine/physics/PropertyField.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/ShapeBuilder.h"

namespace engine {

// ---------------------------------------------------------------- shapes

namespace {
// Smallest circle or capsule radius (after scaling) and box half size (before scaling) that still
// gets a shape.
constexpr float kMinExtent = 1e-4f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
}  // namespace

void ShapeBuilder::Circle(Vec2 center, float radius) {
  // Written as a negated test so that NaN is refused along with zero and negative radii.
  if (!(radius > 0)) return;
  Vec2 c = m_.Apply(center);
  float sx = m_.ApplyVector({1, 0}).magnitude(), sy = m_.ApplyVector({0, 1}).magnitude();
  // A Box2D circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 under a
  // scale of (2, 3) becomes 1.5.
  float r = radius * std::max(sx, sy);
  if (!std::isfinite(r) || r < kMinExtent || !Finite(c)) return;
  b2CircleShape s;
  s.m_p = ToB2(c);
  s.m_radius = r;
  out_.emplace_back(s);
}

// Acceptable is the gate for every polygon made here. What passes is copied into the fixed array
// v, so it must hold at most b2_maxPolygonVertices points.
void ShapeBuilder::AddConvex(std::span<const Vec2> pts) {
  if (!polygon::Acceptable(pts)) return;
  b2Vec2 v[b2_maxPolygonVertices];
  int n = 0;
  for (Vec2 p : pts) v[n++] = ToB2(p);
  b2PolygonShape s;
  s.Set(v, n);
  out_.emplace_back(s);
}

// The sign of size is ignored. Corners are mapped one by one, which carries rotation, mirroring
// and uneven scale into the vertices.
void ShapeBuilder::Box(Vec2 center, Vec2 size) {
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  if (!(hx >= kMinExtent && hy >= kMinExtent) || !Finite(center)) return;  // a shut door has no shape
  Vec2 pts[4] = {m_.Apply(center + Vec2{-hx, -hy}), m_.Apply(center + Vec2{hx, -hy}), m_.Apply(center + Vec2{hx, hy}),
                 m_.Apply(center + Vec2{-hx, hy})};
  AddConvex(pts);
}

// Size is the full extent, round ends included. With an identity matrix, a vertical (0.5, 1) gives
// r = 0.25 and half = 0.25: a 0.5 by 0.5 box plus circles at y = ±0.25, 1 high in total.
void ShapeBuilder::Capsule(Vec2 center, Vec2 size, CapsuleDirection2D direction) {
  bool vertical = direction == CapsuleDirection2D::Vertical;
  Vec2 axisLocal = vertical ? Vec2{0, 1} : Vec2{1, 0};
  Vec2 sideLocal = vertical ? Vec2{1, 0} : Vec2{0, 1};
  float length = std::fabs(vertical ? size.y : size.x);
  float width = std::fabs(vertical ? size.x : size.y);
  Vec2 axis = m_.ApplyVector(axisLocal), side = m_.ApplyVector(sideLocal);
  float la = axis.magnitude(), ls = side.magnitude();
  float r = 0.5f * width * ls;
  float len = length * la;
  Vec2 c = m_.Apply(center);
  if (!(r >= kMinExtent) || !std::isfinite(len) || !Finite(c)) return;
  // If scaling has flattened the long axis, its direction is taken perpendicular to the side axis.
  // The division by ls is sound because r >= kMinExtent already rules out ls = 0.
  Vec2 dir = la > 1e-9f ? axis / la : Vec2{-side.y / ls, side.x / ls};
  float half = std::max(0.0f, 0.5f * len - r);
  // The middle box would be too thin for Box2D, so one circle stands for the whole capsule. Size
  // (1, 1) lands here with half = 0.
  if (half < 0.5f * b2_linearSlop) {
    b2CircleShape s;
    s.m_p = ToB2(c);
    s.m_radius = r;
    out_.emplace_back(s);
    return;
  }
  Vec2 n{-dir.y, dir.x};
  Vec2 a = c + dir * half, b = c - dir * half;
  // The box spans only the stretch between the two cap centers; the circles below add the rounded
  // ends.
  Vec2 pts[4] = {b - n * r, b + n * r, a + n * r, a - n * r};
  AddConvex(pts);
  for (Vec2 e : {a, b}) {
    b2CircleShape s;
    s.m_p = ToB2(e);
    s.m_radius = r;
    out_.emplace_back(s);
  }
}

// Points are mapped before the split, so the convex pieces are computed in the same units the
// shapes use. A path that cannot be decomposed is dropped as a whole with a warning.
void ShapeBuilder::Polygon(std::span<const Vec2> path, const std::string& what) {
  if (path.empty()) return;
  std::vector<Vec2> pts;
  pts.reserve(path.size());
  for (Vec2 p : path) pts.push_back(m_.Apply(p));
  polygon::Pieces pieces = polygon::Decompose(pts);
  if (!pieces.ok()) {
    Reject(what, pieces.error);
    return;
  }
  for (const auto& piece : pieces.convex) AddConvex(piece);
}

void ShapeBuilder::Edges(std::span<const Vec2> points, float radius) {
  if (points.size() < 2) return;
  float scale = std::max(m_.ApplyVector({1, 0}).magnitude(), m_.ApplyVector({0, 1}).magnitude());
  Vec2 prev = m_.Apply(points[0]);
  for (size_t i = 1; i < points.size(); ++i) {
    Vec2 next = m_.Apply(points[i]);
    // A non-finite point removes both segments that use it; the chain resumes with the next two
    // finite points.
    if (!Finite(prev) || !Finite(next)) {
      prev = next;
      continue;
    }
    // prev stays where it is here, so short steps add up instead of vanishing: with a slop of
    // 0.005, points at 0, 0.003 and 0.006 give one segment from 0 to 0.006.
    if ((next - prev).sqrMagnitude() <= b2_linearSlop * b2_linearSlop) continue;  // too short for Box2D
    b2EdgeShape s;
    s.SetTwoSided(ToB2(prev), ToB2(next));
    s.m_radius = std::max(b2_polygonRadius, radius * scale);
    out_.emplace_back(s);
    prev = next;
  }
}

void ShapeBuilder::Reject(const std::string& what, const std::string& why) const {
  Log::Warning(owner_.typeName() + " on '" + owner_.gameObject().name() + "': " + what + " is left out (" + why +
               ")");
}

// ---------------------------------------------------------------- Collider2D

Collider2D::~Collider2D() {
  // Normally OnDisable has left the world already; this only guards odd teardown orders.
  if (world_ && PhysicsWorld::Find() == world_) world_->RemoveCollider(this, false);
  // Removes this id from the set of colliders whose stay events are muted, so that set does not
  // gather ids of destroyed colliders.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->quietStays_.erase(GetInstanceID());
}

void Collider2D::OnEnable() {
  // world_ also serves as the "registered" flag that the setters test, and it is set before the
  // world is told of this collider.
  world_ = &PhysicsWorld::Get();
  tf_ = &transform();
  world_->AddCollider(this);
}

void Collider2D::OnDisable() {
  if (!world_) return;
  world_->RemoveCollider(this);
  world_ = nullptr;
}

// Carries out a postponed attach, which sets up what the queries read. It is const so that const
// queries can call it.
void Collider2D::Flush() const {
  if (world_ && pendingAttach_) world_->FlushPendingAttach();
}

// Outside the world there are no built shapes to go stale, so no flag is needed.
void Collider2D::MarkShapeDirty() {
  if (world_) shapeDirty_ = true;
}

void Collider2D::set_isTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // Kept apart from shapeDirty_, so switching between solid and trigger does not by itself ask for
  // new geometry.
  if (world_) triggerDirty_ = true;
}

void Collider2D::set_offset(Vec2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  MarkShapeDirty();
}

// Negative, infinite and NaN densities all become 0. Mass is marked for recomputation only when
// the collider already has a body.
void Collider2D::set_density(float density) {
  density_ = std::isfinite(density) ? std::max(0.0f, density) : 0.0f;
  if (body_) body_->MarkMassDirty();
}

void Collider2D::set_sharedMaterial(std::optional<PhysicsMaterial2D> material) {
  material_ = std::move(material);
  if (world_) materialDirty_ = true;
}

// The collider's own material wins, then the body's, then a default-constructed one. The body is
// looked up only when the first is absent, since that lookup may flush or walk the parents.
float Collider2D::friction() const {
  if (material_) return material_->friction;
  Rigidbody2D* rb = attachedRigidbody();
  if (rb && rb->sharedMaterial()) return rb->sharedMaterial()->friction;
  return PhysicsMaterial2D{}.friction;
}

float Collider2D::bounciness() const {
  if (material_) return material_->bounciness;
  Rigidbody2D* rb = attachedRigidbody();
  if (rb && rb->sharedMaterial()) return rb->sharedMaterial()->bounciness;
  return PhysicsMaterial2D{}.bounciness;
}

// A registered collider reports the body it was really attached to. An unregistered one searches
// its own object first and then each parent, and returns the first live, enabled body.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (!IsAlive()) return nullptr;
  if (!world_) {
    // Not in the world: the body it would join.
    for (const Transform* t = &transform(); t; t = t->parent())
      for (auto& comp : t->gameObject().components())
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->IsAlive() && rb->enabled()) return rb;
    return nullptr;
  }
  Flush();
  return body_;
}

Bounds2D Collider2D::bounds() const {
  Flush();
  // With no shapes the result is an empty box at the object's position, or at the origin once the
  // collider is destroyed.
  if (fixtures_.empty() || !b2body_) {
    Vec3 p = IsAlive() ? transform().position() : Vec3{};
    return {{p.x, p.y}, {0, 0}};
  }
  // The shapes themselves, without Box2D's polygon skin.
  b2AABB box;
  // These zeros are placeholders: the first shape replaces them through the first flag. Merging
  // with them would stretch every box to the world origin.
  box.lowerBound.SetZero();
  box.upperBound.SetZero();
  bool first = true;
  auto grow = [&](b2Vec2 lo, b2Vec2 hi) {
    if (first) {
      box.lowerBound = lo;
      box.upperBound = hi;
      first = false;
    } else {
      box.lowerBound = b2Min(box.lowerBound, lo);
      box.upperBound = b2Max(box.upperBound, hi);
    }
  };
  const b2Transform& xf = b2body_->GetTransform();
  for (b2Fixture* f : fixtures_) {
    const b2Shape* s = f->GetShape();
    if (s->GetType() == b2Shape::e_circle) {
      auto* c = static_cast<const b2CircleShape*>(s);
      b2Vec2 p = b2Mul(xf, c->m_p), r(c->m_radius, c->m_radius);
      grow(p - r, p + r);
    } else if (s->GetType() == b2Shape::e_polygon) {
      auto* poly = static_cast<const b2PolygonShape*>(s);
      for (int i = 0; i < poly->m_count; ++i) {
        b2Vec2 p = b2Mul(xf, poly->m_vertices[i]);
        grow(p, p);
      }
    } else if (s->GetType() == b2Shape::e_edge) {
      auto* e = static_cast<const b2EdgeShape*>(s);
      b2Vec2 p = b2Mul(xf, e->m_vertex1), q = b2Mul(xf, e->m_vertex2);
      grow(b2Min(p, q), b2Max(p, q));
    }
  }
  b2Vec2 c = box.GetCenter(), e = box.GetExtents();
  // GetExtents returns half sizes, hence the doubling.
  return {{c.x, c.y}, {2 * e.x, 2 * e.y}};
}

// Box2D edges enclose no area and their TestPoint is always false, so an EdgeCollider2D never
// contains a point.
bool Collider2D::OverlapPoint(Vec2 p) const {
  Flush();
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint({p.x, p.y})) return true;
  return false;
}

// Runs Box2D's distance query between each shape and a zero-radius circle at p, and keeps the
// nearest result. For a circle of radius 0.5 at the origin and p = (2, 0), the distance is 1.5 and
// the answer (0.5, 0). Without shapes p itself comes back.
Vec2 Collider2D::ClosestPoint(Vec2 p) const {
  Flush();
  if (fixtures_.empty() || !b2body_) return p;
  if (OverlapPoint(p)) return p;
  b2CircleShape dot;
  dot.m_p = {0, 0};
  dot.m_radius = 0;
  b2Transform at;
  at.Set({p.x, p.y}, 0);
  float best = std::numeric_limits<float>::infinity();
  Vec2 bestPoint = p;
  for (b2Fixture* f : fixtures_) {
    const b2Shape* s = f->GetShape();
    for (int i = 0; i < s->GetChildCount(); ++i) {
      b2DistanceInput in;
      in.proxyA.Set(s, i);
      // Only the proxy's copy of the radius is cleared, so the shape is unchanged. Circles keep
      // theirs because it is their real size, and useRadii below makes it count.
      if (s->GetType() != b2Shape::e_circle) in.proxyA.m_radius = 0;  // no polygon skin
      in.proxyB.Set(&dot, 0);
      in.transformA = b2body_->GetTransform();
      in.transformB = at;
      in.useRadii = true;
      b2SimplexCache cache;
      // A count of 0 tells b2Distance to start afresh; it reads the cache before filling it.
      cache.count = 0;
      b2DistanceOutput out;
      b2Distance(&out, &cache, &in);
      if (out.distance < best) {
        best = out.distance;
        bestPoint = {out.pointA.x, out.pointA.y};
      }
    }
  }
  return bestPoint;
}

// The pointer goes into touches_ and is good only until an entry is added or removed.
Collider2D::Touch* Collider2D::FindTouch(const Collider2D* other) {
  for (Touch& t : touches_)
    if (t.other == other) return &t;
  return nullptr;
}

void Collider2D::RemoveTouch(const Collider2D* other) {
  for (size_t i = 0; i < touches_.size(); ++i)
    if (touches_[i].other == other) {
      // The last entry fills the gap, so the order of touches_ is not kept.
      touches_[i] = touches_.back();
      touches_.pop_back();
      return;
    }
}

// A touch with pendingEnd still counts, so a rebuild in progress does not look like a separation.
bool Collider2D::IsTouching(const Collider2D& other) const {
  for (const Touch& t : touches_)
    if (t.other == &other) return t.count > 0 || t.pendingEnd;
  return false;
}

// Each layer is one bit: layer 3 is tested with 8. The default mask of -1 has all bits set and
// matches any layer.
bool Collider2D::IsTouchingLayers(int layerMask) const {
  for (const Touch& t : touches_)
    if ((t.count > 0 || t.pendingEnd) && (static_cast<unsigned>(layerMask) & (1u << t.other->layer_))) return true;
  return false;
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const {
  return Physics2D::OverlapCollider(*this, filter, results);
}

// True when either object carries a component that is not a PhysicsComponent. The answer is reused
// while both lists keep the same length and last component. The cache starts with an ownCount no
// real list can have, so the first call scans.
bool Collider2D::HasContactListeners() {
  // Cached against the component lists of both objects, which are cheap to compare.
  const SceneObject& own = gameObject();
  const SceneObject* bodyObject = body_ ? &body_->gameObject() : nullptr;
  // When the body sits on the collider's own object, one scan covers both.
  if (bodyObject == &own) bodyObject = nullptr;
  const auto& oc = own.components();
  const void* ownLast = oc.empty() ? nullptr : oc.back().get();
  size_t bodyCount = 0;
  const void* bodyLast = nullptr;
  if (bodyObject) {
    const auto& bc = bodyObject->components();
    bodyCount = bc.size();
    bodyLast = bc.empty() ? nullptr : bc.back().get();
  }
  ListenerCache& k = listeners_;
  if (k.ownCount == oc.size() && k.ownLast == ownLast && k.bodyObject == bodyObject && k.bodyCount == bodyCount &&
      k.bodyLast == bodyLast)
    return k.any;
  auto scan = [](const SceneObject& o) {
    const auto& comps = o.components();
    for (size_t i = 1; i < comps.size(); ++i)
      if (!dynamic_cast<const PhysicsComponent*>(comps[i].get())) return true;
    return false;
  };
  // The values follow the declaration order of ListenerCache, so reordering its fields means
  // reordering this list.
  k = {ownLast, bodyLast, bodyObject, oc.size(), bodyCount, scan(own) || (bodyObject && scan(*bodyObject))};
  return k.any;
}

// Fields go through getters and setters, so a loaded value gets the same clamping and dirty flags
// as one set from code.
void Collider2D::Reflect(Fields<Collider2D>& f) {
  detail::PropertyField<bool>(f, "isTrigger", &Collider2D::isTrigger, &Collider2D::set_isTrigger);
  detail::PropertyField<Vec2>(f, "offset", &Collider2D::offset, &Collider2D::set_offset);
  detail::PropertyField<float>(f, "density", &Collider2D::density, &Collider2D::set_density);
  detail::PropertyField<std::optional<PhysicsMaterial2D>>(f, "sharedMaterial", &Collider2D::sharedMaterial,
                                                          &Collider2D::set_sharedMaterial);
}

// ---------------------------------------------------------------- kinds

bool FieldCodec<CapsuleDirection2D>::Read(const json& j, CapsuleDirection2D& v, ReadContext&) {
  // Integer 1 means horizontal and every other integer vertical. Unknown names and non-integer
  // numbers return false and leave v as it was.
  if (j.is_number_integer()) v = j.get<int>() == 1 ? CapsuleDirection2D::Horizontal : CapsuleDirection2D::Vertical;
  else if (j == "Vertical") v = CapsuleDirection2D::Vertical;
  else if (j == "Horizontal") v = CapsuleDirection2D::Horizontal;
  else return false;
  return true;
}

json FieldCodec<CapsuleDirection2D>::Write(CapsuleDirection2D v, const WriteContext&) {
  return v == CapsuleDirection2D::Horizontal ? "Horizontal" : "Vertical";
}


// Any size is stored as given; Box decides at build time whether it is large enough for a shape. A
// size of (0, 2) yields none until a larger size is set.
void BoxCollider2D::set_size(Vec2 size) {
  if (size == size_) return;
  size_ = size;
  MarkShapeDirty();
}
void BoxCollider2D::BuildShapes(ShapeBuilder& b) const { b.Box(offset(), size_); }
void BoxCollider2D::Reflect(Fields<BoxCollider2D>& f) {
  f.template Base<Collider2D>();
  detail::PropertyField<Vec2>(f, "size", &BoxCollider2D::size, &BoxCollider2D::set_size);
}

// Zero or negative radii are stored too, and Circle then builds nothing for them.
void CircleCollider2D::set_radius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  MarkShapeDirty();
}
void CircleCollider2D::BuildShapes(ShapeBuilder& b) const { b.Circle(offset(), radius_); }
void CircleCollider2D::Reflect(Fields<CircleCollider2D>& f) {
  f.template Base<Collider2D>();
  detail::PropertyField<float>(f, "radius", &CircleCollider2D::radius, &CircleCollider2D::set_radius);
}

void CapsuleCollider2D::set_size(Vec2 size) {
  if (size == size_) return;
  size_ = size;
  MarkShapeDirty();
}
void CapsuleCollider2D::set_direction(CapsuleDirection2D d) {
  if (d == direction_) return;
  direction_ = d;
  MarkShapeDirty();
}
void CapsuleCollider2D::BuildShapes(ShapeBuilder& b) const { b.Capsule(offset(), size_, direction_); }
void CapsuleCollider2D::Reflect(Fields<CapsuleCollider2D>& f) {
  f.template Base<Collider2D>();
  detail::PropertyField<Vec2>(f, "size", &CapsuleCollider2D::size, &CapsuleCollider2D::set_size);
  detail::PropertyField<CapsuleDirection2D>(f, "direction", &CapsuleCollider2D::direction,
                                            &CapsuleCollider2D::set_direction);
}

// Corners run counterclockwise around the origin, half a unit out on each axis.
PolygonCollider2D::PolygonCollider2D() {
  paths_.push_back({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

// Negative counts become 0. Shrinking drops the last paths; growing adds empty ones, which
// BuildShapes skips.
void PolygonCollider2D::set_pathCount(int count) {
  count = std::max(0, count);
  paths_.resize(static_cast<size_t>(count));
  MarkShapeDirty();
}

const std::vector<Vec2>& PolygonCollider2D::GetPath(int index) const {
  // A static empty path gives callers a valid reference when the index is out of range.
  static const std::vector<Vec2> kNone;
  if (index < 0 || index >= pathCount()) return kNone;
  return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
  if (index < 0) {
    Log::Warning("PolygonCollider2D on '" + gameObject().name() + "': path index " + std::to_string(index) +
                 " is out of range");
    return;
  }
  // Writing past the end fills the gap with empty paths: index 3 on a single path leaves 1 and 2
  // empty.
  if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
  paths_[static_cast<size_t>(index)] = std::move(points);
  MarkShapeDirty();
}

int PolygonCollider2D::GetTotalPointCount() const {
  size_t n = 0;
  for (auto& p : paths_) n += p.size();
  return static_cast<int>(n);
}

// Each path is decomposed by itself, so a path lying inside another adds solid area and does not
// cut a hole. The offset is added before the matrix applies, so it scales and turns with the
// object.
void PolygonCollider2D::BuildShapes(ShapeBuilder& b) const {
  for (size_t i = 0; i < paths_.size(); ++i) {
    if (paths_[i].empty()) continue;
    std::vector<Vec2> moved;
    moved.reserve(paths_[i].size());
    for (Vec2 p : paths_[i]) moved.push_back(p + offset());
    b.Polygon(moved, "path " + std::to_string(i));
  }
}

void PolygonCollider2D::Reflect(Fields<PolygonCollider2D>& f) {
  f.template Base<Collider2D>();
  // "points" reads and writes path 0 only, while "paths" replaces the whole list.
  f.template Property<std::vector<Vec2>>(
      "points", [](const PolygonCollider2D& c) { return c.points(); },
      [](PolygonCollider2D& c, const std::vector<Vec2>& v) { c.set_points(v); });
  f.template Property<std::vector<std::vector<Vec2>>>(
      "paths", [](const PolygonCollider2D& c) { return c.paths_; },
      [](PolygonCollider2D& c, const std::vector<std::vector<Vec2>>& v) {
        c.paths_ = v;
        c.MarkShapeDirty();
      });
}

void EdgeCollider2D::set_points(std::vector<Vec2> points) {
  points_ = std::move(points);
  MarkShapeDirty();
}
void EdgeCollider2D::set_edgeRadius(float r) {
  // Negative and non-finite radii become 0; Edges then falls back to Box2D's own polygon radius as
  // the minimum.
  edgeRadius_ = std::isfinite(r) ? std::max(0.0f, r) : 0.0f;
  MarkShapeDirty();
}
void EdgeCollider2D::BuildShapes(ShapeBuilder& b) const {
  if (points_.size() < 2) return;
  std::vector<Vec2> moved;
  moved.reserve(points_.size());
  for (Vec2 p : points_) moved.push_back(p + offset());
  b.Edges(moved, edgeRadius_);
}
void EdgeCollider2D::Reflect(Fields<EdgeCollider2D>& f) {
  f.template Base<Collider2D>();
  f.template Property<std::vector<Vec2>>(
      "points", [](const EdgeCollider2D& c) { return c.points(); },
      [](EdgeCollider2D& c, const std::vector<Vec2>& v) { c.set_points(v); });
  detail::PropertyField<float>(f, "edgeRadius", &EdgeCollider2D::edgeRadius, &EdgeCollider2D::set_edgeRadius);
}

namespace {
// Constructed during static initialization, these objects tie each type name to its Reflect
// function.
ComponentType<Collider2D> kCollider2D("Collider2D", &Collider2D::Reflect);
ComponentType<BoxCollider2D> kBoxCollider2D("BoxCollider2D", &BoxCollider2D::Reflect);
ComponentType<CircleCollider2D> kCircleCollider2D("CircleCollider2D", &CircleCollider2D::Reflect);
ComponentType<CapsuleCollider2D> kCapsuleCollider2D("CapsuleCollider2D", &CapsuleCollider2D::Reflect);
ComponentType<PolygonCollider2D> kPolygonCollider2D("PolygonCollider2D", &PolygonCollider2D::Reflect);
ComponentType<EdgeCollider2D> kEdgeCollider2D("EdgeCollider2D", &EdgeCollider2D::Reflect);
}  // namespace

}  // namespace engine
