// Drawing on the screen after the world cameras, for the UI.
//
// A screen pass (RenderSystem::AddScreenPass) receives a ScreenCanvas and draws at once,
// so items appear in the order they are drawn (sibling order). Coordinates are screen
// pixels with the origin at the bottom-left, like Input and Camera::WorldToScreenPoint.
// `toScreen` maps an item's local coordinates (y up) to screen pixels; pass Mat4{} when
// the local coordinates are screen pixels already.
//
//   rt.Extension<RenderSystem>().AddScreenPass(0, [](ScreenCanvas& c) {
//     c.PushClip({0, 0, 540, 960});
//     c.DrawSprite(Mat4{}, {100, 100, 300, 120}, *Sprite::Find("UIButton"), Color::white(),
//                  SpriteDrawMode::Sliced);
//     c.DrawText(Mat4{}, {130, 140}, "Play", *Font::Load(), 48, Color::white());
//     c.PopClip();
//   });
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Raster.h"
#include "engine/render/Sprite.h"

namespace engine {

struct ScreenVertex {
  Vec2 position;  // screen pixels (after toScreen)
  Vec2 uv;        // 0..1 over the texture, (0, 0) = bottom-left
  Color color = Color::white();
};

class ScreenCanvas {
 public:
  ScreenCanvas(Bitmap& screen, float time);

  int width() const { return screen_->width(); }
  int height() const { return screen_->height(); }

  // A solid rectangle.
  void DrawRect(const Mat4& toScreen, Rect rect, Color color, const Material* material = nullptr);
  // A sprite laid into `rect`; `unitsPerPixel` is the local size of one sprite pixel for
  // sliced borders and tiles (1: a sprite pixel is a local unit).
  void DrawSprite(const Mat4& toScreen, Rect rect, const Sprite& sprite, Color color,
                  SpriteDrawMode mode = SpriteDrawMode::Simple, const Material* material = nullptr,
                  float unitsPerPixel = 1);
  // A texture (or part of it: `uv` in 0..1, (0, 0) = bottom-left) stretched over `rect`.
  void DrawTexture(const Mat4& toScreen, Rect rect, const Texture& texture, Rect uv = {0, 0, 1, 1},
                   Color color = Color::white(), const Material* material = nullptr);
  // Triangles (three indices each) in screen pixels; texture null for vertex colours only.
  void DrawTriangles(const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices,
                     const Texture* texture = nullptr, const Material* material = nullptr);
  // Text with its first baseline starting at `baseline` (local units); lines go down by the
  // line height. Sizes are in pixels of the local space.
  void DrawText(const Mat4& toScreen, Vec2 baseline, const std::string& text, Font& font, int pixelSize, Color color,
                TextAlignment alignment = TextAlignment::Left, const Material* material = nullptr);

  // Clip to a screen rectangle (intersected with the current clip) until the matching PopClip.
  void PushClip(Rect screenRect);
  void PopClip();
  Rect clip() const;

 private:
  DrawTarget Target() const;
  Vec2 ToRaster(const Mat4& m, Vec2 local) const;
  Bitmap* screen_;
  float time_;
  std::vector<IRect> clips_;
};

}  // namespace engine
