// The readable level sources: each shipped level's source is its packed file printed
// back, and a source packs to the same records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "game/level/ObjectInGame.h"
#include "game/level/LevelHardData.h"
#include "game/level/LevelSource.h"
#include "tests/game/level/LevelTestKit.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Members(const JsonNode& record) {
  std::map<std::string, std::string> out;
  for (const auto& [k, v] : record.members()) out[k] = v.ToString();
  return out;
}

class LevelSources : public leveltest::LevelTest {};

TEST_F(LevelSources, PrintAndPackRoundTripForEveryShippedLevel) {
  fs::path levels = fs::path(engine::Resources::assetRoot()) / "Resources" / "LevelsHardData";
  int checked = 0;
  for (const auto& e : fs::directory_iterator(levels)) {
    std::string file = e.path().filename().string();
    if (file.rfind("Lv_", 0) != 0) continue;
    std::string name = file.substr(0, file.find("_Data"));
    auto asset = engine::Resources::LoadData<LevelHardData>(LevelHardData::AssetPath(name));
    ASSERT_TRUE(asset) << name;
    JsonNode doc = JsonNode::Parse(asset->OutputData());
    ASSERT_TRUE(doc.IsObject()) << name;
    std::string source = LevelSource::Print(doc);
    JsonNode parsed = JsonNode::Parse(source);
    ASSERT_TRUE(LevelSource::IsSource(parsed)) << name << "\n" << source;
    std::string error;
    std::optional<JsonNode> back = LevelSource::ToDocument(parsed, &error);
    ASSERT_TRUE(back) << name << ": " << error;
    // The level keys in order, each record with the same keys and values.
    for (const auto& [k, v] : doc.members()) {
      if (k == "data") continue;
      EXPECT_EQ((*back)[k].Value(), v.Value()) << name << " " << k;
    }
    ASSERT_EQ((*back)["data"].Count(), doc["data"].Count()) << name;
    for (size_t i = 0; i < doc["data"].Count(); ++i)
      EXPECT_EQ(Members((*back)["data"][i]), Members(doc["data"][i])) << name << " record " << i;
    // Printing the packed-back document gives the same source.
    EXPECT_EQ(LevelSource::Print(*back), source) << name;
    // The committed source is the packed file printed (the packed files are what ships).
    std::ifstream committed(fs::path(leveltest::ShippedAssets()) / "levels" / (name + ".json"));
    ASSERT_TRUE(committed) << "no source assets/levels/" << name << ".json";
    std::stringstream ss;
    ss << committed.rdbuf();
    EXPECT_EQ(ss.str(), source) << name << ": run pinworks_level_tool pack on its source";
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

TEST_F(LevelSources, OnlyChangedValuesAreWrittenAndBadSourcesAreRefused) {
  const JsonNode& pin = LevelSource::DefaultRecord("PullBar");
  ASSERT_TRUE(pin.HasKey("sizeBarX"));
  JsonNode doc = JsonNode::Parse(
      R"({"condition":"Princess","data":[{"objectName":"PullBar","posX":"1","posY":"2","rotationZ":"0","rotationY":"0","scaleX":"1","scaleY":"1","activeRequired":"False","numberDataHint":"0","sizeBarX":"7"}]})");
  JsonNode full = *LevelSource::ToDocument(JsonNode::Parse(LevelSource::Print(doc)), nullptr);
  std::string source = LevelSource::Print(full);
  EXPECT_NE(source.find(R"({"kind":"PullBar","x":1,"y":2,"sizeBarX":7})"), std::string::npos) << source;
  EXPECT_EQ(full["data"][0]["sizeBarY"].Value(), pin["sizeBarY"].Value());
  // Numbers with a fraction are written as the game writes floats, texts as they stand.
  JsonNode written = *LevelSource::ToDocument(
      JsonNode::Parse(
          R"({"level":{"PosStartY":-1.0},"objects":[{"kind":"PullBar","x":-2.0,"y":0.50,"sizeBarX":"1.0","sizeBarY":3}]})"),
      nullptr);
  EXPECT_EQ(written["PosStartY"].Value(), "-1");
  EXPECT_EQ(written["data"][0]["posX"].Value(), "-2");
  EXPECT_EQ(written["data"][0]["posY"].Value(), "0.5");
  EXPECT_EQ(written["data"][0]["sizeBarX"].Value(), "1.0");
  EXPECT_EQ(written["data"][0]["sizeBarY"].Value(), "3");
  std::string error;
  EXPECT_FALSE(LevelSource::ToDocument(JsonNode::Parse(R"({"objects":[{"x":1}]})"), &error));
  EXPECT_NE(error.find("names no kind"), std::string::npos);
  EXPECT_FALSE(LevelSource::ToDocument(JsonNode::Parse("[1]"), &error));
}

// The authoring aid lists the levels holding a kind by its component type: the second pin
// (its own type) is in level 3, and level 1 has only the plain pin.
TEST_F(LevelSources, FindOnLevelListsTheLevelsHoldingAKind) {
  std::vector<std::string> logged;
  int token = engine::Log::AddListener([&](engine::LogType, const std::string& m, const std::string&) { logged.push_back(m); });
  engine::SceneObject* o = engine::Resources::Instantiate("ObjectIngame/PullBar2");
  ASSERT_TRUE(o && o->GetComponent<ObjectInGame>());
  std::string text = o->GetComponent<ObjectInGame>()->FindOnLevel();
  engine::Log::RemoveListener(token);
  int files = 0;
  for (const auto& e : fs::directory_iterator(fs::path(engine::Resources::resourcesDir()) / "LevelsHardData"))
    files += e.path().filename().string().rfind("Lv_", 0) == 0;
  EXPECT_EQ(text.rfind("Load object PullBar2 (type PullBar2) on " + std::to_string(files) + " level:\nLevels: ", 0), 0u)
      << text;
  EXPECT_NE(text.find(" Lv_003"), std::string::npos) << text;
  EXPECT_EQ(text.find(" Lv_001"), std::string::npos) << text;
  EXPECT_EQ(std::count(logged.begin(), logged.end(), text), 1);
}

// A level's objects as a shape: each object's kind, place and rope anchors (centred on the
// objects' mean place, on a 0.1 grid, mirrored left to right on request) and its sizes.
std::vector<std::string> Shape(const JsonNode& doc, bool mirror) {
  struct Placed {
    std::string kind, sizes;
    std::vector<std::pair<double, double>> points;
  };
  std::vector<Placed> placed;
  double cx = 0, cy = 0;
  for (const JsonNode& r : doc["data"].items()) {
    Placed p{r["objectName"].Value(), "", {}};
    auto num = [&](const std::string& k) { return r.HasKey(k) ? std::atof(r[k].Value().c_str()) : 0.0; };
    p.points.emplace_back(num("posX") * (mirror ? -1 : 1), num("posY"));
    for (int n = 1; r.HasKey("posXr" + std::to_string(n)); ++n)
      p.points.emplace_back(num("posXr" + std::to_string(n)) * (mirror ? -1 : 1), num("posYr" + std::to_string(n)));
    for (const auto& [k, v] : r.members())
      if (k.rfind("size", 0) == 0 || k.rfind("number", 0) == 0) p.sizes += k + "=" + v.Value() + ";";
    cx += p.points[0].first;
    cy += p.points[0].second;
    placed.push_back(std::move(p));
  }
  if (!placed.empty()) {
    cx /= static_cast<double>(placed.size());
    cy /= static_cast<double>(placed.size());
  }
  std::vector<std::string> out;
  for (const Placed& p : placed) {
    std::string s = p.kind + "|" + p.sizes;
    for (const auto& [x, y] : p.points)
      s += "|" + std::to_string(std::lround((x - cx) / 0.1)) + "," + std::to_string(std::lround((y - cy) / 0.1));
    out.push_back(std::move(s));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// No two shipped levels lay out the same objects, whether shifted or mirrored.
TEST_F(LevelSources, NoTwoLevelsAreTheSameLayoutShiftedOrMirrored) {
  std::map<std::vector<std::string>, std::string> seen;
  std::vector<std::pair<std::string, std::vector<std::string>>> mirrors;
  for (const auto& e : fs::directory_iterator(fs::path(engine::Resources::resourcesDir()) / "LevelsHardData")) {
    std::string file = e.path().filename().string();
    if (file.rfind("Lv_", 0) != 0) continue;
    std::string name = file.substr(0, file.find("_Data"));
    auto asset = engine::Resources::LoadData<LevelHardData>(LevelHardData::AssetPath(name));
    ASSERT_TRUE(asset) << name;
    JsonNode doc = JsonNode::Parse(asset->OutputData());
    auto [it, fresh] = seen.emplace(Shape(doc, false), name);
    EXPECT_TRUE(fresh) << name << " is laid out as " << it->second;
    mirrors.emplace_back(name, Shape(doc, true));
  }
  for (const auto& [name, shape] : mirrors) {
    auto it = seen.find(shape);
    if (it != seen.end() && it->second != name) ADD_FAILURE() << name << " is a mirror of " << it->second;
  }
}

}  // namespace
