// The princess in small levels with the real hero: her skin band, her walks, her rescue
// and her death reported once, her smoke exit, and what she takes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/characters/CharacterHitboxes.h"
#include "game/characters/PrincessBase.h"
#include "game/state/SaverData.h"
#include "tests/game/characters/CharacterKit.h"

namespace {

using chartest::CharacterTest;
using chartest::Record;
using chartest::Recorder;

// The band list, the level asked for and the skin expected from them.
struct BandCase {
  std::vector<DataSkinPrincess> bands;
  int level;
  const char* skin;  // nullptr: no band
};

class PrincessBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(PrincessBands, TheLastReachedBandWinsAndTheFirstIsTheDefault) {
  const BandCase& c = GetParam();
  // The result points to a band and not to a copy; null is the answer to an empty list, which the
  // last row of the table checks.
  const DataSkinPrincess* band = PrincessAnimation::PickBand(c.bands, c.level);
  if (!c.skin) {
    EXPECT_EQ(band, nullptr);
    return;
  }
  ASSERT_TRUE(band);
  EXPECT_EQ(band->Skin(), c.skin) << c.level;
}

// A band begins at its own level: 9 still gives A and 10 gives B. The last band has no end, so 150
// gives C. A level below the first band, such as 2 with a single band from 5, takes that first
// one.
const std::vector<DataSkinPrincess> kThree = {{0, "A"}, {10, "B"}, {30, "C"}};
INSTANTIATE_TEST_SUITE_P(Table, PrincessBands,
                         ::testing::Values(BandCase{kThree, 0, "A"}, BandCase{kThree, 9, "A"}, BandCase{kThree, 10, "B"},
                                           BandCase{kThree, 29, "B"}, BandCase{kThree, 30, "C"},
                                           BandCase{kThree, 150, "C"}, BandCase{{{5, "X"}}, 2, "X"},
                                           BandCase{{}, 3, nullptr}));

// Adds two ways to look at the princess of the current level. Both search anew on each call, so
// nothing is kept from one level to the next.
class PrincessTest : public CharacterTest {
 protected:
  PrincessBase* Princess() {
    engine::SceneObject* o = engine::FindWithTag("Princess");
    return o ? o->GetComponent<PrincessBase>() : nullptr;
  }
  // Names the animation on track 0, or gives an empty string when none is playing. The princess is
  // used without a check, so a level with her must be up.
  std::string Playing() {
    PrincessAnimation* a = Princess()->PrincessAnimation();
    auto entry = a->skeletonAnim->animationState().GetCurrent(0);
    return entry ? entry->animationName() : "";
  }
};

TEST_F(PrincessTest, SheWearsTheBandOfTheLevelAndIdles) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 4, 0)}));
  // Test levels are played at index 150: the last band.
  EXPECT_EQ(Princess()->PrincessAnimation()->skeletonAnim->skeleton().skinName(), "Skin3");
  EXPECT_EQ(Playing(), "idle");
}

TEST_F(PrincessTest, TheHeroRescuesHerOnceAndALaterBlowChangesNothing) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 2.5f, 0)}));
  Recorder<EventKey::EffectToObject> outcomes;
  Recorder<EventKey::EndGame> end;
  PrincessBase* princess = Princess();
  SendOn();
  // Waits for her own flag and not for the end of the level, because the rescue animation and the
  // sound are to be checked while they are fresh.
  ASSERT_TRUE(rt().RunUntil([&] { return princess->preFinish; }, 600));
  EXPECT_EQ(Playing(), "rescue");
  EXPECT_EQ(Heard("PrincessRescued"), 1);
  // Both ways a blow can reach her are tried, the hitbox for hazards and her own. Once rescued she
  // must ignore them, with no death and no cry.
  princess->GetComponent<CollisionHitbox>()->OnHit();
  princess->PrincessHitbox()->OnHit();
  EXPECT_FALSE(princess->IsDead());
  // The rescue animation gives way to "win" by itself, within 0.7 s.
  rt().RunSeconds(0.7f);
  EXPECT_EQ(Playing(), "win");
  ASSERT_TRUE(rt().RunUntil([&] { return !end.empty(); }, 300));
  // One more second after the result, so that a repeated outcome would be recorded and counted.
  rt().RunSeconds(1);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, Condition::Princess);
  EXPECT_EQ(outcomes.last().Interactive, Interactive::Rescure);
  EXPECT_TRUE(end.last().isWin);
  EXPECT_EQ(Heard("PrincessHurt"), 0);
}

// After the win she follows the hero out toward the level's exit, still stepping after
// the result.
TEST_F(PrincessTest, SheWalksOutBehindTheWinningHero) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 2.5f, 0)}, "Princess", 1, {{"PosEndX", "8"}}));
  Recorder<EventKey::PrincessMoveOutro> outro;
  PrincessBase* princess = Princess();
  SendOn();
  // Waits for a second outro event, so she is already on her way when her place is noted.
  ASSERT_TRUE(rt().RunUntil([&] { return outro.size() >= 2; }, 900));
  float x = princess->transform().position().x;
  // IsIntro() is true on the way out as well as on the way in: it tells that a walk is under way.
  EXPECT_TRUE(princess->PrincessMove()->IsIntro());
  rt().RunSeconds(1);
  // She has to gain more than 0.5 in a second, which shows that the finished game does not stop
  // her.
  EXPECT_GT(princess->transform().position().x, x + 0.5f);
  EXPECT_TRUE(princess->IsFinishGame());
}

// The first of death and rescue excludes the other; a death is reported once and loses.
TEST_F(PrincessTest, ADeadPrincessIsReportedOnceAndCannotBeRescued) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 4, 0)}));
  Recorder<EventKey::EffectToObject> outcomes;
  Recorder<EventKey::EndGame> end;
  PrincessBase* princess = Princess();
  CollisionHitbox* hazards = princess->GetComponent<CollisionHitbox>();
  // Burnt, hit and rescued with no frame in between: the first call decides, and the other two
  // must change neither her state nor the number of reports and sounds.
  hazards->OnBurn();
  hazards->OnHit();
  princess->Rescure();
  EXPECT_TRUE(princess->IsDead());
  EXPECT_EQ(Playing(), "die");
  // Her communication collider is switched off with her death, so the hero can no longer touch it
  // and start a rescue.
  EXPECT_FALSE(princess->GetComponentInChildren<CommunicationHitbox>(true)->GetComponent<engine::Collider2D>()->enabled());
  rt().RunSeconds(0.5f);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.last().Type, Condition::Princess);
  EXPECT_EQ(outcomes.last().Interactive, Interactive::Destroy);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_FALSE(end.last().isWin);
  EXPECT_EQ(Heard("PrincessHurt"), 1);
  EXPECT_EQ(Heard("PrincessRescued"), 0);
}

TEST_F(PrincessTest, AfterTheResultSheCannotDieButCanStillBeRescued) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 4, 0)}));
  PrincessBase* princess = Princess();
  // The result is sent directly, without an outcome from her, so she is neither dead nor rescued
  // when it arrives. From then on blows are ignored, while Rescure() still works.
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::EndGame{.isWin = true});
  princess->PrincessHitbox()->OnHit();
  princess->GetComponent<CollisionHitbox>()->OnFreeze();
  EXPECT_FALSE(princess->IsDead());
  princess->Rescure();
  EXPECT_TRUE(princess->preFinish);
  EXPECT_EQ(Playing(), "rescue");
}

TEST_F(PrincessTest, SheWalksOnlyToAnEndOnHerRightAndWinsWhereSheArrives) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 3, 0)}));
  PrincessBase* princess = Princess();
  auto& events = *Zeph::EventDispatcher::Instance();
  // The end at x 1 lies to the left of her place at 3. She takes up the walking animation but does
  // not move.
  events.Dispatch(EventKey::PrincessMoveOutro{.outroPosEnd = {1, 0, 0}, .speedMove = 2});
  rt().RunSeconds(0.5f);
  EXPECT_NEAR(princess->transform().position().x, 3, 0.02f);
  EXPECT_EQ(Playing(), "walk");
  events.Dispatch(EventKey::PrincessMoveOutro{.outroPosEnd = {5, 0, 0}, .speedMove = 2});
  // At speed 2 the way from 3 to 5 takes about a second. She stops on the first step that reaches
  // the end or passes it, so she may stand a little beyond 5 but never short of it.
  ASSERT_TRUE(rt().RunUntil([&] { return !princess->PrincessMove()->IsIntro(); }, 300));
  EXPECT_GE(princess->transform().position().x, 5.0f);
  EXPECT_LT(princess->transform().position().x, 5.2f);
  EXPECT_EQ(Playing(), "win");
  EXPECT_FALSE(princess->PrincessAnimation()->isMoving);
  // A second walk starts her again.
  events.Dispatch(EventKey::PrincessMoveIntro{.introPosEnd = {7, 0, 0}, .speedMove = 2});
  ASSERT_TRUE(rt().RunUntil([&] { return !princess->PrincessMove()->IsIntro(); }, 300));
  // Checked by position as well, so that a wait which ended before she set off again would not
  // pass.
  EXPECT_GE(princess->transform().position().x, 7.0f);
}

TEST_F(PrincessTest, TheSmokeExitShrinksHerFigureAndLeavesHerAlive) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 3, 0)}));
  PrincessBase* princess = Princess();
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::PrincessSmokeMagic{});
  rt().RunSeconds(0.3f);
  // The figure's own transform shrinks to zero; the object that carries her logic stays, and she
  // still counts as alive.
  EXPECT_NEAR(princess->PrincessAnimation()->skeletonAnim->transform().localScale().x, 0, 1e-4f);
  // The tween has ended by itself within the 0.3 s.
  EXPECT_FALSE(princess->t.IsActive());
  EXPECT_FALSE(princess->IsDead());
}

TEST_F(PrincessTest, SheTakesNothing) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 3, 0)}));
  PrincessBase* princess = Princess();
  // Starts after the level is up, so the line about her comes from the four calls below and not
  // from loading.
  testsupport::LogCapture lines;
  princess->AddPriority(10);
  // Null is a valid argument here: she refuses before looking at what she is offered.
  princess->EquipWeapon(nullptr);
  princess->EquipChest(nullptr);
  princess->EquipGold();
  // The ten points offered above must not have been added.
  EXPECT_EQ(princess->CharacterAttack()->CurrentAttackPriority(), 0);
  EXPECT_FALSE(princess->preFinish);
  EXPECT_TRUE(lines.Contains("Princess"));
  EXPECT_FALSE(princess->CanEquipGold());
}

// A pile that asks first is left for the hero when she walks into it.
TEST_F(PrincessTest, GoldSheTouchesStaysInTheLevel) {
  // The hero is put at x -8, far from the pile at 2, so that she alone can touch it. Her walk from
  // 0 to 4 leads right across it.
  ASSERT_TRUE(PlayOnFloor(-8, {Record("Princess", 0, 0), Record("StandInGold", 2, 0)}, "Coin"));
  Recorder<EventKey::EffectToObject> outcomes;
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::PrincessMoveOutro{.outroPosEnd = {4, 0, 0}, .speedMove = 2});
  rt().RunSeconds(2.5f);
  EXPECT_GT(Princess()->transform().position().x, 1.5f);  // she reached it
  // Record 3 is the pile, after the hero, the floor and the princess. It must still be active and
  // must not have reported an outcome.
  EXPECT_TRUE(Object<ObjectInGame>(3)->gameObject().activeSelf());
  EXPECT_TRUE(outcomes.empty());
}

// A band naming a skin her figure lacks: the figure logs it and she keeps her skin.
TEST_F(PrincessTest, ABandWithAnUnknownSkinIsLoggedAndSkipped) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", 3, 0)}));
  PrincessAnimation* a = Princess()->PrincessAnimation();
  std::string before = a->skeletonAnim->skeleton().skinName();
  a->data = {{0, "NoSuchSkin"}};
  testsupport::LogCapture lines;
  // Switching the component off and on makes it choose its band again, now from the replaced list.
  a->set_enabled(false);
  a->set_enabled(true);
  EXPECT_TRUE(lines.Contains("NoSuchSkin"));
  // The skin she wore before must survive the failed change, and she must go on idling.
  EXPECT_EQ(a->skeletonAnim->skeleton().skinName(), before);
  EXPECT_EQ(Playing(), "idle");
}

// With the hero: the level data brings her in behind him and she walks to her place.
TEST_F(PrincessTest, OnALevelWithHerSheWalksInBehindTheHero) {
  ASSERT_TRUE(PlayOnFloor(0, {Record("Princess", -0.6f, 0)}, "Chest", 1, {{"goWithGirlFriend", "True"}}));
  PrincessBase* princess = Princess();
  // IsIntro() turns false when she has arrived. As with the way out she stops at the end or
  // slightly past it, hence the range from -0.6 to -0.4.
  ASSERT_TRUE(rt().RunUntil([&] { return !princess->PrincessMove()->IsIntro(); }, 600));
  EXPECT_GE(princess->transform().position().x, -0.6f);
  EXPECT_LT(princess->transform().position().x, -0.4f);
}

}  // namespace

namespace {

class PrincessSkinTest : public chartest::CharacterTest {};

// No band to choose from: a log line, and she keeps the skin she wears.
TEST_F(PrincessSkinTest, NoBandsIsLoggedAndSkipped) {
  ASSERT_TRUE(PlayOnFloor(0, {chartest::Record("Princess", 3, 0)}));
  PrincessAnimation* a = engine::FindWithTag("Princess")->GetComponent<PrincessAnimation>();
  std::string before = a->skeletonAnim->skeleton().skinName();
  // With an empty list there is not even a first band to fall back on, so PickBand gives null and
  // the skin must be left alone.
  a->data.clear();
  testsupport::LogCapture lines;
  a->set_enabled(false);
  a->set_enabled(true);
  EXPECT_TRUE(lines.Contains("no skin bands"));
  EXPECT_EQ(a->skeletonAnim->skeleton().skinName(), before);
}

}  // namespace
