/*
 * Draws the fluid drops through a camera of their own into a buffer and shows that buffer on a
 * quad or mesh, with an optional second buffer for the background. The rig follows the main camera
 * in LateUpdate, while the controllers own the buffers, hand them to cameras and materials, and
 * build them again when the effect camera has no target. Colours, cut-offs and sorting reach the
 * rig through one shared manager, which is created on first use. A separate camera effect does the
 * compositing as a post-step with its own background buffer.
 */
#include "game/fluids/MultiColorManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/io/Resources.h"
#include "game/fluids/Hydrel_Spawner.h"
#include "game/fluids/MetaballParticleClass.h"
#include "game/level/LevelLayers.h"

using engine::Camera;
using engine::RenderTexture;

namespace {

constexpr const char* kRigPath = "Hydrel/FluidRig";

int MainPixelWidth() {
  Camera* c = Camera::main();
  return c ? c->pixelWidth() : engine::Screen::width();
}
int MainPixelHeight() {
  Camera* c = Camera::main();
  return c ? c->pixelHeight() : engine::Screen::height();
}

// A buffer that is replaced gives its pixels back at once.
void Drop(std::shared_ptr<RenderTexture>& t) {
  if (t) t->Release();
  t.reset();
}

// Sizes are raised to at least 1, so a minimised window or a small scale can't ask for an empty
// buffer.
std::shared_ptr<RenderTexture> NewBuffer(int w, int h) {
  auto t = std::make_shared<RenderTexture>(std::max(1, w), std::max(1, h), 24, engine::RenderTextureFormat::ARGB32);
  return t;
}

// Passes null through, so callers can chain a lookup that may fail and test just the result.
Camera* CameraOf(engine::SceneObject* o) { return o ? o->GetComponent<Camera>() : nullptr; }

}  // namespace

// ---- the rig

int FluidRig::DropMask() { return LevelLayers::Mask(LevelLayers::Liquid) | LevelLayers::Mask(LevelLayers::Gas); }

// An existing effect camera counts as a complete rig and nothing is built. The resource is looked
// up first, so a project without it goes on without a rig.
void FluidRig::Ensure() {
  if (engine::Find("1-EffectCamera")) return;
  if (!engine::Resources::LoadJson(kRigPath)) return;
  engine::SceneObject* rig = engine::Resources::Instantiate(kRigPath);
  if (rig) rig->set_name("FluidRig");
}

void FluidRig::NeedBackground() {
  engine::SceneObject* bg = engine::Find("0-BGCamera");
  if (Camera* c = CameraOf(bg); c && !c->enabled()) c->set_enabled(true);
}

float FluidRig::BufferScaleFor(const engine::Transform& t) {
  const FluidRig* rig = t.gameObject().GetComponentInParent<FluidRig>(true);
  // Clamped so that a bad value can neither shrink the buffer to nothing nor enlarge it: 0.05
  // becomes 0.1 and 3 becomes 1.
  return rig ? std::clamp(rig->bufferScale, 0.1f, 1.0f) : 1.0f;
}

void FluidRig::LateUpdate() {
  Camera* main = Camera::main();
  // If the rig's own object held the main camera, the lines below would strip the drop layers from
  // the very camera that draws them.
  if (!main || &main->gameObject() == &gameObject()) return;
  // Repeated each frame because another camera may have become the main one; a camera that kept
  // these layers would draw the raw drops as well.
  main->cullingMask &= ~DropMask();
  transform().set_position(main->transform().position());
  transform().set_rotation(main->transform().rotation());
  for (Camera* c : gameObject().GetComponentsInChildren<Camera>(true)) c->orthographicSize = main->orthographicSize;
}

// ---- quad controller

engine::Ref<ResizeQuadEffectController> ResizeQuadEffectController::instance;

void ResizeQuadEffectController::Awake() {
  // The first quad to wake stays the instance; later ones leave it alone.
  if (!instance) instance = this;
}

void ResizeQuadEffectController::Update() {
  Camera* cam = CameraOf(effectCamera.get());
  if (!cam || !cam->targetTexture) RebuildRenderTexturesAll();
}

// Only references that still point at this quad's buffers are cleared, so a successor that has
// already put its own in place keeps them. This comes before the buffers are released, so no
// camera or material is left with a freed one.
void ResizeQuadEffectController::OnDestroy() {
  if (Camera* c = CameraOf(effectCamera.get()); c && c->targetTexture == effectTex_) c->targetTexture = nullptr;
  if (Camera* c = CameraOf(backgroundCamera.get()); c && c->targetTexture == bgTex_) c->targetTexture = nullptr;
  if (engine::Material* m = QuadMaterial()) {
    if (m->GetTexture("_MainTex") == effectTex_) m->SetTexture("_MainTex", nullptr);
    if (m->GetTexture("_EffectTex") == effectTex_) m->SetTexture("_EffectTex", nullptr);
    if (m->GetTexture("_BackgroundTex") == bgTex_) m->SetTexture("_BackgroundTex", nullptr);
  }
  Drop(effectTex_);
  Drop(bgTex_);
  if (instance.get() == this) instance = nullptr;
}

// Taking the target away is enough to trigger a rebuild, since Update looks for a missing one.
// Before the first rebuild effectCamera may be empty, so the parent is used instead.
void ResizeQuadEffectController::AboutToRebuildAll() {
  if (Camera* c = CameraOf(effectCamera ? effectCamera.get() : (transform().parent() ? &transform().parent()->gameObject() : nullptr)))
    c->targetTexture = nullptr;
}

// A flipTex of 1 flips, 0 unflips, and other values such as the default -1 keep the present
// setting. With no instance registered, the first quad found is adopted and the rest are destroyed
// at once: of three, indices 1 and 2 go.
void ResizeQuadEffectController::RebuildTextures(int flipTex) {
  if (!instance) {
    auto all = engine::FindObjectsOfType<ResizeQuadEffectController>();
    for (size_t i = 1; i < all.size(); ++i) engine::DestroyImmediate(&all[i]->gameObject());
    if (!all.empty()) instance = all[0];
  }
  ResizeQuadEffectController* q = instance.get();
  if (!q) return;
  if (flipTex == 1) q->FlipTexture = true;
  else if (flipTex == 0) q->FlipTexture = false;
  q->RebuildRenderTexturesAll();
}

// This is the shared material, so textures set on it show on whatever else uses it.
engine::Material* ResizeQuadEffectController::QuadMaterial() const {
  auto* mr = gameObject().GetComponent<engine::MeshRenderer>();
  return mr && mr->sharedMaterial ? mr->sharedMaterial.get() : nullptr;
}

// Expects the quad to be a child of the effect camera, with "0-BGCamera" beside that camera under
// the same parent. A 1920 by 1080 view at scale 0.5 gives 960 by 540 buffers.
void ResizeQuadEffectController::RebuildRenderTexturesAll() {
  float k = FluidRig::BufferScaleFor(transform());
  int w = static_cast<int>(static_cast<float>(MainPixelWidth()) * k);
  int h = static_cast<int>(static_cast<float>(MainPixelHeight()) * k);
  engine::Transform* parent = transform().parent();
  effectCamera = parent ? &parent->gameObject() : nullptr;
  if (parent && parent->parent())
    if (engine::Transform* bg = parent->parent()->Find("0-BGCamera")) backgroundCamera = &bg->gameObject();
  engine::Material* m = QuadMaterial();
  if (Camera* bgCam = CameraOf(backgroundCamera.get())) {
    // The old buffer goes before the new one is made, so the two never take up memory together.
    // Without a background camera this step is skipped and no background buffer is made.
    Drop(bgTex_);
    bgTex_ = NewBuffer(w, h);
    if (m) m->SetTexture("_BackgroundTex", bgTex_);
    bgCam->targetTexture = bgTex_;
  }
  Drop(effectTex_);
  effectTex_ = NewBuffer(w, h);
  // A coarser buffer is read texel by texel: the fluid's edges are a hard threshold anyway,
  // and a filtered read of every screen pixel costs more than it shows.
  if (k < 1) effectTex_->filterMode = engine::FilterMode::Point;
  if (m) {
    // Both names get the same buffer, so the material finds the drops under either one.
    m->SetTexture("_MainTex", effectTex_);
    m->SetTexture("_EffectTex", effectTex_);
  }
  // Giving the camera its target also stops Update from asking for another rebuild.
  if (Camera* cam = CameraOf(effectCamera.get())) cam->targetTexture = effectTex_;
  FitToCamera();
}

void ResizeQuadEffectController::FitToCamera() {
  Camera* cam = CameraOf(effectCamera.get());
  if (!cam) return;
  // orthographicSize is half the view height: size 5 gives a height of 10, and a 1920 by 1080 view
  // a width of about 17.8. A flipped quad gets a height of -10, which mirrors it vertically.
  float hgt = 2 * cam->orthographicSize;
  float wid = hgt * static_cast<float>(MainPixelWidth()) / static_cast<float>(std::max(1, MainPixelHeight()));
  transform().set_localScale({wid, FlipTexture ? -hgt : hgt, 1});
}

void ResizeQuadEffectController::SetSorting(int id) {
  if (auto* mr = gameObject().GetComponent<engine::MeshRenderer>()) mr->sortingOrder = id;
}

// ---- mesh controller

void ResizeMeshEffectController::Update() {
  Camera* cam = CameraOf(effectCamera.get());
  if (!cam || !cam->targetTexture) RebuildRenderTexturesAll();
}

void ResizeMeshEffectController::OnDestroy() {
  if (Camera* c = CameraOf(effectCamera.get()); c && c->targetTexture == effectTex_) c->targetTexture = nullptr;
  if (Camera* c = CameraOf(backgroundCamera.get()); c && c->targetTexture == bgTex_) c->targetTexture = nullptr;
  Drop(effectTex_);
  Drop(bgTex_);
}

// Unlike the quad, this uses the full screen size without the rig's buffer scale, and makes the
// background buffer even when no background camera is found.
void ResizeMeshEffectController::RebuildRenderTexturesAll() {
  engine::Transform* parent = transform().parent();
  effectCamera = parent ? &parent->gameObject() : nullptr;
  backgroundCamera = nullptr;
  if (parent && parent->parent())
    if (engine::Transform* bg = parent->parent()->Find("0-BGCamera")) backgroundCamera = &bg->gameObject();
  int w = engine::Screen::width(), h = engine::Screen::height();
  auto* mr = gameObject().GetComponent<engine::MeshRenderer>();
  engine::Material* m = mr && mr->sharedMaterial ? mr->sharedMaterial.get() : nullptr;
  Drop(effectTex_);
  Drop(bgTex_);
  effectTex_ = NewBuffer(w, h);
  bgTex_ = NewBuffer(w, h);
  if (m) {
    m->SetTexture("_EffectTex", effectTex_);
    m->SetTexture("_BackgroundTex", bgTex_);
  }
  if (Camera* cam = CameraOf(effectCamera.get())) {
    // Cleared to zero alpha, so pixels without a drop stay transparent in the buffer.
    cam->backgroundColor = {0, 0, 0, 0};
    cam->targetTexture = effectTex_;
  }
  if (Camera* bg = CameraOf(backgroundCamera.get())) bg->targetTexture = bgTex_;
}

namespace Hydrel {

// ---- colour manager

engine::Ref<MultiColorManager> MultiColorManager::instance;

void MultiColorManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

// The colour counts only on the call that sets up the instance; later calls return at once. An
// object with the expected name is reused, otherwise stray managers are destroyed before a new one
// is made, so that one remains.
void MultiColorManager::Initialize(engine::Color c) {
  if (instance) return;
  engine::SceneObject* holder = engine::Find("Hydrel_MultiColorManager");
  MultiColorManager* m = nullptr;
  if (!holder) {
    for (MultiColorManager* other : engine::FindObjectsOfType<MultiColorManager>(true))
      engine::DestroyImmediate(&other->gameObject());
    holder = engine::SceneObject::Create("Hydrel_MultiColorManager");
    m = holder->AddComponent<MultiColorManager>();
  } else {
    m = holder->GetComponent<MultiColorManager>();
    if (!m) m = holder->AddComponent<MultiColorManager>();
  }
  instance = m;
  // Twelve entries hold six schemes of two values each, the layout SetColorScheme relies on.
  m->_arrayColors.assign(12, c);
  m->_arrayCutOffStroke.assign(12, 0.3f);
}

// The spawners get the colour too, so their stored value agrees with the rig.
void MultiColorManager::SetFresnelColor(engine::Color StrokeColor) {
  Initialize(StrokeColor);
  MultiColorManager* m = instance.get();
  if (!m->fresnelCamera)
    if (engine::SceneObject* cam = engine::Find("1-EffectCamera")) m->fresnelCamera = cam->GetComponent<Camera>();
  for (Hydrel_Spawner* s : engine::FindObjectsOfType<Hydrel_Spawner>()) s->StrokeColor = StrokeColor;
  // The outline colour travels in the camera's clear colour; its alpha is forced to 0 so that
  // empty areas don't count as fluid.
  if (Camera* cam = m->fresnelCamera.get()) cam->backgroundColor = {StrokeColor.r, StrokeColor.g, StrokeColor.b, 0};
}

void MultiColorManager::SetSorting(int sortingID) {
  Initialize(engine::Color::white());
  MultiColorManager* m = instance.get();
  if (!m->quadEffect)
    if (engine::SceneObject* q = engine::Find("EffectQuad")) m->quadEffect = q->GetComponent<ResizeQuadEffectController>();
  if (ResizeQuadEffectController* q = m->quadEffect.get()) q->SetSorting(sortingID);
}

void MultiColorManager::SetColorScheme(int scheme, engine::Material* material, engine::Color fillColor,
                                       engine::Color strokeColor, float AlphaCutoff, float AlphaStroke) {
  Initialize(fillColor);
  if (scheme < 1 || scheme > 6) return;
  MultiColorManager* m = instance.get();
  // Scheme 1 uses entries 0 and 1, scheme 6 entries 10 and 11. Schemes such as 0 or 7 were turned
  // away above, as they would index outside the arrays.
  size_t a = static_cast<size_t>(2 * scheme - 2), b = a + 1;
  m->_arrayColors[a] = fillColor;
  m->_arrayColors[b] = strokeColor;
  m->_arrayCutOffStroke[a] = AlphaCutoff;
  m->_arrayCutOffStroke[b] = AlphaStroke;
  // Without a material the values are still stored, and the next call that brings one sends the
  // whole arrays, earlier schemes included.
  if (!material) return;
  material->SetColorArray("_colorArray", m->_arrayColors);
  material->SetFloatArray("_cutOffStrokeArray", m->_arrayCutOffStroke);
}

// Searches the scene afresh on each call, so avoid it in per-frame code. The result holds plain
// pointers that last only as long as the drops do; don't keep them.
std::vector<MetaballParticleClass*> MultiColorManager::GetAllParticles() {
  if (!instance) Initialize(engine::Color::white());
  instance->fetchAllParticles();
  std::vector<MetaballParticleClass*> out;
  for (auto& p : instance->_allparticles)
    if (p) out.push_back(p.get());
  return out;
}

void MultiColorManager::fetchAllParticles() {
  Initialize(engine::Color::white());
  _allparticles.clear();
  for (MetaballParticleClass* p : engine::FindObjectsOfType<MetaballParticleClass>()) _allparticles.emplace_back(p);
}

// ---- camera effect

void MetaballCameraEffect::Restart() {
  int w = engine::Screen::width(), h = engine::Screen::height();
  // With no screen area the present buffer and target are left as they are.
  if (w < 1 || h < 1) return;
  Drop(bgTargetTexture);
  bgTargetTexture = std::make_shared<RenderTexture>(w, h, 16);
  if (Camera* c = bgCamera.get()) c->targetTexture = bgTargetTexture;
}

void MetaballCameraEffect::Start() {
  // Without a usable material the effect switches itself off, so OnRenderImage has no need to
  // check for one.
  if (!cutOutMaterial || !engine::Shader::IsSupported(cutOutMaterial->shaderName())) set_enabled(false);
}

void MetaballCameraEffect::OnDisable() {
  // The camera lets go of the buffer before it is freed, unless it has been given another target
  // meanwhile.
  if (Camera* c = bgCamera.get(); c && c->targetTexture == bgTargetTexture) c->targetTexture = nullptr;
  Drop(bgTargetTexture);
}

void MetaballCameraEffect::OnRenderImage(RenderTexture& source, engine::DrawTarget& destination) {
  // The background must go first, because the second copy lays the drops over what is already
  // there. Without a background buffer only the drops are drawn.
  if (bgTargetTexture) engine::Graphics::Blit(*bgTargetTexture, destination);
  engine::Graphics::Blit(source, destination, cutOutMaterial.get());
}

}  // namespace Hydrel

static engine::ComponentType<FluidRig> kRig("FluidRig", [](auto& f) { f("bufferScale", &FluidRig::bufferScale); });
static engine::ComponentType<ResizeQuadEffectController> kQuad("ResizeQuadEffectController", [](auto& f) {
  f("FlipTexture", &ResizeQuadEffectController::FlipTexture);
});
// Nothing to register: the cameras are found from the hierarchy at each rebuild.
static engine::ComponentType<ResizeMeshEffectController> kMesh("ResizeMeshEffectController", [](auto&) {});
static engine::ComponentType<Hydrel::MultiColorManager> kMcm("MultiColorManager", [](auto&) {});
static engine::ComponentType<Hydrel::MetaballCameraEffect> kCamFx("MetaballCameraEffect", [](auto& f) {
  f("cutOutMaterial", &Hydrel::MetaballCameraEffect::cutOutMaterial);
  f("bgCamera", &Hydrel::MetaballCameraEffect::bgCamera);
});
