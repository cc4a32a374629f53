/*
 * Plays keyframed clips on a small object tree built from JSON, then checks positions, rotations,
 * component fields, active flags and the finish event after set stretches of time. The fixture
 * builds the tree afresh for each test, with one clip written inline and others read from clip
 * assets in the test data folder. A test starts a state with Play, moves the clock with Seconds
 * and reads the animated objects directly. The asset root outlives a test, so it is switched
 * before the tree is built and put back afterwards.
 */
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

// A component with a colour and a number, standing in for a sprite or a canvas group.
struct TintProbe : Component {
  Color color = Color::white();
  float alpha = 1;
};
// Registers the fields under the names that the curves use, as in "TintProbe.alpha". There is no
// "size" here, which is why the "TintProbe.size" curve can't be resolved.
ComponentType<TintProbe> kTintProbe("TintProbe", [](auto& f) {
  f("color", &TintProbe::color);
  f("alpha", &TintProbe::alpha);
});

using testsupport::LogCapture;

// A sixteenth of a second is exact in binary, so 0.25 s is 4 whole frames and summed frame times
// land exactly on keys and clip ends.
constexpr float kFrame = 0.0625f;

class ClipAnimationTest : public testsupport::RuntimeTest {
 protected:
  ClipAnimationTest() : RuntimeTest(kFrame) {}
  void SetUp() override {
    RuntimeTest::SetUp();
    // Has to come before Instantiate, because the component reads its clipAssets while it is being
    // loaded.
    Resources::SetAssetRoot(ANIM_TEST_DATA_DIR);
    root = Instantiate(json::parse(R"({"name": "Trigger", "children": [
        {"name": "Plate", "components": [{"type": "TintProbe"}]},
        {"name": "Light", "active": false},
        {"name": "Child"}],
      "components": [{"type": "ClipAnimation", "clipAssets": ["Animations/Pulse", "Animations/Missing"],
        "clips": [{"name": "AnimTrigger", "length": 0.5, "curves": [
          {"path": "Plate", "property": "position",
           "keys": [{"time": 0, "value": [0, 0], "curve": "InQuad"}, {"time": 0.5, "value": [0, -1]}]},
          {"path": "Plate", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}]},
          {"path": "Plate", "property": "TintProbe.color",
           "keys": [{"time": 0, "value": "#ffffff"}, {"time": 0.5, "value": "#000000"}]},
          {"path": "Plate", "property": "TintProbe.alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]},
          {"path": "Light", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.25, "value": true}]},
          {"path": "Nowhere", "property": "scale", "keys": [{"time": 0, "value": 2}]},
          {"path": "Plate", "property": "TintProbe.size", "keys": [{"time": 0, "value": 2}]}]}]}]})"));
    anim = root->GetComponent<ClipAnimation>();
    plate = &root->transform().Find("Plate")->gameObject();
    light = &root->transform().Find("Light")->gameObject();
  }
  void TearDown() override {
    Resources::SetAssetRoot(PINWORKS_ASSET_DIR);
    RuntimeTest::TearDown();
  }

  SceneObject* root = nullptr;
  SceneObject* plate = nullptr;
  SceneObject* light = nullptr;
  ClipAnimation* anim = nullptr;
};

}  // namespace

TEST_F(ClipAnimationTest, PlaysPositionRotationColourFieldsAndChildFlags) {
  ASSERT_NE(anim, nullptr);
  std::vector<std::string> finished;
  anim->Finished += [&](const std::string& s) { finished.push_back(s); };
  // Capturing starts after SetUp, so both messages come from Play. Curves without a target are
  // reported, and Play still succeeds with the rest.
  LogCapture logs;
  ASSERT_TRUE(anim->Play("AnimTrigger"));
  EXPECT_TRUE(logs.Contains("'Nowhere', which is not a child"));
  EXPECT_TRUE(logs.Contains("'TintProbe.size'"));
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_TRUE(anim->IsPlaying("AnimTrigger"));
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(plate->transform().localPosition().y, -0.25f);  // InQuad(0.5)
  // Keys that name no curve blend linearly: halfway to 90 degrees is 45, and colour and alpha are
  // at 0.5.
  EXPECT_NEAR(plate->transform().localEulerAngles().z, 45, 1e-4);
  EXPECT_FLOAT_EQ(plate->GetComponent<TintProbe>()->color.r, 0.5f);
  EXPECT_FLOAT_EQ(plate->GetComponent<TintProbe>()->alpha, 0.5f);
  // The key at 0.25 s takes effect on the frame that reaches its time, not on the one after.
  EXPECT_TRUE(light->activeSelf());
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
  EXPECT_TRUE(finished.empty());
  Seconds(0.25f);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(plate->transform().localPosition().y, -1);
  EXPECT_EQ(plate->GetComponent<TintProbe>()->color, Color::black());
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1);
  EXPECT_EQ(finished, (std::vector<std::string>{"AnimTrigger"}));
}

TEST_F(ClipAnimationTest, UnknownStateIsLoggedAndChangesNothing) {
  anim->Play("AnimTrigger");
  Seconds(0.125f);
  LogCapture logs;
  // A failed Play leaves the running state alone, so callers can't rely on it to stop anything.
  EXPECT_FALSE(anim->Play("Open"));
  EXPECT_TRUE(logs.Contains("no animation state 'Open'"));
  EXPECT_TRUE(anim->IsPlaying("AnimTrigger"));
  EXPECT_FALSE(anim->Play(""));
}

TEST_F(ClipAnimationTest, ClipAssetsLoopAndStop) {
  LogCapture logs;
  ASSERT_TRUE(anim->Play("Pulse"));  // from the asset; the missing asset was logged at load
  Seconds(1.25f);
  EXPECT_TRUE(anim->isPlaying());
  // The value is not wrapped for a looping clip: 1.25 means a quarter of the way through the
  // second round.
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.25f);
  EXPECT_FLOAT_EQ(root->transform().localScale().x, 1.5f);
  anim->Stop();
  Seconds(0.5f);
  // Stop leaves the last animated values in place and does not restore the ones from before Play.
  EXPECT_FLOAT_EQ(root->transform().localScale().x, 1.5f);
  EXPECT_FALSE(anim->isPlaying());
  ASSERT_TRUE(anim->Play("Hide"));
  EXPECT_TRUE(root->transform().Find("Child")->gameObject().activeSelf());
  Seconds(0.25f);
  EXPECT_FALSE(root->transform().Find("Child")->gameObject().activeSelf());
}

TEST_F(ClipAnimationTest, DisabledComponentHoldsAndDefaultStatePlaysOnEnable) {
  anim->Play("AnimTrigger");
  anim->set_enabled(false);
  Seconds(0.25f);
  EXPECT_EQ(plate->transform().localPosition().y, 0);
  anim->defaultState = "Pulse";
  anim->set_enabled(true);  // enabling plays the default state
  EXPECT_TRUE(anim->IsPlaying("Pulse"));
  Time::set_timeScale(0);
  anim->unscaledTime = true;
  Seconds(0.25f);
  // A quarter of a second into Pulse gives the same 1.5 as 1.25 s did in the looping test, here
  // with scaled time at a standstill.
  EXPECT_FLOAT_EQ(root->transform().localScale().x, 1.5f);
}
