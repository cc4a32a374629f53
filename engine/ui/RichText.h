// Rich text as the UI shows it: colour and size tags, bold, inline sprites,
// line breaks and word wrap.
//   "<color=#ff0000>red</color> <size=60>big</size> <b>bold</b> <sprite=Coin>"
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
  std::string text;      // empty for a sprite
  std::string sprite;    // inline sprite name
  Color color;
  int size = 40;
  bool bold = false;
  float x = 0, width = 0;  // placement on its line
};

struct TextLine {
  std::vector<TextRun> runs;
  float width = 0;
  float height = 0;  // tallest run's line height
};

struct TextStyle {
  Color color = Color::white();
  int size = 40;
  bool bold = false;
  bool rich = true;
};

// Width of a run of plain text in pixels at a size (the renderer's font measures).
using MeasureFn = float (*)(const std::string& text, int size, bool bold);

// Breaks text into styled lines no wider than maxWidth (0: no wrap).
std::vector<TextLine> LayoutRichText(const std::string& text, const TextStyle& style, float maxWidth, float lineSpacing,
                                     MeasureFn measure);
// The text without its tags.
std::string StripTags(const std::string& text);

}  // namespace engine
