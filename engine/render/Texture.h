// Textures the renderer samples: images in memory and render textures cameras draw into.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Camera.h"
#include "engine/render/Bitmap.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

// Textures other than render textures are taken as unchanging once drawn (the renderer
// caches scaled copies); call MarkChanged() after editing `image`.
class Texture {
 public:
  Texture() = default;
  explicit Texture(Bitmap img, std::string name = {}) : image(std::move(img)), name(std::move(name)) {}
  Texture(const Texture& o)
      : image(o.image), name(o.name), filterMode(o.filterMode), uniformRows(o.uniformRows), opaque(o.opaque) {}
  Texture& operator=(const Texture&) = delete;
  virtual ~Texture() = default;
  // Identifies these pixels in caches; a new value after MarkChanged.
  uint64_t serial() const { return serial_; }
  void MarkChanged() { serial_ = NextSerial(); }
  virtual int width() const { return image.width(); }
  virtual int height() const { return image.height(); }

  Bitmap image;  // premultiplied
  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  // Every texel of each row is the same (a vertical gradient); set by whoever made the
  // pixels, so such backdrops draw as one colour per row.
  bool uniformRows = false;
  // Every texel is fully opaque; set by whoever made the pixels.
  bool opaque = false;

  // A shared 1×1 white texture.
  static const std::shared_ptr<Texture>& White();

 private:
  static uint64_t NextSerial();
  uint64_t serial_ = NextSerial();
};

enum class RenderTextureFormat { ARGB32 };

// An off-screen colour buffer a camera renders into (32-bit ARGB).
class RenderTexture : public Texture, public RenderTarget {
 public:
  RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);

  int width() const override { return w_; }
  int height() const override { return h_; }
  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }

  // Allocates the pixels (transparent black); true when the buffer exists afterwards.
  bool Create();
  // Frees the pixels; the size is kept and the next draw creates them again.
  void Release();
  bool IsCreated() const { return created_; }
  // Changes the size, keeping the buffer created when it was.
  void Resize(int width, int height);

  // Clears to `c`. Only what was drawn since the last clear is touched when the
  // colour is the same, so a mostly empty buffer clears cheaply.
  void Clear(Color c);
  // The straight colour of the last clear: its rgb survives an alpha of 0, which
  // the fluid materials read as the colour under the drops.
  Color lastClearColor{0, 0, 0, 0};
  // Pixels drawn since the last clear: draws pass it in their DrawTarget; widen it when
  // writing pixels by hand, or the untouched parts read as empty.
  IRect dirty{};

 private:
  int w_, h_, depth_;
  RenderTextureFormat format_;
  bool created_ = false;
  Pixel clearedTo_ = 0;
};

}  // namespace engine
