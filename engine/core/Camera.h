// An orthographic camera: what part of the world reaches the screen or a render target.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Anything a camera can draw into other than the screen (render textures).
class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

class Camera : public Component {
 public:
  float orthographicSize = 5;
  bool orthographic = true;
  float depth = 0;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  bool clearColor = true;         // false: draw over what is there
  int cullingMask = -1;           // layers drawn
  std::shared_ptr<RenderTarget> targetTexture;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  static void Reflect(class Fields<Camera>& f);

  // The first enabled camera tagged "MainCamera", else the first enabled camera.
  static Camera* main();
  static std::vector<Camera*> allCameras();  // sorted by depth

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // Screen points: pixels with origin bottom-left; z of the result is the
  // point's distance along the view direction.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  // World size of one pixel.
  float worldPerPixel() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
