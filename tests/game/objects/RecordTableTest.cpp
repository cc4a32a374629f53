// Every level-object kind of ropes, treasure, doors, walls, spikes and small objects reads
// its record and writes it back as it was, key for key and in order; and the child parts
// keep their angles under a rotated parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/level/ObjectInGame.h"
#include "game/level/Rope.h"
#include "game/objects/RopeObjects.h"
#include "tests/game/level/LevelTestKit.h"
#include "tests/game/objects/ObjectStandIns.h"

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;
using leveltest::Record;

// Makes the five transform keys of one child part, in the order in which a record holds them. The
// three name stems can be replaced because kinds do not agree on them: with "rotationr" as the
// stem and "object" as the suffix, the angle's key becomes rotationrobject while the position
// stays posXobject.
Keys Part(const std::string& suffix, const std::string& x, const std::string& y, const std::string& rot,
          const std::string& sx, const std::string& sy, const char* pos = "pos", const char* rotation = "rotation",
          const char* scale = "scale") {
  return {{std::string(pos) + "X" + suffix, x},
          {std::string(pos) + "Y" + suffix, y},
          {rotation + suffix, rot},
          {std::string(scale) + "X" + suffix, sx},
          {std::string(scale) + "Y" + suffix, sy}};
}

// Keeps the order of the parts and of the keys within them, which matters because the records are
// compared as text.
Keys Join(std::initializer_list<Keys> parts) {
  Keys out;
  for (const Keys& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The rope-object keys of a rope kind whose object stands at (1, 0.5).
Keys RopeKeys(int ropes) {
  // The rope count stands between the first rope and the second. With one rope the r2 keys are
  // left out, so the kind must not write any for an unused rope either.
  Keys k = Join({Part("r1", "0.5", "2.5", "10", "1", "1"), {{"numberRope", std::to_string(ropes)}}});
  if (ropes > 1) k = Join({k, Part("r2", "1.5", "2.5", "350", "1", "1")});
  return Join({k, Part("object", "1", "0.5", "0", "1", "1", "pos", "rotationr")});
}

// The parts shared by the trigger kinds, at two different places so that a mix-up of the two would
// show. Each kind's own keys are joined on after them.
Keys TriggerKeys() {
  return Join({Part("Archon", "-1", "1", "0", "1", "1"), Part("Trigger", "2", "0.25", "0", "1", "1")});
}

// Writes twelve keys for each child, all with the child's index as suffix, and sets child i at x =
// 2i. WayMoveKeys(4) therefore runs from posX0 = 0 to posX3 = 6.
Keys WayMoveKeys(int n) {
  Keys k;
  for (int i = 0; i < n; ++i) {
    std::string s = std::to_string(i);
    k.insert(k.end(), {{"posX" + s, std::to_string(i * 2)}, {"posY" + s, "0.5"}, {"rotationZ" + s, "0"},
                       {"rotationY" + s, "0"}, {"scaleX" + s, "1"}, {"scaleY" + s, "1"}, {"offsetY" + s, "0"},
                       {"offsetX" + s, "0.25"}, {"colliderSizeX" + s, "2"}, {"colliderSizeY" + s, "0.5"},
                       {"spriteX" + s, "2"}, {"spriteY" + s, "0.5"}});
  }
  // The count comes after the children it counts, so a reader has to look it up by name before it
  // can go through them.
  k.emplace_back("numberChild", std::to_string(n));
  return k;
}

// The kind serves three times: as the template's name under ObjectIngame/, as the kind in the
// record and as the test's name.
struct KindCase {
  const char* kind;
  Keys keys;
};

// Values must be spelled as the writer spells them, since the text has to match: True with a
// capital, 0.3 without trailing digits, and the second rope's angle as 350, not -10. A kind with
// an empty list writes nothing beyond what Record itself puts in.
const std::vector<KindCase>& Cases() {
  static const std::vector<KindCase> cases = {
      {"Rock", {}},
      {"Barbell", {}},
      {"RockRope", RopeKeys(2)},
      {"BarbellRope", RopeKeys(2)},
      {"ChestRope", RopeKeys(1)},
      {"MineRope", Join({RopeKeys(2), {{"mineBlastRadius", "2.5"}, {"mineBlastForce", "4"}, {"layerBlock", "513"}}})},
      {"TestMineRope", Join({RopeKeys(2), {{"mineBlastRadius", "2.5"}, {"mineBlastForce", "4"}, {"layerBlock", "512"}}})},
      {"SpikeBallRope", Join({RopeKeys(2), Part("spike", "1", "0.5", "0", "1", "1", "pos", "rotationr")})},
      {"WoodRope", Join({RopeKeys(2), {{"sizeX", "2.5"}, {"sizeY", "0.25"}}})},
      {"RopeMove", Join({Part("r1", "-2", "3", "0", "1", "1"), {{"numberRope", "2"}}, Part("r2", "2", "3", "0", "1", "1")})},
      {"Chest", {}},
      {"CoinPile", {{"SizeX", "1.5"}, {"SizeY", "0.5"}, {"number", "5"}}},
      {"Door", {{"speedClose", "3"}, {"sizeDoorX", "2.5"}, {"sizeDoorY", "0.25"}}},
      {"TriggerDoorOpen", Join({TriggerKeys(), {{"speedClose", "4"}, {"sizeDoorX", "2"}, {"sizeDoorY", "0.3"}}})},
      {"TriggerDoorClose", Join({TriggerKeys(), {{"speedClose", "6"}, {"sizeDoorX", "1.5"}, {"sizeDoorY", "0.3"}}})},
      {"TriggerSpikeParent", Join({TriggerKeys(), {{"sizeX", "2"}, {"sizeY", "0.5"}, {"flipY", "True"}}})},
      {"DoorVertical", {{"sizeX", "0.5"}, {"sizeY", "2.5"}}},
      {"Wall",
       {{"offsetY", "0.25"}, {"offsetX", "-0.5"}, {"colliderSizeX", "3"}, {"colliderSizeY", "0.5"}, {"spriteX", "3"},
        {"spriteY", "0.75"}, {"isFloor", "True"}}},
      {"WallShadow", {{"SizeX", "4"}, {"SizeY", "0.25"}}},
      {"WayMove", WayMoveKeys(4)},
      {"WallNonShadow",
       {{"elementCount", "3"}, {"pathPosX0", "-0.5"}, {"pathPosY0", "-0.25"}, {"pathPosX1", "0.5"}, {"pathPosY1", "-0.25"},
        {"pathPosX2", "-0.5"}, {"pathPosY2", "0.25"}, {"spriteX", "1"}, {"spriteY", "0.5"}}},
      {"Spike", {{"sizeX", "3"}, {"sizeY", "0.5"}}},
      {"SpikeBall", {}},
      {"Weapon", {}},
      {"Wood", {}},
      {"DecorObjectIngame", {{"sortingLayer", "0"}, {"orderInLayer", "3"}}},
      {"SpecialGift", {}},
      {"CarIngame", {}},
      {"SwingPlank", {}},
      {"SpinWheel", {}},
      {"LocationBrick", {}},
      {"WallBrick", {}},
      {"PositionMove", {}},
      {"TutObjectInGame", {{"textValue", "Swipe across a rope"}, {"characterSize", "0.05"}, {"textFontSize", "40"}}},
  };
  return cases;
}

class RecordTableTest : public leveltest::LevelTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  // Spawns a new object on each call, so nothing can carry over from an earlier load. Returns null
  // when the template is missing or has no ObjectInGame, which the callers must check.
  ObjectInGame* Load(const std::string& kind, const std::string& record) {
    engine::SceneObject* o = Spawn("ObjectIngame/" + kind);
    ObjectInGame* obj = o ? o->GetComponent<ObjectInGame>() : nullptr;
    if (obj) obj->LoadData(record);
    return obj;
  }
};

TEST_P(RecordTableTest, ReadsItsRecordAndWritesItBackInOrder) {
  const KindCase& c = GetParam();
  // The object stands off the origin on purpose. A rope at x = 0.5 written relative to its parent
  // at x = 1 would come out as -0.5 and fail the comparison.
  std::string record = Record(c.kind, 1, 0.5f, c.keys);
  ObjectInGame* obj = Load(c.kind, record);
  ASSERT_TRUE(obj) << c.kind;
  // Compares the whole text, so a key that is missing, added, moved or formatted differently fails
  // even if the values are equal.
  EXPECT_EQ(obj->SaveData().ToString(), record);
  // A second object built from what the first wrote writes the same again.
  ObjectInGame* again = Load(c.kind, obj->SaveData().ToString());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->SaveData().ToString(), record);
}

// The kinds' names become test names, so each may stand in the table only once.
INSTANTIATE_TEST_SUITE_P(Kinds, RecordTableTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.kind); });

class ChildPartsTest : public leveltest::LevelTest {};

TEST_F(ChildPartsTest, RopeAnglesSurviveARoundTripUnderARotatedRopeObject) {
  // The rope object is turned by 30 degrees and its first rope by 10 of its own, so the rope's
  // angle in the world is 40. Only with a turned parent do the two angles differ.
  std::string record = Record("RockRope", 0, 0, Join({{{"rotationZ", "30"}}, RopeKeys(2)}));
  engine::SceneObject* o = Spawn("ObjectIngame/RockRope");
  ASSERT_TRUE(o);
  auto* rope = o->GetComponent<RockRope>();
  rope->LoadData(record);
  ASSERT_EQ(rope->Ropes().size(), 2u);
  Rope* first = rope->Ropes()[0];
  EXPECT_NEAR(first->transform().localEulerAngles().z, 10, 1e-3);
  // World positions are what the record holds, whatever the parent's angle.
  EXPECT_NEAR(first->transform().position().x, 0.5f, 1e-5);
  EXPECT_NEAR(first->transform().position().y, 2.5f, 1e-5);
  // Written back and read again, the rope's own angle stays 10 (not 10 + 30 + 30 ...).
  std::string saved = rope->SaveData().ToString();
  // Loads into the same object twice more. The pointer to the first rope is used again below, so
  // loading has to reuse the ropes it already has. If the world angle were saved, the first pass
  // would make the local angle 40 and the second 70.
  rope->LoadData(saved);
  rope->LoadData(rope->SaveData().ToString());
  EXPECT_NEAR(first->transform().localEulerAngles().z, 10, 1e-3);
  EXPECT_NEAR(first->transform().eulerAngles().z, 40, 1e-3);
  JsonNode again = rope->SaveData();
  // The angle is compared as text here, so the writer has to round off the small error that the
  // checks above allow.
  EXPECT_EQ(again["rotationr1"].Value(), "10");
}

// The template hangs a TestMineValues where the mine would be, so the test sees what the rope
// hands over without a real blast.
TEST_F(ChildPartsTest, MineRopeSetsTheHungMinesValues) {
  engine::SceneObject* o = Spawn("ObjectIngame/TestMineRope");
  ASSERT_TRUE(o);
  auto* rope = o->GetComponent<MineRope>();
  rope->LoadData(Record("TestMineRope", 0, 0,
                        Join({RopeKeys(1), {{"mineBlastRadius", "3.5"}, {"mineBlastForce", "6"}, {"layerBlock", "1024"}}})));
  // The values are set on the hung child during LoadData; no frame has run before they are
  // checked.
  auto* mine = o->GetComponentInChildren<TestMineValues>();
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->blastRadius, 3.5f);
  EXPECT_EQ(mine->blastForce, 6);
  EXPECT_EQ(mine->layerBlock, 1024);
  // Missing values read 0, as every record key does.
  rope->LoadData(Record("TestMineRope", 0, 0, RopeKeys(1)));
  // The same mine held 3.5 from the first load, so a missing key has to overwrite the old value
  // and not just leave it.
  EXPECT_EQ(mine->blastRadius, 0);
  EXPECT_EQ(mine->layerBlock, 0);
}

}  // namespace
