// The readable level sources: each shipped level's source is its packed file printed
// back, and a source packs to the same records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/io/Resources.h"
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
  std::string error;
  EXPECT_FALSE(LevelSource::ToDocument(JsonNode::Parse(R"({"objects":[{"x":1}]})"), &error));
  EXPECT_NE(error.find("names no kind"), std::string::npos);
  EXPECT_FALSE(LevelSource::ToDocument(JsonNode::Parse("[1]"), &error));
}

}  // namespace
