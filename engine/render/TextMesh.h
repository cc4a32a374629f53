// Text drawn in the world with a font from assets/fonts.
//
// Size: a line is about fontSize × characterSize / 10 world units tall (fontSize 0
// counts as 10), so the defaults give text one unit high.
#pragma once

#include <string>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class TextMesh : public Renderer {
 public:
  std::string text;
  int fontSize = 0;
  float characterSize = 1;
  Color color = Color::white();
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  float lineSpacing = 1;
  std::string font = "DejaVuSans";
  // A rim drawn around the letters (none while transparent), as a share of the line
  // height: texts over busy level art stay readable.
  Color outlineColor = Color(0, 0, 0, 0);
  float outlineWidth = 0.06f;

  // World units per line (before the transform's scale).
  float lineHeight() const;

  void Render(RenderContext& ctx) override;
  static void Reflect(Fields<TextMesh>& f);
};

template <>
struct FieldCodec<TextAnchor> {
  static bool Read(const json& j, TextAnchor& v, ReadContext&);
  static json Write(TextAnchor v, const WriteContext&);
};
template <>
struct FieldCodec<TextAlignment> {
  static bool Read(const json& j, TextAlignment& v, ReadContext&);
  static json Write(TextAlignment v, const WriteContext&);
};

}  // namespace engine
