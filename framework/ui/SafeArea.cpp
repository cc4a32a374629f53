/*
 * Turns the safe area in pixels into anchors, which are fractions of the full screen. Awake finds
 * the rectangle and calls Refresh, which reads the area and applies it only when it differs from
 * LastSafeArea. Later screen changes take effect only when Refresh is called again.
 */
#include "framework/ui/SafeArea.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "framework/Build.h"
#include "framework/Format.h"

namespace {
engine::ComponentType<SafeArea> kSafeArea("SafeArea");
}  // namespace

void SafeArea::Awake() {
  Panel = GetComponent<engine::RectTransform>();
  Refresh();
}

void SafeArea::Refresh() {
  engine::Rect r = GetSafeArea();
  // LastSafeArea starts as all zeros, so the first real area always counts as a change.
  if (r != LastSafeArea) ApplySafeArea(r);
}

engine::Rect SafeArea::GetSafeArea() const {
  engine::Rect area = engine::Screen::safeArea();
  if (Zeph::Common::Build::IsEditor && Sim != SimDevice::None) {
    float w = static_cast<float>(engine::Screen::width());
    float h = static_cast<float>(engine::Screen::height());
    // Taller than wide picks the portrait entry; a square screen counts as landscape.
    const engine::Rect& n = NSA_iPhoneX[h > w ? 0 : 1];
    area = {n.x * w, n.y * h, n.width * w, n.height * h};
  }
  return area;
}

void SafeArea::ApplySafeArea(engine::Rect r) {
  LastSafeArea = r;
  int w = engine::Screen::width();
  int h = engine::Screen::height();
  if (engine::RectTransform* panel = Panel.get()) {
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // On a simulated portrait screen of 1125 by 2436 the anchors run from (0, 102/2436) to (1,
    // 2304/2436), about 0.042 to 0.946 in height.
    panel->SetAnchors({r.x / fw, r.y / fh}, {(r.x + r.width) / fw, (r.y + r.height) / fh});
  } else {
    engine::Log::Warning("[SafeArea] " + gameObject().name() + " has no RectTransform");
  }
  engine::Log::Info(
      Zeph::Format("New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
                   gameObject().name(), r.x, r.y, r.width, r.height, w, h));
}
