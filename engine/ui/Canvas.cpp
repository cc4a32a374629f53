/*
 * Places root canvases over the screen, works out their scale and combines the canvas groups above
 * an object. A canvas registers with UISystem while enabled, and UISystem calls UpdatePlacement
 * again before layout and raycasts. Scale comes from the topmost canvas, so nested canvases share
 * one factor. When the screen changes, the last stored rectangle lets the children be reflowed.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
ComponentType<Canvas> kCanvas("Canvas", &Canvas::Reflect);
ComponentType<CanvasScaler> kScaler("CanvasScaler", &CanvasScaler::Reflect);
ComponentType<CanvasGroup> kGroup("CanvasGroup", &CanvasGroup::Reflect);
}  // namespace

void Canvas::Reflect(Fields<Canvas>& f) {
  f("sortingOrder", &Canvas::sortingOrder);
  f("overrideSorting", &Canvas::overrideSorting);
}

void CanvasScaler::Reflect(Fields<CanvasScaler>& f) {
  f("uiScaleMode", &CanvasScaler::uiScaleMode);
  f("referenceResolution", &CanvasScaler::referenceResolution);
  f("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  f("scaleFactor", &CanvasScaler::scaleFactor);
}

void CanvasGroup::Reflect(Fields<CanvasGroup>& f) {
  f("alpha", &CanvasGroup::alpha);
  f("interactable", &CanvasGroup::interactable);
  f("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  f("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Blends the width and height ratios in log space, so doubling and halving weigh the same. A
// 2160x1920 screen against 1080x1920 gives lw = 1 and lh = 0; a match of 0.5 yields 2^0.5, about
// 1.41, while 0 yields 2 and 1 yields 1. Unusable sizes fall back to 1, which keeps a zero scale
// out of the division in canvasSize.
float CanvasScaler::ComputeScale(int w, int h) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
  float lw = std::log2(static_cast<float>(w) / referenceResolution.x);
  float lh = std::log2(static_cast<float>(h) / referenceResolution.y);
  float m = Mathf::Clamp01(matchWidthOrHeight);
  return std::pow(2.0f, lw + (lh - lw) * m);
}

bool Canvas::isRootCanvas() const {
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// Keeps climbing after the first match, so the topmost canvas wins, or this one if none is above
// it.
Canvas* Canvas::rootCanvas() const {
  Canvas* found = const_cast<Canvas*>(this);
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (auto* c = p->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (auto* s = root->gameObject().GetComponent<CanvasScaler>()) return s->ComputeScale(Screen::width(), Screen::height());
  return 1.0f;
}

Vec2 Canvas::canvasSize() const {
  float sf = scaleFactor();
  return {static_cast<float>(Screen::width()) / sf, static_cast<float>(Screen::height()) / sf};
}

void Canvas::UpdatePlacement() {
  if (!isRootCanvas()) return;
  float sf = scaleFactor();
  Transform& t = transform();
  Vec3 want{static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2, 0};
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  Rect before = rt ? rt->rect() : Rect{};
  // A root canvas may still sit under a plain object. It is detached so that the local values set
  // below are screen values.
  if (t.parent()) t.SetParent(nullptr, false);
  // Values are written only when they differ, as this runs often and usually finds nothing to
  // change.
  if (t.localPosition() != want) t.set_localPosition(want);
  if (t.localScale() != Vec3(sf, sf, 1)) t.set_localScale({sf, sf, 1});
  if (t.localEulerAngles() != Vec3()) t.set_localEulerAngles({});
  if (rt) {
    // The pivot is set before the rectangle is read, matching the position at the screen's centre.
    rt->pivot = {0.5f, 0.5f};
    // The canvas's rectangle follows the screen; children keep their anchored places.
    Rect after = rt->rect();
    if (lastRect_ != after) {
      // The first placement has no earlier rectangle to reflow from, so it is just recorded.
      if (hasLast_) rt->ReflowChildren(lastRect_);
      lastRect_ = after;
      hasLast_ = true;
    }
    (void)before;
  }
}

void Canvas::OnEnable() {
  RectOf(gameObject());
  UpdatePlacement();
  UISystem::Get().Register(this);
}

void Canvas::OnDisable() {
  // Find gives null once the runtime is gone, so a canvas disabled during shutdown does not reach
  // for it.
  if (UISystem* s = UISystem::Find()) s->Unregister(this);
}

// Starts at the object itself and climbs. Alphas multiply, so two groups at 0.5 give 0.25, while
// one false flag is enough to switch that flag off.
GroupState GroupStateOf(const SceneObject& o) {
  GroupState g;
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    if (auto* cg = t->gameObject().GetComponent<CanvasGroup>(); cg && cg->enabled()) {
      g.alpha *= cg->alpha;
      g.interactable = g.interactable && cg->interactable;
      g.blocksRaycasts = g.blocksRaycasts && cg->blocksRaycasts;
      // The group that ignores its parents still counts itself; the climb stops after it. A
      // disabled group is skipped along with this setting.
      if (cg->ignoreParentGroups) break;
    }
  }
  return g;
}

}  // namespace engine
