/*
 * Checks skeleton figures from the loaded file up to the component that plays them. SkeletonData
 * is the loaded description, Skeleton holds the bones, slots and skin being posed, and
 * AnimationState advances tracks and writes them onto a Skeleton. Tests read the outcome through
 * CurrentPose, a list of parts in drawing order, after UpdateWorldTransform has combined the
 * bones. The later tests drive the same pieces through SkeletonAnimation and the runtime clock.
 * Loaded data is cached by name, so the fixture clears the cache around each test.
 */
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

using testsupport::LogCapture;

// A copy: poses are values made afresh by each CurrentPose().
std::optional<SkeletonPart> PartOf(const std::vector<SkeletonPart>& pose, const std::string& slot) {
  // A slot that shows nothing has no entry in the pose, so an empty result also means hidden, as
  // with the sword before an attack.
  for (const SkeletonPart& p : pose)
    if (p.slot == slot) return p;
  return std::nullopt;
}

class SkeletonTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    SkeletonData::ClearCache();
  }
  void TearDown() override {
    Resources::SetAssetRoot(PINWORKS_ASSET_DIR);
    // Data read from the test folder must not stay cached under its name once the asset root
    // points back at the game's files.
    SkeletonData::ClearCache();
    RuntimeTest::TearDown();
  }
  // Call this before loading a test figure. Data that is already loaded, such as a hero from the
  // game's assets, stays in use.
  static void UseTestData() { Resources::SetAssetRoot(ANIM_TEST_DATA_DIR); }
};

}  // namespace

TEST_F(SkeletonTest, HeroFigureHasItsAnimationsEventsAndSkins) {
  LogCapture logs;
  auto hero = SkeletonData::Load("hero");
  ASSERT_TRUE(hero);
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(logs.empty()) << logs.lines().front().text;
  struct Expect {
    const char* name;
    float length;
  };
  // The first element spells out Expect to give the list its element type; the bare braces after
  // it are converted to that type.
  for (Expect e : {Expect{"idle", 1.2f}, {"walk", 0.6f}, {"attack", 0.5f}, {"win", 1.0f}, {"die", 0.8f}}) {
    const Animation* a = hero->FindAnimation(e.name);
    ASSERT_NE(a, nullptr) << e.name;
    EXPECT_FLOAT_EQ(a->Duration(), e.length) << e.name;
  }
  const Animation* attack = hero->FindAnimation("attack");
  ASSERT_EQ(attack->events.size(), 1u);
  EXPECT_EQ(attack->events[0].name, "attack");
  EXPECT_FLOAT_EQ(attack->events[0].time, 0.25f);
  EXPECT_NE(hero->FindSkin("Skin1"), nullptr);
  EXPECT_NE(hero->FindSkin("Skin2"), nullptr);
  EXPECT_EQ(SkeletonData::Load("skeletons/hero.json"), hero);  // cached, by any spelling of its name
}

TEST_F(SkeletonTest, SetupPoseStacksBonesAndSlotsDrawBackToFront) {
  Skeleton s(SkeletonData::Load("hero"));
  s.UpdateWorldTransform();
  auto pose = s.CurrentPose();
  ASSERT_FALSE(pose.empty());
  EXPECT_EQ(pose.front().slot, "armBack");
  EXPECT_EQ(pose.back().slot, "armFront");
  EXPECT_FALSE(PartOf(pose, "sword"));  // hidden until the attack shows it
  // The drawing order is the index in the list, without gaps, even though hidden slots have been
  // left out.
  for (size_t i = 0; i < pose.size(); ++i) EXPECT_EQ(pose[i].drawOrder, static_cast<int>(i));
  auto head = PartOf(pose, "head");
  ASSERT_TRUE(head);
  // Offsets along the unrotated bone chain simply add up, here to 1.27.
  EXPECT_NEAR(head->position.y, 0.55f + 0.05f + 0.52f + 0.15f, 1e-5);
  EXPECT_EQ(head->shape, "circle");
  // The back arm is shaded by its slot colour.
  auto back = PartOf(pose, "armBack");
  Color blue;
  Color::FromHex("#2f6fdb", blue);
  Color shade;
  Color::FromHex("#c8c8c8", shade);
  // Part and slot colours multiply per channel: 219/255 times 200/255 gives a blue of about 0.67.
  EXPECT_NEAR(back->color.b, (blue * shade).b, 1e-5);
}

TEST_F(SkeletonTest, BoneTransformsCompose) {
  UseTestData();
  Skeleton s(SkeletonData::Load("box"));
  s.FindBone("root")->rotation = 90;
  s.FindBone("root")->x = 2;
  // Changes to bones or to the figure's scale reach the pose through this call, so it is repeated
  // after the mirroring below.
  s.UpdateWorldTransform();
  // The arm bone sits 1 along the root's x axis, now pointing up; the hand 0.5 further.
  auto hand = PartOf(s.CurrentPose(), "hand");
  ASSERT_TRUE(hand);
  EXPECT_NEAR(hand->position.x, 2, 1e-5);
  // The root stands at (2, 0), the arm at (2, 1) and the hand at (2, 1.5).
  EXPECT_NEAR(hand->position.y, 1.5f, 1e-5);
  EXPECT_NEAR(hand->rotation, 90, 1e-4);
  s.scaleX = -1;  // mirrored figure
  s.UpdateWorldTransform();
  hand = PartOf(s.CurrentPose(), "hand");
  EXPECT_NEAR(hand->position.x, -2, 1e-5);
  // Mirroring leaves the hand's x axis pointing up but turns its y axis from left to right. No
  // rotation can do that alone, so the flip shows up as a negative y scale.
  EXPECT_LT(hand->scale.y, 0);
}

TEST_F(SkeletonTest, SkinsRecolourAndSwapPartsByName) {
  Skeleton s(SkeletonData::Load("hero"));
  s.UpdateWorldTransform();
  Color torsoBlue = PartOf(s.CurrentPose(), "torso")->color;
  EXPECT_EQ(PartOf(s.CurrentPose(), "hair")->shape, "box");

  ASSERT_TRUE(s.SetSkin("Skin2"));
  // Puts the slots back to their setup state, so the pose shows the parts and colours of the new
  // skin.
  s.SetSlotsToSetupPose();
  auto pose = s.CurrentPose();
  Color red;
  Color::FromHex("#c0392b", red);
  EXPECT_EQ(PartOf(pose, "torso")->color, red);
  EXPECT_NE(PartOf(pose, "torso")->color, torsoBlue);
  EXPECT_EQ(PartOf(pose, "torso")->width, 0.36f);  // only the colour changed
  EXPECT_EQ(PartOf(pose, "hair")->shape, "box");  // not in this skin: the default part

  ASSERT_TRUE(s.SetSkin("Skin1"));
  pose = s.CurrentPose();
  EXPECT_EQ(PartOf(pose, "hair")->shape, "capsule");
  EXPECT_EQ(PartOf(pose, "torso")->color, torsoBlue);

  LogCapture logs;
  EXPECT_FALSE(s.SetSkin("Skin99"));
  EXPECT_TRUE(logs.Contains("skin not found: Skin99"));
  // An unknown skin is refused and the current one stays on.
  EXPECT_EQ(s.skinName(), "Skin1");
  EXPECT_TRUE(s.SetSkin(""));
  EXPECT_EQ(PartOf(s.CurrentPose(), "hair")->shape, "box");
}

TEST_F(SkeletonTest, TintColoursTheWholeFigure) {
  Skeleton s(SkeletonData::Load("hero"));
  // With black, any part or slot colour that escaped the tint would show up as a channel above 0.
  s.SetColor(Color{0, 0, 0, 1});
  s.UpdateWorldTransform();
  for (const SkeletonPart& p : s.CurrentPose()) {
    EXPECT_EQ(p.color.r, 0) << p.slot;
    EXPECT_EQ(p.color.g, 0) << p.slot;
    EXPECT_EQ(p.color.b, 0) << p.slot;
  }
}

TEST_F(SkeletonTest, MissingAndBrokenFilesGiveNothingWithALogLine) {
  UseTestData();
  LogCapture logs;
  EXPECT_EQ(SkeletonData::Load("nobody"), nullptr);
  EXPECT_TRUE(logs.Contains("Skeleton data not found: skeletons/nobody.json"));
  EXPECT_EQ(SkeletonData::Load("broken"), nullptr);
  EXPECT_TRUE(logs.Contains("not valid JSON"));
  // The box file does exist under this root, as other tests load it by its plain name, so it is
  // the step to the parent folder that gets the name refused.
  EXPECT_EQ(SkeletonData::Load("../skeletons/box"), nullptr);
  // Valid JSON is not enough: the top level can't be an array.
  EXPECT_EQ(SkeletonData::Parse(json::array(), "inline"), nullptr);
}

TEST_F(SkeletonTest, PartlyBrokenFileKeepsWhatIsSound) {
  UseTestData();
  LogCapture logs;
  auto data = SkeletonData::Load("partial");
  ASSERT_TRUE(data);
  // Duplicate and malformed bones are left out; an unknown parent hangs from nothing.
  ASSERT_EQ(data->bones.size(), 2u);
  // A parent of -1 marks a bone without one; other values are indices into the bone list.
  EXPECT_EQ(data->bones[1].parent, -1);
  EXPECT_EQ(data->parts.at("odd").shape, "box");
  EXPECT_EQ(data->slots[0].bone, 0);
  const Animation* ok = data->FindAnimation("ok");
  ASSERT_NE(ok, nullptr);
  ASSERT_EQ(ok->bones.size(), 1u);
  EXPECT_EQ(ok->bones[0].rotate.front().time, 0.25f);  // keys sorted
  EXPECT_FLOAT_EQ(ok->Duration(), 3);                  // up to its last key
  EXPECT_EQ(ok->events.size(), 1u);                    // the nameless one left out
  EXPECT_EQ(data->FindAnimation("notAnObject"), nullptr);
  // One load has to report all of these, so reading goes on past each faulty entry instead of
  // stopping at the first.
  for (const char* warning : {"parent 'missing'", "named twice", "unknown shape 'star'", "'width' is not a number",
                              "bone 'nowhere' does not exist", "part 'ghost' is defined nowhere",
                              "unknown curve 'Wobbly'", "bone 'nobody'", "without a name"})
    EXPECT_TRUE(logs.Contains(warning)) << warning;
  // It still poses and plays.
  Skeleton s(data);
  AnimationState state(data);
  ASSERT_TRUE(state.SetAnimation(0, "ok", true));
  state.Update(0.5f);
  // Update is not given the skeleton and only moves the tracks on; the pose reaches the bones
  // through Apply. The rotation read next is the bone's own, so no world update is needed.
  state.Apply(s);
  EXPECT_FLOAT_EQ(s.bones()[0].rotation, 10);
}

TEST_F(SkeletonTest, ComponentPlaysFromATemplateAndSwapsData) {
  SceneObject* o = Instantiate(json::parse(R"({"name": "Hero", "components": [{"type": "SkeletonAnimation",
      "skeletonDataAsset": "hero", "initialSkinName": "Skin2", "startingAnimation": "walk",
      "sortingLayerName": "Character", "sortingOrder": 3, "timeScale": 2}]})"));
  ASSERT_NE(o, nullptr);
  auto* anim = o->GetComponent<SkeletonAnimation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->valid());
  EXPECT_EQ(anim->sortingLayerName, "Character");
  EXPECT_EQ(anim->sortingOrder, 3);
  EXPECT_EQ(anim->skeleton().skinName(), "Skin2");
  auto entry = anim->animationState().GetCurrent(0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->animationName(), "walk");
  // The template says nothing about looping, so this is the component's default for its starting
  // animation.
  EXPECT_TRUE(entry->loop);
  EXPECT_FALSE(anim->CurrentPose().empty());

  Runtime::Get().RunSeconds(0.25f);
  // 0.25 s at a time scale of 2 is 0.5 s of track, still inside the 0.6 s walk, so no wrap comes
  // into it.
  EXPECT_NEAR(entry->trackTime(), 0.5f, 1e-4);  // twice as fast

  // Listeners on the state survive a data swap.
  int events = 0;
  // The comparison adds 1 for an event named "half" and 0 for others.
  anim->animationState().Event += [&](TrackEntry&, const SkeletonEvent& e) { events += e.name == "half"; };
  UseTestData();
  anim->skeletonDataAsset.name = "box";
  anim->initialSkinName = "Blue";
  anim->startingAnimation = "spin";
  ASSERT_TRUE(anim->Initialize(true));
  EXPECT_EQ(anim->skeletonData()->name, "box");
  EXPECT_EQ(anim->skeleton().skinName(), "Blue");
  // The time scale of 2 is still set, so this plays a full second of "spin" and has to pass its
  // "half" event exactly once.
  Runtime::Get().RunSeconds(0.5f);
  EXPECT_EQ(events, 1);

  LogCapture logs;
  anim->skeletonDataAsset.name = "nobody";
  // A failed load drops the old figure as well: the box is gone and the component is left without
  // a pose.
  EXPECT_FALSE(anim->Initialize(true));
  EXPECT_TRUE(logs.Contains("could not be loaded"));
  EXPECT_FALSE(anim->valid());
  EXPECT_TRUE(anim->CurrentPose().empty());
  Runtime::Get().RunFrames(3);  // an empty figure is harmless
}

TEST_F(SkeletonTest, SkinChangeShowsAtOnceAfterAnImmediateUpdate) {
  SceneObject* o = SceneObject::Create("Hero");
  auto* anim = o->AddComponent<SkeletonAnimation>();
  EXPECT_FALSE(anim->valid());
  anim->skeletonDataAsset.name = "hero";
  ASSERT_TRUE(anim->Initialize(true));
  anim->animationState().SetAnimation(0, "idle", true);
  anim->skeleton().SetSkin("Skin2");
  anim->skeleton().SetSlotsToSetupPose();
  anim->animationState().Apply(anim->skeleton());
  // No runtime frame runs in this test, so the component is updated by hand. A step of 0 refreshes
  // the figure without moving the animation on.
  anim->Update(0);
  Color red;
  Color::FromHex("#c0392b", red);
  EXPECT_EQ(PartOf(anim->CurrentPose(), "torso")->color, red);
}

TEST_F(SkeletonTest, UnscaledFigureKeepsMovingWhenTimeStops) {
  SceneObject* o = Instantiate(json::parse(R"({"name": "Ui", "components": [{"type": "SkeletonAnimation",
      "skeletonDataAsset": "hero", "startingAnimation": "idle", "unscaledTime": true}]})"));
  SceneObject* p = Instantiate(json::parse(R"({"name": "World", "components": [{"type": "SkeletonAnimation",
      "skeletonDataAsset": "hero", "startingAnimation": "idle"}]})"));
  Time::set_timeScale(0);
  Runtime::Get().RunSeconds(0.5f);
  // Idle lasts 1.2 s, so half a second can't wrap, and the bound of 0.4 leaves room for frame
  // rounding. The other figure must stay at exactly 0.
  EXPECT_GT(o->GetComponent<SkeletonAnimation>()->animationState().GetCurrent(0)->trackTime(), 0.4f);
  EXPECT_EQ(p->GetComponent<SkeletonAnimation>()->animationState().GetCurrent(0)->trackTime(), 0);
}
