// pinworks_level_tool: writes, reads back, plays and pictures level assets.
//
//   pinworks_level_tool pack <source.json> <Lv_NNN> [template folder]...
//       builds a level (headless) from its readable source (assets/levels/Lv_NNN.json, see
//       LevelSource.h) or from a level document, saves it back through every object's
//       SaveData and writes assets/Resources/LevelsHardData/<Lv_NNN>_Data.json.
//   pinworks_level_tool print <Lv_NNN> [--document]
//       prints the readable source of a packed level (or its joined level text).
//   pinworks_level_tool solve [--hint] [--jobs N] [--json] <Lv_NNN|all>...
//       plays every order of each level's actions (with --hint only doing nothing and the
//       hint), levels in parallel processes, and reports the outcomes.
//   pinworks_level_tool check [--hint] [--jobs N] [--tutorials N] <Lv_NNN|all>...
//       solve, then the level rules; status 1 when a level breaks one.
//   pinworks_level_tool sheet [--won] <OUT.png> [Lv_NNN...]
//       one picture of every level's first frame, numbered (with --won, beside it the
//       frame where its hint has won).
//   pinworks_level_tool find <kind>
//       the shipped levels that hold an object of a kind (ObjectIngame/<kind>).
// Template folders (holding ObjectIngame/<name>.json) are searched before the game's own,
// for kinds whose templates are not in the game yet.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/JsonGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Device.h"
#include "engine/tween/Tween.h"
#include "framework/Logs.h"
#include "game/level/LevelData.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelHardData.h"
#include "game/level/LevelHooks.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSolver.h"
#include "game/level/LevelSource.h"
#include "game/state/SaverData.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int Usage() {
  std::fputs("usage: pinworks_level_tool pack <source.json> <Lv_NNN> [template folder]...\n"
             "       pinworks_level_tool print <Lv_NNN> [--document]\n"
             "       pinworks_level_tool solve [--hint] [--jobs N] [--json] <Lv_NNN|all>...\n"
             "       pinworks_level_tool check [--hint] [--jobs N] [--tutorials N] <Lv_NNN|all>...\n"
             "       pinworks_level_tool sheet [--won] <OUT.png> [Lv_NNN...]\n"
             "       pinworks_level_tool find <kind>\n",
             stderr);
  return 2;
}

void UseTemplateFolders(const std::vector<std::string>& folders) {
  if (folders.empty()) return;
  LevelHooks::Get().GetTemplateObject = [folders](const std::string& path) -> LevelHooks::Template {
    for (const std::string& dir : folders) {
      if (auto t = ReadFile(dir + "/" + path + ".json")) {
        if (engine::JsonTooDeep(*t)) {
          engine::Log::Error(dir + "/" + path + ".json: " + engine::JsonTooDeepMessage());
          continue;
        }
        try {
          return std::make_shared<const engine::json>(engine::json::parse(*t));
        } catch (const std::exception& e) {
          engine::Log::Error(dir + "/" + path + ".json: " + e.what());
        }
      }
    }
    return engine::Resources::LoadJson(path);
  };
}

// A fresh runtime with in-memory records, as a first start of the game.
void FreshWorld(bool tablet) {
  engine::Tween::KillAll(false);
  engine::Runtime::Reset();
  engine::Device::ApplyProfile(tablet ? engine::DeviceProfile::Tablet() : engine::DeviceProfile::Phone());
  engine::Prefs::OpenInMemory();
  SaverData::LoadPlayerInfo();
  SaverData::LoadSettingInfo();
  SaverData::LoadConfigInGame();
  LevelHooks::Get().CheckAndLoadStory = [](int, bool) { return false; };
}

// The level scene of the home screen: manager and camera.
void LevelScene(bool tablet) {
  FreshWorld(tablet);
  for (const char* path : {"LevelPlay/LevelManager", "LevelPlay/HeroCamera"}) {
    if (auto j = engine::Resources::LoadJson(path)) engine::Instantiate(*j, nullptr, path);
    else engine::Log::Error(std::string("no template ") + path);
  }
  engine::Runtime::Get().Frame();
}

// "Lv_007" → 6; -1 when the name is not a level name.
int LevelIndex(const std::string& name) {
  if (name.size() < 4 || name.rfind("Lv_", 0) != 0) return -1;
  try {
    size_t used = 0;
    int n = std::stoi(name.substr(3), &used);
    return used == name.size() - 3 && n >= 1 ? n - 1 : -1;
  } catch (...) {
    return -1;
  }
}

// The shipped levels, in order.
std::vector<std::string> AllLevels() {
  std::vector<std::string> out;
  fs::path dir = fs::path(engine::Resources::resourcesDir()) / "LevelsHardData";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::string f = e.path().filename().string();
    const std::string suffix = "_Data.json";
    if (f.size() > suffix.size() && f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0) {
      std::string name = f.substr(0, f.size() - suffix.size());
      if (LevelIndex(name) >= 0) out.push_back(name);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> LevelArgs(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) {
    if (n == "all") {
      for (const std::string& l : AllLevels()) out.push_back(l);
    } else {
      out.push_back(n);
    }
  }
  return out;
}

int Print(const std::string& name, bool document) {
  auto asset = engine::Resources::LoadData<LevelHardData>(LevelHardData::AssetPath(name));
  if (!asset) return 1;
  if (document) {
    std::cout << asset->OutputData() << "\n";
    return 0;
  }
  JsonNode doc = JsonNode::Parse(asset->OutputData());
  if (!doc.IsObject()) {
    std::fprintf(stderr, "%s is not a level document\n", name.c_str());
    return 1;
  }
  std::cout << LevelSource::Print(doc);
  return 0;
}

int Pack(const std::string& source, const std::string& name, const std::vector<std::string>& folders) {
  auto text = ReadFile(source);
  if (!text) {
    std::fprintf(stderr, "cannot read %s\n", source.c_str());
    return 1;
  }
  JsonNode parsed = JsonNode::Parse(*text);
  if (!parsed.IsObject()) {
    std::fprintf(stderr, "%s is not a level source\n", source.c_str());
    return 1;
  }
  UseTemplateFolders(folders);
  bool fromSource = LevelSource::IsSource(parsed);
  std::string documentText = *text;
  if (fromSource) {
    std::string error;
    std::optional<JsonNode> doc = LevelSource::ToDocument(parsed, &error);
    if (!doc) {
      std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
      return 1;
    }
    // A record whose kind has no template would be lost on the build.
    for (const JsonNode& r : (*doc)["data"].items()) {
      std::string kind = r["objectName"].Value();
      if (!LevelHooks::CallGetTemplateObject(LevelData::kObjectPrefix + kind)) {
        std::fprintf(stderr, "%s: no template ObjectIngame/%s (give a template folder)\n", source.c_str(), kind.c_str());
        return 1;
      }
    }
    documentText = doc->ToString();
  }
  // Build from a scratch asset of the document: the level must build.
  std::string scratch = "__pack_" + name;
  std::string scratchFile = engine::Resources::resourcesDir() + "/" + LevelHardData::AssetPath(scratch) + ".json";
  if (!LevelFile::WriteAsset(scratchFile, documentText)) return 1;
  auto tmpl = engine::Resources::LoadJson(LevelData::kTemplatePath);
  engine::SceneObject* obj = tmpl ? engine::Instantiate(*tmpl, nullptr, LevelData::kTemplatePath) : nullptr;
  LevelData* level = obj ? obj->GetComponent<LevelData>() : nullptr;
  bool ok = false;
  if (level) {
    obj->set_name(scratch);
    ok = level->LoadLevelData();
  }
  std::remove(scratchFile.c_str());
  if (!ok) return 1;
  // A source is written as it stands (so printing it back gives the source); a level
  // document is saved back through every object's SaveData.
  std::string saved = LevelFile::SaveLevel(*level).ToString();
  if (fromSource && saved != documentText) {
    // The game would read another level than the source says (a value it clamps or
    // rounds): name the first difference.
    JsonNode a = JsonNode::Parse(documentText), b = JsonNode::Parse(saved);
    std::string where = "the level keys";
    for (size_t i = 0; i < std::max(a["data"].Count(), b["data"].Count()); ++i) {
      if (a["data"][i].ToString() == b["data"][i].ToString()) continue;
      where = "object " + std::to_string(i) + " (" + a["data"][i]["objectName"].Value() + ")";
      for (const auto& [k, v] : a["data"][i].members())
        if (b["data"][i][k].ToString() != v.ToString()) {
          where += ", \"" + k + "\" " + v.Value() + " loads as " + b["data"][i][k].Value();
          break;
        }
      break;
    }
    std::fprintf(stderr, "%s: the level does not save back as its source: %s\n", source.c_str(), where.c_str());
    return 1;
  }
  std::string out = fromSource ? documentText : saved;
  std::string file = engine::Resources::resourcesDir() + "/" + LevelHardData::AssetPath(name) + ".json";
  if (!LevelFile::WriteAsset(file, out)) return 1;
  std::printf("%s: %zu objects, %zu characters\n", file.c_str(), level->ObjectInGames().size(), out.size());
  return 0;
}

// One level in this process; its solution as one JSON line.
int SolveOne(const std::string& name, bool hintOnly) {
  int index = LevelIndex(name);
  if (index < 0) {
    std::fprintf(stderr, "%s is not a level name (Lv_NNN)\n", name.c_str());
    return 2;
  }
  LevelSolver::Solution s = LevelSolver::Solve(index, LevelScene, LevelSolver::Options{}, !hintOnly);
  s.level.name = name;
  std::cout << s.ToJson() << std::endl;
  return 0;
}

struct Child {
  std::string level;
  FILE* out = nullptr;
};

// Solves the levels in child processes, `jobs` at a time; each answers one JSON line.
std::vector<std::pair<std::string, JsonNode>> SolveAll(const std::string& self, const std::vector<std::string>& levels,
                                                       bool hintOnly, int jobs) {
  std::vector<std::pair<std::string, JsonNode>> results(levels.size());
  size_t next = 0;
  std::vector<std::pair<size_t, Child>> running;
  auto start = [&](size_t i) {
    std::string cmd = "'" + self + "' solve-one " + levels[i] + (hintOnly ? " --hint" : "") + " 2>/dev/null";
    FILE* f = popen(cmd.c_str(), "r");
    running.push_back({i, Child{levels[i], f}});
  };
  while (next < levels.size() || !running.empty()) {
    while (next < levels.size() && static_cast<int>(running.size()) < jobs) start(next++);
    // Read the oldest child to its end (children run on meanwhile).
    auto [i, child] = running.front();
    running.erase(running.begin());
    std::string text;
    if (child.out) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, child.out)) > 0) text.append(buf, n);
      pclose(child.out);
    }
    JsonNode j = JsonNode::Parse(text.substr(0, text.find('\n')));
    if (!j.IsObject()) {
      j = JsonNode::MakeObject();
      j.Set("level", levels[i]);
      j.Set("error", "the solver's process gave no answer");
    }
    results[i] = {levels[i], j};
  }
  return results;
}

std::string Summary(const JsonNode& j) {
  if (j.HasKey("error")) return j["level"].Value() + ": " + j["error"].Value();
  std::string s = j["level"].Value() + ": " + j["condition"].Value() + ", " +
                  std::to_string(j["actions"].Count()) + " actions, nothing " + j["nothing"].Value() + ", hint " +
                  j["hint"].Value();
  if (j["orders"].AsInt() > 0)
    s += ", " + j["wins"].Value() + " win / " + j["losses"].Value() + " lose / " + j["stuck"].Value() +
         " stuck of " + j["orders"].Value() + " orders, shortest win: " +
         (j["shortestWin"].Value().empty() ? std::string("none") : j["shortestWin"].Value());
  for (const JsonNode& p : j["problems"].items()) s += "; " + p.Value();
  return s;
}

// The rules on a solver line; an empty list when the level keeps them.
std::vector<std::string> Breaks(const JsonNode& j, bool tutorial, bool exhaustive) {
  std::vector<std::string> out;
  if (j.HasKey("error")) return {j["error"].Value()};
  for (const JsonNode& p : j["problems"].items()) out.push_back(p.Value());
  if (j["actions"].Count() == 0) out.push_back("no action to take");
  if (j["nothing"].Value() == "win") out.push_back("doing nothing wins");
  if (j["hint"].Value() != "win") out.push_back("the hint steps do not win (" + j["hint"].Value() + ")");
  if (exhaustive && !tutorial && j["truncated"].Value() != "True" && j["losses"].AsInt() + j["stuck"].AsInt() == 0)
    out.push_back("no order loses or sticks");
  return out;
}

int Solve(const std::string& self, std::vector<std::string> args, bool check) {
  bool hintOnly = false, json = false;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int tutorials = 3;
  std::vector<std::string> names;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--hint") hintOnly = true;
    else if (args[i] == "--json") json = true;
    else if (args[i] == "--jobs" && i + 1 < args.size()) jobs = std::max(1, std::atoi(args[++i].c_str()));
    else if (args[i] == "--tutorials" && i + 1 < args.size()) tutorials = std::atoi(args[++i].c_str());
    else names.push_back(args[i]);
  }
  std::vector<std::string> levels = LevelArgs(names);
  if (levels.empty()) return Usage();
  for (const std::string& l : levels) {
    if (LevelIndex(l) < 0) {
      std::fprintf(stderr, "%s is not a level name (Lv_NNN)\n", l.c_str());
      return 2;
    }
  }
  int broken = 0;
  for (const auto& [level, j] : SolveAll(self, levels, hintOnly, jobs)) {
    if (json) std::cout << j.ToString() << "\n";
    else std::cout << Summary(j) << "\n";
    if (!check) continue;
    for (const std::string& b : Breaks(j, LevelIndex(level) < tutorials, !hintOnly)) {
      std::cout << "  " << level << " breaks a rule: " << b << "\n";
      ++broken;
    }
  }
  if (check) std::cout << (broken ? std::to_string(broken) + " rule breaks\n" : std::string("all levels keep the rules\n"));
  return broken ? 1 : 0;
}

// 3×5 digits for the sheet's numbers.
constexpr const char* kDigits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                     "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                     "111101111101111", "111101111001111"};

void DrawNumber(engine::Bitmap& sheet, int x, int y, int number, int scale) {
  std::string text = std::to_string(number);
  int w = static_cast<int>(text.size()) * 4 * scale + scale;
  sheet.Fill({x, y, x + w, y + 7 * scale}, engine::PackPixel(0, 0, 0, 255));
  for (size_t c = 0; c < text.size(); ++c) {
    const char* glyph = kDigits[text[c] - '0'];
    for (int gy = 0; gy < 5; ++gy)
      for (int gx = 0; gx < 3; ++gx)
        if (glyph[gy * 3 + gx] == '1') {
          int px = x + scale + static_cast<int>(c) * 4 * scale + gx * scale, py = y + scale + gy * scale;
          sheet.Fill({px, py, px + scale, py + scale}, engine::PackPixel(255, 255, 255, 255));
        }
  }
}

// The frame on screen, shrunk to a sheet tile with the level's number.
engine::Bitmap Tile(int number) {
  constexpr int kShrink = 6;
  engine::RenderSystem::Get().RenderNow();
  const engine::Bitmap& frame = engine::RenderSystem::Get().framebuffer();
  engine::Bitmap tile(std::max(1, frame.width() / kShrink), std::max(1, frame.height() / kShrink));
  for (int y = 0; y < tile.height(); ++y)
    for (int x = 0; x < tile.width(); ++x) tile.at(x, y) = frame.empty() ? 0 : frame.at(x * kShrink, y * kShrink);
  DrawNumber(tile, 2, 2, number, 3);
  return tile;
}

int Sheet(const std::string& outFile, const std::vector<std::string>& names, bool won) {
  std::vector<std::string> levels = LevelArgs(names.empty() ? std::vector<std::string>{"all"} : names);
  if (levels.empty()) return 1;
  constexpr int kColumns = 10;
  std::vector<engine::Bitmap> tiles;
  for (const std::string& name : levels) {
    LevelScene(false);
    int index = std::max(0, LevelIndex(name));
    LevelSolver::Start(index);
    tiles.push_back(Tile(index + 1));
    if (!won) continue;
    // Beside it, the level once its hint has played and the outcome has shown.
    LevelSolver::Fresh fresh = [](bool tablet) { LevelScene(tablet); };
    LevelSolver::Level level = LevelSolver::Inspect(index, fresh);
    LevelSolver::PlayOrder(level, level.hint, fresh, LevelSolver::Options{});
    engine::Runtime::Get().RunSeconds(1.0f);
    tiles.push_back(Tile(index + 1));
  }
  int tw = tiles[0].width(), th = tiles[0].height(), gap = 4;
  int cols = std::min(kColumns, static_cast<int>(tiles.size()));
  int rows = (static_cast<int>(tiles.size()) + cols - 1) / cols;
  engine::Bitmap sheet(cols * (tw + gap) + gap, rows * (th + gap) + gap, engine::PackPixel(40, 40, 40, 255));
  for (size_t i = 0; i < tiles.size(); ++i) {
    int ox = gap + static_cast<int>(i) % cols * (tw + gap), oy = gap + static_cast<int>(i) / cols * (th + gap);
    for (int y = 0; y < std::min(th, tiles[i].height()); ++y)
      for (int x = 0; x < std::min(tw, tiles[i].width()); ++x) sheet.at(ox + x, oy + y) = tiles[i].at(x, y);
  }
  if (!sheet.WritePng(outFile)) return 1;
  std::printf("%s: %zu levels\n", outFile.c_str(), tiles.size());
  return 0;
}

int Find(const std::string& kind) {
  LevelScene(false);
  engine::SceneObject* o = engine::Resources::Instantiate(LevelData::kObjectPrefix + kind);
  ObjectInGame* object = o ? o->GetComponent<ObjectInGame>() : nullptr;
  if (!object) {
    std::fprintf(stderr, "no level object ObjectIngame/%s\n", kind.c_str());
    return 1;
  }
  std::printf("%s\n", object->FindOnLevel().c_str());
  return 0;
}

int Run(const std::string& self, const std::vector<std::string>& args) {
  const std::string& cmd = args[0];
  bool quiet = cmd == "solve-one" || cmd == "sheet" || cmd == "find";
  engine::Log::SetEcho(!quiet);
  Zeph::Logs::Settings::LogEnable = false;
  Zeph::Logs::Settings::CoreLogEnable = false;
  Zeph::Logs::Settings::ObserverLogEnable = false;
  FreshWorld(false);
  int status = 2;
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (cmd == "print" && (args.size() == 2 || (args.size() == 3 && args[2] == "--document")))
    status = Print(args[1], args.size() == 3);
  else if (cmd == "pack" && args.size() >= 3)
    status = Pack(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
  else if (cmd == "solve-one" && !rest.empty())
    status = SolveOne(rest[0], rest.size() > 1 && rest[1] == "--hint");
  else if (cmd == "solve" || cmd == "check")
    status = Solve(self, rest, cmd == "check");
  else if (cmd == "sheet" && !rest.empty() && rest[0] != "--won")
    status = Sheet(rest[0], std::vector<std::string>(rest.begin() + 1, rest.end()), false);
  else if (cmd == "sheet" && rest.size() >= 2 && rest[0] == "--won")
    status = Sheet(rest[1], std::vector<std::string>(rest.begin() + 2, rest.end()), true);
  else if (cmd == "find" && rest.size() == 1)
    status = Find(rest[0]);
  else Usage();
  engine::Tween::KillAll(false);
  engine::Runtime::Shutdown();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  std::error_code ec;
  std::string self = fs::canonical("/proc/self/exe", ec).string();
  if (ec) self = argv[0];
  // Whatever a level file makes of the tool, it ends with a message and a status.
  try {
    return Run(self, args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pinworks_level_tool: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "pinworks_level_tool: unexpected failure\n");
  }
  return 1;
}
