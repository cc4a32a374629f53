// Doors and plates in played levels: a plate struck by falling rocks fires once and its
// door slides open or shut and counts once; a door without a speed arrives at once; a
// spike plate lets its spikes fall onto a goblin; the exit door's look and lift.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "game/level/Backdrops.h"
#include "game/objects/Door.h"
#include "game/objects/Spike.h"
#include "game/state/SaverData.h"
#include "tests/game/level/StandIns.h"
#include "tests/game/objects/ObjectPlay.h"

namespace {

using leveltest::Recorder;
using objecttest::Keys;
using objecttest::Record;

// A door trigger: the door at (-2, -1), its plate at (1.5, -2.75) on the floor.
std::string DoorTrigger(const char* kind, Keys door) {
  // Every value is text, as in a saved level. The Archon keys place the door and the Trigger keys
  // place its plate, so one record builds both objects.
  Keys k = {{"posXArchon", "-2"}, {"posYArchon", "-1"}, {"rotationArchon", "0"}, {"scaleXArchon", "1"},
            {"scaleYArchon", "1"}, {"posXTrigger", "1.5"}, {"posYTrigger", "-2.75"}, {"rotationTrigger", "0"},
            {"scaleXTrigger", "1"}, {"scaleYTrigger", "1"}};
  // The door's own keys come in from the caller, so a test can leave one out, as the missing-speed
  // case does.
  k.insert(k.end(), door.begin(), door.end());
  return Record(kind, 0, 0, k);
}

// At speed 5 a door of width 2 needs 2 / 5 = 0.4 s for its whole slide; the run times in the tests
// below are chosen around that figure.
const Keys kDoor = {{"speedClose", "5"}, {"sizeDoorX", "2"}, {"sizeDoorY", "0.3"}};

class DoorTest : public objecttest::ObjectPlayTest {
 protected:
  // Looks the door up afresh at each call, so it is only of use once Play has built the level.
  Door* TheDoor() { return Find<Door>(); }
  float Width() { return TheDoor()->boxCollider->size().x; }
};

TEST_F(DoorTest, APlateStruckByTwoRocksFiresOnceAndTheDoorOpensAndCountsOnce) {
  // Created before Play, so that an event sent while the level is being built would be counted
  // too.
  Recorder<EventKey::ActiveObject> active;
  // The rocks start at different heights above the plate, so the second lands after the first and
  // tests that a later blow adds nothing.
  ASSERT_TRUE(Play({Floor(), DoorTrigger("TriggerDoorOpen", kDoor), Record("Rock", 1.5f, 0),
                    Record("Rock", 1.6f, 1.5f)},
                   3));
  Door* door = TheDoor();
  ASSERT_TRUE(door);
  rt().RunSeconds(0.05f);
  rt().RunSeconds(1.5f);
  // Exact zero, not nearly zero: the slide has to end on its target. The sprite's width is checked
  // as well because it is held apart from the collider's.
  EXPECT_EQ(Width(), 0);
  EXPECT_EQ(door->sprRenderer->size.x, 0);
  ASSERT_EQ(active.size(), 1u);
  // The event names the door, not the plate that set it off.
  EXPECT_EQ(active.last().ObjActived.get(), &door->gameObject());
  // With its collider off the plate can't be struck by a body again, which is why the next blow is
  // a direct call.
  EXPECT_FALSE(Find<TriggerDoor>()->boxCollider->enabled());
  // Struck again by hand: the plate has fired.
  Find<TriggerDoor>()->OnHit();
  // Longer than the 0.4 s of a full slide, so a second count would have had time to show.
  rt().RunSeconds(0.5f);
  EXPECT_EQ(active.size(), 1u);
}

TEST_F(DoorTest, AClosingDoorGrowsToItsFullWidthAtItsSpeed) {
  Recorder<EventKey::ActiveObject> active;
  // No floor and no rocks here: the plate is fired by hand, which fixes the moment the slide
  // begins.
  ASSERT_TRUE(Play({DoorTrigger("TriggerDoorClose", kDoor)}, 3));
  Door* door = TheDoor();
  EXPECT_NEAR(Width(), 0.01f, 1e-5);  // a closing door shows itself open until its plate fires
  Find<TriggerDoor>()->OnCollision();
  // 0.2 s at speed 5 adds about 1 to the starting 0.01. The wide bounds of 0.5 and 1.5 leave room
  // for a frame more or less.
  rt().RunSeconds(0.2f);
  EXPECT_GT(Width(), 0.5f);
  EXPECT_LT(Width(), 1.5f);
  // Halfway there nothing is counted yet; the event belongs to the arrival, not to the plate's
  // firing.
  EXPECT_TRUE(active.empty());
  rt().RunSeconds(0.5f);
  // 0.7 s of sliding would cover 3.5 units, so an exact 2 shows that the width is held at the
  // target and doesn't overshoot.
  EXPECT_EQ(Width(), 2);
  // The collider spans from the door's origin: offset is half its size.
  EXPECT_EQ(door->boxCollider->offset(), engine::Vec2(1, 0.15f));
  EXPECT_EQ(active.size(), 1u);
}

struct SpeedCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* what;
  Keys door;
};

class DoorSpeed : public DoorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(DoorSpeed, ADoorWithoutASpeedArrivesAtOnceWithAWarning) {
  Recorder<EventKey::ActiveObject> active;
  ASSERT_TRUE(Play({DoorTrigger("TriggerDoorOpen", GetParam().door)}, 3));
  Find<TriggerDoor>()->OnHit();
  // At speed 5 only 0.5 of the 2 units would be covered in this time, so a width of 0 can't come
  // from an ordinary slide.
  rt().RunSeconds(0.1f);
  EXPECT_EQ(Width(), 0);
  EXPECT_EQ(active.size(), 1u);
  EXPECT_TRUE(log.Contains("arrives at once"));
}

// A speed of zero and a record without the key have to end alike: shut to nothing, counted once
// and warned about.
INSTANTIATE_TEST_SUITE_P(Records, DoorSpeed,
                         ::testing::Values(SpeedCase{"zero", {{"speedClose", "0"}, {"sizeDoorX", "2"}, {"sizeDoorY", "0.3"}}},
                                           SpeedCase{"missing", {{"sizeDoorX", "2"}, {"sizeDoorY", "0.3"}}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DoorTest, ADoorAlreadyAtItsTargetCountsAtTheFirstStep) {
  Recorder<EventKey::ActiveObject> active;
  ASSERT_TRUE(Play({DoorTrigger("TriggerDoorOpen", kDoor)}, 3));
  // Puts the door at its open width before the plate fires, leaving no distance to slide.
  TheDoor()->UpdateSize({0, 0.3f});
  Find<TriggerDoor>()->OnHit();
  // No frame runs between the blow and this check, so the count has to be made within the OnHit
  // call itself.
  EXPECT_EQ(active.size(), 1u);
}

TEST_F(DoorTest, ASpikePlateLetsItsSpikesFallOntoTheGoblin) {
  Recorder<EventKey::ActiveObject> active;
  // The spikes hang at (-1, 1), straight above the goblin at x = -1, while the plate lies well
  // aside at x = 1.5.
  Keys k = {{"posXArchon", "-1"}, {"posYArchon", "1"}, {"rotationArchon", "0"}, {"scaleXArchon", "1"},
            {"scaleYArchon", "1"}, {"posXTrigger", "1.5"}, {"posYTrigger", "-2.75"}, {"rotationTrigger", "0"},
            {"scaleXTrigger", "1"}, {"scaleYTrigger", "1"}, {"sizeX", "1.5"}, {"sizeY", "0.5"}, {"flipY", "True"}};
  ASSERT_TRUE(Play({Floor(), Record("TestGoblinTarget", -1, -2.75f), Record("TriggerSpikeParent", 0, 0, k)}, 3));
  auto* spike = Find<Spike>();
  ASSERT_TRUE(spike);
  EXPECT_EQ(spike->sprRenderer->size, engine::Vec2(1.5f, 0.5f));
  EXPECT_TRUE(spike->sprRenderer->flipY);
  EXPECT_EQ(spike->boxCollider->size(), engine::Vec2(1.5f, 0.5f));
  rt().RunSeconds(0.5f);
  EXPECT_NEAR(spike->transform().position().y, 1, 1e-4);  // held until the plate fires
  Find<TriggerSpike>()->OnCollision();
  Find<TriggerSpike>()->OnHit();  // fired already: nothing more
  // Checked before another frame runs: firing frees the body at once, and the event is out before
  // the spikes have landed.
  EXPECT_EQ(spike->rb2d->bodyType(), engine::RigidbodyType2D::Dynamic);
  EXPECT_EQ(spike->rb2d->gravityScale(), 1);
  EXPECT_EQ(active.size(), 1u);
  // Time for the drop from y = 1 to the goblin at -2.75, which is 3.75 units at most.
  rt().RunSeconds(1.5f);
  EXPECT_EQ(Find<TestTarget>()->hits, 1);
}

class DoorVerticalTest : public leveltest::LevelTest {
 protected:
  // The first level index of a location.
  static int LevelOf(LocationBG where) {
    // Searches rather than fixing level numbers, so the tests hold if the order of locations
    // changes. If none of the 400 levels matches, the result is -1, which the caller must check.
    for (int l = 0; l < 400; ++l)
      if (TowerBackground::LocationFor(l) == where) return l;
    return -1;
  }
  DoorVertical* Make() {
    engine::SceneObject* o = Spawn("ObjectIngame/DoorVertical");
    return o ? o->GetComponent<DoorVertical>() : nullptr;
  }
};

TEST_F(DoorVerticalTest, TakesTheLocationsDoorAndHangsFromItsTopEdge) {
  struct {
    LocationBG where;
    const char* sprite;
  } cases[] = {{LocationBG::Bank, "door_bank"}, {LocationBG::Museum, "door_museum"}, {LocationBG::Castle, "door_castle"}};
  for (const auto& c : cases) {
    int level = LevelOf(c.where);
    ASSERT_GE(level, 0);
    // Set before the door is spawned and loaded, because its sprite depends on the saved level.
    SaverData::set_Level(level);
    DoorVertical* door = Make();
    ASSERT_TRUE(door);
    door->LoadData(Record("DoorVertical", 3, 0, {{"sizeX", "0.5"}, {"sizeY", "3"}}));
    auto* sprite = door->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, engine::Sprite::Find(c.sprite)) << c.sprite;
    EXPECT_EQ(sprite->size, engine::Vec2(0.5f, 3));
    auto* box = door->GetComponent<engine::BoxCollider2D>();
    EXPECT_EQ(box->size(), engine::Vec2(0.5f, 3));
    // Half the height downward, 3 / 2 = 1.5, puts the box's top edge at the door's origin. Scaling
    // y to 0 therefore draws the door up to that edge.
    EXPECT_EQ(box->offset(), engine::Vec2(0, -1.5f));
  }
}

TEST_F(DoorVerticalTest, LiftsOnAWonLevelOnlyAndComesBackForTheNext) {
  DoorVertical* door = Make();
  ASSERT_TRUE(door);
  // Without this frame the door would not be listening yet and would miss the events sent below.
  rt().Frame();  // starts: listens
  EventKey::EndGame lost;
  lost.isWin = false;
  Zeph::EventDispatcher::Instance()->Dispatch(lost);
  // Longer than the 0.8 s given to the real lift below, so a lift started by mistake would show.
  rt().RunSeconds(1);
  EXPECT_EQ(door->transform().localScale().y, 1);
  EventKey::EndGame won;
  won.isWin = true;
  Zeph::EventDispatcher::Instance()->Dispatch(won);
  rt().RunSeconds(0.8f);
  EXPECT_EQ(door->transform().localScale().y, 0);
  // The same door object is brought back, not a new one, so its scale must return in full.
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::StartNewLevel{});
  rt().RunSeconds(0.8f);
  EXPECT_EQ(door->transform().localScale(), engine::Vec3(1, 1, 1));
}

}  // namespace
