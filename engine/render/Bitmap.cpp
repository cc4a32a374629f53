/*
 * Stores, fills and converts pixels and moves them to and from image files. The buffer holds
 * premultiplied colour while PNG holds straight colour, so WritePng divides by alpha and ReadPng
 * multiplies by it. Rows run from the top, but GetPixel and SetPixel count y from the bottom and
 * flip it.
 */
#include "engine/render/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

Pixel Premultiply(Color c) {
  float a = std::clamp(c.a, 0.0f, 1.0f);
  // Multiplies by alpha before rounding, so no channel exceeds alpha: red 1 and green 0.5 at alpha
  // 0.5 become 128 and 64, with alpha 128.
  auto ch = [a](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * a * 255.0f)); };
  return PackPixel(ch(c.r), ch(c.g), ch(c.b), static_cast<uint32_t>(std::lround(a * 255.0f)));
}

Color Unpremultiply(Pixel p) {
  uint32_t a = PixelA(p);
  // Clear pixels hold no colour to recover, and dividing by their alpha would fail.
  if (a == 0) return {0, 0, 0, 0};
  // Dividing by the alpha byte cancels the 255 scale: 64 at alpha 128 gives 0.5.
  float inv = 1.0f / static_cast<float>(a);
  return {std::min(1.0f, static_cast<float>(PixelR(p)) * inv), std::min(1.0f, static_cast<float>(PixelG(p)) * inv),
          std::min(1.0f, static_cast<float>(PixelB(p)) * inv), static_cast<float>(a) / 255.0f};
}

IRect IRect::Intersect(const IRect& o) const {
  // Rectangles that do not meet give an inverted one, which empty() reports: [0, 2) and [5, 8)
  // give x0 = 5, x1 = 2.
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

IRect IRect::Union(const IRect& o) const {
  // Without these checks an empty rectangle at the origin would stretch the result to (0, 0).
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void Bitmap::Resize(int width, int height, Pixel fill) {
  // Negative sizes become 0. The old pixels are discarded, not rescaled.
  w_ = std::max(0, width);
  h_ = std::max(0, height);
  pixels.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), fill);
}

void Bitmap::Fill(Pixel p) { std::fill(pixels.begin(), pixels.end(), p); }

void Bitmap::Fill(const IRect& r, Pixel p) {
  IRect c = r.Intersect(bounds());
  if (c.empty()) return;
  // Full-width rows lie next to each other in memory, so one fill covers them all.
  if (c.x0 == 0 && c.x1 == w_) {
    std::fill(row(c.y0), row(c.y0) + static_cast<size_t>(c.y1 - c.y0) * static_cast<size_t>(w_), p);
    return;
  }
  for (int y = c.y0; y < c.y1; ++y) std::fill(row(y) + c.x0, row(y) + c.x1, p);
}

Color Bitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
  // In an image 10 high, y = 0 reads row 9.
  return Unpremultiply(at(x, h_ - 1 - y));
}

void Bitmap::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  at(x, h_ - 1 - y) = Premultiply(c);
}

bool Bitmap::WritePng(const std::string& path) const {
  if (empty()) {
    Log::Error("Cannot write an empty image to '" + path + "'");
    return false;
  }
  // PNG stores straight alpha.
  std::vector<Pixel> straight(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    Pixel p = pixels[i];
    uint32_t a = PixelA(p);
    // Opaque pixels are the same in both forms; alpha 0 is handled here because the code below
    // divides by it.
    if (a == 255 || a == 0) {
      straight[i] = a == 0 ? 0 : p;
      continue;
    }
    // Adding a / 2 rounds to nearest: 64 at alpha 128 gives 16384 / 128 = 128.
    auto un = [a](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
    straight[i] = PackPixel(un(PixelR(p)), un(PixelG(p)), un(PixelB(p)), a);
  }
  // The surface uses the memory of straight without copying it, so straight must live until the
  // surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error("Cannot write '" + path + "': " + SDL_GetError());
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    Log::Error("Cannot write '" + path + "': " + IMG_GetError());
    return false;
  }
  return true;
}

std::optional<Bitmap> Bitmap::ReadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Error("Cannot read image '" + path + "': " + IMG_GetError());
    return std::nullopt;
  }
  // One fixed format lets the loop below read every pixel as a single 32-bit value.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) {
    Log::Error("Cannot convert image '" + path + "': " + SDL_GetError());
    return std::nullopt;
  }
  Bitmap img(s->w, s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // The pitch is in bytes and may include padding, so rows are stepped on a byte pointer.
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    Pixel* dst = img.row(y);
    for (int x = 0; x < s->w; ++x) {
      Pixel p = src[x];
      uint32_t a = PixelA(p);
      // Adding 127 rounds to nearest: 255 at alpha 128 gives 32767 / 255 = 128.
      auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
      dst[x] = a == 255 ? p : PackPixel(pm(PixelR(p)), pm(PixelG(p)), pm(PixelB(p)), a);
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return img;
}

}  // namespace engine
