// The level-object base: records written and read, names, hints, activation, the
// falling test, the contact lookups, and the rope, trigger and character bases.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WorldPointer.h"
#include "engine/render/LineRenderer.h"
#include "game/level/ObjectInGame.h"
#include "game/level/Rope.h"
#include "tests/game/level/LevelTestKit.h"
#include "tests/game/level/StandIns.h"

namespace {

using leveltest::Recorder;

// Lists the keys in the order the node holds them, which lets a test check the order of a record
// and not just its content.
std::vector<std::string> Keys(const JsonNode& r) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : r.members()) keys.push_back(k);
  return keys;
}

class ObjectInGameTest : public leveltest::LevelTest {
 protected:
  // Spawns a template and returns its component T, or null when the template is missing or has no
  // such component, so tests assert the result before using it. The name is set after spawning,
  // which lets a test give the object a name such as "Wall (3)" that differs from its template's.
  template <class T = ObjectInGame>
  T* Make(const std::string& tmpl, const std::string& name = {}) {
    engine::SceneObject* o = Spawn("ObjectIngame/" + tmpl);
    if (!o) return nullptr;
    if (!name.empty()) o->set_name(name);
    return o->GetComponent<T>();
  }
};

TEST_F(ObjectInGameTest, WritesTheBaseKeysInOrder) {
  ObjectInGame* o = Make("TestPlain", "Wall (3)");
  ASSERT_TRUE(o);
  o->transform().set_position({1.25f, -2.5f, 0});
  o->transform().set_localEulerAngles({0, 180, 30});
  o->transform().set_localScale({2, 0.5f, 1});
  o->activeRequired = true;
  o->SaveDataHint(2, 1.5f);
  HintDataSaver unset;  // a record without its object is neither written nor counted
  // Put in front on purpose. The list is now unset, (2, 1.5), (0, 0.25), yet the record must count
  // 2 and number the pairs 0 and 1, so the written numbers are not positions in the list.
  o->dataHint.insert(o->dataHint.begin(), unset);
  o->SaveDataHint(0, 0.25f);
  JsonNode r = o->SaveData();
  EXPECT_EQ(Keys(r), (std::vector<std::string>{"objectName", "posX", "posY", "rotationZ", "rotationY", "scaleX",
                                               "scaleY", "activeRequired", "numberDataHint", "indexHint0",
                                               "timeHint0", "indexHint1", "timeHint1"}));
  // The whole text is compared because numbers and bools are stored as strings too: 1.25 becomes
  // "1.25" and true becomes "True".
  EXPECT_EQ(r.ToString(),
            R"({"objectName":"Wall","posX":"1.25","posY":"-2.5","rotationZ":"30","rotationY":"180","scaleX":"2",)"
            R"("scaleY":"0.5","activeRequired":"True","numberDataHint":"2","indexHint0":"2","timeHint0":"1.5",)"
            R"("indexHint1":"0","timeHint1":"0.25"})");
  EXPECT_EQ(o->gameObject().name(), "Wall");  // the object takes the cleaned name
}

// Needs no runtime, since CleanName is static and works on text alone. The copy suffix is cut
// before the name is looked up, so "Golbin (1)" becomes "Golbin" and then "SecurityMan". The
// lookup takes whole names only: "Bug" turns into "Dog" but "Bugs" stays, and a bracket at the
// front, as in "(1)Rock", is no suffix.
TEST(ObjectNames, CleaningTable) {
  struct Case {
    const char* name;
    const char* written;
  };
  for (const Case& c : {Case{"Pin (2)", "Pin"}, Case{"Golbin", "SecurityMan"}, Case{"Golbin (1)", "SecurityMan"},
                        Case{"GolbinArcher (12)", "GunnerSecurityMan"}, Case{"Bug", "Dog"}, Case{"Bugs", "Bugs"},
                        Case{"(1)Rock", "(1)Rock"}, Case{"Rock", "Rock"}, Case{"Hero", "Hero"}}) {
    EXPECT_EQ(ObjectInGame::CleanName(c.name), c.written) << c.name;
  }
}

TEST_F(ObjectInGameTest, AbsentKeysPlaceAtTheOriginWithScaleZero) {
  ObjectInGame* o = Make("TestPlain");
  ASSERT_TRUE(o);
  // Starting from values other than the defaults shows that the load overwrites them and does not
  // just leave them alone.
  o->transform().set_position({4, 4, 4});
  o->activeRequired = true;
  o->LoadData(R"({"objectName":"TestPlain"})");
  EXPECT_EQ(o->transform().position(), engine::Vec3(0, 0, 0));
  // Absent scale keys read as 0 for x and y; z is not part of the record and ends as 1.
  EXPECT_EQ(o->transform().localScale(), engine::Vec3(0, 0, 1));
  EXPECT_FALSE(o->activeRequired);
}

// Only the empty text and "false" read as false; other text is true, even "0". The cases carry
// their own quotes, so the last one is a bare JSON true and must be accepted as well. One object
// serves for the whole table, so a value left over from the case before would show up where the
// expected result changes.
TEST_F(ObjectInGameTest, ActiveRequiredReadsByTheBoolRule) {
  ObjectInGame* o = Make("TestPlain");
  ASSERT_TRUE(o);
  for (auto [text, expected] : std::vector<std::pair<std::string, bool>>{
           {"\"yes\"", true}, {"\"0\"", true}, {"\"True\"", true}, {"\"false\"", false}, {"\"\"", false}, {"true", true}}) {
    o->LoadData("{\"activeRequired\":" + text + "}");
    EXPECT_EQ(o->activeRequired, expected) << text;
  }
}

TEST_F(ObjectInGameTest, HintPairsReadWithMissingPairsAsZero) {
  ObjectInGame* o = Make("TestPlain");
  ASSERT_TRUE(o);
  // Asks for two pairs but gives only the first, so the second has to come out as index 0 with no
  // delay and not be dropped.
  o->LoadData(R"({"numberDataHint":"2","indexHint0":"3","timeHint0":"1.5"})");
  ASSERT_EQ(o->dataHint.size(), 2u);
  EXPECT_EQ(o->dataHint[0].index, 3);
  EXPECT_FLOAT_EQ(o->dataHint[0].timeDelay, 1.5f);
  EXPECT_EQ(o->dataHint[1].index, 0);
  EXPECT_FLOAT_EQ(o->dataHint[1].timeDelay, 0);
  // A loaded pair must point at its object, because SaveData skips hints that have none and a
  // loaded level would lose them when saved again.
  EXPECT_EQ(o->dataHint[1].obj.get(), o);
  // None asked for: the list stays as it is.
  o->LoadData(R"({"numberDataHint":"0"})");
  EXPECT_EQ(o->dataHint.size(), 2u);
}

TEST_F(ObjectInGameTest, BrokenRecordChangesNothing) {
  ObjectInGame* o = Make("TestPlain");
  ASSERT_TRUE(o);
  o->transform().set_position({1, 2, 0});
  // The text breaks off after the key, so parsing fails before a field is applied. That differs
  // from a valid record without position keys, which moves the object to the origin.
  o->LoadData("{\"posX\": ");
  EXPECT_EQ(o->transform().position(), engine::Vec3(1, 2, 0));
  EXPECT_TRUE(log.Contains("is not a JSON object"));
}

// The list keeps the order of the calls and is not sorted by index: index 1 saved first stays in
// front of index 0. Each entry also gets this object, without which it would not be written.
TEST_F(ObjectInGameTest, SaveDataHintAppendsInCallOrder) {
  ObjectInGame* o = Make("TestPlain");
  ASSERT_TRUE(o);
  o->SaveDataHint(1, 0.5f);
  o->SaveDataHint(0, 2);
  ASSERT_EQ(o->dataHint.size(), 2u);
  EXPECT_EQ(o->dataHint[0].index, 1);
  EXPECT_EQ(o->dataHint[1].index, 0);
  EXPECT_EQ(o->dataHint[0].obj.get(), o);
  EXPECT_EQ(o->dataHint[1].obj.get(), o);
}

TEST_F(ObjectInGameTest, ActivationIsReportedOnlyWhenItCounts) {
  Recorder<EventKey::ActiveObject> active;
  ObjectInGame* o = Make("TestPlain");
  ASSERT_TRUE(o);
  // The spawned object does not have activeRequired set, so this call must send no event; the same
  // call after the flag is set sends exactly one.
  o->ActiveObject();
  EXPECT_TRUE(active.empty());
  o->activeRequired = true;
  o->ActiveObject();
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active.last().ObjActived.get(), &o->gameObject());
  EXPECT_TRUE(active.last().Active);
}

TEST_F(ObjectInGameTest, MovingDownIsFasterThanAHundredthDown) {
  ObjectInGame* o = Make("TestPlain");
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->IsMoveDown());  // no body
  auto* body = o->gameObject().AddComponent<engine::Rigidbody2D>();
  // The body was added after the spawn, so the object has to look up its references again before
  // rb2d points at it.
  o->GetRef();
  ASSERT_EQ(o->rb2d.get(), body);
  // The limit itself does not count: -0.01 is not yet falling, -0.011 is. No frame runs between
  // setting the velocity and asking, so gravity cannot shift the value.
  for (auto [vy, down] : std::vector<std::pair<float, bool>>{{-0.01f, false}, {-0.011f, true}, {0, false}, {3, false}}) {
    body->set_velocity({0, vy});
    EXPECT_EQ(o->IsMoveDown(), down) << vy;
  }
}

// Two set-ups: "Part" is a child whose collider belongs to the body on its parent "Target", and
// "Loose" has a collider but no body. A lookup from a collider goes to the object of its body
// first, so touching the part finds the component on the parent.
TEST_F(ObjectInGameTest, ContactInterfacesAreFoundOnTheTouchedBody) {
  engine::SceneObject* target = engine::SceneObject::Create("Target");
  auto* body = target->AddComponent<engine::Rigidbody2D>();
  auto* t = target->AddComponent<TestTarget>();
  engine::SceneObject* part = engine::SceneObject::Create("Part", &target->transform());
  auto* partCollider = part->AddComponent<engine::BoxCollider2D>();
  engine::SceneObject* loose = engine::SceneObject::Create("Loose");
  auto* wall = loose->AddComponent<TestTarget>();
  auto* looseCollider = loose->AddComponent<engine::BoxCollider2D>();

  EXPECT_EQ(Contact::Find<IHit>(body), static_cast<IHit*>(t));
  EXPECT_EQ(Contact::Find<ICollision>(partCollider), static_cast<ICollision*>(t));
  // TestTarget does not offer IBurn; a missing interface gives null, so callers can test the
  // result.
  EXPECT_EQ(Contact::Find<IBurn>(body), nullptr);
  // No rigid body: the collider's own object answers (walls rely on it).
  EXPECT_EQ(Contact::Find<IHit>(looseCollider), static_cast<IHit*>(wall));
  // The cast gives the null pointer a type and so selects the lookup by body, which must accept
  // null.
  EXPECT_EQ(Contact::Find<IHit>(static_cast<engine::Rigidbody2D*>(nullptr)), nullptr);
}

TEST_F(ObjectInGameTest, CharacterWritesItsWalkerSwitchOnlyWhenItHasOne) {
  auto* goblin = Make("TestGoblin", "Golbin (2)");
  ASSERT_TRUE(goblin);
  // Set to true so that both the saved "True" and the later load without the key have a value to
  // show.
  goblin->GetComponent<TestWalker>()->check = true;
  JsonNode r = goblin->SaveData();
  EXPECT_EQ(r["objectName"].Value(), "SecurityMan");
  EXPECT_EQ(r["updateCheck"].Value(), "True");
  goblin->LoadData(R"({"scaleX":"1","scaleY":"1"})");
  EXPECT_TRUE(goblin->GetComponent<TestWalker>()->check);  // absent key: unchanged
  goblin->LoadData(R"({"updateCheck":"False"})");
  EXPECT_FALSE(goblin->GetComponent<TestWalker>()->check);

  // The hero has no walker: its record must leave the key out, and a record that has the key
  // anyway must load without effect.
  auto* hero = Make("Hero");
  ASSERT_TRUE(hero);
  EXPECT_FALSE(hero->SaveData().HasKey("updateCheck"));
  hero->LoadData(R"({"updateCheck":"True"})");  // nothing to set: no harm
  hero->EnableCollision2D();
  EXPECT_TRUE(log.Contains("not implemented"));
}

// Loads a full record and expects the same text back, which checks key order and number format
// along with the values. The nine base keys come first, then the Archon keys, then the Trigger
// keys.
TEST_F(ObjectInGameTest, TriggerObjectRoundTrip) {
  auto* t = Make<ObjectInGameTrigger>("TestTrigger");
  ASSERT_TRUE(t);
  std::string record =
      R"({"objectName":"TestTrigger","posX":"1","posY":"2","rotationZ":"0","rotationY":"0","scaleX":"1","scaleY":"1",)"
      R"("activeRequired":"False","numberDataHint":"0","posXArchon":"1.5","posYArchon":"3","rotationArchon":"90",)"
      R"("scaleXArchon":"1","scaleYArchon":"2","posXTrigger":"-1","posYTrigger":"2","rotationTrigger":"0",)"
      R"("scaleXTrigger":"0.5","scaleYTrigger":"0.5"})";
  t->LoadData(record);
  // The part positions are world positions: with the object at (1, 2), the archon still stands at
  // (1.5, 3) and not at (2.5, 5).
  EXPECT_EQ(t->GetObjectArchon()->transform().position(), engine::Vec3(1.5f, 3, 0));
  EXPECT_EQ(t->trigger->transform().localScale(), engine::Vec3(0.5f, 0.5f, 1));
  EXPECT_EQ(t->SaveData().ToString(), record);
}

class RopeObjectTest : public ObjectInGameTest {
 protected:
  // The record describes both ropes whatever numberRope says, so a test with one rope also shows
  // that the second rope's keys are ignored. The hung object starts at (0, 1), below and between
  // the rope tops at (-1, 3) and (1, 3). No frame has run when this returns, so a test that needs
  // the objects started runs one itself.
  ObjectInGameRope* MakeRope(int numberRope) {
    auto* r = Make<ObjectInGameRope>("TestRopeObject");
    if (!r) return nullptr;
    r->LoadData(leveltest::Record("TestRopeObject", 0, 0, {{"activeRequired", "True"},
                                                           {"posXr1", "-1"}, {"posYr1", "3"}, {"rotationr1", "0"},
                                                           {"scaleXr1", "1"}, {"scaleYr1", "1"},
                                                           {"numberRope", std::to_string(numberRope)},
                                                           {"posXr2", "1"}, {"posYr2", "3"}, {"rotationr2", "0"},
                                                           {"scaleXr2", "1"}, {"scaleYr2", "1"},
                                                           {"posXobject", "0"}, {"posYobject", "1"},
                                                           {"rotationrobject", "0"}, {"scaleXobject", "1"},
                                                           {"scaleYobject", "1"}}));
    return r;
  }
};

TEST_F(RopeObjectTest, OneRopeLeavesTheSecondChildOff) {
  ObjectInGameRope* r = MakeRope(1);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->Ropes().size(), 1u);
  // The second rope's child stays in the hierarchy but is switched off, and Ropes() leaves it out.
  EXPECT_FALSE(r->transform().GetChild(1)->gameObject().activeSelf());
  ASSERT_TRUE(r->GetObjectArchon());
  EXPECT_EQ(r->GetObjectArchon()->gameObject().name(), "Stone");
  EXPECT_EQ(r->Ropes()[0]->transform().position(), engine::Vec3(-1, 3, 0));
  EXPECT_EQ(r->GetObjectArchon()->transform().position(), engine::Vec3(0, 1, 0));
  // Bound to the hung object: the line ends at its drag point, the joint holds its body.
  Rope* rope = r->Ropes()[0];
  EXPECT_EQ(rope->pointDrag.get(), r->GetObjectArchon()->GetPointDrag());
  EXPECT_EQ(rope->distanceJoint2D->connectedBody(), r->GetObjectArchon()->rb2d.get());
  // Saving follows the ropes in use, so the second rope's keys from the loaded record do not come
  // back.
  EXPECT_FALSE(r->SaveData().HasKey("posXr2"));
}

TEST_F(RopeObjectTest, TwoRopesRoundTripInKeyOrder) {
  ObjectInGameRope* r = MakeRope(2);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->Ropes().size(), 2u);
  JsonNode saved = r->SaveData();
  std::vector<std::string> keys = Keys(saved);
  // Skips the nine base keys, objectName to numberDataHint; the record has no hints, so no hint
  // pairs follow them. numberRope sits between the two ropes' keys and the hung object comes last.
  std::vector<std::string> tail(keys.begin() + 9, keys.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"posXr1", "posYr1", "rotationr1", "scaleXr1", "scaleYr1", "numberRope",
                                            "posXr2", "posYr2", "rotationr2", "scaleXr2", "scaleYr2", "posXobject",
                                            "posYobject", "rotationrobject", "scaleXobject", "scaleYobject"}));
  EXPECT_EQ(saved["numberRope"].Value(), "2");
  EXPECT_EQ(saved["posXr2"].Value(), "1");
  EXPECT_EQ(saved["posYobject"].Value(), "1");
}

TEST_F(RopeObjectTest, HintStepsCutTheRopesInOrderAndNoMore) {
  ObjectInGameRope* r = MakeRope(2);
  ASSERT_TRUE(r);
  rt().Frame();  // starts: ropes bound again, ropeHint 0
  // Created after the first frame, so it counts only the events of the hint steps below.
  Recorder<EventKey::ActiveObject> active;
  r->OnActiveHint();
  Rope* first = r->Ropes()[0];
  Rope* second = r->Ropes()[1];
  EXPECT_TRUE(first->isCut);
  EXPECT_FALSE(second->isCut);
  // Cut at the middle of its line: the new free end hangs there.
  EXPECT_NEAR(first->pointDrag->position().x, -0.5f, 1e-4f);
  // The line runs from (-1, 3) to the stone's drag point at (0, 1.3), so its middle is ((-1 + 0) /
  // 2, (3 + 1.3) / 2) = (-0.5, 2.15).
  EXPECT_NEAR(first->pointDrag->position().y, 2.15f, 1e-4f);
  // The cut rope has an end point of its own now; if it still used the stone's, the line would go
  // on following the stone.
  EXPECT_NE(first->pointDrag.get(), r->GetObjectArchon()->GetPointDrag());
  r->OnActiveHint();
  EXPECT_TRUE(second->isCut);
  EXPECT_EQ(active.size(), 2u);
  // The event names the rope that was cut, not the object that holds the ropes.
  EXPECT_EQ(active.entries[0].payload.ObjActived.get(), &first->gameObject());
  r->OnActiveHint();  // no rope left: logged, nothing cut, nothing reported
  EXPECT_EQ(active.size(), 2u);
  // Ropes are numbered from 0, so the third step asks for rope 2 when only 0 and 1 exist.
  EXPECT_TRUE(log.Contains("no rope 2 left to cut"));
}

TEST_F(RopeObjectTest, ASwipeAcrossTheRopeCutsIt) {
  ObjectInGameRope* r = MakeRope(1);
  ASSERT_TRUE(r);
  // Lets the rope start before the pointer is used; the queued pointer events below then take
  // effect one frame at a time.
  rt().Frame();
  Rope* rope = r->Ropes()[0];
  // The rope runs from (-1, 3) down to the stone's top at (0, 1.3); swipe across its middle.
  engine::WorldPointer::QueuePress({-1.5f, 2.0f});
  rt().Frame();
  EXPECT_FALSE(rope->isCut);  // the frame the pointer goes down cuts nothing
  // The path from (-1.5, 2) to (0.5, 2.3) passes x = -0.5 at y = 2.15, the middle of the rope.
  // Both ends lie off the rope, so the cut has to come from the path between two frames and not
  // from where the pointer stands.
  engine::WorldPointer::QueueMove({0.5f, 2.3f});
  rt().Frame();
  EXPECT_TRUE(rope->isCut);
  // Lets the pointer go again, so the test does not end with it held down.
  engine::WorldPointer::QueueRelease({0.5f, 2.3f});
  rt().Frame();
}

}  // namespace
