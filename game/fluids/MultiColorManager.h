// Metaball rendering: the drops drawn by an effect camera into a screen-size buffer and
// shown on a quad through the fluid material; the colour schemes, outline colour and
// sorting handed from spawners to that rig.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

class MetaballParticleClass;

// The effect rig of a scene ("1-EffectCamera" with its "EffectQuad", and "0-BGCamera"),
// kept in step with the main camera.
class FluidRig : public engine::Component {
 public:
  // Layers the effect camera draws and the main camera leaves out: the drops'.
  static int DropMask();
  // Builds the rig from "Hydrel/FluidRig" when the scene has none.
  static void Ensure();
  // A refracting fluid reads the background: switches the background camera on.
  static void NeedBackground();

  // Size of the effect buffers against the screen: the drops are soft blobs, so a
  // coarser buffer, stretched back over the screen, looks the same at a quarter of the
  // pixels drawn and composited.
  float bufferScale = 1;
  // The scale of the rig above `t` (1 without one).
  static float BufferScaleFor(const engine::Transform& t);

  void LateUpdate() override;
};

// The quad that shows the effect buffer; rebuilds the buffers at start and whenever the
// effect camera has lost its target.
class ResizeQuadEffectController : public engine::Component {
 public:
  static engine::Ref<ResizeQuadEffectController> instance;
  bool FlipTexture = false;
  engine::Ref<engine::SceneObject> effectCamera;
  engine::Ref<engine::SceneObject> backgroundCamera;

  void Awake() override;
  void Start() override { RebuildRenderTexturesAll(); }
  void Update() override;
  void LateUpdate() override { FitToCamera(); }
  void OnDestroy() override;

  void AboutToRebuildAll();
  static void RebuildTextures(int flipTex = -1);
  void RebuildRenderTexturesAll();
  void SetSorting(int id = 0);
  // The quad covers the effect camera's view.
  void FitToCamera();

  const std::shared_ptr<engine::RenderTexture>& effectTexture() const { return effectTex_; }
  const std::shared_ptr<engine::RenderTexture>& backgroundTexture() const { return bgTex_; }

 private:
  engine::Material* QuadMaterial() const;
  std::shared_ptr<engine::RenderTexture> effectTex_, bgTex_;
};

// The same on a mesh of its own.
class ResizeMeshEffectController : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> effectCamera;
  engine::Ref<engine::SceneObject> backgroundCamera;

  void Start() override { RebuildRenderTexturesAll(); }
  void Update() override;
  void OnDestroy() override;
  void RebuildRenderTexturesAll();

 private:
  std::shared_ptr<engine::RenderTexture> effectTex_, bgTex_;
};

namespace Hydrel {

class MultiColorManager : public engine::Component {
 public:
  static engine::Ref<MultiColorManager> instance;
  std::vector<engine::Color> _arrayColors;
  std::vector<float> _arrayCutOffStroke;
  engine::Ref<engine::Camera> fresnelCamera;
  engine::Ref<ResizeQuadEffectController> quadEffect;
  std::vector<engine::Ref<MetaballParticleClass>> _allparticles;

  static void Initialize(engine::Color c);
  static void SetFresnelColor(engine::Color StrokeColor);
  static void SetSorting(int sortingID);
  static void SetColorScheme(int scheme, engine::Material* material, engine::Color fillColor,
                             engine::Color strokeColor, float AlphaCutoff, float AlphaStroke);
  static std::vector<MetaballParticleClass*> GetAllParticles();
  void fetchAllParticles();

  void OnDestroy() override;
};

// A camera post-step: the background copied, then the drops cut out over it.
class MetaballCameraEffect : public engine::CameraImageEffect {
 public:
  std::shared_ptr<engine::Material> cutOutMaterial;
  engine::Ref<engine::Camera> bgCamera;
  std::shared_ptr<engine::RenderTexture> bgTargetTexture;

  void OnEnable() override { Restart(); }
  void Start() override;
  void OnDisable() override;
  void Restart();
  void OnRenderImage(engine::RenderTexture& source, engine::DrawTarget& destination) override;
};

}  // namespace Hydrel
