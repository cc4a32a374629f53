// Every kind as the player sees it: showcase levels built from records, drawn headless
// through the level camera, with no sprite or template missing. With PINWORKS_SHOT_DIR
// set, each picture is written there as Objects<case>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "game/objects/Chest.h"
#include "tests/game/objects/ObjectPlay.h"

namespace {

using objecttest::Keys;
using objecttest::Record;

// Builds the keys of a rope kind in the order that the record table also uses: rope 1, the rope
// count, rope 2 if there is one, then the hung object. With ropes left at 1, x2 is ignored and no
// r2 keys are written.
Keys Rope1(float x, float y, float objX, float objY, int ropes = 1, float x2 = 0) {
  auto f = [](float v) { return JsonNode::FormatFloat(v); };
  Keys k = {{"posXr1", f(x)}, {"posYr1", f(y)}, {"rotationr1", "0"}, {"scaleXr1", "1"}, {"scaleYr1", "1"},
            {"numberRope", std::to_string(ropes)}};
  // Both anchors share the height y and differ only in x. The barbell, for example, gets anchors
  // at (-0.2, 4.5) and (1.4, 4.5), so that it hangs midway between them at x = 0.6.
  if (ropes > 1) k.insert(k.end(), {{"posXr2", f(x2)}, {"posYr2", f(y)}, {"rotationr2", "0"}, {"scaleXr2", "1"}, {"scaleYr2", "1"}});
  k.insert(k.end(), {{"posXobject", f(objX)}, {"posYobject", f(objY)}, {"rotationrobject", "0"}, {"scaleXobject", "1"},
                     {"scaleYobject", "1"}});
  return k;
}

// The two parts are placed apart from each other, unrotated and at scale 1. The keys of the door
// or spikes that the trigger works are not here; the callers append them through With.
Keys Trigger(float ax, float ay, float tx, float ty) {
  auto f = [](float v) { return JsonNode::FormatFloat(v); };
  return {{"posXArchon", f(ax)}, {"posYArchon", f(ay)}, {"rotationArchon", "0"}, {"scaleXArchon", "1"},
          {"scaleYArchon", "1"}, {"posXTrigger", f(tx)}, {"posYTrigger", f(ty)}, {"rotationTrigger", "0"},
          {"scaleXTrigger", "1"}, {"scaleYTrigger", "1"}};
}

// Takes the first list by value, so the caller's list stays as it was. The keys of b follow those
// of a, and a key that is in both would appear twice.
Keys With(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The wall is 0.5 thick and centred on y, so its top lies 0.25 higher: Floor(-4.5f) is stood on at
// -4.25, where the chest, the spikes and the car are placed. Collider and sprite get the same
// width, so what is seen is what bears weight.
std::string Floor(float y, float width = 6) {
  auto f = [](float v) { return JsonNode::FormatFloat(v); };
  return Record("Wall", 0, y, {{"offsetY", "0"}, {"offsetX", "0"}, {"colliderSizeX", f(width)}, {"colliderSizeY", "0.5"},
                               {"spriteX", f(width)}, {"spriteY", "0.5"}, {"isFloor", "True"}});
}

// The name ends up in both the test's name and the picture's file name, so it must be unique and
// hold only letters and digits.
struct ShowCase {
  const char* name;
  std::vector<std::string> records;
};

// Each record must yield one level object, because the test compares the two counts. The positions
// leave room between neighbours, and whatever should rest on a floor is placed at or just above
// its top.
std::vector<ShowCase> Cases() {
  return {
      {"Ropes",
       {Floor(-4.5f), Record("RockRope", -1.8f, 2, Rope1(-1.8f, 4.5f, -1.8f, 2.5f)),
        Record("BarbellRope", 0.6f, 2.5f, Rope1(-0.2f, 4.5f, 0.6f, 2.5f, 2, 1.4f)),
        Record("ChestRope", -1.5f, -1, Rope1(-2.3f, 1.2f, -1.5f, -1, 2, -0.7f)),
        Record("MineRope", 1.8f, 0, Rope1(1.8f, 1.5f, 1.8f, 0)),
        Record("SpikeBallRope", 0.5f, -2.5f, With(Rope1(0.5f, -0.5f, 0.5f, -2.5f), {{"posXspike", "0.5"}, {"posYspike", "-2.5"},
                                                                                   {"rotationrspike", "0"}, {"scaleXspike", "1"},
                                                                                   {"scaleYspike", "1"}})),
        Record("WoodRope", -1.5f, -3.3f, With(Rope1(-2.4f, -1.8f, -1.5f, -3.3f, 2, -0.6f), {{"sizeX", "2"}, {"sizeY", "0.3"}})),
        Record("TutObjectInGame", 0, 4.8f, {{"textValue", "Swipe to cut a rope"}, {"characterSize", "0.06"}, {"textFontSize", "48"}})}},
      {"TreasureAndDoors",
       {Floor(-4.5f), Record("Chest", -1.8f, -4.25f), Record("CoinPile", 0.5f, -3.8f, {{"SizeX", "1.2"}, {"SizeY", "0.3"}, {"number", "5"}}),
        Record("TriggerDoorOpen", 0, 0, With(Trigger(-2.5f, -1.2f, 1.5f, -1.2f), {{"speedClose", "5"}, {"sizeDoorX", "2.5"}, {"sizeDoorY", "0.3"}})),
        Floor(-1.45f, 5),
        Record("TriggerDoorClose", 0, 0, With(Trigger(-2.5f, 1.5f, 1.5f, 1.5f), {{"speedClose", "5"}, {"sizeDoorX", "2.5"}, {"sizeDoorY", "0.3"}})),
        Floor(1.25f, 5),
        Record("TriggerSpikeParent", 0, 0, With(Trigger(-1.5f, 4, 1.5f, 3.5f), {{"sizeX", "2"}, {"sizeY", "0.5"}, {"flipY", "True"}})),
        Floor(3.25f, 5),
        Record("DoorVertical", 2.7f, -1.7f, {{"sizeX", "0.5"}, {"sizeY", "2.5"}})}},
      {"WallsAndSmall",
       {Floor(-4.5f), Record("WallShadow", 0, -4.15f, {{"SizeX", "6"}, {"SizeY", "0.2"}}),
        Record("WayMove", -2.2f, 3.5f, {{"numberChild", "0"}}),
        Record("WallNonShadow", 1.5f, 1, {{"elementCount", "4"}, {"pathPosX0", "1"}, {"pathPosY0", "0.5"}, {"pathPosX1", "1"},
                                          {"pathPosY1", "-0.5"}, {"pathPosX2", "-1"}, {"pathPosY2", "-0.5"}, {"pathPosX3", "-1"},
                                          {"pathPosY3", "0.5"}, {"spriteX", "2"}, {"spriteY", "1"}}),
        Record("Spike", -1.5f, -4.25f, {{"sizeX", "2"}, {"sizeY", "0.6"}}),
        Record("SpikeBall", 1.5f, -3.8f), Record("Weapon", 0, -4.1f), Record("Wood", -1.5f, 0, {}),
        Record("DecorObjectIngame", -1.8f, 2, {{"sortingLayer", "0"}, {"orderInLayer", "1"}}),
        Record("SpecialGift", 1.6f, 1.5f), Record("Rock", 0.2f, -1), Record("Barbell", -1.2f, -2)}},
      {"Car", {Floor(-4.5f), Record("CarIngame", 0, -4.25f), Floor(-1.5f, 3), Record("CarIngame", 0.5f, -1.25f)}},
      {"Movers",
       {Floor(-4.5f), Record("SwingPlank", -1.3f, 3), Record("SpinWheel", 1, -0.5f), Record("LocationBrick", -2.2f, -3.5f),
        Record("LocationBrick", -1, -3.5f), Record("PositionMove", 0, -4.25f)}},
  };
}

// Listens to the log while a showcase is built and drawn, and gathers the messages that point to a
// missing sprite, template or kind.
class ObjectLooksTest : public objecttest::ObjectPlayTest, public ::testing::WithParamInterface<ShowCase> {
 protected:
  void SetUp() override {
    ObjectPlayTest::SetUp();
    // Registered after the base set-up, so messages from the fixture's own start are not counted,
    // while those from Play and the drawing are. The lambda holds this, which is why the token has
    // to be kept for removal.
    token_ = engine::Log::AddListener([this](engine::LogType type, const std::string& m, const std::string&) {
      if (type == engine::LogType::Log) return;
      // The search is case-sensitive, hence both spellings of sprite. Warnings and errors about
      // other matters are let through without failing the test.
      bool ours = m.find("Sprite") != std::string::npos || m.find("sprite") != std::string::npos ||
                  m.find("ObjectIngame/") != std::string::npos || m.find("unknown") != std::string::npos;
      // Guards the string in case a message is logged on another thread than the one that runs the
      // test.
      std::lock_guard lock(mutex_);
      if (ours) problems_ += m + "\n";
    });
  }
  void TearDown() override {
    // Removed before the base tears the level down, so that no message of the teardown reaches a
    // fixture that is going away.
    engine::Log::RemoveListener(token_);
    ObjectPlayTest::TearDown();
  }
  std::string problems_;
  std::mutex mutex_;
  int token_ = 0;
};

TEST_P(ObjectLooksTest, BuildsWholeAndDraws) {
  const ShowCase& c = GetParam();
  ASSERT_TRUE(Play(c.records, 9));
  EXPECT_EQ(manager->CurLvlGO()->ObjectInGames().size(), c.records.size());
  // Half a second of play lets the objects run their updates and settle, so trouble that shows
  // only after loading is caught as well.
  rt().RunSeconds(0.5f);
  engine::RenderSystem::Get().RenderNow();
  // The drawing above happens with or without the variable, so a sprite that fails only when drawn
  // is reported in ordinary runs too. Only the writing of the picture is optional.
  if (const char* dir = std::getenv("PINWORKS_SHOT_DIR")) {
    EXPECT_TRUE(engine::RenderSystem::Get().WritePng(std::string(dir) + "/Objects" + c.name + ".png"));
  }
  std::lock_guard lock(mutex_);
  // Comparing with an empty string instead of testing a flag makes a failure print the gathered
  // messages.
  EXPECT_EQ(problems_, "");
}

INSTANTIATE_TEST_SUITE_P(Showcases, ObjectLooksTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
