// The sword (its look by hero skin, taken, striking when it falls, touching when it
// lies, its sound, fire), wood burning away with pooled flames, and the texts and
// decorations read from their records.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/render/Sprite.h"
#include "game/objects/SmallObjects.h"
#include "game/state/SaverData.h"
#include "tests/game/level/StandIns.h"
#include "tests/game/objects/ObjectPlay.h"
#include "tests/game/objects/ObjectStandIns.h"

namespace {

using objecttest::Record;

// One row of the skin test. `sprites` is how many names of the test's four-entry table go into the
// sword's list, so it must stay between 0 and 4.
struct SkinCase {
  int skin;
  int sprites;
  const char* expected;  // null: the template's sprite
};

class SwordSkin : public leveltest::LevelTest, public ::testing::WithParamInterface<SkinCase> {};

// Skin numbers count from 1 while the list counts from 0, so skin 3 must show the entry at index
// 2. A skin with no entry leaves the sprite alone.
TEST_P(SwordSkin, ShowsTheSpriteOfTheSelectedHeroSkin) {
  const SkinCase& c = GetParam();
  int hero = SaverData::CurrentHeroSelect();
  SaverData::BuyHeroSkin(hero, c.skin);
  SaverData::SetCurrentHeroSkin(hero, c.skin);
  // Stops here if the purchase or the selection did not take, since the sprite check below would
  // then be about another skin.
  ASSERT_EQ(SaverData::CurrentSkinHeroSelect(), c.skin);
  engine::SceneObject* o = Spawn("ObjectIngame/Weapon");
  auto* sword = o->GetComponent<Weapon>();
  const char* names[] = {"sword_1", "sword_2", "sword_3", "sword_2"};
  sword->sprHero.clear();
  for (int i = 0; i < c.sprites; ++i) sword->sprHero.push_back(engine::Sprite::Find(names[i]));
  // This sprite is in none of the list entries, so a fallback can't be mistaken for a choice from
  // the list.
  sword->spr->sprite = engine::Sprite::Find("spike");  // the template's own
  // Switching the object off and on makes the sword choose its sprite again, now with the list and
  // the sprite set above.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(sword->spr->sprite, engine::Sprite::Find(c.expected ? c.expected : "spike")) << c.skin;
}

// With four sprites, skin 4 takes the last entry, which is sword_2 again. Skin 5 runs past the end
// and skin 2 meets an empty list, so both keep the template's sprite.
INSTANTIATE_TEST_SUITE_P(Skins, SwordSkin,
                         ::testing::Values(SkinCase{3, 4, "sword_3"}, SkinCase{1, 4, "sword_1"}, SkinCase{4, 4, "sword_2"},
                                           SkinCase{5, 4, nullptr}, SkinCase{2, 0, nullptr}));

class SmallObjectsTest : public objecttest::ObjectPlayTest {};

TEST_F(SmallObjectsTest, ASwordFallingOnAGoblinStrikesIt) {
  ASSERT_TRUE(Play({Record("TestFloor", 0, -3), Record("TestGoblinTarget", 0, -2.75f), Record("Weapon", 0, 0)}, 2));
  rt().RunSeconds(1.5f);
  auto* goblin = Find<TestTarget>();
  // Exactly one: contact that goes on after the blow must not count as a second hit.
  EXPECT_EQ(goblin->hits, 1);
}

// The taker stands where the goblin stood in the test above, but taking wins over striking: it
// gets the weapon and no hit.
TEST_F(SmallObjectsTest, ATakerTakesTheSwordEvenWhileItFalls) {
  ASSERT_TRUE(Play({Record("TestFloor", 0, -3), Record("TestTaker", 0, -2.75f), Record("Weapon", 0, 0)}, 2));
  rt().RunSeconds(1.5f);
  auto* taker = Find<TestTaker>();
  EXPECT_EQ(taker->weapons, 1);
  EXPECT_EQ(taker->priority, 2);
  EXPECT_EQ(taker->hits, 0);
  // Passes both when the sword is gone from the level and when it is merely switched off.
  EXPECT_FALSE(Find<Weapon>() && Find<Weapon>()->gameObject().activeSelf());
}

TEST_F(SmallObjectsTest, ALyingSwordOnlyTouchesAndItsSoundPlaysOncePerTenthOfASecond) {
  ASSERT_TRUE(Play({Record("TestFloor", 0, -3), Record("Weapon", 0, -2.6f)}, 2));
  // The sword needs this second to drop the short way to the floor and settle; a goblin placed
  // earlier could meet it still falling and take a blow.
  rt().RunSeconds(1);
  auto* sword = Find<Weapon>();
  engine::SceneObject* o = Spawn("ObjectIngame/TestGoblinTarget");
  o->transform().set_position({0, -2.2f, 0});
  rt().RunSeconds(0.3f);
  auto* goblin = o->GetComponent<TestTarget>();
  EXPECT_EQ(goblin->hits, 0);
  EXPECT_GE(goblin->touches, 1);

  // Drops the sounds of the fall and of the goblin's contact, so the counts below come from the
  // direct calls alone.
  engine::AudioMixer::Get().ClearEvents();
  sword->OnCollision();
  sword->OnCollision();
  EXPECT_EQ(Heard("SwordDrop"), 1);
  // Longer than the tenth of a second during which a repeated sound is held back, so the next
  // collision is heard.
  rt().RunSeconds(0.15f);
  sword->OnCollision();
  EXPECT_EQ(Heard("SwordDrop"), 2);
  sword->OnBurn();
  EXPECT_FALSE(sword->gameObject().activeSelf());
}

TEST_F(SmallObjectsTest, WoodBurntEveryFrameBurnsAwayOnceHalfASecondAfterTheFirstBurn) {
  ASSERT_TRUE(Play({Record("Wood", 0, 0)}, 2));
  auto* wood = Find<Wood>();
  ASSERT_TRUE(wood);
  // The reference turns false once the object is destroyed, whereas the plain `wood` pointer would
  // dangle. The loop tests it before each burn for the same reason.
  engine::Ref<engine::SceneObject> obj = &wood->gameObject();
  int burns = 0;
  double start = engine::Time::unscaledTimeAsDouble();
  // Stops just short of the half second, so the wood must still be there after being burnt on
  // every frame.
  while (obj && engine::Time::unscaledTimeAsDouble() - start < 0.45) {
    wood->OnBurn();
    ++burns;
    rt().Frame();
  }
  EXPECT_TRUE(obj);
  EXPECT_GT(burns, 10);
  // 0.45 s and 0.1 s make 0.55 s since the first burn. If each burn restarted the wait, the wood
  // would still stand here.
  rt().RunSeconds(0.1f);
  EXPECT_FALSE(obj);
}

TEST_F(SmallObjectsTest, WoodWithoutAFlameNeverBurnsAway) {
  ASSERT_TRUE(Play({Record("Wood", 0, 0)}, 2));
  auto* wood = Find<Wood>();
  // Takes the flame away before the burn; the second waited below is twice the usual burning time.
  wood->_particle = {};
  engine::Ref<engine::SceneObject> obj = &wood->gameObject();
  wood->OnBurn();
  rt().RunSeconds(1);
  EXPECT_TRUE(obj);
}

// Record values are strings, so the numbers here, the negative order included, also check the
// parsing.
TEST_F(SmallObjectsTest, ATutorialTextAndADecorationReadTheirRecords) {
  ASSERT_TRUE(Play({Record("TutObjectInGame", 0, 1, {{"textValue", "Cut the rope"}, {"characterSize", "0.08"},
                                                     {"textFontSize", "36"}}),
                    Record("DecorObjectIngame", 1, 1, {{"sortingLayer", "0"}, {"orderInLayer", "-2"}})},
                   2));
  auto* text = Find<TutObjectInGame>()->GetComponent<engine::TextMesh>();
  EXPECT_EQ(text->text, "Cut the rope");
  EXPECT_EQ(text->fontSize, 36);
  EXPECT_FLOAT_EQ(text->characterSize, 0.08f);
  EXPECT_EQ(Find<DecorObjectIngame>()->GetComponent<engine::SpriteRenderer>()->sortingOrder, -2);
}

}  // namespace
