// The renderer: at the end of each frame every enabled camera (by depth) draws its
// renderers into its render texture or the screen framebuffer, then screen passes (the UI)
// draw over the screen. Window and headless runs share it, so both give the same pixels.
//
// Drawing the screen costs time, so it only happens when something wants the pixels:
// the window (SetDrawEveryFrame), a screenshot (RequestFrame) or a test (RenderNow).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Raster.h"
#include "engine/render/ScreenCanvas.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer;
struct RenderContext;

// A component on a camera's object that post-processes what the camera drew:
// the camera draws into `source`, then this writes the camera's real target.
class CameraImageEffect : public Component {
 public:
  virtual void OnRenderImage(RenderTexture& source, DrawTarget& destination) = 0;
};

class Graphics {
 public:
  // Draws `source` stretched over the whole destination through `material` (null: a plain
  // copy that replaces what is there).
  static void Blit(const Texture& source, DrawTarget& destination, const Material* material = nullptr);
  static void Blit(const Texture& source, RenderTexture& destination, const Material* material = nullptr);
};

class RenderSystem : public RuntimeExtension {
 public:
  // The running runtime's renderer.
  static RenderSystem& Get() { return Runtime::Get().Extension<RenderSystem>(); }

  // Draw the screen at the end of every frame (the window does).
  void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
  bool drawEveryFrame() const { return drawEveryFrame_; }
  // Draw the screen at the end of this frame only.
  void RequestFrame() { requested_ = true; }
  // Draws cameras and screen passes now.
  void RenderNow();
  // Frames drawn so far.
  int framesDrawn() const { return framesDrawn_; }

  // The screen (Screen::width() × Screen::height()); as last drawn.
  const Bitmap& framebuffer() const { return framebuffer_; }
  // Writes the last drawn screen; false (logged) on failure. Draws first when nothing was drawn yet.
  bool WritePng(const std::string& path);
  // A screen capture scaled up by a whole factor (1 to 4).
  bool CaptureScreenshot(const std::string& path, int superSize = 1);

  // Screen-space drawing after the world cameras, lower order first; same order keeps the
  // order of adding. Returns a token for RemoveScreenPass.
  int AddScreenPass(int order, std::function<void(ScreenCanvas&)> pass);
  void RemoveScreenPass(int token);

  // Renderers register themselves while enabled.
  void Register(Renderer* r);
  void Unregister(Renderer* r);
  size_t rendererCount() const { return renderers_.size(); }

  void OnRender() override;
  int order() const override { return 1000; }

 private:
  void RenderCamera(Camera& cam);
  // `clear`: fill the target first, unless what is drawn first hides it anyway.
  void DrawCameraInto(Camera& cam, DrawTarget& target, int w, int h, const Pixel* clear = nullptr);
  struct Item {
    int layer, order;
    float depth;
    int id;
    Renderer* r;
  };
  void DrawItems(const std::vector<Item>& items, RenderContext& ctx, const DrawTarget& target);
  // Rows per band: a band of a 1080-wide target is about 280 KB, well inside a core's cache.
  static constexpr int kBandRows = 64;
  unsigned long long drawSerial_ = 0;

  Bitmap framebuffer_;
  bool drawEveryFrame_ = false;
  bool requested_ = false;
  int framesDrawn_ = 0;
  std::vector<Renderer*> renderers_;
  struct Pass {
    int token, order;
    std::function<void(ScreenCanvas&)> fn;
  };
  std::vector<Pass> passes_;
  int nextToken_ = 1;
  std::unique_ptr<RenderTexture> effectScratch_;
};

}  // namespace engine
