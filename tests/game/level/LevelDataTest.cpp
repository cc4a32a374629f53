// One level object: reading its file, building its objects in order, the entrance with
// its camera data, the exit, the input mask and the hint replay.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "game/level/LevelData.h"
#include "game/level/LevelInputMask.h"
#include "tests/game/level/LevelTestKit.h"
#include "tests/game/level/StandIns.h"

namespace {

using leveltest::LevelDoc;
using leveltest::Record;
using leveltest::Recorder;
using Keys = std::vector<std::pair<std::string, std::string>>;

// Builds level objects from documents written on the spot, then drives them with events and
// simulated time while recorders collect what they send. A test starts from these keys, changes
// some through With, and calls Build, which stores the load result in loaded; Start then opens the
// entrance. The keys describe a walk from (-4, -3) at 2 units a second, with the exit at (5, -3),
// so a hero recorded at x = -1 needs 3 / 2 = 1.5 s to arrive. Many waits below are chosen around
// that 1.5 s.
const Keys kWalk = {{"condition", "Princess"}, {"ActiveRequired", "1"}, {"speedMove", "2"},
                    {"sizeZoomInCamera", "3"},  {"offsetCamera", "1"},  {"PosStartX", "-4"},
                    {"PosStartY", "-3"},        {"PosEndX", "5"},       {"PosEndY", "-3"}};

// Takes its keys by value, so kWalk itself is not changed. A key already there gets the new value
// in its old place and a new one goes to the end, so the document does not hold the key twice.
Keys With(Keys keys, const Keys& more) {
  for (const auto& [k, v] : more) {
    bool replaced = false;
    for (auto& kv : keys)
      if (kv.first == k) {
        kv.second = v;
        replaced = true;
      }
    if (!replaced) keys.emplace_back(k, v);
  }
  return keys;
}

// Holds the helpers for building and inspecting one level. Hero and Princess are found by tag
// across the scene, not through the level, so a hero left from an earlier build could be found
// instead of the new one.
class LevelDataTest : public leveltest::LevelTest {
 protected:
  // Builds a level object named `name` from a level document written for it.
  LevelData* Build(const std::string& name, const std::string& doc) {
    leveltest::WriteLevel(name, doc);
    engine::SceneObject* o = Spawn("ObjectIngame/LevelData");
    if (!o) return nullptr;
    // The level finds its asset through the object's name, so the name must be set before
    // LoadLevelData: "Lv_Walk" reads LevelsHardData/Lv_Walk_Data.
    o->set_name(name);
    LevelData* level = o->GetComponent<LevelData>();
    loaded = level->LoadLevelData();
    return level;
  }
  void Start() { Zeph::EventDispatcher::Instance()->Dispatch(EventKey::StartNewLevel{}); }
  // Tests the mask object's own active flag; a level without a mask counts as unmasked.
  bool Masked(LevelData* l) { return l->maskHint && l->maskHint->activeSelf(); }
  engine::SceneObject* Hero() { return engine::FindWithTag("Player"); }
  engine::SceneObject* Princess() { return engine::FindWithTag("Princess"); }
  bool loaded = false;
};

// Covers number and bool forms as well: "yes" reads as true and "1e1" as 10. Both positions get z
// = 1, which is not in the document, and a missing coordinate becomes 0.
TEST_F(LevelDataTest, ReadsTheLevelKeysAndAbsentOnesAsZero) {
  LevelData* l = Build("Lv_Keys", LevelDoc({{"condition", "Enemy"}, {"target", "3"}, {"ActiveRequired", "2"},
                                            {"directionMove", "1"}, {"isMagicMove", "yes"}, {"PosStartX", "-2.5"},
                                            {"PosEndY", "1e1"}},
                                           {}));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(l->condition, Condition::Enemy);
  EXPECT_EQ(l->Target(), 3);
  EXPECT_EQ(l->ActiveRequired(), 2);
  EXPECT_EQ(l->Direction(), 1);
  EXPECT_TRUE(l->isMagicMove);
  // Absent numbers replace the constructor values with 0.
  EXPECT_EQ(l->speedMove, 0);
  EXPECT_EQ(l->sizeZoomInCamera, 0);
  EXPECT_EQ(l->offsetCamera, 0);
  EXPECT_EQ(l->introBeginPos, engine::Vec3(-2.5f, 0, 1));
  EXPECT_EQ(l->outroEndPos, engine::Vec3(0, 10, 1));
  EXPECT_FALSE(l->goWithGirlFriend);  // the template's value stays
  EXPECT_TRUE(l->hint_Data.empty());
}

// Case and spaces count: "princess" and "Chest " match no name and fall back to Princess, as the
// empty text does.
TEST_F(LevelDataTest, ConditionMustBeOneOfTheSixNamesExactly) {
  for (auto [text, expected] : std::vector<std::pair<std::string, Condition>>{
           {"Coin", Condition::Coin}, {"princess", Condition::Princess}, {"Chest ", Condition::Princess},
           {"Other", Condition::Other}, {"", Condition::Princess}}) {
    LevelData* l = Build("Lv_Cond", LevelDoc({{"condition", text}}, {}));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(l->condition, expected) << text;
    // Unlike the other absent numbers, a missing target is reported as 1, not 0.
    EXPECT_EQ(l->Target(), 1);
    engine::DestroyImmediate(&l->gameObject());
  }
}

TEST_F(LevelDataTest, BuildsTheRecordsInOrderUnderItsHolder) {
  // Positions in the list close up over the skipped second record: the "TestHintBlock" from the
  // third record becomes object 1 and the last record object 2.
  LevelData* l = Build("Lv_Order", LevelDoc(kWalk, {Record("TestPlain", 1, 2), Record("NoSuchThing", 0, 0),
                                                    Record("TestHintBlock", -1, 0.5f), Record("TestPlain", 3, -1)}));
  ASSERT_TRUE(loaded);
  std::vector<ObjectInGame*> objects = l->ObjectInGames();
  ASSERT_EQ(objects.size(), 3u);  // the record without a template is skipped, the rest still builds
  EXPECT_TRUE(log.Contains("names no template (\"ObjectIngame/NoSuchThing\")"));
  engine::SceneObject* holder = l->ObjectContainer();
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->name(), "Object");
  ASSERT_EQ(holder->transform().childCount(), 3);
  // The holder's children must follow the same order as the list, so an index means the same
  // object in both.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(&holder->transform().GetChild(i)->gameObject(), &objects[static_cast<size_t>(i)]->gameObject());
  EXPECT_EQ(objects[0]->gameObject().name(), "TestPlain");
  EXPECT_EQ(objects[1]->gameObject().name(), "TestHintBlock");
  EXPECT_EQ(objects[2]->transform().position(), engine::Vec3(3, -1, 0));
}

// Two separate failures: no asset exists for the first name, while the second asset exists but its
// text breaks off after a key. Both make LoadLevelData return false, each with its own log line.
TEST_F(LevelDataTest, MissingOrBrokenAssetIsReported) {
  engine::SceneObject* o = Spawn("ObjectIngame/LevelData");
  o->set_name("Lv_Nowhere");
  EXPECT_FALSE(o->GetComponent<LevelData>()->LoadLevelData());
  EXPECT_TRUE(log.Contains("Level asset missing: LevelsHardData/Lv_Nowhere_Data"));
  Build("Lv_Broken", "{\"condition\": ");
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(log.Contains("is not a level document"));
}

// Level texts from outside: a nesting that would run the stack out is refused with a
// short line; a huge count is capped and the level still opens.
TEST_F(LevelDataTest, DeepOrHugeLevelTextsAreRefusedOrCapped) {
  // The brackets are balanced, so depth is the only reason to refuse this text.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  Build("Lv_Deep", "{\"condition\": \"Princess\", \"data\": " + deep + "}");
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(log.Contains("nested deeper than"));
  // A log line must not carry the whole text along: the input here is over 200000 characters.
  for (const auto& l : log.lines()) EXPECT_LT(l.text.size(), 400u);

  // The count comes straight from the document, so without the cap it would ask for about two
  // billion step entries.
  LevelData* l = Build("Lv_HugeHints", LevelDoc(With(kWalk, {{"hintNumber", "2147483647"}}), {}));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(l->hint_Data.size(), static_cast<size_t>(LevelData::kMaxHintSteps));
  EXPECT_TRUE(log.Contains("\"hintNumber\" 2147483647 is more than"));

  // A record naming a template with a huge name is skipped with a short line.
  Build("Lv_LongName", LevelDoc(kWalk, {Record(std::string(100000, 'x'), 0, 0), Record("TestPlain", 1, 2)}));
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(log.Contains("names no template"));
  for (const auto& line : log.lines()) EXPECT_LT(line.text.size(), 400u);
}

TEST_F(LevelDataTest, WalkingEntranceMovesTheHeroToTheStartAndLiftsTheMaskOnArrival) {
  Recorder<EventKey::MoveIntro> intro;
  Recorder<EventKey::StopIntro> stop;
  LevelData* l = Build("Lv_Walk", LevelDoc(kWalk, {Record("Hero", -1, -3)}));
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(Hero());
  EXPECT_EQ(l->player.get(), Hero());
  // The hero's recorded place is kept as the walk's target before the hero is moved to the start.
  // The other way round, start and target would be the same point.
  EXPECT_EQ(l->introEndPos, engine::Vec3(-1, -3, 0));
  EXPECT_EQ(Hero()->transform().position(), engine::Vec3(-4, -3, 1));
  EXPECT_TRUE(Masked(l));
  EXPECT_TRUE(LevelInputMask::Blocking());
  Start();
  ASSERT_EQ(intro.size(), 1u);
  EXPECT_EQ(intro.last().introPosEnd, engine::Vec3(-1, -3, 0));
  EXPECT_EQ(intro.last().speedMove, 2);
  // The 600 limits the wait, so an entrance that never ends fails the test instead of hanging it.
  ASSERT_TRUE(rt().RunUntil([&] { return !stop.empty(); }, 600));
  EXPECT_TRUE(stop.last().isDone);
  EXPECT_NEAR(engine::Time::unscaledTimeAsDouble() - intro.entries[0].at, 1.5, 0.05);  // 3 units at 2 a second
  EXPECT_FALSE(Masked(l));
  EXPECT_FALSE(LevelInputMask::Blocking());
}

// Before the level starts, camera data goes out only as the answer to a request. After
// StartNewLevel it goes out once a frame until FinishSendEvent stops it.
TEST_F(LevelDataTest, CameraDataIsSentEachFrameOfAWalkingLevel) {
  Recorder<EventKey::CameraIntro> cam;
  LevelData* l = Build("Lv_Cam", LevelDoc(kWalk, {Record("Hero", -1, -3)}));
  ASSERT_TRUE(loaded);
  rt().RunFrames(2);
  EXPECT_TRUE(cam.empty());
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::RequestCamData{});
  ASSERT_EQ(cam.size(), 1u);
  EXPECT_EQ(cam.last().posStart, engine::Vec3(-4, -3, 1));
  EXPECT_EQ(cam.last().sizeStart, 3);
  // The field named duration carries the level's speedMove, 2 units a second, not a time.
  EXPECT_EQ(cam.last().duration, 2);
  EXPECT_EQ(cam.last().offset, 1);
  Start();
  // Drops what was recorded so far, so the five entries below come from the five frames alone.
  cam.clear();
  rt().RunFrames(5);
  EXPECT_EQ(cam.size(), 5u);
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::FinishSendEvent{});
  cam.clear();
  rt().RunFrames(3);
  EXPECT_TRUE(cam.empty());
  EXPECT_TRUE(l->finishSendEvent);
}

TEST_F(LevelDataTest, PrincessWalksInBehindTheHero) {
  Recorder<EventKey::PrincessMoveIntro> intro;
  LevelData* l = Build("Lv_Girl", LevelDoc(With(kWalk, {{"goWithGirlFriend", "True"}}),
                                           {Record("Hero", -1, -3), Record("Princess", -2, -3)}));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(l->endPosPrincess, engine::Vec3(-2, -3, 0));
  // The princess starts 0.75 behind the hero's start: -4 - 0.75 = -4.75, with the same y and z.
  // Her own recorded place is kept in endPosPrincess as her target.
  EXPECT_EQ(Princess()->transform().position(), engine::Vec3(-4.75f, -3, 1));
  Start();
  ASSERT_EQ(intro.size(), 1u);
  EXPECT_EQ(intro.last().introPosEnd, engine::Vec3(-2, -3, 0));
  EXPECT_TRUE(log.Contains("Send Event Princess"));
  rt().RunSeconds(2);
  EXPECT_NEAR(Princess()->transform().position().x, -2, 1e-4f);
}

// With isMagicMove the hero is not moved to the start, and z stays 0 where a walking hero gets 1.
// A smoke event takes the place of the walk, and StopIntro still has to come, since it ends the
// entrance and lifts the mask.
TEST_F(LevelDataTest, MagicLevelLeavesTheHeroInPlaceAndSendsNoCameraIntro) {
  Recorder<EventKey::SmokeMagicPlayer> smoke;
  Recorder<EventKey::MoveIntro> intro;
  Recorder<EventKey::CameraIntro> cam;
  Recorder<EventKey::StopIntro> stop;
  LevelData* l = Build("Lv_Magic", LevelDoc(With(kWalk, {{"isMagicMove", "True"}}), {Record("Hero", 1, -3)}));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Hero()->transform().position(), engine::Vec3(1, -3, 0));
  Start();
  ASSERT_EQ(smoke.size(), 1u);
  EXPECT_TRUE(smoke.last().isStart);
  rt().RunSeconds(0.7f);
  EXPECT_TRUE(intro.empty());
  EXPECT_TRUE(cam.empty());
  ASSERT_EQ(stop.size(), 1u);
  EXPECT_FALSE(Masked(l));
}

// heroX is both the recorded x and the x expected at the end, because a stuck entrance must leave
// the hero at its own place.
struct StuckCase {
  const char* what;
  Keys keys;
  float heroX;
};

class StuckEntrance : public LevelDataTest, public ::testing::WithParamInterface<StuckCase> {};

// The hero would never arrive: the entrance ends at once, with the hero at its place.
TEST_P(StuckEntrance, EndsAtOnceAndHandsTheLevelToThePlayer) {
  Recorder<EventKey::StopIntro> stop;
  Recorder<EventKey::MoveIntro> intro;
  LevelData* l = Build("Lv_Stuck", LevelDoc(GetParam().keys, {Record("Hero", GetParam().heroX, -3)}));
  ASSERT_TRUE(loaded);
  Start();
  EXPECT_TRUE(stop.empty());  // a hint armed right after the build still hears it
  // The end comes one frame after the start event, not inside its dispatch.
  rt().Frame();
  ASSERT_EQ(stop.size(), 1u) << GetParam().what;
  EXPECT_TRUE(stop.last().isDone);
  EXPECT_TRUE(intro.empty());
  EXPECT_FALSE(Masked(l));
  EXPECT_EQ(Hero()->transform().position().x, GetParam().heroX);
}

// A walk needs a target to the right of the start at x = -4 and a speed above 0. The first two
// cases fail on position (-5 lies behind it, -4 is no distance), the next two on speed. The last
// has no speedMove key, which reads as 0.
INSTANTIATE_TEST_SUITE_P(Table, StuckEntrance,
                         ::testing::Values(StuckCase{"hero left of the start", kWalk, -5},
                                           StuckCase{"hero at the start", kWalk, -4},
                                           StuckCase{"speed 0", With(kWalk, {{"speedMove", "0"}}), -1},
                                           StuckCase{"negative speed", With(kWalk, {{"speedMove", "-1"}}), -1},
                                           StuckCase{"no speed", Keys{{"PosStartX", "-4"}}, -1}));

// StopIntro must come even with nobody to walk in; the mask would otherwise stay up and block
// input.
TEST_F(LevelDataTest, LevelWithoutAHeroEndsItsEntranceAtOnce) {
  Recorder<EventKey::StopIntro> stop;
  LevelData* l = Build("Lv_NoHero", LevelDoc(kWalk, {Record("TestPlain", 0, 0)}));
  ASSERT_TRUE(loaded);
  Start();
  rt().Frame();
  EXPECT_EQ(stop.size(), 1u);
  EXPECT_FALSE(Masked(l));
}

TEST_F(LevelDataTest, WinStartsTheExitAndLossOnlyShowsTheMask) {
  Recorder<EventKey::MoveOutro> outro;
  LevelData* l = Build("Lv_Exit", LevelDoc(kWalk, {Record("Hero", -1, -3)}));
  ASSERT_TRUE(loaded);
  Start();
  // Past the 1.5 s entrance, so the mask is down and its return can only come from EndGame.
  rt().RunSeconds(2);
  ASSERT_FALSE(Masked(l));
  // isWin is left at its default, which stands for a loss; the winning event below sets it.
  EventKey::EndGame lose;
  Zeph::EventDispatcher::Instance()->Dispatch(lose);
  EXPECT_TRUE(Masked(l));
  EXPECT_TRUE(outro.empty());
  EventKey::EndGame win;
  win.isWin = true;
  Zeph::EventDispatcher::Instance()->Dispatch(win);
  ASSERT_EQ(outro.size(), 1u);
  EXPECT_EQ(outro.last().outroPosEnd, engine::Vec3(5, -3, 1));
  EXPECT_EQ(outro.last().speedMove, 2);
}

TEST_F(LevelDataTest, MagicExitIsASmokeAndASpeedlessExitEndsWhereTheHeroStands) {
  Recorder<EventKey::SmokeMagicPlayer> smoke;
  Recorder<EventKey::MoveOutro> outro;
  Build("Lv_MagicExit", LevelDoc(With(kWalk, {{"isMagicMove", "True"}}), {Record("Hero", 1, -3)}));
  EventKey::EndGame win;
  win.isWin = true;
  Zeph::EventDispatcher::Instance()->Dispatch(win);
  ASSERT_EQ(smoke.size(), 1u);
  // The same event serves both ends of a magic level: isStart is true for the entrance and false
  // for the exit.
  EXPECT_FALSE(smoke.last().isStart);
  EXPECT_TRUE(outro.empty());

  // The first level and its hero must go before the second build. Both levels would otherwise
  // answer the next win, and the lookup by tag could return the old hero.
  engine::DestroyImmediate(&engine::FindObjectOfType<LevelData>()->gameObject());
  engine::DestroyImmediate(Hero());
  Build("Lv_SlowExit", LevelDoc(With(kWalk, {{"speedMove", "0"}}), {Record("Hero", 1, -3)}));
  Start();
  rt().Frame();
  Zeph::EventDispatcher::Instance()->Dispatch(win);
  ASSERT_EQ(outro.size(), 1u);
  // At speed 0 the exit point (5, -3) could not be reached, so the event names the hero's current
  // position and the exit has no way to go.
  EXPECT_EQ(outro.last().outroPosEnd, Hero()->transform().position());
}

// ---------------------------------------------------------------- hint replay

std::string HintRecord(float x, const std::string& kind, int index, float delay) {
  // One record carries one hint entry, numbered 0 by its key suffix. The delay is written with
  // FormatFloat so that it reads back as the same float.
  return Record(kind, x, 0, {{"numberDataHint", "1"}, {"indexHint0", std::to_string(index)},
                             {"timeHint0", JsonNode::FormatFloat(delay)}});
}

// The records are shuffled on purpose: the step index, not the record order, decides who acts
// when. The times fit a lead of 1 s after the entrance, with each step's delay as the wait before
// the next: step 0 at 1 s, step 2 at 1 + 1 = 2 s, the finger at 2 + 0.5 = 2.5 s. Step 1 cannot act
// and its 2 s are not added.
TEST_F(LevelDataTest, HintStepsActOnTheirScheduleAndTheFingerComesLast) {
  // Steps 0..3 with delays 1, 2, 0.5, 3; step 1's object cannot play a hint step.
  LevelData* l = Build("Lv_Hint", LevelDoc(With(kWalk, {{"hintNumber", "4"}}),
                                           {Record("Hero", -1, -3), HintRecord(3, "TestHintBlock", 3, 3),
                                            HintRecord(0, "TestHintBlock", 0, 1), HintRecord(1, "TestPlain", 1, 2),
                                            HintRecord(2, "TestHintBlock", 2, 0.5f)}));
  ASSERT_TRUE(loaded);
  auto objects = l->ObjectInGames();
  auto* step3 = dynamic_cast<TestHintBlock*>(objects[1]);
  auto* step0 = dynamic_cast<TestHintBlock*>(objects[2]);
  auto* step2 = dynamic_cast<TestHintBlock*>(objects[4]);
  ASSERT_TRUE(step0 && step2 && step3);
  ASSERT_EQ(l->hint_Data.size(), 4u);
  // A step whose object cannot play hints still fills its slot.
  EXPECT_EQ(l->hint_Data[1].obj.get(), objects[3]);

  // Armed before Start, because the replay is set off by the end of the entrance.
  l->ShowHint();
  Recorder<EventKey::StopIntro> stop;
  Start();
  ASSERT_TRUE(rt().RunUntil([&] { return !stop.empty(); }, 600));
  double end = stop.entries[0].at;
  EXPECT_TRUE(Masked(l));  // the replay keeps the mask at the end of the entrance
  rt().RunSeconds(0.9f);
  EXPECT_TRUE(step0->hintTimes.empty());
  EXPECT_TRUE(Masked(l));
  rt().RunSeconds(0.2f);
  ASSERT_EQ(step0->hintTimes.size(), 1u);
  EXPECT_NEAR(step0->hintTimes[0] - end, 1.0, 0.05);
  EXPECT_FALSE(Masked(l));  // hidden once the steps are scheduled
  rt().RunSeconds(1.0f);
  ASSERT_EQ(step2->hintTimes.size(), 1u);
  EXPECT_NEAR(step2->hintTimes[0] - end, 2.0, 0.05);
  // About 2.1 s after the entrance, so the finger is not due yet; the next half second takes it
  // past 2.5 s.
  EXPECT_FALSE(l->finger);
  rt().RunSeconds(0.5f);
  ASSERT_TRUE(l->finger);
  EXPECT_EQ(l->finger->transform().parent(), &step3->transform());
  EXPECT_EQ(l->finger->transform().localPosition(), engine::Vec3(0, 0, 0));
  EXPECT_TRUE(step3->hintTimes.empty());  // the last step only gets the finger
  // A win takes the finger away.
  EventKey::EndGame win;
  win.isWin = true;
  Zeph::EventDispatcher::Instance()->Dispatch(win);
  rt().Frame();
  EXPECT_FALSE(l->finger);
}

TEST_F(LevelDataTest, HintOnALevelWithoutStepsHandsTheLevelBack) {
  LevelData* l = Build("Lv_NoHint", LevelDoc(kWalk, {Record("Hero", -1, -3)}));
  ASSERT_TRUE(loaded);
  l->ShowHint();
  Start();
  rt().RunSeconds(1.6f);  // entrance 1.5 s
  EXPECT_TRUE(Masked(l));
  rt().RunSeconds(1.1f);
  EXPECT_FALSE(Masked(l));
  EXPECT_TRUE(log.Contains("has no hint steps"));
}

// With two steps the valid indices are 0 and 1, so 5 and -1 are logged and dropped. Their objects
// are still built, which is why the accepted one is object 2, while step 0 stays empty.
TEST_F(LevelDataTest, HintRecordOutsideTheStepsIsSkipped) {
  LevelData* l = Build("Lv_HintRange", LevelDoc(With(kWalk, {{"hintNumber", "2"}}),
                                                {HintRecord(0, "TestHintBlock", 5, 1), HintRecord(1, "TestHintBlock", -1, 1),
                                                 HintRecord(2, "TestHintBlock", 1, 1)}));
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(l->hint_Data[0].obj);
  EXPECT_EQ(l->hint_Data[1].obj.get(), l->ObjectInGames()[2]);
  EXPECT_EQ(log.CountContaining("outside the 2 hint steps"), 2);
}

TEST_F(LevelDataTest, DestroyStopsThePendingStepsAndClearsTheDebugStart) {
  engine::Prefs::SetInt("LevelTestEditor", 4);
  LevelData* l = Build("Lv_HintGone", LevelDoc(With(kWalk, {{"hintNumber", "2"}}),
                                               {Record("Hero", -1, -3), HintRecord(0, "TestHintBlock", 0, 1),
                                                HintRecord(1, "TestHintBlock", 1, 1)}));
  ASSERT_TRUE(loaded);
  l->ShowHint();
  Start();
  rt().RunSeconds(2);  // the entrance is over; the replay starts in a second
  auto* d = Zeph::EventDispatcher::Instance();
  size_t stopListeners = d->ListenerCount<EventKey::StopIntro>();
  engine::DestroyImmediate(&l->gameObject());
  // The fallback of -1 tells a stored 0 from a key that was removed.
  EXPECT_EQ(engine::Prefs::GetInt("LevelTestEditor", -1), 0);
  // Two StopIntro listeners go with the level object, even though the entrance they waited for is
  // over.
  EXPECT_EQ(d->ListenerCount<EventKey::StopIntro>(), stopListeners - 2);
  // Destroyed at about 2 s, before the replay is due at 2.5 s; running on to 4 s covers the time
  // when its steps would have acted.
  rt().RunSeconds(2);  // nothing left to run
  EXPECT_EQ(d->ListenerCount<EventKey::StartNewLevel>(), 0u);
}

}  // namespace
