/*
 * Hands out texture serials and manages a render texture's buffer, where the dirty rectangle and
 * the last clear colour together let Clear skip untouched pixels.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

// Atomic, so textures made on different threads get different serials.
uint64_t Texture::NextSerial() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>(Bitmap(1, 1, 0xFFFFFFFFu), "White");
    t->filterMode = FilterMode::Point;
    return t;
  }();
  return white;
}

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : w_(std::max(0, width)), h_(std::max(0, height)), depth_(depth), format_(format) {
  filterMode = FilterMode::Bilinear;
}

bool RenderTexture::Create() {
  if (created_) return true;
  if (w_ <= 0 || h_ <= 0) {
    Log::Error("Render texture '" + name + "' has no size (" + std::to_string(w_) + "x" + std::to_string(h_) + ")");
    return false;
  }
  image.Resize(w_, h_, 0);
  created_ = true;
  // Matches the zero fill above; Clear relies on it to know what untouched pixels hold.
  clearedTo_ = 0;
  dirty = {};
  return true;
}

void RenderTexture::Release() {
  image = Bitmap();
  image.pixels.shrink_to_fit();
  created_ = false;
  dirty = {};
}

void RenderTexture::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == w_ && height == h_) return;
  // Read before Release, which resets created_.
  bool was = created_;
  Release();
  w_ = width;
  h_ = height;
  if (was) Create();
}

void RenderTexture::Clear(Color c) {
  if (!created_ && !Create()) return;
  Pixel p = Premultiply(c);
  lastClearColor = c;
  // Pixels outside dirty still hold clearedTo_, so the same colour needs only the dirty part
  // refilled; another colour needs the whole image.
  if (p == clearedTo_) {
    image.Fill(dirty, p);
  } else {
    image.Fill(p);
    clearedTo_ = p;
  }
  dirty = {};
}

}  // namespace engine
