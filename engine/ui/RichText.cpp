/*
 * Turns text with inline tags into lines of positioned, styled runs. Tokenize cuts the text into
 * words, spaces, breaks and sprites, each carrying the style on top of a stack at that point;
 * LayoutRichText then fills lines greedily, wrapping between pieces and joining neighbours of
 * equal style. Widths come from the caller's measure function, or from a rough estimate without
 * one.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <map>

#include "engine/io/Text.h"

namespace engine {
namespace {

// Names are case-sensitive, and out is left alone on a miss. "green" is the half-bright shade;
// full green is "lime".
bool NamedColor(const std::string& name, Color& out) {
  static const std::map<std::string, Color> names = {
      {"red", Color::red()},     {"green", Color{0, 0.5f, 0, 1}}, {"blue", Color::blue()},
      {"white", Color::white()}, {"black", Color::black()},      {"yellow", Color{1, 0.92f, 0.016f, 1}},
      {"orange", Color{1, 0.65f, 0, 1}}, {"grey", Color::gray()}, {"gray", Color::gray()},
      {"lime", Color::green()},  {"cyan", Color{0, 1, 1, 1}},     {"magenta", Color{1, 0, 1, 1}}};
  auto it = names.find(name);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

std::string Unquote(std::string v) {
  // Strips only a matching pair; the length check keeps a lone quote from counting as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

struct Piece {
  enum Kind { Word, Space, Newline, Sprite } kind;
  std::string text;
  TextStyle style;
};

// Splits the text into words, spaces, line breaks and sprites with their styles.
std::vector<Piece> Tokenize(const std::string& text, const TextStyle& base) {
  std::vector<Piece> out;
  std::vector<TextStyle> stack{base};
  std::string word;
  // Has to run before the style stack changes, so that the pending word keeps the style it was
  // read under.
  auto flush = [&] {
    if (!word.empty()) out.push_back({Piece::Word, word, stack.back()});
    word.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (base.rich && ch == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string tag = text.substr(i + 1, close - i - 1);
        bool handled = true;
        // A closing tag pops the newest style, whichever kind it names. The base style is never
        // popped, and a surplus closing tag is swallowed without effect.
        if (tag == "/color" || tag == "/size" || tag == "/b") {
          if (stack.size() > 1) {
            flush();
            stack.pop_back();
          }
        } else if (tag == "b") {
          flush();
          TextStyle s = stack.back();
          s.bold = true;
          stack.push_back(s);
        } else if (tag.rfind("color=", 0) == 0) {
          Color c;
          std::string v = Unquote(tag.substr(6));
          if (Color::FromHex(v, c) || NamedColor(v, c)) {
            flush();
            TextStyle s = stack.back();
            // Multiplying by the base alpha lets coloured parts fade with the whole text: a tag
            // alpha of 0.5 under a base of 0.5 gives 0.25.
            s.color = Color{c.r, c.g, c.b, c.a * base.color.a};
            stack.push_back(s);
          } else {
            handled = false;
          }
        } else if (tag.rfind("size=", 0) == 0) {
          auto n = text::ParseInt(Unquote(tag.substr(5)));
          if (n && *n > 0) {
            flush();
            TextStyle s = stack.back();
            s.size = *n;
            stack.push_back(s);
          } else {
            handled = false;
          }
        } else if (tag.rfind("sprite=", 0) == 0 || tag.rfind("sprite name=", 0) == 0) {
          flush();
          std::string v = Unquote(tag.substr(tag.find('=') + 1));
          out.push_back({Piece::Sprite, v, stack.back()});
        } else {
          // An unknown or malformed tag falls through, so its '<' and what follows appear as
          // ordinary text.
          handled = false;
        }
        if (handled) {
          i = close;
          continue;
        }
      }
    }
    if (ch == '\n') {
      flush();
      out.push_back({Piece::Newline, "", stack.back()});
    } else if (ch == ' ') {
      flush();
      out.push_back({Piece::Space, " ", stack.back()});
    } else {
      word += ch;
    }
  }
  flush();
  return out;
}

}  // namespace

std::string StripTags(const std::string& text) {
  std::string out;
  for (auto& p : Tokenize(text, TextStyle{}))
    if (p.kind == Piece::Word || p.kind == Piece::Space) out += p.text;
    else if (p.kind == Piece::Newline) out += '\n';
  return out;
}

std::vector<TextLine> LayoutRichText(const std::string& text, const TextStyle& style, float maxWidth, float lineSpacing,
                                     MeasureFn measure) {
  // Starting with one line means empty text still returns a line with a height.
  std::vector<TextLine> lines(1);
  auto lineHeight = [&](int size) { return size * 1.17f * lineSpacing; };
  lines.back().height = lineHeight(style.size);
  auto place = [&](TextRun run) {
    TextLine& l = lines.back();
    run.x = l.width;
    l.width += run.width;
    l.height = std::max(l.height, lineHeight(run.size));
    // Merge with the previous run when the style matches.
    if (!l.runs.empty() && run.sprite.empty() && l.runs.back().sprite.empty() && l.runs.back().color == run.color &&
        l.runs.back().size == run.size && l.runs.back().bold == run.bold) {
      l.runs.back().text += run.text;
      l.runs.back().width += run.width;
    } else {
      l.runs.push_back(std::move(run));
    }
  };
  for (auto& p : Tokenize(text, style)) {
    if (p.kind == Piece::Newline) {
      lines.push_back({});
      lines.back().height = lineHeight(p.style.size);
      continue;
    }
    TextRun run;
    run.color = p.style.color;
    run.size = p.style.size;
    run.bold = p.style.bold;
    if (p.kind == Piece::Sprite) {
      run.sprite = p.text;
      run.width = static_cast<float>(p.style.size);
    } else {
      run.text = p.text;
      // The estimate is 0.55 of the font size per byte, so 4 bytes at size 20 are 44 wide.
      run.width = measure ? measure(p.text, p.style.size, p.style.bold) : p.text.size() * p.style.size * 0.55f;
    }
    // Spaces don't trigger a wrap, and a word wider than maxWidth stays whole on its own line.
    // With the estimate at size 10 and maxWidth 50, "hello " takes 33 and "world" would reach
    // 60.5, so it wraps and the first line shrinks back to 27.5. A maxWidth of 0 or less turns
    // wrapping off.
    if (maxWidth > 0 && p.kind != Piece::Space && lines.back().width > 0 && lines.back().width + run.width > maxWidth) {
      // Wrap: drop the trailing space of the full line.
      TextLine& l = lines.back();
      if (!l.runs.empty() && l.runs.back().sprite.empty() && !l.runs.back().text.empty() &&
          l.runs.back().text.back() == ' ') {
        float w = measure ? measure(" ", l.runs.back().size, l.runs.back().bold) : l.runs.back().size * 0.55f;
        l.runs.back().text.pop_back();
        l.runs.back().width -= w;
        l.width -= w;
      }
      lines.push_back({});
      lines.back().height = lineHeight(p.style.size);
    }
    // This also drops spaces right after an explicit line break; only the first line can begin
    // with one.
    if (p.kind == Piece::Space && lines.back().width == 0 && lines.size() > 1) continue;  // no space at a wrapped start
    place(std::move(run));
  }
  return lines;
}

}  // namespace engine
