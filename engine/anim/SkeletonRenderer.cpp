/*
 * Draws a skeletal figure as one textured quad per visible part, in the order CurrentPose gives
 * them. The pose and sorting fields come from the SkeletonAnimation on the same object; without a
 * valid, enabled one nothing is drawn.
 */
#include "engine/anim/SkeletonRenderer.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {
ComponentType<SkeletonRenderer> kSkeletonRenderer("SkeletonRenderer", &SkeletonRenderer::Reflect);
}

void SkeletonRenderer::Reflect(Fields<SkeletonRenderer>& f) { f.Base<Renderer>(); }

std::string SkeletonPartSprite(const SkeletonPart& part) {
  if (!part.sprite.empty()) return part.sprite;
  // A capsule has no picture of its own: it is the circle stretched to the part's width and
  // height.
  if (part.shape == "circle" || part.shape == "capsule") return "WhiteCircle";
  return "WhiteSquare";
}

void SkeletonRenderer::LateUpdate() {
  if (auto* anim = GetComponent<SkeletonAnimation>()) {
    if (sortingOrder != anim->sortingOrder) sortingOrder = anim->sortingOrder;
    if (sortingLayerName() != anim->sortingLayerName) set_sortingLayerName(anim->sortingLayerName);
  }
}

void SkeletonRenderer::Render(RenderContext& ctx) {
  auto* anim = GetComponent<SkeletonAnimation>();
  if (!anim || !anim->valid() || !anim->isActiveAndEnabled()) return;
  const Mat4& l2w = transform().localToWorldMatrix();
  for (const SkeletonPart& part : anim->CurrentPose()) {
    if (part.color.a <= 0 || part.width <= 0 || part.height <= 0) continue;
    auto sprite = Sprite::Find(SkeletonPartSprite(part));
    if (!sprite || !sprite->texture) continue;
    Mat4 pm;
    // The part's 2x2 matrix goes in by columns, so x' = a*x + b*y + position.x and y' = c*x + d*y
    // + position.y.
    pm.m[0] = part.a;
    pm.m[1] = part.c;
    pm.m[4] = part.b;
    pm.m[5] = part.d;
    pm.m[12] = part.position.x;
    pm.m[13] = part.position.y;
    Shading sh = Shading::Prepare(drawMaterial(), part.color, sprite->texture.get());
    // The quad is centred on the part's origin, so rotation and scale act about its middle.
    ctx.DrawLocalQuad(l2w * pm, {-part.width / 2, -part.height / 2, part.width, part.height}, sprite->rect,
                      sprite->texture.get(), sh);
  }
}

}  // namespace engine
