// pinworks: the game's executable, windowed or headless.
#include <cstdio>
#include <cstdlib>

#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Prefs.h"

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
  bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!opt.headless && !hasDisplay) {
    engine::Log::Info("No display found; running headless");
    opt.headless = true;
  }
  std::string dataDir = opt.dataDir.empty() ? engine::DefaultDataDir() : opt.dataDir;

  engine::RuntimeOptions ro;
  ro.virtualClock = opt.headless;
  if (opt.seed) ro.seed = *opt.seed;
  engine::Runtime& rt = engine::Runtime::Reset(ro);
  engine::Prefs::Open(dataDir);
  engine::Prefs::SaveEachFrame();
  engine::Log::SetFile(dataDir + "/pinworks.log");

  rt.RegisterScene(0, "Empty", [] {});
  rt.LoadSceneNow(0);
  int frame = 0;
  while (!rt.quitRequested() && (opt.frames < 0 || frame < opt.frames)) {
    rt.Frame();
    ++frame;
  }
  rt.Quit();
  engine::Prefs::Save();
  engine::Runtime::Shutdown();
  return 0;
}
