/*
 * Derives a UI element's rectangle from its anchors, pivot and sizeDelta and its parent's
 * rectangle. Sizes are computed on demand by climbing to the root canvas, while the position lives
 * in the Transform's local position. The anchored position is worked out from that, so code that
 * changes a rectangle must capture the old one first and then reflow the children.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
ComponentType<RectTransform> kRect("RectTransform", &RectTransform::Reflect);
}

void RectTransform::Reflect(Fields<RectTransform>& f) {
  f("anchorMin", &RectTransform::anchorMin);
  f("anchorMax", &RectTransform::anchorMax);
  f("pivot", &RectTransform::pivot);
  f("sizeDelta", &RectTransform::sizeDelta);
  f.Property<Vec2>(
      "anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, const Vec2& p) { r.set_anchoredPosition(p); });
}

void RectTransform::Awake() {}

RectTransform* RectTransform::parentRectTransform() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  if (RectTransform* p = parentRectTransform()) return p->rect();
  // A top element with no rect parent: a canvas fills the screen at its scale.
  if (auto* c = gameObject().GetComponent<Canvas>()) {
    Vec2 s = c->canvasSize();
    return {-s.x / 2, -s.y / 2, s.x, s.y};
  }
  // With neither a parent rectangle nor a canvas, the anchors add nothing and sizeDelta alone
  // gives the size.
  return {0, 0, 0, 0};
}

Rect RectTransform::rect() const {
  // A root canvas takes its size from the canvas; its anchors and sizeDelta are ignored.
  if (auto* c = gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) {
    Vec2 s = c->canvasSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
  }
  Rect p = parentRect();
  // Stretched anchors make sizeDelta a difference from the parent: anchors 0 to 1, a parent 400
  // wide and sizeDelta.x -20 give 380.
  float w = (anchorMax.x - anchorMin.x) * p.width + sizeDelta.x;
  float h = (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

// Finds the point between the two anchors at the pivot's fraction. For a parent from -200 to 200,
// anchors 0 and 1 and pivot 0.25 give x = -100.
Vec2 RectTransform::AnchorReference(const Rect& p) const {
  Vec2 amin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
  Vec2 amax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
  return {amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
}

Vec2 RectTransform::anchoredPosition() const {
  Vec3 lp = transform().localPosition();
  Vec2 ref = AnchorReference(parentRect());
  return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::set_anchoredPosition(Vec2 p) {
  Vec2 ref = AnchorReference(parentRect());
  Vec3 lp = transform().localPosition();
  transform().set_localPosition({p.x + ref.x, p.y + ref.y, lp.z});
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Must be read before the anchors change, because it is computed from them.
  Vec2 ap = anchoredPosition();
  Rect old = rect();
  anchorMin = min;
  anchorMax = max;
  set_anchoredPosition(ap);
  ReflowChildren(old);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect old = rect();
  Rect p = parentRect();
  if (axis == 0) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * p.width;
  else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * p.height;
  ReflowChildren(old);
}

// Recovers each child's anchored position from the old rectangle, then applies it to the new one.
// If a centred-pivot parent grows from 200 to 300 wide, the reference of a right-anchored child
// moves from 100 to 150, so a child at x 90 goes to 140.
void RectTransform::ReflowChildren(Rect oldRect) {
  Rect now = rect();
  if (now == oldRect) return;
  for (Transform* c : transform().children()) {
    auto* rt = c->gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    Rect childOld = rt->rect();
    // The child's anchored position relative to the old rectangle stays.
    Vec2 oldRef = rt->AnchorReference(oldRect);
    Vec3 lp = c->localPosition();
    Vec2 ap{lp.x - oldRef.x, lp.y - oldRef.y};
    Vec2 newRef = rt->AnchorReference(now);
    c->set_localPosition({ap.x + newRef.x, ap.y + newRef.y, lp.z});
    rt->ReflowChildren(childOld);
  }
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = rect();
  const Transform& t = transform();
  out[0] = t.TransformPoint({r.x, r.y, 0});
  out[1] = t.TransformPoint({r.x, r.y + r.height, 0});
  out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

// Takes the extremes of all four corners because rotation can make any of them the outermost.
Rect RectTransform::ScreenRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  float minx = c[0].x, maxx = c[0].x, miny = c[0].y, maxy = c[0].y;
  for (int i = 1; i < 4; ++i) {
    minx = std::min(minx, c[i].x);
    maxx = std::max(maxx, c[i].x);
    miny = std::min(miny, c[i].y);
    maxy = std::max(maxy, c[i].y);
  }
  return {minx, miny, maxx - minx, maxy - miny};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
  Vec3 l = transform().InverseTransformPoint({screen.x, screen.y, 0});
  return {l.x, l.y};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 l = ScreenToLocal(screen);
  Rect r = rect();
  return l.x >= r.x && l.x <= r.x + r.width && l.y >= r.y && l.y <= r.y + r.height;
}

// An added RectTransform starts with the class defaults: 100x100, anchored to the parent's centre.
RectTransform& RectOf(SceneObject& o) {
  if (auto* r = o.GetComponent<RectTransform>()) return *r;
  return *o.AddComponent<RectTransform>();
}

}  // namespace engine
