// Physics2D: settings, stepping by hand, the layer matrix and the queries.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// ---------------------------------------------------------------- filter

bool ContactFilter2D::IsFilteringTrigger(const Collider2D& c) const { return !useTriggers && c.isTrigger(); }

// Shifts the layer's bit down to bit 0: layer 3 with mask 8 gives 1 and is kept, with mask 4 it
// gives 0 and is filtered. The `& 31` keeps the shift in range, and the unsigned cast makes a mask
// with bit 31 set shift in zeros.
bool ContactFilter2D::IsFilteringLayerMask(const SceneObject& o) const {
  return useLayerMask && !((static_cast<unsigned>(layerMask) >> (o.layer() & 31)) & 1u);
}

// Both limits are inclusive: an object exactly at minDepth or maxDepth is kept.
bool ContactFilter2D::IsFilteringDepth(const SceneObject& o) const {
  if (!useDepth) return false;
  float z = o.transform().position().z;
  return z < minDepth || z > maxDepth;
}

// Trigger state is read from the collider, layer and depth from its scene object. One failed test
// is enough to leave it out.
bool ContactFilter2D::Accepts(const Collider2D& c) const {
  return !IsFilteringTrigger(c) && !IsFilteringLayerMask(c.gameObject()) && !IsFilteringDepth(c.gameObject());
}

// ---------------------------------------------------------------- queries

namespace {
constexpr float kMaxCast = 1e5f;  // "infinite" casts stop here

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
// The fixture's user data carries the collider's address. It can be null, so Candidates and
// RayCollector test the result before using it.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Negative and NaN distances become 0, which leaves only what the start position touches. Infinity
// becomes kMaxCast, so that origin + dir * length stays finite.
float CastLength(float distance) {
  if (std::isnan(distance) || distance < 0) return 0;
  return std::min(distance, kMaxCast);
}

// `fraction` is the share of the cast length travelled before the hit, from 0 to 1. Finish turns
// it into a distance.
struct Hit {
  Collider2D* collider;
  Vec2 point, normal;
  float fraction;
};
}  // namespace

// One query: the world synced, each collider reported once.
class QueryRunner {
 public:
  // Syncing first lets the query see the world's current state. The new stamp then marks colliders
  // as seen without clearing marks left by earlier queries; 0 is skipped when the counter wraps,
  // so no query runs with it.
  explicit QueryRunner(PhysicsWorld& w) : w_(w) {
    w.Sync();
    stamp_ = ++w.queryStamp_;
    if (stamp_ == 0) stamp_ = ++w.queryStamp_;
  }
  b2World& world() { return *w_.world_; }
  bool startInColliders() const { return w_.queriesStartInColliders; }

  // Keeps the nearest hit for each collider, as one may have several fixtures or children. Hits at
  // 0.4 and then 0.2 leave 0.2; on a tie the first one found stays.
  void AddHit(Collider2D* c, Vec2 point, Vec2 normal, float fraction) {
    for (Hit& h : hits_)
      if (h.collider == c) {
        if (fraction < h.fraction) h = {c, point, normal, fraction};
        return;
      }
    hits_.push_back({c, point, normal, fraction});
  }
  // True the first time a collider is seen in this query.
  bool First(Collider2D* c) {
    if (c->queryStamp_ == stamp_) return false;
    // Marks the collider as a side effect, so call this only once an overlap is certain. Otherwise
    // a fixture that misses would hide a later one that hits.
    c->queryStamp_ = stamp_;
    return true;
  }

  // Sorts nearest first, keeps one hit if asked, and appends to `out`, which the caller must have
  // cleared. With fraction 0.25 and length 20, distance is 5 and centroid is origin + dir * 5.
  int Finish(std::vector<RaycastHit2D>& out, float length, Vec2 origin, Vec2 dir, bool firstOnly) {
    std::stable_sort(hits_.begin(), hits_.end(), [](const Hit& a, const Hit& b) { return a.fraction < b.fraction; });
    if (firstOnly && hits_.size() > 1) hits_.resize(1);
    for (const Hit& h : hits_) {
      RaycastHit2D r;
      r.collider = h.collider;
      Rigidbody2D* rb = h.collider->body_;
      r.rigidbody = rb;
      // A collider attached to a body reports the body's transform, which may belong to another
      // object; without a body it reports its own.
      r.transform = rb ? &rb->transform() : &h.collider->transform();
      r.point = h.point;
      r.normal = h.normal;
      r.fraction = h.fraction;
      r.distance = h.fraction * length;
      // Where the cast shape's origin stands at the moment of the hit. For a ray this is the hit
      // point itself, give or take rounding.
      r.centroid = origin + dir * r.distance;
      out.push_back(std::move(r));
    }
    return static_cast<int>(hits_.size());
  }

 private:
  PhysicsWorld& w_;
  unsigned stamp_ = 0;
  std::vector<Hit> hits_;
};

namespace {

template <class Fn>
class FixtureQuery final : public b2QueryCallback {
 public:
  explicit FixtureQuery(Fn fn) : fn_(fn) {}
  bool ReportFixture(b2Fixture* f) override {
    fn_(f);
    // Returning true tells Box2D to go on; false would end the search at the first fixture.
    return true;
  }

 private:
  Fn fn_;
};
template <class Fn>
void QueryBox(b2World& world, const b2AABB& box, Fn fn) {
  FixtureQuery<Fn> q(fn);
  world.QueryAABB(&q, box);
}

// Fixtures that pass the filter, found in a box.
std::vector<b2Fixture*> Candidates(b2World& world, const b2AABB& box, const ContactFilter2D& filter) {
  // Box2D compares enlarged bounding boxes here, so a fixture in this list is only a possible hit
  // and callers must test the real shape. A chain is reported once for each child whose box
  // matches, so the same fixture can appear repeatedly; First and AddHit absorb that.
  std::vector<b2Fixture*> out;
  QueryBox(world, box, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (c && filter.Accepts(*c)) out.push_back(f);
  });
  return out;
}

// Gives the point a little width, so rounding at a box edge does not lose a fixture before the
// exact TestPoint.
b2AABB PointBox(Vec2 p) {
  b2AABB box;
  box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
  box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
  return box;
}

// Colliders holding a point, as zero-distance hits.
void StartInside(QueryRunner& q, Vec2 origin, Vec2 dir, const ContactFilter2D& filter) {
  // Box2D's ray cast does not report a solid shape that holds the ray's start, so those are found
  // separately. There is no surface to take a normal from, so the hit faces back along the ray.
  for (b2Fixture* f : Candidates(q.world(), PointBox(origin), filter))
    if (f->TestPoint(ToB2(origin))) q.AddHit(ColliderOf(f), origin, -dir, 0);
}

// Box2D calls this in no fixed order and the return value steers the rest of the cast: -1 ignores
// the fixture, a fraction shortens the ray to that point, and 1 keeps its full length.
class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(QueryRunner& q, const ContactFilter2D& filter, bool firstOnly)
      : q_(q), filter_(filter), firstOnly_(firstOnly) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(f);
    if (!c || !filter_.Accepts(*c)) return -1;  // look through it
    q_.AddHit(c, FromB2(point), FromB2(normal), fraction);
    // Shortening the ray means later reports can only be nearer, which is enough when just the
    // first hit is wanted. Collecting all hits needs the full length.
    return firstOnly_ ? fraction : 1.0f;
  }

 private:
  QueryRunner& q_;
  const ContactFilter2D& filter_;
  bool firstOnly_;
};

int RayQuery(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter,
             std::vector<RaycastHit2D>& out, bool firstOnly) {
  // Cleared before the input checks, so a rejected query leaves no results from an earlier call.
  out.clear();
  if (!Finite(origin) || !Finite(direction)) return 0;
  QueryRunner q(PhysicsWorld::Get());
  Vec2 dir = direction.normalized();
  float length = CastLength(distance);
  if (q.startInColliders()) StartInside(q, origin, dir, filter);
  // Box2D asserts on a ray without length, so a zero distance or direction skips the cast and
  // leaves only the hits from StartInside.
  if (length > 0 && dir.sqrMagnitude() > 0) {
    RayCollector rc(q, filter, firstOnly);
    Vec2 end = origin + dir * length;
    q.world().RayCast(&rc, ToB2(origin), ToB2(end));
  }
  return q.Finish(out, length, origin, dir, firstOnly);
}

// Sweeps `shape` (placed at `start`) along dir for `length`.
int ShapeQuery(const b2Shape& shape, const b2Transform& start, Vec2 direction, float distance,
               const ContactFilter2D& filter, std::vector<RaycastHit2D>& out, bool firstOnly) {
  out.clear();
  if (!Finite(FromB2(start.p)) || !Finite(direction)) return 0;
  QueryRunner q(PhysicsWorld::Get());
  Vec2 dir = direction.normalized();
  // Without a direction there is nothing to sweep, so only shapes overlapping the start position
  // can be reported.
  float length = dir.sqrMagnitude() > 0 ? CastLength(distance) : 0.0f;
  Vec2 translation = dir * length;
  b2AABB box;
  shape.ComputeAABB(&box, start, 0);
  b2AABB swept = box;
  // Stretches the start box over the whole path. A translation of (-3, 2) moves the lower x by -3
  // and the upper y by 2, leaving the other two sides in place.
  swept.lowerBound += ToB2(Vec2{std::min(0.0f, translation.x), std::min(0.0f, translation.y)});
  swept.upperBound += ToB2(Vec2{std::max(0.0f, translation.x), std::max(0.0f, translation.y)});

  for (b2Fixture* f : Candidates(q.world(), swept, filter)) {
    Collider2D* c = ColliderOf(f);
    const b2Shape* fs = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int child = 0; child < fs->GetChildCount(); ++child) {
      // A child overlapping at the start is settled here and never swept: it is a hit at distance
      // 0, or is passed over when the world setting is off. Other children of the same fixture,
      // such as further links of a chain, can still be hit.
      if (b2TestOverlap(fs, child, &shape, 0, xf, start)) {
        if (!q.startInColliders()) continue;
        // Already inside at the start: a hit at distance 0 at the nearest point.
        b2DistanceInput in;
        in.proxyA.Set(fs, child);
        in.proxyB.Set(&shape, 0);
        in.transformA = xf;
        in.transformB = start;
        in.useRadii = false;
        b2SimplexCache cache;
        // b2Distance reads the cache before filling it. A count of 0 says there is no earlier
        // result to start from, and the struct does not set it by itself.
        cache.count = 0;
        b2DistanceOutput d;
        b2Distance(&d, &cache, &in);
        q.AddHit(c, FromB2(d.pointA), -dir, 0);
        continue;
      }
      if (length <= 0) continue;
      b2ShapeCastInput in;
      in.proxyA.Set(fs, child);
      in.proxyB.Set(&shape, 0);
      in.transformA = xf;
      in.transformB = start;
      // Only the query shape moves; the fixture is held still. The resulting lambda is a share of
      // this translation, so it serves directly as the hit's fraction: 0.5 over a length of 10 is
      // a distance of 5.
      in.translationB = ToB2(translation);
      b2ShapeCastOutput o;
      if (b2ShapeCast(&o, &in) && o.lambda >= 0 && o.lambda <= 1)
        q.AddHit(c, FromB2(o.point), FromB2(o.normal), o.lambda);
    }
  }
  b2Vec2 origin = start.p;
  return q.Finish(out, length, FromB2(origin), dir, firstOnly);
}

// SetAsBox takes half sizes, so a size of (2, 1) passes 1 and 0.5. Negative sizes count as
// positive, and a zero side becomes a thin sliver because Box2D needs a polygon with area.
// Clearing the radius removes the skin Box2D puts round polygons, so the box is tested at its true
// size.
b2PolygonShape QueryBoxShape(Vec2 size) {
  b2PolygonShape s;
  s.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-4f), std::max(std::fabs(size.y) * 0.5f, 1e-4f));
  s.m_radius = 0;
  return s;
}

// Negative, NaN and infinite radii become 0, which makes the circle act as a point.
b2CircleShape QueryCircleShape(float radius) {
  b2CircleShape s;
  s.m_p = {0, 0};
  s.m_radius = std::isfinite(radius) ? std::max(radius, 0.0f) : 0.0f;
  return s;
}

// An angle that is not finite counts as no rotation. The position is passed on unchecked:
// ShapeQuery checks it afterwards, and the overlap methods check before calling.
b2Transform At(Vec2 p, float degrees) {
  b2Transform xf;
  xf.Set(ToB2(p), std::isfinite(degrees) ? degrees * kDeg2Rad : 0.0f);
  return xf;
}

// Colliders overlapping `shape` at `xf`; `skip` is left out.
int OverlapShape(QueryRunner& q, const b2Shape& shape, const b2Transform& xf, const ContactFilter2D& filter,
                 const Collider2D* skip, std::vector<Collider2D*>& out) {
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  // Counts only what this call adds, since `out` is appended to and not cleared here.
  int n = 0;
  for (b2Fixture* f : Candidates(q.world(), box, filter)) {
    Collider2D* c = ColliderOf(f);
    if (c == skip) continue;
    const b2Shape* fs = f->GetShape();
    for (int child = 0; child < fs->GetChildCount(); ++child)
      if (b2TestOverlap(fs, child, &shape, 0, f->GetBody()->GetTransform(), xf)) {
        // Asked only after a real overlap, so a collider with several overlapping fixtures is
        // added once.
        if (q.First(c)) {
          out.push_back(c);
          ++n;
        }
        // One overlapping child settles the fixture; testing the rest could add nothing.
        break;
      }
  }
  return n;
}

// Used by the overloads that take a plain layer mask. Only they follow the world's
// queriesHitTriggers setting; overloads taking a ContactFilter2D go by the filter's own
// useTriggers.
ContactFilter2D MaskFilter(int layerMask) {
  ContactFilter2D f;
  f.useTriggers = PhysicsWorld::Get().queriesHitTriggers;
  f.SetLayerMask(layerMask);
  return f;
}

Collider2D* FirstOf(const std::vector<Collider2D*>& v) { return v.empty() ? nullptr : v.front(); }
// A miss comes back as a default-built hit, so callers get a value either way.
RaycastHit2D FirstOf(const std::vector<RaycastHit2D>& v) { return v.empty() ? RaycastHit2D{} : v.front(); }

}  // namespace

// ---------------------------------------------------------------- settings

void Physics2D::SetStaysReported(Collider2D& c, bool reported) {
  // Only colliders that are switched off are recorded, by instance ID, so switching reports back
  // on means erasing the entry.
  if (reported) PhysicsWorld::Get().quietStays_.erase(c.GetInstanceID());
  else PhysicsWorld::Get().quietStays_.insert(c.GetInstanceID());
}
bool Physics2D::StaysReported(const Collider2D& c) { return PhysicsWorld::Get().StaysWanted(&c); }

Vec2 Physics2D::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics2D::set_gravity(Vec2 g) { PhysicsWorld::Get().set_gravity(g); }
bool Physics2D::autoSimulation() { return PhysicsWorld::Get().autoSimulation; }
void Physics2D::set_autoSimulation(bool on) { PhysicsWorld::Get().autoSimulation = on; }
bool Physics2D::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics2D::set_queriesHitTriggers(bool on) { PhysicsWorld::Get().queriesHitTriggers = on; }
bool Physics2D::queriesStartInColliders() { return PhysicsWorld::Get().queriesStartInColliders; }
void Physics2D::set_queriesStartInColliders(bool on) { PhysicsWorld::Get().queriesStartInColliders = on; }
int Physics2D::velocityIterations() { return PhysicsWorld::Get().velocityIterations; }
// At least one solver pass is kept, whatever is asked for; the position count below has the same
// floor.
void Physics2D::set_velocityIterations(int n) { PhysicsWorld::Get().velocityIterations = std::max(1, n); }
int Physics2D::positionIterations() { return PhysicsWorld::Get().positionIterations; }
void Physics2D::set_positionIterations(int n) { PhysicsWorld::Get().positionIterations = std::max(1, n); }

bool Physics2D::Simulate(float step) {
  PhysicsWorld& w = PhysicsWorld::Get();
  // Stepping by hand is refused while the runtime steps the world, since both together would
  // advance it twice.
  if (w.autoSimulation) {
    Log::Warning("Physics2D.Simulate: automatic simulation is on, the runtime steps the world");
    return false;
  }
  // Written as !(step > 0) so that NaN is refused along with zero and negative steps; the second
  // test refuses infinity.
  if (!(step > 0) || !std::isfinite(step)) return false;
  w.Step(step);
  return true;
}

void Physics2D::SyncTransforms() { PhysicsWorld::Get().Sync(); }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  // A layer outside 0 to 31 is reported as not ignored, and the world is not asked about it.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !PhysicsWorld::Get().LayersCollide(a, b);
}
int Physics2D::GetLayerCollisionMask(int layer) { return PhysicsWorld::Get().LayerMask(layer); }
void Physics2D::SetLayerCollisionMask(int layer, int mask) { PhysicsWorld::Get().SetLayerMask(layer, mask); }
void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
  PhysicsWorld::Get().IgnoreCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
  return PhysicsWorld::Get().IsIgnored(a, b);
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) { return a.IsTouching(b); }
bool Physics2D::IsTouchingLayers(const Collider2D& c, int mask) { return c.IsTouchingLayers(mask); }

// ---------------------------------------------------------------- rays

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  // The final `true` lets the ray shrink to its nearest hit, so the list holds one entry at most.
  RayQuery(origin, direction, distance, MaskFilter(layerMask), hits, true);
  return FirstOf(hits);
}

int Physics2D::Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                       float distance) {
  // Returns one hit per collider, nearest first, and the count equals the size of `results`.
  return RayQuery(origin, direction, distance, filter, results, false);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  RayQuery(origin, direction, distance, MaskFilter(layerMask), hits, false);
  return hits;
}

RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, int layerMask) {
  // The direction need not have length 1, as RayQuery normalises it; the length is passed
  // separately. From (0,0) to (3,4) the ray runs 5 units along (0.6, 0.8). Equal ends give length
  // 0, which finds only colliders holding that point.
  return Raycast(start, end - start, (end - start).magnitude(), layerMask);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vec2 start, Vec2 end, int layerMask) {
  return RaycastAll(start, end - start, (end - start).magnitude(), layerMask);
}

// ---------------------------------------------------------------- casts

RaycastHit2D Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  b2PolygonShape box = QueryBoxShape(size);
  // The angle is fixed for the whole sweep: the box slides along the direction without turning.
  ShapeQuery(box, At(origin, angle), direction, distance, MaskFilter(layerMask), hits, true);
  return FirstOf(hits);
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                                int layerMask) {
  std::vector<RaycastHit2D> hits;
  b2PolygonShape box = QueryBoxShape(size);
  ShapeQuery(box, At(origin, angle), direction, distance, MaskFilter(layerMask), hits, false);
  return hits;
}

int Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, const ContactFilter2D& filter,
                       std::vector<RaycastHit2D>& results, float distance) {
  b2PolygonShape box = QueryBoxShape(size);
  return ShapeQuery(box, At(origin, angle), direction, distance, filter, results, false);
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  b2CircleShape circle = QueryCircleShape(radius);
  // The angle is 0 because a circle centred on its origin looks the same at any rotation.
  ShapeQuery(circle, At(origin, 0), direction, distance, MaskFilter(layerMask), hits, true);
  return FirstOf(hits);
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   int layerMask) {
  std::vector<RaycastHit2D> hits;
  b2CircleShape circle = QueryCircleShape(radius);
  ShapeQuery(circle, At(origin, 0), direction, distance, MaskFilter(layerMask), hits, false);
  return hits;
}

int Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, const ContactFilter2D& filter,
                          std::vector<RaycastHit2D>& results, float distance) {
  b2CircleShape circle = QueryCircleShape(radius);
  return ShapeQuery(circle, At(origin, 0), direction, distance, filter, results, false);
}

// ---------------------------------------------------------------- overlaps

int Physics2D::OverlapPoint(Vec2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
  results.clear();
  if (!Finite(point)) return 0;
  QueryRunner q(PhysicsWorld::Get());
  for (b2Fixture* f : Candidates(q.world(), PointBox(point), filter)) {
    Collider2D* c = ColliderOf(f);
    // TestPoint must come first: First marks the collider, and a fixture that merely shares the
    // bounding box must not use up that mark.
    if (f->TestPoint(ToB2(point)) && q.First(c)) results.push_back(c);
  }
  return static_cast<int>(results.size());
}

// Collects every match and returns the first in the order Box2D found them, which says nothing
// about distance or depth.
Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) { return FirstOf(OverlapPointAll(point, layerMask)); }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
  std::vector<Collider2D*> out;
  OverlapPoint(point, MaskFilter(layerMask), out);
  return out;
}

int Physics2D::OverlapBox(Vec2 point, Vec2 size, float angle, const ContactFilter2D& filter,
                          std::vector<Collider2D*>& results) {
  results.clear();
  // A position that is not finite gives an empty result before the world is synced or searched.
  if (!Finite(point)) return 0;
  QueryRunner q(PhysicsWorld::Get());
  b2PolygonShape box = QueryBoxShape(size);
  return OverlapShape(q, box, At(point, angle), filter, nullptr, results);
}

Collider2D* Physics2D::OverlapBox(Vec2 point, Vec2 size, float angle, int layerMask) {
  // As with OverlapPoint, the one returned is the first found, not the one nearest the centre.
  return FirstOf(OverlapBoxAll(point, size, angle, layerMask));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 point, Vec2 size, float angle, int layerMask) {
  std::vector<Collider2D*> out;
  OverlapBox(point, size, angle, MaskFilter(layerMask), out);
  return out;
}

int Physics2D::OverlapCircle(Vec2 point, float radius, const ContactFilter2D& filter,
                             std::vector<Collider2D*>& results) {
  results.clear();
  if (!Finite(point)) return 0;
  QueryRunner q(PhysicsWorld::Get());
  b2CircleShape circle = QueryCircleShape(radius);
  // No collider is skipped here: Candidates already drops fixtures without a collider, so a null
  // `skip` matches nothing.
  return OverlapShape(q, circle, At(point, 0), filter, nullptr, results);
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, int layerMask) {
  return FirstOf(OverlapCircleAll(point, radius, layerMask));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, int layerMask) {
  std::vector<Collider2D*> out;
  OverlapCircle(point, radius, MaskFilter(layerMask), out);
  return out;
}

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& results) {
  results.clear();
  if (!collider.Registered()) return 0;
  QueryRunner q(PhysicsWorld::Get());
  // Read only after the runner has synced the world, so the body, its transform and its fixtures
  // are taken in their synced state.
  if (!collider.b2body_) return 0;
  const b2Transform& xf = collider.b2body_->GetTransform();
  int n = 0;
  // Tests each child of each own fixture against the candidates near it. One stamp covers all
  // these rounds, so a collider touched by several own fixtures is still reported once.
  for (b2Fixture* own : collider.fixtures_) {
    const b2Shape* s = own->GetShape();
    for (int child = 0; child < s->GetChildCount(); ++child) {
      b2AABB box;
      s->ComputeAABB(&box, xf, child);
      for (b2Fixture* f : Candidates(q.world(), box, filter)) {
        Collider2D* c = ColliderOf(f);
        // Leaves out only the collider itself; others attached to the same body can still be
        // reported.
        if (c == &collider) continue;
        const b2Shape* fs = f->GetShape();
        for (int k = 0; k < fs->GetChildCount(); ++k)
          if (b2TestOverlap(fs, k, s, child, f->GetBody()->GetTransform(), xf)) {
            if (q.First(c)) {
              results.push_back(c);
              ++n;
            }
            break;
          }
      }
    }
  }
  return n;
}

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::span<Collider2D*> results) {
  std::vector<Collider2D*> all;
  OverlapCollider(collider, filter, all);
  // Fills only what fits and returns the number copied, not the number found: 3 overlaps with room
  // for 2 return 2. Entries past that count are left untouched.
  size_t n = std::min(all.size(), results.size());
  std::copy_n(all.begin(), n, results.begin());
  return static_cast<int>(n);
}

}  // namespace engine
