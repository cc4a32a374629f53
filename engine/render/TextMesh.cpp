/*
 * Registers the text component, reads and writes its enums by name, and draws the text as a
 * textured quad. A draw works out how tall a line shows in pixels, has the font render at about
 * that size, then scales the image back to world units, so zoom changes sharpness rather than
 * size.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {
namespace {
ComponentType<TextMesh> kTextMesh("TextMesh", &TextMesh::Reflect);

// Kept in the order of TextAnchor: Write indexes by the enum's value, and Render takes column and
// row from it.
const char* const kAnchors[] = {"UpperLeft",  "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                "MiddleRight", "LowerLeft",  "LowerCenter", "LowerRight"};
const char* const kAlign[] = {"Left", "Center", "Right"};

}  // namespace

bool FieldCodec<TextAnchor>::Read(const json& j, TextAnchor& v, ReadContext&) { return ReadNamedEnum(j, v, kAnchors); }
json FieldCodec<TextAnchor>::Write(TextAnchor v, const WriteContext&) { return kAnchors[static_cast<int>(v)]; }
bool FieldCodec<TextAlignment>::Read(const json& j, TextAlignment& v, ReadContext&) { return ReadNamedEnum(j, v, kAlign); }
json FieldCodec<TextAlignment>::Write(TextAlignment v, const WriteContext&) { return kAlign[static_cast<int>(v)]; }

void TextMesh::Reflect(Fields<TextMesh>& f) {
  f.Base<Renderer>();
  f("text", &TextMesh::text);
  f("fontSize", &TextMesh::fontSize);
  f("characterSize", &TextMesh::characterSize);
  f("color", &TextMesh::color);
  f("anchor", &TextMesh::anchor);
  f("alignment", &TextMesh::alignment);
  f("lineSpacing", &TextMesh::lineSpacing);
  f("font", &TextMesh::font);
  f("outlineColor", &TextMesh::outlineColor);
  f("outlineWidth", &TextMesh::outlineWidth);
}

float TextMesh::lineHeight() const { return static_cast<float>(fontSize > 0 ? fontSize : 10) * characterSize / 10.0f; }

void TextMesh::Render(RenderContext& ctx) {
  // A fully transparent text colour hides the rim too.
  if (text.empty() || color.a <= 0) return;
  auto f = Font::Load(font);
  if (!f) return;
  Vec3 scale = transform().lossyScale();
  float world = lineHeight();
  // The larger axis decides; fabs keeps mirrored text from giving a negative size.
  float onScreen = world * ctx.pixelsPerUnit * std::max(std::fabs(scale.x), std::fabs(scale.y));
  // Rasterise near the size it shows at, so it stays sharp.
  int px = std::clamp(static_cast<int>(std::lround(onScreen)), 1, 400);
  int lh = f->LineHeight(px);
  if (lh <= 0) return;
  auto img = f->Render(text, px, alignment, lineSpacing);
  if (!img || img->texture->image.empty()) return;
  // Uses the font's measured line height, not px: a 1-unit line measuring 50 pixels gives 0.02, so
  // a 200-pixel image spans 4 units.
  float unitsPerPixel = world / static_cast<float>(lh);
  float w = static_cast<float>(img->width) * unitsPerPixel, h = static_cast<float>(img->height) * unitsPerPixel;
  int a = static_cast<int>(anchor);
  // MiddleRight is 5: column 2 gives x = -w, row 1 gives top = h / 2.
  float x = -(a % 3) * w / 2;
  float top = (a / 3 == 0) ? 0 : (a / 3 == 1) ? h / 2 : h;
  Rect rect{x, top - h, w, h};
  const Rect source{0, 0, static_cast<float>(img->width), static_cast<float>(img->height)};
  if (outlineColor.a > 0 && outlineWidth > 0) {
    Shading rim = Shading::Prepare(drawMaterial(), outlineColor, img->texture.get());
    float d = outlineWidth * world;
    // Eight copies, 45 degrees apart, drawn before the letters so these cover the middle.
    for (int i = 0; i < 8; ++i) {
      float angle = static_cast<float>(i) * 0.7853982f;
      Rect r = rect;
      r.x += d * std::cos(angle);
      r.y += d * std::sin(angle);
      ctx.DrawLocalQuad(transform().localToWorldMatrix(), r, source, img->texture.get(), rim);
    }
  }
  Shading sh = Shading::Prepare(drawMaterial(), color, img->texture.get());
  ctx.DrawLocalQuad(transform().localToWorldMatrix(), rect, source, img->texture.get(), sh);
}

}  // namespace engine
