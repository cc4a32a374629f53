// Base of every component that draws in the world, and the sorting layers that order them.
//
// A camera draws the renderers on layers in its culling mask and between its near and far
// clip planes, by sorting layer (in the order of SortingLayer::SetLayers), then
// sortingOrder, then depth (farther from the camera first), then creation order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Raster.h"

namespace engine {

class SortingLayer {
 public:
  // Names in drawing order. "Default" (id 0) is added at the front when missing. A name
  // keeps its id across calls; new names get the next free id.
  static void SetLayers(const std::vector<std::string>& names);
  static std::vector<std::string> layers();
  // -1 for an unknown name / "" for an unknown id.
  static int NameToID(const std::string& name);
  static std::string IDToName(int id);
  // Drawing position of a layer (0 = first); unknown ids draw as "Default".
  static int GetLayerValueFromID(int id);
  static bool IsValid(int id);
};

// What a renderer draws with: the target and the camera's mapping into it.
struct RenderContext {
  DrawTarget target;
  const Camera* camera = nullptr;
  RasterAffine worldToRaster;    // world x-y to target pixels (y down)
  float pixelsPerUnit = 1;  // target pixels per world unit
  Mat4 worldToView;         // the camera's view (z along its forward)

  // Draws a local quad of a transform: corners from `rect` (local units, y up), texels from
  // `uv` (x, y = top-left), through the shading.
  void DrawLocalQuad(const Mat4& localToWorld, Rect rect, Rect uv, const Texture* tex, const Shading& sh,
                     bool flipX = false, bool flipY = false);
  // The raster corners of a transform's local rectangle (bottom-left, bottom-right,
  // top-right, top-left), mirrored through the origin by the flips.
  void LocalCorners(const Mat4& localToWorld, Rect rect, bool flipX, bool flipY, Vec2 corners[4]) const;
  // The pixels around raster points, with a margin for rims and filtering.
  static IRect PixelsAround(const Vec2* points, int count);
};

class Renderer : public Component {
 public:
  int sortingLayerID = 0;
  int sortingOrder = 0;
  // Null: the shared plain sprite material.
  std::shared_ptr<Material> sharedMaterial;
  // Cameras skip it (something else draws it, e.g. the UI).
  bool forceRenderingOff = false;

  std::string sortingLayerName() const;
  // An unknown name logs once and keeps the layer.
  void set_sortingLayerName(const std::string& name);

  // This renderer's own material, copied from the shared one on first use so changes
  // stay with it.
  Material* material();
  const Material* drawMaterial() const { return sharedMaterial ? sharedMaterial.get() : Material::Default().get(); }

  // Draws into the camera's target.
  virtual void Render(RenderContext& ctx) = 0;
  // Whether drawing this first would hide the whole target with opaque pixels (then the
  // camera need not clear).
  virtual bool CoversTargetOpaque(const RenderContext&) const { return false; }
  // The target pixels a Render would touch, when the renderer can tell without
  // drawing; a camera then draws it band by band (false: drawn whole, at once).
  virtual bool ScreenBounds(const RenderContext&, IRect&) const { return false; }

  void OnEnable() override;
  void OnDisable() override;
  ~Renderer() override;

  static void Reflect(Fields<Renderer>& f);

 private:
  bool ownMaterial_ = false;
  bool registered_ = false;
};

}  // namespace engine
