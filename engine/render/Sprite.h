// Sprites: a rectangle of a texture with a pivot, a pixels-per-unit and 9-slice borders.
//
// The game's sprites are described in assets/sprites/<Name>.json as vector shapes and
// rasterised once, with anti-aliasing, on first use:
//   { "size": [w, h],              pixels
//     "pivot": [0.5, 0],           fractions of the size, (0, 0) = bottom-left
//     "pixelsPerUnit": 100,
//     "border": [l, b, r, t],      9-slice borders in pixels (optional)
//     "filter": "bilinear",        or "point"
//     "shapes": [ ...drawn in order... ] }
// Shape coordinates are pixels from the top-left corner, y down. Shapes:
//   {"type": "rect", "rect": [x, y, w, h], "radius": r}        (radius optional: rounded)
//   {"type": "circle", "center": [x, y], "radius": r}
//   {"type": "ellipse", "center": [x, y], "radii": [rx, ry], "rotation": deg}
//   {"type": "polygon", "points": [[x, y], ...], "holes": [[[x, y], ...], ...]}
//   {"type": "stroke", "points": [[x, y], ...], "width": w, "closed": false, "cap": "round"}
// Each has a paint, "fill" (or "color" for strokes): "#rrggbb[aa]", or
//   {"linear": {"from": [x, y], "to": [x, y], "stops": [[0, "#..."], [1, "#..."]]}}
//   {"radial": {"center": [x, y], "radius": r, "stops": [[0, "#..."], [1, "#..."]]}}
// and optionally "opacity": 0..1 and "outline": {"width": w, "color": "#..."}.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Texture.h"

namespace engine {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class Sprite {
 public:
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;                  // in texels of the texture, from its top-left corner
  Vec2 pivot{0.5f, 0.5f};     // fraction of the rect, (0, 0) = bottom-left
  float pixelsPerUnit = 100;
  Vec4 border;                // left, bottom, right, top, in pixels
  bool placeholder = false;   // drawn in place of a sprite that could not be made

  // Size in world units.
  Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

  // The sprite of that name from assets/sprites, made once; a missing or broken one logs
  // once and yields a magenta placeholder (never null).
  static std::shared_ptr<Sprite> Find(const std::string& name);
  // Whether assets/sprites holds a sprite of that name (no log line).
  static bool Exists(const std::string& name);
  // Every sprite name under assets/sprites, sorted.
  static std::vector<std::string> AllNames();
  // A sprite over (part of) a texture, e.g. a render texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, Vec4 border = {});
  // Rasterises a description (see above); `where` names it in log lines.
  static std::shared_ptr<Sprite> FromJson(const json& description, const std::string& where);
  // Forgets made sprites (the next Find makes them again).
  static void ClearCache();
};

// Templates name sprites by Sprite::Find name.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
  static bool Read(const json& j, std::shared_ptr<Sprite>& v, ReadContext&);
  static json Write(const std::shared_ptr<Sprite>& v, const WriteContext&);
};

template <>
struct FieldCodec<SpriteDrawMode> {
  static bool Read(const json& j, SpriteDrawMode& v, ReadContext&);
  static json Write(SpriteDrawMode v, const WriteContext&);
};

// Pieces of a sprite laid into a rectangle: each a local rectangle and the texel
// rectangle drawn into it. Shared by the world's sprite renderer and the UI.
struct SpritePiece {
  Rect local;  // x, y = bottom-left corner, y up
  Rect uv;     // texels, x, y = top-left corner, y down
};
// `rect`: where the sprite goes (local units, y up). `unitsPerPixel`: local size of one sprite
// pixel for borders and tiles. Simple stretches the whole sprite over the rect.
void LayoutSprite(const Sprite& s, Rect rect, SpriteDrawMode mode, float unitsPerPixel,
                  std::vector<SpritePiece>& out);

}  // namespace engine
