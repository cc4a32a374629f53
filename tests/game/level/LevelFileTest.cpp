// The level file: the value rules on strings and bare tokens, the document's text and
// order, and the asset's pieces.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/Resources.h"
#include "game/level/JsonNode.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelHardData.h"
#include "tests/game/level/LevelTestKit.h"

namespace {

// Checks the level file from the inside out: how one value converts, how a document parses and
// prints, and how its text is cut into pieces and packed as an asset. One row here holds a single
// JSON value with the result of each of its four readings. The parser and piece tests work on
// objects in memory, and only the last test goes through the resource loader. Most checks turn on
// text surviving unchanged, since a level must come back exactly as it was written.
struct ValueCase {
  const char* json;  // the value as it stands in the document
  int asInt;
  float asFloat;
  bool asBool;
  const char* text;
};

class ValueRules : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueRules, ReadTheSameFromStringsAndBareTokens) {
  const ValueCase& c = GetParam();
  // The value is placed in a small document, so strings and bare tokens both pass through the
  // parser as they do in a level.
  JsonNode doc = JsonNode::Parse(std::string("{\"v\": ") + c.json + "}");
  ASSERT_TRUE(doc.IsObject()) << c.json;
  const JsonNode& v = doc["v"];
  EXPECT_EQ(v.AsInt(), c.asInt) << c.json;
  EXPECT_FLOAT_EQ(v.AsFloat(), c.asFloat) << c.json;
  EXPECT_EQ(v.AsBool(), c.asBool) << c.json;
  EXPECT_EQ(v.Value(), c.text) << c.json;
}

// An int needs the whole text to be one: "1.5" gives 0, not 1. Blanks around a number are ignored,
// so " 7 " reads as 7, yet Value keeps them. A bool is false only for "false" in either case, the
// empty text and null, so "0" reads as true. Text that is no plain number, such as "nan" or "1,5",
// gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueRules,
    ::testing::Values(ValueCase{"\"1\"", 1, 1, true, "1"}, ValueCase{"1", 1, 1, true, "1"},
                      ValueCase{"\"1.5\"", 0, 1.5f, true, "1.5"}, ValueCase{"1.5", 0, 1.5f, true, "1.5"},
                      // The raw token is kept: an exponent is no int, but a fine float.
                      ValueCase{"1e5", 0, 100000, true, "1e5"}, ValueCase{"\"1e5\"", 0, 100000, true, "1e5"},
                      ValueCase{"1.50", 0, 1.5f, true, "1.50"}, ValueCase{"-3", -3, -3, true, "-3"},
                      ValueCase{"\" 7 \"", 7, 7, true, " 7 "}, ValueCase{"\"True\"", 0, 0, true, "True"},
                      ValueCase{"\"true\"", 0, 0, true, "true"}, ValueCase{"true", 0, 0, true, "true"},
                      ValueCase{"\"FALSE\"", 0, 0, false, "FALSE"}, ValueCase{"false", 0, 0, false, "false"},
                      ValueCase{"\"yes\"", 0, 0, true, "yes"}, ValueCase{"\"0\"", 0, 0, true, "0"},
                      ValueCase{"\"\"", 0, 0, false, ""}, ValueCase{"null", 0, 0, false, ""},
                      ValueCase{"\"nan\"", 0, 0, true, "nan"}, ValueCase{"\"1,5\"", 0, 0, true, "1,5"}));

// An absent key yields a node that can be read, not an error, so callers may ask for optional keys
// directly. exists and HasKey tell absence from a stored 0 or empty text.
TEST(LevelDocument, AbsentKeysReadAsNothing) {
  JsonNode doc = JsonNode::Parse("{\"a\": \"1\"}");
  const JsonNode& absent = doc["speedMove"];
  EXPECT_FALSE(absent.exists());
  EXPECT_FALSE(doc.HasKey("speedMove"));
  EXPECT_EQ(absent.AsInt(), 0);
  EXPECT_EQ(absent.AsFloat(), 0);
  EXPECT_FALSE(absent.AsBool());
  EXPECT_EQ(absent.Value(), "");
  // Reading through an absent node stays absent.
  EXPECT_FALSE(absent["x"][3].exists());
}

// The text mixes what a rewrite could easily alter: the trailing zero in 1.50, the exponent in
// 1e-3, escaped quotes, a nested object and a null.
TEST(LevelDocument, KeepsKeyOrderAndRewritesTheSameText) {
  std::string text =
      R"({"condition":"Princess","speedMove":1.50,"data":[{"objectName":"Pin \"A\"","posX":"-0.5"},{"n":{"x":1e-3}}],"z":null})";
  JsonNode doc = JsonNode::Parse(text);
  ASSERT_TRUE(doc.IsObject());
  std::vector<std::string> keys;
  for (const auto& [k, v] : doc.members()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"condition", "speedMove", "data", "z"}));
  EXPECT_EQ(doc.ToString(), text);
  EXPECT_EQ(doc["data"][0]["objectName"].Value(), "Pin \"A\"");
  EXPECT_FLOAT_EQ(doc["data"][1]["n"]["x"].AsFloat(), 0.001f);
}

// The text ends after a comma with the object still open. The result is an absent node with a
// message, not a document holding the keys read so far.
TEST(LevelDocument, BrokenTextIsNoDocument) {
  std::string error;
  JsonNode doc = JsonNode::Parse("{\"condition\": \"Princess\",", &error);
  EXPECT_FALSE(doc.exists());
  EXPECT_FALSE(error.empty());
}

// The second "a" replaces the value in the first position, so setting a key again does not reorder
// the printed text.
TEST(LevelDocument, SettingAKeyAgainKeepsItsPlace) {
  JsonNode r = JsonNode::MakeObject();
  r.Set("a", "1");
  r.Set("b", "2");
  r.Set("a", "3");
  EXPECT_EQ(r.ToString(), R"({"a":"3","b":"2"})");
}

// Past a handful of keys an object looks keys up through its index: repeated keys still
// replace in place and every key still reads its own value.
TEST(LevelDocument, ManyKeysReadAndReplaceAsFewDo) {
  std::string text = "{";
  for (int i = 0; i < 5000; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  // Repeats one early key and the last one, so the count stays 5000 and k7 remains member 7 with
  // its new value.
  text += "\"k7\":\"again\",\"k4999\":\"last\"}";
  JsonNode doc = JsonNode::Parse(text);
  ASSERT_TRUE(doc.IsObject());
  EXPECT_EQ(doc.Count(), 5000u);
  EXPECT_EQ(doc["k7"].Value(), "again");
  EXPECT_EQ(doc.members()[7].first, "k7");
  EXPECT_EQ(doc["k4999"].Value(), "last");
  EXPECT_EQ(doc["k1234"].AsInt(), 1234);
  EXPECT_FALSE(doc.HasKey("k5000"));
  // The copy must look keys up in its own members: changing k0 there leaves "0" in the original.
  JsonNode copy = doc;
  copy.Set("k0", "changed");
  EXPECT_EQ(copy["k0"].Value(), "changed");
  EXPECT_EQ(doc["k0"].Value(), "0");
  // Added after the lookup is already in use, so the new key must be findable as well as last in
  // order.
  copy.Set("new", "n");
  EXPECT_EQ(copy.members().back().first, "new");
  EXPECT_EQ(copy["new"].Value(), "n");
}

// A nesting that would run the stack out when freed or printed is no document.
TEST(LevelDocument, DeepNestingIsNoDocument) {
  // Arrays and objects are both tried. The text is never closed, so the depth limit has to be
  // reported before the missing ends are noticed.
  for (const char* open : {"[", "{\"a\":"}) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += open;
    std::string error;
    EXPECT_FALSE(JsonNode::Parse(text, &error).exists());
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
  }
  // 100 levels still parse, so the limit lies above that.
  std::string fine = std::string(100, '[') + std::string(100, ']');
  EXPECT_TRUE(JsonNode::Parse(fine).IsArray());
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(JsonNode::Parse("{\"a\":\"" + std::string(1000, '[') + "\"}").IsObject());
}

// Plain decimals mean no exponent (0.00001 stays written out), no trailing ".0" (20 gives "20")
// and no sign on zero. The bool words are capitalised, and reading them ignores case.
TEST(LevelDocument, WritersUsePlainDecimalsAndBoolWords) {
  EXPECT_EQ(JsonNode::FormatFloat(1.5f), "1.5");
  EXPECT_EQ(JsonNode::FormatFloat(20.0f), "20");
  EXPECT_EQ(JsonNode::FormatFloat(-0.0f), "0");
  EXPECT_EQ(JsonNode::FormatFloat(0.00001f), "0.00001");
  EXPECT_EQ(JsonNode::FormatFloat(-2.75f), "-2.75");
  EXPECT_EQ(JsonNode::FormatBool(true), "True");
  EXPECT_EQ(JsonNode::FormatBool(false), "False");
  // Every written float reads back to itself.
  for (float v : {0.1f, 1.0f / 3.0f, 123456.78f, -4.2e-3f}) EXPECT_EQ(JsonNode::ToFloat(JsonNode::FormatFloat(v)), v);
}

// ---------------------------------------------------------------- pieces

struct PieceCase {
  // Length and piece sizes are in bytes, which equal characters here because the text is plain
  // letters.
  size_t length;
  std::vector<size_t> pieces;
};

class Pieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(Pieces, CutIntoThreeHundredsAndJoinBack) {
  const PieceCase& c = GetParam();
  std::string text;
  // The letters repeat every 26 and 300 is no multiple of that, so the second piece starts with
  // 'o', not 'a'. Pieces joined in the wrong order would therefore show.
  for (size_t i = 0; i < c.length; ++i) text.push_back(static_cast<char>('a' + i % 26));
  LevelHardData asset;
  asset.InputData(text);
  std::vector<size_t> sizes;
  for (const auto& p : asset.data) sizes.push_back(p.size());
  EXPECT_EQ(sizes, c.pieces);
  EXPECT_EQ(asset.OutputData(), text);
  EXPECT_EQ(asset.lengthPerString, 300);
}

// The edges of the cut: an empty text gives no piece at all, exact multiples leave no empty piece
// behind, and one character more opens a new piece.
INSTANTIATE_TEST_SUITE_P(Table, Pieces,
                         ::testing::Values(PieceCase{0, {}}, PieceCase{1, {1}}, PieceCase{300, {300}},
                                           PieceCase{600, {300, 300}}, PieceCase{601, {300, 300, 1}}));

TEST(LevelPieces, NeverCutInsideACharacter) {
  // 299 plain characters, then two-byte ones: piece 0 must end on a whole character.
  std::string text(299, 'x');
  // Five characters of two bytes each, so the text has 304 characters in 309 bytes. A cut at byte
  // 300 would split the first of them.
  for (int i = 0; i < 5; ++i) text += "\xC3\xA9";
  LevelHardData asset;
  asset.InputData(text);
  ASSERT_EQ(asset.data.size(), 2u);
  EXPECT_EQ(asset.data[0].size(), 301u);  // 299 + one two-byte character: 300 characters
  EXPECT_EQ(asset.OutputData(), text);
  // Each piece is a valid text of its own, so the packed asset is valid JSON.
  EXPECT_TRUE(JsonNode::Parse(LevelFile::AssetText(text)).IsObject());
}

// The level index counts from 0 and the name from 1, padded to three digits: 4 gives "Lv_005".
TEST(LevelPieces, LevelNamesAndPaths) {
  EXPECT_EQ(LevelHardData::LevelName(0), "Lv_001");
  EXPECT_EQ(LevelHardData::LevelName(4), "Lv_005");
  EXPECT_EQ(LevelHardData::LevelName(189), "Lv_190");
  EXPECT_EQ(LevelHardData::AssetPath("Lv_012"), "LevelsHardData/Lv_012_Data");
}

class LevelAsset : public leveltest::LevelTest {};

TEST_F(LevelAsset, PackedTextLoadsAsTheLevelAsset) {
  std::string text = leveltest::LevelDoc({{"condition", "Enemy"}, {"target", "3"}},
                                         {leveltest::Record("TestPlain", 1, 2)});
  leveltest::WriteLevel("Pack_Test", text);
  // WriteLevel is given the bare name, while the loader needs the full path with its folder and
  // the "_Data" ending.
  auto asset = engine::Resources::LoadData<LevelHardData>("LevelsHardData/Pack_Test_Data");
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->OutputData(), text);
  // Length divided by 300, rounded up. It works on bytes because this document is plain ASCII.
  EXPECT_EQ(asset->data.size(), (text.size() + 299) / 300);
}

}  // namespace
