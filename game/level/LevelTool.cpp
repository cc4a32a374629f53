// pinworks_level_tool: writes level assets through the objects' own records.
//
//   pinworks_level_tool pack <level.json> <Lv_NNN> [template folder]...
//       builds the level described by a level document (headless), saves it back through
//       every object's SaveData in the file's key order and writes
//       assets/Resources/LevelsHardData/<Lv_NNN>_Data.json.
//   pinworks_level_tool print <Lv_NNN>
//       prints the joined level text of an asset.
// Template folders (holding ObjectIngame/<name>.json) are searched before the game's own,
// for kinds whose templates are not in the game yet.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/JsonGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "game/level/LevelData.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelHardData.h"
#include "game/level/LevelHooks.h"
#include "game/state/SaverData.h"

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int Usage() {
  std::fputs("usage: pinworks_level_tool pack <level.json> <Lv_NNN> [template folder]...\n"
             "       pinworks_level_tool print <Lv_NNN>\n",
             stderr);
  return 2;
}

int Print(const std::string& name) {
  auto asset = engine::Resources::LoadData<LevelHardData>(LevelHardData::AssetPath(name));
  if (!asset) return 1;
  std::cout << asset->OutputData() << "\n";
  return 0;
}

int Pack(const std::string& source, const std::string& name, const std::vector<std::string>& folders) {
  auto text = ReadFile(source);
  if (!text) {
    std::fprintf(stderr, "cannot read %s\n", source.c_str());
    return 1;
  }
  if (!JsonNode::Parse(*text).IsObject()) {
    std::fprintf(stderr, "%s is not a level document\n", source.c_str());
    return 1;
  }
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
  // Build from a scratch asset of the source, then save the built level back.
  std::string scratch = "__pack_" + name;
  std::string scratchFile = engine::Resources::resourcesDir() + "/" + LevelHardData::AssetPath(scratch) + ".json";
  if (!LevelFile::WriteAsset(scratchFile, *text)) return 1;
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
  std::string out = LevelFile::SaveLevel(*level).ToString();
  std::string file = engine::Resources::resourcesDir() + "/" + LevelHardData::AssetPath(name) + ".json";
  if (!LevelFile::WriteAsset(file, out)) return 1;
  std::printf("%s: %zu objects, %zu characters\n", file.c_str(), level->ObjectInGames().size(), out.size());
  return 0;
}

int Run(const std::vector<std::string>& args) {
  engine::Log::SetEcho(true);
  engine::Runtime::Reset();
  engine::Prefs::OpenInMemory();
  SaverData::LoadPlayerInfo();
  SaverData::LoadSettingInfo();
  SaverData::LoadConfigInGame();
  int status = 2;
  if (args[0] == "print" && args.size() == 2) status = Print(args[1]);
  else if (args[0] == "pack" && args.size() >= 3)
    status = Pack(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
  else Usage();
  engine::Runtime::Shutdown();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  // Whatever a level file makes of the tool, it ends with a message and a status.
  try {
    return Run(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pinworks_level_tool: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "pinworks_level_tool: unexpected failure\n");
  }
  return 1;
}
