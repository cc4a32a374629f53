/*
 * Limits what is visible and pressable to the enabled masks among an object's ancestors. Both
 * functions climb from the parent, so a mask doesn't clip its own object; one intersects screen
 * bounding boxes, the other tests a point against each mask in turn.
 */
#include "engine/ui/Mask.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
ComponentType<Mask> kMask("Mask", &Mask::Reflect);
}

void Mask::Reflect(Fields<Mask>& f) { f("showMaskGraphic", &Mask::showMaskGraphic); }

Rect VisibleRect(const SceneObject& o) {
  float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
    auto* m = t->gameObject().GetComponent<Mask>();
    if (!m || !m->enabled()) continue;
    auto* rt = t->gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    Rect r = rt->ScreenRect();
    x0 = std::max(x0, r.x);
    y0 = std::max(y0, r.y);
    x1 = std::min(x1, r.x + r.width);
    y1 = std::min(y1, r.y + r.height);
  }
  // An untouched starting bound means no mask was found.
  if (x0 <= -1e9f) return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  // Masks that don't overlap give a zero size, not a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool ClippedByMask(const SceneObject& o, Vec2 screen) {
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
    auto* m = t->gameObject().GetComponent<Mask>();
    if (!m || !m->enabled()) continue;
    auto* rt = t->gameObject().GetComponent<RectTransform>();
    if (rt && !rt->ContainsScreenPoint(screen)) return true;
  }
  return false;
}

}  // namespace engine
