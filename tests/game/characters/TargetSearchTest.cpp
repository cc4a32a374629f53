// The target search of a character's base, on the real hero in small levels: what it
// sees on each side, what it prefers, what stops it, and whom it tells.
#include <gtest/gtest.h>

#include "tests/game/characters/CharacterKit.h"

namespace {

using chartest::CharacterTest;
using chartest::Record;

// Places a few objects on a floor, runs the real hero's FindTarget and checks which transform
// becomes its target. The table covers the choice between objects; the single tests change the
// hero or a placed object first, then search. Placed objects are looked up by index from 2 on, in
// the order of their records.
struct SearchCase {
  const char* name;
  std::vector<std::pair<std::string, float>> things;  // template and x; the hero stands at 0
  bool hasWeapon;
  int chosen;  // index into things, -1 for none
};

// Serves the table and the plain tests alike, but only the TEST_P body may call GetParam, since a
// plain test has no current parameter.
class TargetSearch : public CharacterTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(TargetSearch, ChoosesAsTheTableSays) {
  const SearchCase& c = GetParam();
  std::vector<std::string> records;
  for (auto& [name, x] : c.things) records.push_back(Record(name, x, 0));
  ASSERT_TRUE(PlayOnFloor(0, records)) << c.name;
  HeroBase* hero = Hero();
  ASSERT_TRUE(hero);
  hero->FindTarget(true, c.hasWeapon);
  // The first record is object 2, so chosen 1 means object 3. The test for a negative value must
  // come before the cast: -1 as size_t would wrap and point at object 1.
  engine::Transform* want = c.chosen < 0 ? nullptr : &Object<ObjectInGame>(2 + static_cast<size_t>(c.chosen))->transform();
  EXPECT_EQ(hero->Target(), want) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TargetSearch,
    ::testing::Values(
        SearchCase{"a swordless hero takes the far sword over the near goblin",
                   {{"StandInGoblin", 1.2f}, {"StandInSword", 3}}, false, 1},
        SearchCase{"with a sword the goblin is nearer", {{"StandInGoblin", 1.2f}, {"StandInSword", 3}}, true, 0},
        SearchCase{"the nearest of two on one side", {{"StandInChest", 4}, {"Princess", 2}}, false, 1},
        SearchCase{"the nearer side wins", {{"Princess", 3}, {"StandInChest", -1.5f}}, false, 1},
        SearchCase{"an equal distance on the right wins over the left", {{"Princess", -2}, {"Princess", 2}}, false, 1},
        SearchCase{"nothing within ten units", {{"Princess", 10.5f}, {"Princess", -10.5f}}, false, -1},
        SearchCase{"a ground wall hides what is behind it", {{"TestGroundWall", 1.5f}, {"Princess", 3}}, false, -1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A blocker right at the start would make the look-ahead negative: that side sees nothing.
TEST_F(TargetSearch, AGroundWallAtTheStartLeavesThatSideEmpty) {
  // The wall is object 2, the princess 3 and the chest 4. She stands at 2.8 and the chest at 3 on
  // the other side, so by distance alone she would win.
  ASSERT_TRUE(PlayOnFloor(0, {Record("TestGroundWall", 2, 0), Record("Princess", 2.8f, 0), Record("StandInChest", -3, 0)}));
  HeroBase* hero = Hero();
  hero->pointRight->set_position({2, 0.7f, 0});  // inside the wall
  hero->FindTarget(true, false);
  EXPECT_EQ(hero->Target(), &Object<ObjectInGame>(4)->transform());
  // The right target alone would not prove that the blocked side was empty, so the hits are
  // searched for the princess too.
  for (const engine::RaycastHit2D& hit : hero->targethits)
    EXPECT_NE(hit.transform.get(), &Object<ObjectInGame>(3)->transform());
}

TEST_F(TargetSearch, AKindNotSoughtIsNeverChosen) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 1.5f, 0), Record("StandInChest", 4, 0)}));
  HeroBase* hero = Hero();
  // With only chests sought, the princess at 1.5 must lose to the chest at 4.
  hero->targets = {ObjectType::Chest};
  hero->FindTarget(true, false);
  EXPECT_EQ(hero->Target(), &Object<ObjectInGame>(3)->transform());
}

TEST_F(TargetSearch, TheChosenIsToldAndTheLastOneReleasedWhenNothingIsLeft) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInGoblin", 2, 0)}));
  HeroBase* hero = Hero();
  auto* goblin = Part<StandInCharacter>(2);
  ASSERT_TRUE(goblin);
  hero->FindTarget(true, true);
  EXPECT_EQ(hero->Target(), &goblin->transform());
  EXPECT_EQ(goblin->WhoTarget(), hero);
  // Thirty units is far outside the ten the hero can see, so the second search has nothing left to
  // find.
  goblin->transform().set_position({30, 0, 0});
  rt().RunFrames(2);
  hero->FindTarget(true, true);
  EXPECT_EQ(hero->Target(), nullptr);
  EXPECT_EQ(goblin->WhoTarget(), nullptr);
}

TEST_F(TargetSearch, ADeadCharacterForgetsItsTargetWithoutTellingIt) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("StandInGoblin", 2, 0)}));
  HeroBase* hero = Hero();
  auto* goblin = Part<StandInCharacter>(2);
  hero->FindTarget(true, true);
  ASSERT_EQ(goblin->WhoTarget(), hero);
  // The goblin has not moved and is still within reach, so only this flag can explain the empty
  // target.
  hero->isDead = true;
  hero->FindTarget(true, true);
  EXPECT_EQ(hero->Target(), nullptr);
  // Unlike a living hero that finds nothing, a dead one leaves the goblin's back reference in
  // place.
  EXPECT_EQ(goblin->WhoTarget(), hero);
}

}  // namespace
