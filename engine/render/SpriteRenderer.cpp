/*
 * Places a sprite in its object's local space and draws it as one quad or, for sliced borders and
 * tiles, as the pieces LayoutSprite returns. localRect is the shared basis: drawing, screen bounds
 * and the test for hiding everything behind the sprite all start from it, so a change there
 * affects all three.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace engine {
namespace {
ComponentType<SpriteRenderer> kSpriteRenderer("SpriteRenderer", &SpriteRenderer::Reflect);
}  // namespace

void SpriteRenderer::Reflect(Fields<SpriteRenderer>& f) {
  f.Base<Renderer>();
  f("sprite", &SpriteRenderer::sprite);
  f("color", &SpriteRenderer::color);
  f("flipX", &SpriteRenderer::flipX);
  f("flipY", &SpriteRenderer::flipY);
  f("drawMode", &SpriteRenderer::drawMode);
  f("size", &SpriteRenderer::size);
}

// Fills in an unset size once. Swapping the sprite later leaves `size` as it is, which matters
// only in Sliced and Tiled mode.
void SpriteRenderer::Awake() {
  if (size.x == 0 && size.y == 0 && sprite) size = sprite->size();
}

// Puts the pivot at the local origin: a 2 x 1 sprite with pivot (0.5, 0) gives x = -1, y = 0,
// width 2, height 1. Simple mode ignores `size`.
Rect SpriteRenderer::localRect() const {
  if (!sprite) return {};
  Vec2 s = drawMode == SpriteDrawMode::Simple || (size.x == 0 && size.y == 0) ? sprite->size() : size;
  return {-sprite->pivot.x * s.x, -sprite->pivot.y * s.y, s.x, s.y};
}

// Must say true only when certain, so any doubt about texture, tint, material or draw mode returns
// false.
bool SpriteRenderer::CoversTargetOpaque(const RenderContext& ctx) const {
  if (!sprite || !sprite->texture || !sprite->texture->opaque || color.a < 1) return false;
  if (drawMode != SpriteDrawMode::Simple) return false;
  const Material* m = drawMaterial();
  if (m->shader().process || m->shader().blend != BlendMode::Over || m->color().a < 1) return false;
  RasterAffine a = ctx.worldToRaster * RasterAffine::FromMat4(transform().localToWorldMatrix());
  if (a.b != 0 || a.c != 0) return false;  // turned
  Rect r = localRect();
  // The transform can mirror an axis, so either corner may be the smaller one; hence the min and
  // max below.
  Vec2 p0 = a({r.x, r.y}), p1 = a({r.xMax(), r.yMax()});
  // Pixel centres sit at +0.5, and 0.49 leaves a small margin. With x0 = 0, a left edge at 0.4
  // still covers the first centre, one at 0.6 doesn't.
  const IRect& clip = ctx.target.clip;
  // Every pixel centre inside.
  return std::min(p0.x, p1.x) <= static_cast<float>(clip.x0) + 0.49f &&
         std::max(p0.x, p1.x) > static_cast<float>(clip.x1) - 0.49f &&
         std::min(p0.y, p1.y) <= static_cast<float>(clip.y0) + 0.49f &&
         std::max(p0.y, p1.y) > static_cast<float>(clip.y1) - 0.49f;
}

bool SpriteRenderer::ScreenBounds(const RenderContext& ctx, IRect& out) const {
  if (!sprite || !sprite->texture || color.a <= 0) {
    // Same conditions as the early return in Render: nothing will be drawn, so the bounds are
    // known and empty.
    out = {};
    return true;
  }
  // Every draw mode lays its pieces inside the local rectangle (flips mirror it).
  Vec2 corners[4];
  ctx.LocalCorners(transform().localToWorldMatrix(), localRect(), flipX, flipY, corners);
  out = RenderContext::PixelsAround(corners, 4);
  return true;
}

void SpriteRenderer::Render(RenderContext& ctx) {
  if (!sprite || !sprite->texture || color.a <= 0) return;
  const Texture* tex = sprite->texture.get();
  Shading sh = Shading::Prepare(drawMaterial(), color, tex);
  const Mat4& l2w = transform().localToWorldMatrix();
  Rect rect = localRect();
  // Sliced without borders is just a stretched middle, so one quad over the sized rectangle gives
  // the same picture.
  if (drawMode == SpriteDrawMode::Simple || (!sprite->hasBorder() && drawMode == SpriteDrawMode::Sliced)) {
    ctx.DrawLocalQuad(l2w, rect, sprite->rect, tex, sh, flipX, flipY);
    return;
  }
  // Shared by all sprite renderers to reuse its memory, so Render calls must not overlap.
  // LayoutSprite appends, hence the clear.
  static std::vector<SpritePiece> pieces;
  pieces.clear();
  // One texel is 1 / pixelsPerUnit units, so borders keep their natural size: 16 texels at 100 per
  // unit stay 0.16 wide however large the rectangle.
  LayoutSprite(*sprite, rect, drawMode, 1.0f / sprite->pixelsPerUnit, pieces);
  for (const SpritePiece& p : pieces) ctx.DrawLocalQuad(l2w, p.local, p.uv, tex, sh, flipX, flipY);
}

}  // namespace engine
