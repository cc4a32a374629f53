/*
 * Turns strings into white images ready to be drawn as textures, using font files read into
 * memory. Load shares fonts by name and remembers names that failed. A Font opens a handle per
 * pixel size on demand through At, which the metrics and Render all rely on. Render splits the
 * text, sizes a box with Measure, copies each line's pixels into a bitmap and caches the result.
 * Load locks its tables, but a Font's own maps have no lock, so calls on one Font must not
 * overlap.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

// The result has at least one entry, which keeps lines.size() - 1 in Measure from wrapping.
// "a\r\nb\n" gives "a", "b" and an empty last line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    static bool logged = false;
    if (!logged) Log::Error(std::string("SDL2_ttf could not start: ") + TTF_GetError());
    logged = true;
    return false;
  }
  return true;
}

constexpr size_t kCacheLimit = 512;

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Font>> fonts;
  // A name that lands here returns null for the rest of the run without another file read or log
  // line.
  static std::set<std::string> failed;
  std::lock_guard lock(mutex);
  if (auto it = fonts.find(name); it != fonts.end()) return it->second;
  if (failed.count(name)) return nullptr;
  if (!EnsureTtf()) {
    failed.insert(name);
    return nullptr;
  }
  auto bytes = Resources::ReadAssetFile("fonts/" + name + ".ttf");
  if (!bytes || bytes->empty()) {
    Log::Error("Font '" + name + "' not found in " + Resources::assetRoot() + "/fonts; text is not drawn");
    failed.insert(name);
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  f->name_ = name;
  // The open handles read straight from bytes_, so it must not change or be freed while any of
  // them exists.
  f->bytes_ = std::move(*bytes);
  // Opening one size proves that the bytes are a usable font before it is shared; the handle stays
  // in sizes_.
  if (!f->At(16)) {
    Log::Error("Font '" + name + "' could not be opened: " + TTF_GetError());
    failed.insert(name);
    return nullptr;
  }
  fonts[name] = f;
  return f;
}

Font::~Font() {
  // Shared fonts can outlive the library at exit, and handles must not be closed once it has shut
  // down.
  if (!TTF_WasInit()) return;
  for (auto& [size, font] : sizes_) TTF_CloseFont(font);
}

TTF_Font* Font::At(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 1000);
  if (auto it = sizes_.find(pixelSize); it != sizes_.end()) return it->second;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  if (!rw) return nullptr;
  // The 1 hands rw to SDL_ttf, which closes it even when opening fails.
  TTF_Font* f = TTF_OpenFontRW(rw, 1, pixelSize);
  if (!f) return nullptr;
  sizes_[pixelSize] = f;
  return f;
}

int Font::LineHeight(int pixelSize) {
  TTF_Font* f = At(pixelSize);
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

int Font::Ascent(int pixelSize) {
  TTF_Font* f = At(pixelSize);
  return f ? TTF_FontAscent(f) : pixelSize;
}

int Font::LineWidth(const std::string& line, int pixelSize) {
  TTF_Font* f = At(pixelSize);
  if (!f || line.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

// With a line height of 20, spacing 1.5 and three lines, the height is 20 + 20 * 1.5 * 2 = 80.
// Empty text still takes one line height.
Vec2 Font::Measure(const std::string& text, int pixelSize, float lineSpacing) {
  auto lines = SplitLines(text);
  int w = 0;
  for (auto& l : lines) w = std::max(w, LineWidth(l, pixelSize));
  float lh = static_cast<float>(LineHeight(pixelSize));
  float h = lh + lh * lineSpacing * static_cast<float>(lines.size() - 1);
  return {static_cast<float>(w), h};
}

std::shared_ptr<const TextImage> Font::Render(const std::string& text, int pixelSize, TextAlignment alignment,
                                              float lineSpacing) {
  // Clamped before the key is built, so sizes that At would treat alike share one cache entry.
  pixelSize = std::clamp(pixelSize, 1, 1000);
  // The text goes last, so a '|' inside it cannot be mistaken for a separator.
  std::string key = std::to_string(pixelSize) + "|" + std::to_string(static_cast<int>(alignment)) + "|" +
                    std::to_string(lineSpacing) + "|" + text;
  ++uses_;
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUse = uses_;
    return it->second.image;
  }
  auto out = std::make_shared<TextImage>();
  TTF_Font* f = At(pixelSize);
  auto lines = SplitLines(text);
  int lh = LineHeight(pixelSize);
  // Whole-pixel steps can drift from the unrounded box height, so the copy loop below skips rows
  // outside the image.
  int step = std::max(1, static_cast<int>(std::lround(static_cast<float>(lh) * lineSpacing)));
  Vec2 box = Measure(text, pixelSize, lineSpacing);
  out->width = static_cast<int>(box.x);
  out->height = static_cast<int>(box.y);
  out->ascent = Ascent(pixelSize);
  Bitmap img(std::max(out->width, 0), std::max(out->height, 0));
  if (f && !img.empty()) {
    SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), white);
      if (!s) continue;
      SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (!conv) continue;
      int x0 = 0;
      if (alignment == TextAlignment::Center) x0 = (out->width - conv->w) / 2;
      else if (alignment == TextAlignment::Right) x0 = out->width - conv->w;
      int y0 = static_cast<int>(i) * step;
      SDL_LockSurface(conv);
      for (int y = 0; y < conv->h; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= img.height()) continue;
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
        Pixel* dst = img.row(ty);
        for (int x = 0; x < conv->w; ++x) {
          int tx = x0 + x;
          if (tx < 0 || tx >= img.width()) continue;
          uint32_t a = PixelA(src[x]);
          // Clear pixels are skipped so that tightly spaced lines do not erase each other.
          if (a) dst[tx] = PackPixel(a, a, a, a);  // white, premultiplied
        }
      }
      SDL_UnlockSurface(conv);
      SDL_FreeSurface(conv);
    }
  }
  out->texture = std::make_shared<Texture>(std::move(img), "Text");
  // Runs before the new entry is stored, so that entry cannot be dropped. At 512 entries the 256
  // least recently used go; callers still holding those images keep them alive.
  if (cache_.size() >= kCacheLimit) {
    // Drop the older half.
    std::vector<std::pair<unsigned long long, std::string>> ages;
    for (auto& [k, e] : cache_) ages.emplace_back(e.lastUse, k);
    std::sort(ages.begin(), ages.end());
    for (size_t i = 0; i < ages.size() / 2; ++i) cache_.erase(ages[i].second);
  }
  cache_[key] = {out, uses_};
  return out;
}

}  // namespace engine
