/*
 * Connects an SDL window to the runtime. Run repeats one cycle: PumpEvents queues input, the
 * runtime advances a frame, Present shows the framebuffer, and a delay uses up the rest of the
 * frame's time. Present and PumpEvents compute the same letterbox from the output size and the
 * texture size, so a click lands on the pixel shown under it. Open must succeed before the other
 * calls have any effect.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// The system back button shares Escape; keys without a case still reach input, as Key::Other.
Key MapKey(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_F1: return Key::F1;
    case SDL_SCANCODE_F12: return Key::F12;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    default: return Key::Other;
  }
}

}  // namespace

// The tighter axis sets the scale. A 540 × 960 picture in a 1080 × 960 window keeps scale 1 and
// gets x = (1080 - 540) / 2 = 270, so the box is {270, 0, 810, 960}. A zero or negative size gives
// an empty box.
IRect LetterboxRect(int winW, int winH, int fbW, int fbH) {
  if (winW <= 0 || winH <= 0 || fbW <= 0 || fbH <= 0) return {};
  double scale = std::min(static_cast<double>(winW) / fbW, static_cast<double>(winH) / fbH);
  // At least one pixel, so rounding can't make the box empty.
  int w = std::max(1, static_cast<int>(std::lround(fbW * scale)));
  int h = std::max(1, static_cast<int>(std::lround(fbH * scale)));
  int x = (winW - w) / 2, y = (winH - h) / 2;
  return {x, y, x + w, y + h};
}

// An empty box leaves out untouched; otherwise out is set even when the result is false, which
// releases and moves rely on.
bool WindowToScreenPoint(int wx, int wy, const IRect& box, int fbW, int fbH, Vec2& out) {
  if (box.empty()) return false;
  bool inside = wx >= box.x0 && wx < box.x1 && wy >= box.y0 && wy < box.y1;
  // The half aims at the pixel's centre. With box {270, 0, 810, 960} and a 540 × 960 picture,
  // window pixel (270, 0) becomes (0.5, 959.5) once y is flipped.
  float fx = (static_cast<float>(wx - box.x0) + 0.5f) * static_cast<float>(fbW) / static_cast<float>(box.x1 - box.x0);
  float fy = (static_cast<float>(wy - box.y0) + 0.5f) * static_cast<float>(fbH) / static_cast<float>(box.y1 - box.y0);
  fx = std::clamp(fx, 0.0f, static_cast<float>(fbW));
  fy = std::clamp(fy, 0.0f, static_cast<float>(fbH));
  out = {fx, static_cast<float>(fbH) - fy};
  return inside;
}

Window::~Window() { Close(); }

bool Window::Open(const Options& options) {
  options_ = options;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("Could not start SDL video: ") + SDL_GetError());
      return false;
    }
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(64, options.width), std::max(64, options.height),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error(std::string("Could not open a window: ") + SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  // Falls back to software drawing when SDL's default choice fails.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    Log::Error(std::string("Could not create a window renderer: ") + SDL_GetError());
    Close();
    return false;
  }
  // SDL reads this hint when a texture is created, so it must be set before the first Present.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  return true;
}

// Destroys the texture, then its renderer, then the window. The nulled pointers make a second call
// harmless, as when the destructor follows an explicit Close.
void Window::Close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  // SDL video stays up: quitting unloads its driver libraries, which then show up as
  // unattributable leaks under the sanitizers.
}

void Window::PumpEvents() {
  if (!window_) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  int winW = 0, winH = 0;
  SDL_GetWindowSize(window_, &winW, &winH);
  // Until Present has made a texture, the runtime's screen size stands in.
  int fbW = texW_ > 0 ? texW_ : Runtime::Get().screenWidth, fbH = texH_ > 0 ? texH_ : Runtime::Get().screenHeight;
  // Mouse events come in window points; the letterbox is in output pixels.
  IRect box = LetterboxRect(ow, oh, fbW, fbH);
  auto toScreen = [&](int x, int y, Vec2& out) {
    // On a high-DPI display a 540-point window may have 1080 output pixels, so x = 100 becomes
    // 200.
    int px = winW > 0 ? x * ow / winW : x, py = winH > 0 ? y * oh / winH : y;
    return WindowToScreenPoint(px, py, box, fbW, fbH, out);
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: Runtime::Get().Quit(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) Runtime::Get().Quit();
        else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Runtime::Get().SetPaused(true);
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED && Runtime::Get().paused()) Runtime::Get().SetPaused(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          Vec2 p;
          // A press on the black bars is dropped.
          if (toScreen(e.button.x, e.button.y, p)) Input::QueuePointer(PointerPhase::Down, p);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          Vec2 p;
          toScreen(e.button.x, e.button.y, p);  // a release outside still ends the press
          Input::QueuePointer(PointerPhase::Up, p);
        }
        break;
      case SDL_MOUSEMOTION: {
        Vec2 p;
        // Moves outside the picture are still queued, clamped to its edge, so a drag can continue
        // there.
        toScreen(e.motion.x, e.motion.y, p);
        Input::QueuePointer(PointerPhase::Move, p);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Holding a key queues a single press, not the system's repeats.
        if (e.key.repeat) break;
        Key k = MapKey(e.key.keysym.scancode);
        bool down = e.type == SDL_KEYDOWN;
        Input::QueueKey(k, down);
        // Only noted here; Present has the pixels and writes the file.
        if (k == Key::F12 && down) screenshotPending_ = true;
        break;
      }
      case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
      default: break;
    }
  }
}

void Window::Present(const Bitmap& fb) {
  if (!window_ || fb.empty()) return;
  // A streaming texture has a fixed size, so a framebuffer of another size needs a new one.
  if (!texture_ || texW_ != fb.width() || texH_ != fb.height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, fb.width(), fb.height());
    if (!texture_) {
      Log::Error(std::string("Could not create the window texture: ") + SDL_GetError());
      return;
    }
    texW_ = fb.width();
    texH_ = fb.height();
  }
  // The last argument is the row length in bytes, at 4 bytes per pixel.
  SDL_UpdateTexture(texture_, nullptr, fb.pixels.data(), fb.width() * 4);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  IRect box = LetterboxRect(ow, oh, fb.width(), fb.height());
  // Black fills the bars that the picture leaves uncovered.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect dst{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  if (screenshotPending_) {
    screenshotPending_ = false;
    std::string dir = options_.screenshotDir.empty() ? "." : options_.screenshotDir;
    std::error_code ec;
    // The error_code form reports failure without throwing into the frame loop.
    std::filesystem::create_directories(dir, ec);
    // The counter keeps two shots within the same second apart.
    std::string path = dir + "/screenshot_" + std::to_string(Clock().UnixSeconds()) + "_" + std::to_string(++shots_) + ".png";
    if (fb.WritePng(path)) Log::Info("Screenshot saved to " + path);
  }
}

int Window::Run(int frames) {
  Runtime& rt = Runtime::Get();
  rt.Extension<RenderSystem>().SetDrawEveryFrame(true);
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  int ran = 0;
  while (isOpen() && !rt.quitRequested() && (frames < 0 || ran < frames)) {
    PumpEvents();
    // A quit found while pumping ends the loop before another frame runs.
    if (rt.quitRequested()) break;
    Uint64 now = SDL_GetPerformanceCounter();
    // Measured from one frame's start to the next, so it includes the delay below.
    float dt = static_cast<float>(static_cast<double>(now - last) / freq);
    last = now;
    // The first frame has no earlier one to measure against, so it takes the configured step.
    rt.Frame(ran == 0 ? rt.options().frameDelta : dt);
    ++ran;
    Present(rt.Extension<RenderSystem>().framebuffer());
    int fps = rt.targetFrameRate > 0 ? rt.targetFrameRate : 60;
    double budget = 1.0 / fps;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
    // At 60 frames per second the budget is about 16.67 ms; with 10 ms spent, the remaining 6.67
    // is cut to a 6 ms delay. A frame over budget doesn't wait.
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
  return ran;
}

}  // namespace engine
