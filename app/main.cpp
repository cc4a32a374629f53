// pinworks: the game's executable, windowed or headless.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <SDL.h>

#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/characters/PetScene.h"
#include "game/screens/GameScreens.h"
#include "game/state/Scenes.h"
#include "tools/DevTools.h"

// The system's D-Bus library keeps a buffer for the life of the process once SDL's video
// driver has talked to it; not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {
// Ctrl-C or a stop request ends the loop normally, so the player's records are saved.
std::atomic<bool> gStop{false};
constexpr const char* kHomeScene = "Game/Scenes/Home";
void OnStopSignal(int) { gStop = true; }
}  // namespace

int main(int argc, char** argv) {
  app::Options opt = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (opt.help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  if (!opt.error.empty()) {
    std::fprintf(stderr, "pinworks: %s\n%s", opt.error.c_str(), app::Usage().c_str());
    return 2;
  }
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  bool hasDisplay = set("DISPLAY") || set("WAYLAND_DISPLAY");
  bool noDisplay = !opt.headless && !hasDisplay;
  if (noDisplay) {
    engine::Log::Info("No display found; running headless");
    opt.headless = true;
  }
  std::string dataDir = opt.dataDir.empty() ? engine::DefaultDataDir() : opt.dataDir;
  // A folder asked for by name must be usable; the default one falls back to memory.
  if (!opt.dataDir.empty()) {
    if (std::string why = app::CheckDataDir(dataDir); !why.empty()) {
      std::fprintf(stderr, "pinworks: %s\n", why.c_str());
      return 2;
    }
  }

  engine::Window window;
  if (!opt.headless) {
    engine::Window::Options wo;
    wo.screenshotDir = dataDir;
    if (!window.Open(wo)) {
      engine::Log::Info("No window could be opened; running headless");
      opt.headless = true;
    } else if (const char* driver = SDL_GetCurrentVideoDriver();
               driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
      // SDL falls back to a driver that draws nowhere when the display cannot be reached;
      // such a run is headless, with the null audio back end instead of a sound device.
      engine::Log::Info(std::string("The display cannot be reached (SDL video driver '") + driver +
                        "'); running headless");
      window.Close();
      opt.headless = true;
    }
  }

  // A run without a window and without an end would otherwise say nothing at all.
  if (opt.headless && opt.frames < 0) {
    std::printf("pinworks: %s, so the game runs headless until you press Ctrl-C (records and log in %s)\n",
                noDisplay ? "no display found" : "no window", dataDir.c_str());
    std::fflush(stdout);
  }

  engine::RuntimeOptions ro;
  ro.virtualClock = opt.headless;
  if (opt.seed) ro.seed = *opt.seed;
  engine::Runtime& rt = engine::Runtime::Reset(ro);
  engine::Prefs::Open(dataDir);
  engine::Prefs::SaveEachFrame();
  engine::Log::SetFile(dataDir + "/pinworks.log");
  engine::RenderSystem& renderer = rt.Extension<engine::RenderSystem>();

  // The logo scene starts the game and goes on to the home scene by itself, where the
  // screens add the level manager, the level camera and the home screen.
  Scenes::Register(rt);
  GameScreens::Register();
  PetScene::Register();
  // The developer tools: on the desktop's window (behind F1) or asked for; never otherwise.
  if (window.isOpen() || opt.dev) DevTools::Install(opt.dev);
  rt.LoadSceneNow(static_cast<int>(SceneDefined::Index::Logo));
  int frame = 0;
  if (window.isOpen()) {
    frame = window.Run(opt.frames);
  } else {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    // Without a frame count a headless game runs at its frame rate instead of spinning.
    bool paced = opt.frames < 0;
    // Such a run shows nothing: once the home screen has settled, its picture goes into
    // the data folder.
    bool homePicture = paced && opt.screenshot.empty();
    double homeSince = -1;
    auto next = std::chrono::steady_clock::now();
    while (!gStop && !rt.quitRequested() && (opt.frames < 0 || frame < opt.frames)) {
      if (paced) {
        next += std::chrono::microseconds(1000000 / std::max(1, rt.targetFrameRate));
        std::this_thread::sleep_until(next);
      }
      // Only the last frame is drawn when a screenshot is wanted.
      if (!opt.screenshot.empty() && frame + 1 == opt.frames) renderer.RequestFrame();
      rt.Frame();
      ++frame;
      if (homePicture && rt.activeSceneName() == kHomeScene) {
        double now = engine::Time::unscaledTimeAsDouble();
        if (homeSince < 0) homeSince = now;
        if (now - homeSince >= 2.0) {
          homePicture = false;
          renderer.RenderNow();
          std::string file = dataDir + "/home.png";
          if (renderer.WritePng(file)) {
            std::printf("pinworks: the home screen is pictured in %s\n", file.c_str());
            std::fflush(stdout);
          }
        }
      }
    }
  }
  engine::Log::Info("Stopped after " + std::to_string(frame) + " frames in scene " + rt.activeSceneName());
  int status = 0;
  if (!opt.screenshot.empty()) {
    if (renderer.framesDrawn() == 0) renderer.RenderNow();
    if (renderer.WritePng(opt.screenshot)) engine::Log::Info("Screenshot written to " + opt.screenshot);
    else status = 1;
  }
  rt.Quit();
  engine::Prefs::Save();
  window.Close();
  engine::Runtime::Shutdown();
  return status;
}
