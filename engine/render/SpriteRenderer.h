// Draws a sprite at its transform: tinted, flipped, simple, sliced or tiled.
#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false, flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  // Local size for sliced and tiled modes; (0, 0) takes the sprite's own size when drawn.
  Vec2 size{0, 0};

  // The sprite's rectangle in local units as drawn (pivot at the origin, before flips).
  Rect localRect() const;

  void Awake() override;
  void Render(RenderContext& ctx) override;
  bool CoversTargetOpaque(const RenderContext& ctx) const override;
  bool ScreenBounds(const RenderContext& ctx, IRect& out) const override;
  static void Reflect(Fields<SpriteRenderer>& f);
};

}  // namespace engine
