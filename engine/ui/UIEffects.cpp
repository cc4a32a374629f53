/*
 * Draws skeletal figures and particles as sprites inside the UI. A figure is set up in Awake, or
 * later in Update once it has an asset, then advanced on each Update and drawn from its current
 * pose. The particle effect keeps no particles: it reads those of the ParticleSystem on its own
 * object and turns off that system's own rendering. Both multiply their colours by the tint handed
 * down by the UI.
 */
#include "engine/ui/UIEffects.h"

#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenCanvas.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {
ComponentType<SkeletonGraphic> kSkeletonGraphic("SkeletonGraphic", &SkeletonGraphic::Reflect);
ComponentType<UIParticleEffect> kUIParticle("UIParticleEffect", &UIParticleEffect::Reflect);
}  // namespace

void SkeletonGraphic::Reflect(Fields<SkeletonGraphic>& f) {
  f.Base<Graphic>();
  SkeletonHost::ReflectSkeletonFields(f);
  f("pixelsPerUnit", &SkeletonGraphic::pixelsPerUnit);
}

bool SkeletonGraphic::Initialize(bool overwrite) {
  return InitializeSkeleton(overwrite, this, "SkeletonGraphic on '" + gameObject().name() + "'");
}

void SkeletonGraphic::Awake() {
  if (!skeletonDataAsset.empty()) Initialize(false);
}

void SkeletonGraphic::Update() {
  // Catches an asset name assigned after Awake, when there was nothing to set up yet.
  if (!initialized() && !skeletonDataAsset.empty()) Initialize(false);
  AdvanceSkeleton(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void SkeletonGraphic::DrawGraphic(ScreenCanvas& canvas, const Mat4& toScreen, Rect, Color color) const {
  if (!valid()) return;
  for (const SkeletonPart& part : CurrentPose()) {
    Color c = part.color * color;
    if (c.a <= 0 || part.width <= 0 || part.height <= 0) continue;
    auto sprite = Sprite::Find(SkeletonPartSprite(part));
    Mat4 pm;
    float k = pixelsPerUnit;
    // The matrix is stored by columns: a and c form the x axis, b and d the y axis, and 12 and 13
    // hold the offset.
    pm.m[0] = part.a;
    pm.m[1] = part.c;
    pm.m[4] = part.b;
    pm.m[5] = part.d;
    pm.m[12] = part.position.x * k;
    pm.m[13] = part.position.y * k;
    // Position and size are scaled to pixels but the axes are not, or the scale would count twice.
    // At 100 pixels per unit, a part 0.5 wide at x 2 is drawn 50 wide at 200.
    float w = part.width * k, h = part.height * k;
    // The rect is centred on the origin, so the part turns about its middle.
    canvas.DrawSprite(toScreen * pm, {-w / 2, -h / 2, w, h}, *sprite, c);
  }
}

void UIParticleEffect::Reflect(Fields<UIParticleEffect>& f) { f.Base<Graphic>(); }

void UIParticleEffect::OnEnable() {
  if (auto* ps = GetComponent<ParticleSystem>()) ps->forceRenderingOff = true;
}

void UIParticleEffect::DrawGraphic(ScreenCanvas& canvas, const Mat4& toScreen, Rect, Color color) const {
  auto* ps = GetComponent<ParticleSystem>();
  if (!ps) return;
  // Set again here because the system may have been added after OnEnable ran.
  ps->forceRenderingOff = true;
  auto sprite = ps->sprite ? ps->sprite : Sprite::Find("SoftCircle");
  bool world = ps->main.simulationSpace == ParticleSystemSimulationSpace::World;
  for (const auto& p : ps->particles()) {
    Color c = p.color * color;
    if (c.a <= 0) continue;
    float s = p.size;
    // World-space particles already carry their final positions, so the object's matrix is left
    // out for them.
    Mat4 m = world ? Mat4{} : toScreen;
    Mat4 pm = Mat4::TRS(p.position, Quat::Euler(0, 0, p.rotation), {1, 1, 1});
    canvas.DrawSprite(m * pm, {-s / 2, -s / 2, s, s}, *sprite, c);
  }
}

}  // namespace engine
