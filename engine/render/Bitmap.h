// A CPU pixel buffer: premultiplied RGBA8, rows top-down, read and written as PNG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One premultiplied pixel, red in the low byte (memory order R, G, B, A).
using Pixel = uint32_t;

constexpr Pixel PackPixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}
constexpr uint32_t PixelR(Pixel p) { return p & 0xFF; }
constexpr uint32_t PixelG(Pixel p) { return (p >> 8) & 0xFF; }
constexpr uint32_t PixelB(Pixel p) { return (p >> 16) & 0xFF; }
constexpr uint32_t PixelA(Pixel p) { return p >> 24; }

// Straight colour (clamped to 0..1) to a premultiplied pixel, and back.
Pixel Premultiply(Color c);
Color Unpremultiply(Pixel p);

// Integer pixel rectangle, half-open: [x0, x1) × [y0, y1), rows counted from the top.
struct IRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  IRect Intersect(const IRect& o) const;
  IRect Union(const IRect& o) const;  // an empty side is ignored
  bool operator==(const IRect&) const = default;
};

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Pixel fill = 0) { Resize(width, height, fill); }

  int width() const { return w_; }
  int height() const { return h_; }
  bool empty() const { return w_ <= 0 || h_ <= 0; }
  IRect bounds() const { return {0, 0, w_, h_}; }
  void Resize(int width, int height, Pixel fill = 0);
  void Fill(Pixel p);
  void Fill(const IRect& r, Pixel p);

  // Row y counted from the top.
  Pixel* row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w_); }
  const Pixel* row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w_); }
  Pixel& at(int x, int y) { return row(y)[x]; }
  Pixel at(int x, int y) const { return row(y)[x]; }

  // Straight colour at pixel (x, y) counted from the bottom-left, as screen points are;
  // clear outside the image.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);

  // PNG through SDL2_image; false (with a log line) when the file cannot be written.
  bool WritePng(const std::string& path) const;
  // A PNG (or any format SDL2_image reads); nullopt (with a log line) when missing or broken.
  static std::optional<Bitmap> ReadPng(const std::string& path);

  std::vector<Pixel> pixels;

 private:
  int w_ = 0, h_ = 0;
};

}  // namespace engine
