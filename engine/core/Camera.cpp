/*
 * Keeps a list of enabled cameras in the order they were enabled, and converts points between
 * screen pixels, viewport fractions (0 to 1) and the world. Screen conversions go through the
 * viewport ones, which rest on orthographicSize as half the visible height and on the aspect of
 * the render target or screen. The Screen functions read and write the sizes held by the runtime.
 */
#include "engine/core/Camera.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {
// A function-local static is built on first use, so the list exists whenever the first camera
// enables itself.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> list;
  return list;
}
ComponentType<Camera> kCamera("Camera", &Camera::Reflect);
}  // namespace

void Camera::Reflect(Fields<Camera>& f) {
  f("orthographicSize", &Camera::orthographicSize);
  f("orthographic", &Camera::orthographic);
  f("depth", &Camera::depth);
  f("backgroundColor", &Camera::backgroundColor);
  f("clearColor", &Camera::clearColor);
  f("cullingMask", &Camera::cullingMask);
}

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Enabled()) {
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::allCameras() {
  // Sorts a copy: main() depends on the enable order of the shared list. The stable sort keeps
  // cameras of equal depth in that order too.
  auto v = Enabled();
  std::stable_sort(v.begin(), v.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return v;
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }
float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

float Camera::worldPerPixel() const {
  int h = pixelHeight();
  // With orthographicSize 5 and a height of 1000 pixels, 10 world units span the height, so a
  // pixel is 0.01 units.
  return h > 0 ? 2.0f * orthographicSize / static_cast<float>(h) : 0.0f;
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  float h = orthographicSize;
  // Viewport 0.5 is the camera's centre. With size 5 and aspect 2, viewport (1, 0.5) gives local
  // (10, 0), which is then rotated and moved into the world.
  Vec3 local{(v.x - 0.5f) * 2.0f * h * aspect(), (v.y - 0.5f) * 2.0f * h, v.z};
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
  float h = orthographicSize;
  Vec3 local = transform().rotation().Inverse() * (w - transform().position());
  float a = aspect();
  // A zero-sized view would divide by zero, so the point lands at the centre, 0.5, instead.
  return {h > 0 && a > 0 ? local.x / (2.0f * h * a) + 0.5f : 0.5f, h > 0 ? local.y / (2.0f * h) + 0.5f : 0.5f,
          local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  float w = static_cast<float>(pixelWidth()), hgt = static_cast<float>(pixelHeight());
  return ViewportToWorldPoint({w > 0 ? s.x / w : 0.5f, hgt > 0 ? s.y / hgt : 0.5f, s.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

int Screen::width() { return Runtime::Get().screenWidth; }
int Screen::height() { return Runtime::Get().screenHeight; }
float Screen::dpi() { return Runtime::Get().screenDpi; }
Rect Screen::safeArea() {
  Runtime& rt = Runtime::Get();
  // An unset or empty safe area means the whole screen.
  if (rt.safeArea.width <= 0 || rt.safeArea.height <= 0)
    return {0, 0, static_cast<float>(rt.screenWidth), static_cast<float>(rt.screenHeight)};
  return rt.safeArea;
}
void Screen::SetSize(int w, int h) {
  Runtime::Get().screenWidth = std::max(1, w);
  Runtime::Get().screenHeight = std::max(1, h);
}
void Screen::SetDpi(float dpi) { Runtime::Get().screenDpi = dpi; }
void Screen::SetSafeArea(Rect r) { Runtime::Get().safeArea = r; }

}  // namespace engine
