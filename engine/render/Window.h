// The game's window: shows the renderer's framebuffer letterboxed in a resizable SDL2
// window and turns window events into engine input (pointer in framebuffer screen
// points, keys, text). Escape is the back key; F12 saves a screenshot into the data folder.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Where a framebuffer of fbW × fbH shows inside a window of winW × winH: scaled to fit,
// centred, keeping its aspect.
IRect LetterboxRect(int winW, int winH, int fbW, int fbH);
// A window pixel (origin top-left) to a framebuffer screen point (origin bottom-left),
// clamped to the picture; false when it lies outside the picture.
bool WindowToScreenPoint(int wx, int wy, const IRect& box, int fbW, int fbH, Vec2& out);

class Window {
 public:
  struct Options {
    int width = 540, height = 960;
    std::string title = "Pinworks";
    std::string screenshotDir;  // F12 writes here
  };

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False (logged) when no window can be made.
  bool Open(const Options& options);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // Window events to engine::Input; closing the window asks Runtime::Quit.
  void PumpEvents();
  // Shows the framebuffer; writes a pending F12 screenshot.
  void Present(const Bitmap& framebuffer);

  // Runs frames in real time at Runtime::targetFrameRate until the runtime quits, the
  // window closes or `frames` (when ≥ 0) have run. Returns the frames run.
  int Run(int frames = -1);

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texW_ = 0, texH_ = 0;
  Options options_;
  bool screenshotPending_ = false;
  int shots_ = 0;
};

}  // namespace engine
