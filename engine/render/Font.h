// Fonts from assets/fonts through SDL2_ttf, and text rasterised to white textures
// that draws tint.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// Text rasterised once: white glyphs with alpha, lines split at '\n'.
struct TextImage {
  std::shared_ptr<Texture> texture;  // may hold an empty image for blank text
  int width = 0, height = 0;         // pixels
  int ascent = 0;                    // baseline of the first line, from the top
};

class Font {
 public:
  // assets/fonts/<name>.ttf, shared; null (logged once) when it cannot be opened.
  static std::shared_ptr<Font> Load(const std::string& name = "DejaVuSans");
  ~Font();

  const std::string& name() const { return name_; }
  // Metrics at a pixel size.
  int LineHeight(int pixelSize);
  int Ascent(int pixelSize);
  // Width and height of the text's box (lines × line height).
  Vec2 Measure(const std::string& text, int pixelSize, float lineSpacing = 1);
  // Width of one line without breaks.
  int LineWidth(const std::string& line, int pixelSize);
  // Cached by text, size, alignment and spacing; entries unused for a while are dropped.
  std::shared_ptr<const TextImage> Render(const std::string& text, int pixelSize,
                                          TextAlignment alignment = TextAlignment::Left, float lineSpacing = 1);

 private:
  Font() = default;
  TTF_Font* At(int pixelSize);
  std::string name_;
  std::string bytes_;
  std::map<int, TTF_Font*> sizes_;
  struct Entry {
    std::shared_ptr<const TextImage> image;
    unsigned long long lastUse;
  };
  std::map<std::string, Entry> cache_;
  unsigned long long uses_ = 0;
};

}  // namespace engine
