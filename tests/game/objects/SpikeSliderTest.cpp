// The spiked slider in a level: its record with the nested spike and wall records, read
// back to the same record; extra bars before the parts are placed; its tap; records that
// lack a part.
#include <gtest/gtest.h>

#include "game/level/SpikeSlider.h"
#include "game/objects/Spike.h"
#include "game/objects/WallNonShadow.h"
#include "tests/game/level/PlayKit.h"

namespace {

using leveltest::Record;
using leveltest::Recorder;
using Keys = std::vector<std::pair<std::string, std::string>>;

// A spiked slider at (−1.5, −2): its moving part rests at x = −0.875, carrying a spike
// strip on a wall block.
std::string SpikedSlider(const Keys& more = {}, bool withSpike = true, bool withWall = true) {
  Keys keys = {{"activeRequired", "True"}, {"status", "Begin"},     {"angleSubBar", "0"},   {"speedMove", "5"},
               {"timeMove", "0.75"},      {"isUseSpeed", "False"}, {"numberBar", "1"},     {"sizeSliderX", "4"},
               {"sizeSliderY", "0.4"},    {"sizeBar0X", "1.25"},   {"sizeBar0Y", "0.3"}};
  for (const auto& k : more) keys.push_back(k);
  keys.emplace_back("anglePerBar0", "0");
  JsonNode r = JsonNode::Parse(Record("SpikeSlider", -1.5f, -2, keys));
  if (withSpike)
    r.Set("spike", JsonNode::Parse(Record("Spike", -0.75f, -1.25f,
                                          {{"rotationZ", "10"}, {"scaleX", "1.5"}, {"sizeX", "1.5"}, {"sizeY", "0.6"}})));
  if (withWall)
    r.Set("wallBlock2",
          JsonNode::Parse(Record("WallNonShadow", -0.875f, -1.5f,
                                 {{"rotationZ", "90"}, {"elementCount", "3"}, {"pathPosX0", "-0.5"},
                                  {"pathPosY0", "-0.25"}, {"pathPosX1", "0.5"}, {"pathPosY1", "-0.25"},
                                  {"pathPosX2", "-0.5"}, {"pathPosY2", "0.25"}, {"spriteX", "1"}, {"spriteY", "0.5"}})));
  return r.ToString();
}

class SpikeSliderTest : public leveltest::PlayTest {};

TEST_F(SpikeSliderTest, ARecordRoundTripsWithItsNestedRecords) {
  std::string record = SpikedSlider();
  ASSERT_TRUE(Play({record}));
  SpikeSlider* slider = Object<SpikeSlider>(0);
  ASSERT_TRUE(slider);
  Spike* spike = slider->spike->GetComponent<Spike>();
  WallNonShadow* wall = slider->wall->GetComponent<WallNonShadow>();
  ASSERT_TRUE(spike && wall);
  EXPECT_EQ(engine::Vec2(spike->transform().position()), engine::Vec2(-0.75f, -1.25f));
  EXPECT_NEAR(spike->transform().localEulerAngles().z, 10, 1e-4);
  EXPECT_EQ(spike->transform().localScale(), engine::Vec3(1.5f, 1, 1));
  EXPECT_EQ(spike->sprRenderer->size, engine::Vec2(1.5f, 0.6f));
  EXPECT_EQ(wall->GetComponent<engine::PolygonCollider2D>()->GetPath(0).size(), 3u);
  // The parts ride on the moving part, which the start step put behind the track.
  EXPECT_TRUE(spike->transform().IsChildOf(slider->subSliderBar.get()));

  EXPECT_EQ(slider->SaveData().ToString(), record);
  JsonNode saved = slider->SaveData();
  EXPECT_TRUE(saved["spike"].IsObject());
  EXPECT_TRUE(saved["wallBlock2"].IsObject());

  // And once more through a level of its own record.
  std::string again = slider->SaveData().ToString();
  ASSERT_TRUE(Play({again}));
  EXPECT_EQ(Object<SpikeSlider>(0)->SaveData().ToString(), record);
}

TEST_F(SpikeSliderTest, ItsPartsArePlacedAfterTheExtraBars) {
  ASSERT_TRUE(Play({SpikedSlider({{"numberBar", "2"}, {"sizeBar1X", "1"}, {"sizeBar1Y", "0.3"}})}));
  SpikeSlider* slider = Object<SpikeSlider>(0);
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->bar.size(), 2u);
  EXPECT_EQ(engine::Vec2(slider->spike->transform().position()), engine::Vec2(-0.75f, -1.25f));
  EXPECT_EQ(engine::Vec2(slider->wall->transform().position()), engine::Vec2(-0.875f, -1.5f));
}

TEST_F(SpikeSliderTest, ATapMovesItAsASliderWithOneSound) {
  Recorder<EventKey::ActiveObject> active;
  ASSERT_TRUE(Play({SpikedSlider()}));
  SpikeSlider* slider = Object<SpikeSlider>(0);
  ASSERT_TRUE(slider);
  engine::Vec3 spikeAt = slider->spike->transform().position();
  Tap({1, -2});  // on the track
  ASSERT_EQ(active.size(), 1u);
  EXPECT_TRUE(active.last().Active);
  EXPECT_EQ(Heard("DrawKey"), 1);
  rt().RunSeconds(0.8f);
  EXPECT_NEAR(slider->spike->transform().position().x - spikeAt.x, 4 - 2 * 0.625f, 1e-4);  // carried along
}

TEST_F(SpikeSliderTest, APartWithoutItsRecordStaysWhereTheTemplatePutIt) {
  ASSERT_TRUE(Play({SpikedSlider({}, false, true)}));
  SpikeSlider* slider = Object<SpikeSlider>(0);
  ASSERT_TRUE(slider);
  EXPECT_TRUE(log.Contains("has no \"spike\" record"));
  EXPECT_NEAR(slider->spike->transform().localPosition().y, 0.7f, 1e-5);
  // Its record still carries the spike as it stands.
  EXPECT_TRUE(slider->SaveData()["spike"].IsObject());
}

}  // namespace
