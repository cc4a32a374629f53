/*
 * Checks the animation player's clock, queue, notifications and posing against two figures with
 * known timings. The fixture writes each notification of the state as a short text into `log`, so
 * a test can compare both what was sent and in which order. Update moves time and sends
 * notifications, while a pose reaches the skeleton only through Apply; tests that look at bones or
 * slots therefore call both. Run splits a span into frames to show that results do not hang on the
 * frame rate.
 */
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

using testsupport::LogCapture;

// A state on the hero figure (or the small test box) with every notification logged.
class AnimationStateTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    SkeletonData::ClearCache();
    Use("hero");
  }
  void TearDown() override {
    // Use("box") moves the asset root, which outlives the test, so it is put back. The cache is
    // cleared too, so that the next test loads its figure afresh.
    Resources::SetAssetRoot(PINWORKS_ASSET_DIR);
    SkeletonData::ClearCache();
    RuntimeTest::TearDown();
  }
  // Swaps in a new skeleton and a new state, so tracks and listeners of the earlier figure are
  // gone. `log` is not cleared and goes on collecting.
  void Use(const std::string& name) {
    Resources::SetAssetRoot(name == "hero" ? PINWORKS_ASSET_DIR : ANIM_TEST_DATA_DIR);
    data = SkeletonData::Load(name);
    ASSERT_TRUE(data);
    skeleton = std::make_unique<Skeleton>(data);
    state = std::make_unique<AnimationState>(data);
    state->Start += [this](TrackEntry& e) { log.push_back("start " + e.animationName()); };
    state->End += [this](TrackEntry& e) { log.push_back("end " + e.animationName()); };
    state->Complete += [this](TrackEntry& e) { log.push_back("complete " + e.animationName()); };
    state->Event += [this](TrackEntry& e, const SkeletonEvent& ev) {
      (void)e;
      // The time is logged in hundredths, rounded to the nearest: an event at 0.25 s of "attack"
      // becomes "attack@25".
      log.push_back(ev.name + "@" + std::to_string(static_cast<int>(ev.time * 100 + 0.5f)));
    };
  }
  // Steps `seconds` in frames of `frame`.
  void Run(float seconds, float frame) {
    // The last frame is cut to fit: Run(3.05, 1.0) steps 1, 1, 1 and 0.05. The small margin keeps
    // float error from adding a tiny extra frame.
    for (float t = 0; t < seconds - 1e-6f; t += frame) state->Update(std::min(frame, seconds - t));
  }
  int Count(const std::string& prefix) const {
    // Matches the start of an entry only, so "attack@" counts the event and not "start attack" or
    // "complete attack".
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](auto& l) { return l.rfind(prefix, 0) == 0; }));
  }

  std::shared_ptr<const SkeletonData> data;
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationState> state;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(AnimationStateTest, EventsFireOncePerLoopWhateverTheFrameRate) {
  // walk: 0.6 s, footsteps at 0.15 and 0.45. Over 3.05 s that is five loops, ten steps.
  for (float frame : {1.0f / 60, 1.0f / 16, 0.25f, 0.6f, 1.0f, 3.05f}) {
    SCOPED_TRACE(frame);
    // Cleared before the new start, so each frame length is counted on its own.
    log.clear();
    state->SetAnimation(0, "walk", true);
    Run(3.05f, frame);
    // The eleventh footstep would come at 3.15 s. With the 3.05 s frame, all ten have to come out
    // of a single Update.
    EXPECT_EQ(Count("footstep"), 10);
    EXPECT_EQ(Count("complete walk"), 5);
  }
}

TEST_F(AnimationStateTest, EventsFireAtTheirTimes) {
  Use("box");  // spin: 1 s with events at 0, 0.5 and 1
  auto entry = state->SetAnimation(0, "spin", true);
  int halfInt = 0;
  // A listener on the entry works beside the state's own and receives the event's data, here the
  // integer that the figure's file gives to "half".
  entry->Event += [&](TrackEntry&, const SkeletonEvent& e) {
    if (e.name == "half") halfInt = e.intValue;
  };
  state->Update(0);  // a refresh: the event at 0 waits for time to pass
  EXPECT_EQ(log, (std::vector<std::string>{"start spin"}));
  // Nine frames make two full loops and a quarter of a third, so the log closes with a third
  // "begin@0". At each seam the end event comes first, then the completion, then the event at 0 of
  // the next loop.
  Run(2.25f, 0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"start spin", "begin@0", "half@50", "end@100", "complete spin", "begin@0",
                                           "half@50", "end@100", "complete spin", "begin@0"}));
  EXPECT_EQ(halfInt, 7);
}

TEST_F(AnimationStateTest, OneShotCompletesOnceAndHoldsItsLastPose) {
  auto entry = state->SetAnimation(0, "attack", false);
  // The attack lasts 0.5 s with its blow at 0.25. The runs stop at 0.2, 0.3 and 0.55 s: before the
  // blow, after it, and past the end.
  Run(0.2f, 0.05f);
  EXPECT_EQ(Count("attack@"), 0);
  Run(0.1f, 0.05f);
  EXPECT_EQ(Count("attack@"), 1);
  EXPECT_FALSE(entry->IsComplete());
  Run(0.25f, 0.05f);
  EXPECT_TRUE(entry->IsComplete());
  // Two more seconds without a loop must repeat neither the event nor the completion.
  Run(2, 0.05f);
  EXPECT_EQ(Count("complete attack"), 1);
  EXPECT_EQ(Count("attack@"), 1);
  EXPECT_FLOAT_EQ(entry->AnimationTime(), 0.5f);
  EXPECT_EQ(state->GetCurrent(0), entry);  // still current, at its end
  state->Apply(*skeleton);
  EXPECT_NEAR(skeleton->FindBone("armFront")->rotation, 0, 1e-4);  // the attack's last key
}

TEST_F(AnimationStateTest, UnknownNamesAndBadTracksAreLoggedAndIgnored) {
  auto walk = state->SetAnimation(0, "walk", true);
  // Created after the valid start, so it covers the failing calls only.
  LogCapture logs;
  EXPECT_EQ(state->SetAnimation(0, "fly", true), nullptr);
  EXPECT_TRUE(logs.Contains("Animation not found: 'fly'"));
  EXPECT_EQ(state->AddAnimation(0, "Walk", true, 0), nullptr);  // names are case-sensitive
  EXPECT_EQ(state->SetAnimation(-1, "walk", true), nullptr);
  EXPECT_EQ(state->SetAnimation(1000, "walk", true), nullptr);
  EXPECT_EQ(state->SetAnimation(0, "", true), nullptr);
  // None of the refused calls has disturbed the animation that was already playing.
  EXPECT_EQ(state->GetCurrent(0), walk);
  EXPECT_EQ(state->GetCurrent(-3), nullptr);
  // A state without figure data has no animations to find; updating it and clearing a track it
  // never had must simply do nothing.
  AnimationState empty;
  EXPECT_EQ(empty.SetAnimation(0, "walk", true), nullptr);
  empty.Update(1);
  empty.ClearTrack(5);
}

TEST_F(AnimationStateTest, QueuedAnimationFollowsWhenTheLastEnds) {
  state->SetAnimation(0, "attack", false);
  auto idle = state->AddAnimation(0, "idle", true, 0);
  ASSERT_TRUE(idle);
  // A delay of 0 asks for "when the one before ends", and is stored as that animation's length,
  // 0.5 s.
  EXPECT_FLOAT_EQ(idle->delay(), 0.5f);
  Run(0.45f, 0.05f);
  EXPECT_EQ(state->GetCurrent(0)->animationName(), "attack");
  Run(0.15f, 0.05f);
  EXPECT_EQ(state->GetCurrent(0), idle);
  EXPECT_NEAR(idle->trackTime(), 0.1f, 1e-5);  // the time past the switch carries over
  EXPECT_EQ(log, (std::vector<std::string>{"start attack", "attack@25", "complete attack", "end attack",
                                           "start idle"}));

  // Behind a loop: at the end of the loop it is in; with a positive delay: after its start.
  log.clear();
  state->SetAnimation(0, "walk", true);
  Run(0.7f, 0.05f);
  auto win = state->AddAnimation(0, "win", false, 0);
  // The walk is 0.7 s in, inside its second 0.6 s loop, so the switch is set for the end of that
  // loop, at 1.2 s.
  EXPECT_FLOAT_EQ(win->delay(), 1.2f);
  auto die = state->AddAnimation(0, "die", false, 0.25f);
  // Counted from the start of "win", so "die" cuts in at 0.25 s without waiting for "win" to
  // complete.
  EXPECT_FLOAT_EQ(die->delay(), 0.25f);
  // Takes the walk to 1.3 s, past the switch at 1.2, so "win" is 0.1 s in. The next 0.3 s brings
  // it to 0.4, past the 0.25 at which "die" takes over.
  Run(0.6f, 0.05f);
  EXPECT_EQ(state->GetCurrent(0), win);
  Run(0.3f, 0.05f);
  EXPECT_EQ(state->GetCurrent(0), die);

  // On an empty track a queued animation waits its delay.
  auto later = state->AddAnimation(2, "win", false, 0.5f);
  // The entry is current at once but its time starts below zero, so 0.6 s of updates with a delay
  // of 0.5 leave it at 0.1.
  EXPECT_EQ(state->GetCurrent(2), later);
  EXPECT_LT(later->trackTime(), 0);
  Run(0.6f, 0.05f);
  EXPECT_NEAR(later->trackTime(), 0.1f, 1e-5);
}

TEST_F(AnimationStateTest, ListenersMayReplaceTheAnimationMidUpdate) {
  // The blow lands and the figure dies at once: the attack neither completes nor fires again.
  auto attack = state->SetAnimation(0, "attack", false);
  // The entry's listener runs before the state's, which is why the log below shows the switch to
  // "die" ahead of the blow that caused it.
  attack->Event += [this](TrackEntry&, const SkeletonEvent&) { state->SetAnimation(0, "die", false); };
  Run(1.0f, 1.0f);  // one big step passes the event and the end together
  // The state's own listener still hears the event that started it all.
  EXPECT_EQ(log, (std::vector<std::string>{"start attack", "end attack", "start die", "attack@25"}));
  EXPECT_TRUE(attack->ended());
  EXPECT_EQ(attack->Event.size(), 0u);  // an ended entry lets go of its listeners
  Run(1.0f, 0.1f);
  EXPECT_EQ(Count("complete die"), 1);
}

TEST_F(AnimationStateTest, ClearingTracksEndsThemAndRestoresTheSetupPose) {
  state->SetAnimation(0, "walk", true);
  state->SetAnimation(1, "attack", false);
  Run(0.1f, 0.1f);
  state->Apply(*skeleton);
  EXPECT_NE(skeleton->FindBone("legFront")->rotation, 0);
  // Clearing sends "end" without "complete", and touches only its own track: the attack on track 1
  // ends later, with ClearTracks.
  state->ClearTrack(0);
  EXPECT_EQ(state->GetCurrent(0), nullptr);
  EXPECT_EQ(log.back(), "end walk");
  state->ClearTracks();
  EXPECT_EQ(log.back(), "end attack");
  // Clearing alone does not move the bones; it is this Apply, with no tracks left, that puts them
  // back to the setup pose.
  state->Apply(*skeleton);
  EXPECT_EQ(skeleton->FindBone("legFront")->rotation, 0);
  EXPECT_EQ(skeleton->FindBone("armFront")->rotation, 0);
}

TEST_F(AnimationStateTest, HigherTracksOverrideLowerOnes) {
  state->SetAnimation(0, "walk", true);
  state->SetAnimation(1, "attack", false);
  Run(0.1f, 0.05f);
  state->Apply(*skeleton);
  EXPECT_GT(skeleton->FindBone("armFront")->rotation, 100);        // the attack's wind-up, not the walk's swing
  EXPECT_NEAR(skeleton->FindBone("legFront")->rotation, 12.5f, 1e-3);  // the walk still moves the legs
  // Events of every track reach the state's listeners.
  Run(0.15f, 0.05f);
  // The clock stands at 0.25 s, just on the attack's event, which must already count. The walk has
  // passed its footstep at 0.15 but not the one at 0.45.
  EXPECT_EQ(Count("attack@"), 1);
  EXPECT_EQ(Count("footstep"), 1);
}

TEST_F(AnimationStateTest, TimelinesPoseBonesSlotsPartsAndDrawOrder) {
  Use("box");
  state->SetAnimation(0, "spin", false);
  // Half of the 1 s spin, where the arm has turned 45 degrees.
  state->Update(0.5f);
  state->Apply(*skeleton);
  EXPECT_FLOAT_EQ(skeleton->FindBone("arm")->rotation, 45);
  state->SetAnimation(0, "blink", false);
  state->Update(0.1f);
  state->Apply(*skeleton);
  EXPECT_EQ(skeleton->FindSlot("hand")->color, Color::green());
  EXPECT_EQ(skeleton->FindSlot("hand")->part, "hand");
  // Brings "blink" from 0.1 to 0.25 s, past the key that hides the hand.
  state->Update(0.15f);
  state->Apply(*skeleton);
  EXPECT_EQ(skeleton->FindSlot("hand")->part, "");  // hidden from 0.2 s
  skeleton->UpdateWorldTransform();
  // A slot without a part is left out of the pose, so one entry remains.
  EXPECT_EQ(skeleton->CurrentPose().size(), 1u);

  Use("hero");
  state->SetAnimation(0, "die", false);
  state->Update(0.8f);
  state->Apply(*skeleton);
  skeleton->UpdateWorldTransform();
  // The pose lists the slots in drawing order, so its first entries show the order that "die" has
  // set by 0.8 s.
  auto pose = skeleton->CurrentPose();
  EXPECT_EQ(pose.front().slot, "armFront");
  EXPECT_EQ(pose[1].slot, "armBack");
  EXPECT_NEAR(skeleton->FindBone("root")->rotation, -88, 1e-3);
}

TEST_F(AnimationStateTest, ZeroLengthAnimationCompletesAtOnce) {
  Use("box");
  state->SetAnimation(0, "instant", false);
  state->Update(0.1f);
  // The second step must not send the event or the completion again, although the animation has no
  // length to run through.
  state->Update(0.1f);
  EXPECT_EQ(Count("now@"), 1);
  EXPECT_EQ(Count("complete instant"), 1);
}

TEST_F(AnimationStateTest, TimeScalesMultiply) {
  state->timeScale = 2;
  auto e = state->SetAnimation(0, "idle", true);
  e->timeScale = 0.5f;
  state->Update(0.3f);
  // The step is multiplied by both scales: 0.3 * 2 * 0.5 = 0.3.
  EXPECT_FLOAT_EQ(e->trackTime(), 0.3f);
}

TEST_F(AnimationStateTest, NoNotificationAfterTheOwnerIsDestroyed) {
  SceneObject* o = SceneObject::Create("Hero");
  auto* anim = o->AddComponent<SkeletonAnimation>();
  anim->skeletonDataAsset.name = "hero";
  ASSERT_TRUE(anim->Initialize(true));
  // Lives in the test and not on the object, so it can still be read after the listener has
  // destroyed its owner.
  int steps = 0;
  anim->animationState().Event += [&](TrackEntry&, const SkeletonEvent&) {
    ++steps;
    DestroyImmediate(o);
  };
  anim->animationState().SetAnimation(0, "walk", true);
  // Two seconds would pass seven footsteps, from 0.15 to 1.95 s. The first destroys the object in
  // the middle of this call, so the remaining six must not be sent, and `anim` must not be used
  // afterwards.
  anim->Update(2.0f);  // would pass several footsteps
  EXPECT_EQ(steps, 1);
}
