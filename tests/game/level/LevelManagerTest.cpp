// The level manager: starts, clamps, the immediate clear, the story check, saving; and
// the decision: activation and outcome counting, progress and IQ, the gift meter, pacing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <limits>
#include <set>

#include "engine/core/Clock.h"
#include "engine/io/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/level/LevelManager.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/StoredRecords.h"
#include "tests/game/level/LevelTestKit.h"
#include "tests/game/level/StandIns.h"

namespace {

using leveltest::LevelDoc;
using leveltest::Record;
using leveltest::Recorder;

// Test levels live at indexes the game's own levels do not use yet.
constexpr int kPrincess = 150, kEnemy = 151, kCoin = 152, kHero = 153, kOther = 154, kZeroActive = 155;

// Fixture for the manager tests. It writes six small levels that share one walk and differ in
// condition, target and required activations, then takes the manager. The helpers send events
// through the dispatcher, and the manager answers before Dispatch returns, so tests can check its
// state on the next line.
class LevelManagerTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // Builds the header fields of a level as strings. The walk is the same throughout, so a
    // difference between two levels comes from the three arguments. The direction "2" is what the
    // MovePlayer check later expects.
    auto walk = [](const char* condition, const char* target, const char* active) {
      return std::vector<std::pair<std::string, std::string>>{
          {"condition", condition}, {"target", target},    {"ActiveRequired", active}, {"speedMove", "3"},
          {"directionMove", "2"},   {"PosStartX", "-4"}, {"PosStartY", "-3"},        {"PosEndX", "5"}};
    };
    // File names run one above the index: Lv_151 is kPrincess (150), and Lv_156 is kZeroActive
    // (155). Changing an index constant means changing its file name here too.
    leveltest::WriteLevel("Lv_151", LevelDoc(walk("Princess", "0", "1"), {Record("Hero", -1, -3)}));
    leveltest::WriteLevel("Lv_152", LevelDoc(walk("Enemy", "3", "1"), {Record("Hero", -1, -3)}));
    leveltest::WriteLevel("Lv_153", LevelDoc(walk("Coin", "0", "1"), {Record("Hero", -1, -3)}));
    leveltest::WriteLevel("Lv_154", LevelDoc(walk("Hero", "0", "1"), {Record("Hero", -1, -3)}));
    leveltest::WriteLevel("Lv_155", LevelDoc(walk("Other", "0", "1"), {Record("Hero", -1, -3)}));
    leveltest::WriteLevel("Lv_156", LevelDoc(walk("Princess", "0", "0"), {Record("Hero", -1, -3)}));
    m = LevelManager::Instance();
  }
  // The ordinary start: the second argument false means no replay, and the last one true means
  // normal play. Such a start makes one story check unless a hint is pending.
  void Load(int index) { m->LoadLevel(index, false, true, false, true); }
  void Report(Condition type, Interactive what) {
    EventKey::EffectToObject e;
    e.Type = type;
    e.Interactive = what;
    Zeph::EventDispatcher::Instance()->Dispatch(e);
  }
  // Stands for one object being switched on or withdrawn; the manager's count goes up or down by
  // one.
  void Activate(bool on) {
    EventKey::ActiveObject e;
    e.Active = on;
    Zeph::EventDispatcher::Instance()->Dispatch(e);
  }
  LevelManager* m = nullptr;
};

// ---------------------------------------------------------------- outcomes

struct OutcomeCase {
  // One row: a level, the outcomes reported in order, and the state expected after the last of
  // them. The text names the row when a check fails.
  const char* what;
  int level;
  std::vector<std::pair<Condition, Interactive>> reports;
  // Expected currentTarget after all reports, including those that arrive after the decision, so
  // it can differ from the value that decided the level.
  int counter;
  int decided;  // 1 won, -1 lost, 0 going on
};

class Outcomes : public LevelManagerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcomes, CountTowardTheGoalAndDecideOnce) {
  const OutcomeCase& c = GetParam();
  // The recorders exist before the level loads, so an event sent during the start would be counted
  // too.
  Recorder<EventKey::EndGame> end;
  Recorder<EventKey::ShowResult> result;
  Load(c.level);
  ASSERT_TRUE(m->CurLvlGO()) << c.what;
  for (auto [type, what] : c.reports) Report(type, what);
  EXPECT_EQ(m->currentTarget, c.counter) << c.what;
  EXPECT_EQ(m->HasFinish(), c.decided != 0) << c.what;
  // An undecided level must leave no trace of an ending: no EndGame and no input lock. The later
  // checks read end.last(), so the row stops here.
  if (c.decided == 0) {
    EXPECT_TRUE(end.empty()) << c.what;
    EXPECT_FALSE(hooks.locked);
    return;
  }
  // Exactly one EndGame, however many reports follow the deciding one.
  ASSERT_EQ(end.size(), 1u) << c.what;
  EXPECT_EQ(end.last().isWin, c.decided > 0) << c.what;
  EXPECT_TRUE(hooks.locked);
  // A loss asks for the result at once; a win leaves that to the hero's exit.
  EXPECT_EQ(result.size(), c.decided < 0 ? 1u : 0u) << c.what;
  if (c.decided < 0) {
    EXPECT_FALSE(result.last().isWin);
  }
}

using C = Condition;
using I = Interactive;
// The enemy level has target 3 and is won by the third kill; the princess and coin levels have
// target 0 and are won at 1. A hero's death puts the counter at -1 whatever it held: one kill,
// then death, gives 1, then -1. A princess lost after her rescue takes one off, 1 to 0, and the
// win stands. Hero and Other levels gain nothing from good outcomes but can still be lost.
INSTANTIATE_TEST_SUITE_P(
    Table, Outcomes,
    ::testing::Values(
        OutcomeCase{"third enemy wins", kEnemy, {{C::Enemy, I::Destroy}, {C::Enemy, I::Destroy}, {C::Enemy, I::Destroy}}, 3, 1},
        OutcomeCase{"two enemies go on", kEnemy, {{C::Enemy, I::Destroy}, {C::Enemy, I::Destroy}}, 2, 0},
        OutcomeCase{"hero dies first", kEnemy, {{C::Enemy, I::Destroy}, {C::Hero, I::Destroy}}, -1, -1},
        OutcomeCase{"enemy level, enemy gain", kEnemy, {{C::Enemy, I::Rescure}}, -1, -1},
        OutcomeCase{"enemy on princess level", kPrincess, {{C::Enemy, I::Destroy}}, 0, 0},
        OutcomeCase{"broken chest", kPrincess, {{C::Chest, I::Destroy}}, -1, -1},
        OutcomeCase{"princess rescued", kPrincess, {{C::Princess, I::Rescure}}, 1, 1},
        OutcomeCase{"princess dies", kPrincess, {{C::Princess, I::Destroy}}, -1, -1},
        OutcomeCase{"rescued then dies", kPrincess, {{C::Princess, I::Rescure}, {C::Princess, I::Destroy}}, 0, 1},
        OutcomeCase{"chest on coin level", kCoin, {{C::Chest, I::Rescure}}, 0, 0},
        OutcomeCase{"gold taken", kCoin, {{C::Coin, I::Rescure}}, 1, 1},
        OutcomeCase{"gold burnt", kCoin, {{C::Coin, I::Destroy}}, -1, -1},
        OutcomeCase{"hero level gains nothing", kHero, {{C::Princess, I::Rescure}, {C::Chest, I::Rescure}}, 0, 0},
        OutcomeCase{"hero level lost", kHero, {{C::Hero, I::Destroy}}, -1, -1},
        OutcomeCase{"other level gains nothing", kOther, {{C::Coin, I::Rescure}, {C::Enemy, I::Destroy}}, 0, 0},
        OutcomeCase{"other level lost", kOther, {{C::Coin, I::Destroy}}, -1, -1}));

// The counter runs 1 at the rescue, -1 at the hero's death and 0 at the second rescue. The first
// step decided the level, so the later loss sends neither a second EndGame nor a ShowResult.
TEST_F(LevelManagerTest, LateOutcomesMoveTheCounterButDecideNothing) {
  Recorder<EventKey::EndGame> end;
  Recorder<EventKey::ShowResult> result;
  Load(kPrincess);
  Report(C::Princess, I::Rescure);
  Report(C::Hero, I::Destroy);
  Report(C::Princess, I::Rescure);
  EXPECT_EQ(end.size(), 1u);
  EXPECT_TRUE(end.last().isWin);
  EXPECT_TRUE(result.empty());
  EXPECT_EQ(m->currentTarget, 0);
}

TEST_F(LevelManagerTest, OutcomesWithoutALevelAreIgnoredOrAdoptTheLevelInTheScene) {
  Recorder<EventKey::EndGame> end;
  Report(C::Hero, I::Destroy);
  EXPECT_TRUE(end.empty());
  // A level built by other means is adopted.
  Load(kCoin);
  // Drops the manager's reference while the built level stays in the scene. The next report has to
  // find that level again before it can count, which is why the win still arrives and CurLvlGO()
  // is set afterwards.
  m->curLvlGO = nullptr;
  Report(C::Coin, I::Rescure);
  EXPECT_EQ(end.size(), 1u);
  EXPECT_TRUE(m->CurLvlGO());
}

TEST_F(LevelManagerTest, FirstOutcomeClearsTheStartFlags) {
  Load(kPrincess);
  m->isHint = true;
  m->isReplay = true;
  // An enemy's death decides nothing on a princess level, so the flags are cleared by the report
  // itself and not by an ending.
  Report(C::Enemy, I::Destroy);
  EXPECT_FALSE(m->isHint);
  EXPECT_FALSE(m->isReplay);
}

// ---------------------------------------------------------------- activations

TEST_F(LevelManagerTest, HeroIsSentEachTimeTheCountComesBackToTheRequiredOne) {
  Recorder<EventKey::MovePlayer> move;
  Load(kPrincess);
  Activate(true);
  ASSERT_EQ(move.size(), 1u);
  EXPECT_EQ(move.last().DirectionMove, 2);
  // With one activation required, the count goes 1, 0, 1, 2. The hero is sent on both arrivals at
  // 1 and not at 2, so the rule is equality with the required number, not reaching or passing it.
  Activate(false);
  Activate(true);
  EXPECT_EQ(move.size(), 2u);
  Activate(true);
  EXPECT_EQ(move.size(), 2u);
  EXPECT_EQ(m->currentActived, 2);
}

TEST_F(LevelManagerTest, ZeroRequiredSendsTheHeroOnlyWhenAWithdrawalReturnsToZero) {
  Recorder<EventKey::MovePlayer> move;
  Load(kZeroActive);
  // The required count is 0 and the first activation makes it 1, so nothing is sent. Loading alone
  // sends nothing either, although the count starts equal to the requirement: the comparison
  // happens on an activation event.
  Activate(true);
  EXPECT_TRUE(move.empty());
  Activate(false);
  EXPECT_EQ(move.size(), 1u);
}

TEST_F(LevelManagerTest, ActivationsGoOnAfterTheDecisionAndWithoutALevelAreIgnored) {
  Recorder<EventKey::MovePlayer> move;
  // With no level loaded the activation is not even counted. Otherwise the next level would start
  // at 1 and miss its required number.
  Activate(true);
  EXPECT_TRUE(move.empty());
  EXPECT_EQ(m->currentActived, 0);
  Load(kPrincess);
  Report(C::Princess, I::Rescure);
  Activate(true);
  EXPECT_EQ(move.size(), 1u);
}

// ---------------------------------------------------------------- progress and IQ

struct IQCase {
  // One row for ChangeIQ: the level played, the newest unlocked level, the losses so far on it and
  // the result, then the expected changes. IQ starts at 100 and today's plays at 1 in each row.
  const char* what;
  int level, unlocked, lossesBefore;
  bool win;
  int iqChange, unlockedAfter, lossesAfter, playsTodayAfter;
};

class Progress : public LevelManagerTest, public ::testing::WithParamInterface<IQCase> {};

TEST_P(Progress, ChangeIQFollowsTheTable) {
  const IQCase& c = GetParam();
  SaverData::set_Level(c.level);
  SaverData::set_LevelUnlocked(c.unlocked);
  SaverData::set_NumberTimePlay(c.lossesBefore);
  SaverData::set_IQ(100);
  SaverData::set_NumberTimePlayOnDay(1);
  Recorder<EventKey::IQChanged> iq;
  // Called directly, so the row sees the change at once, without the half second that follows a
  // decision in play.
  m->ChangeIQ(c.win);
  EXPECT_EQ(SaverData::IQ(), 100 + c.iqChange) << c.what;
  EXPECT_EQ(SaverData::LevelUnlocked(), c.unlockedAfter) << c.what;
  EXPECT_EQ(SaverData::NumberTimePlay(), c.lossesAfter) << c.what;
  EXPECT_EQ(SaverData::NumberTimePlayOnDay(), c.playsTodayAfter) << c.what;
  // A level counts as old when it lies below the newest unlocked one. The gift meter reads this
  // flag later.
  EXPECT_EQ(m->LastTimePlayIsOld(), c.level < c.unlocked) << c.what;
  // The event is sent even when IQ does not change, as in the second loss, where old and new value
  // are both 100.
  ASSERT_EQ(iq.size(), 1u);
  EXPECT_EQ(iq.last().OldValue, 100);
  EXPECT_EQ(iq.last().NewValue, 100 + c.iqChange);
}

// On the newest level a win gives 5 at index 42 and 4 at index 100, unlocks the next level, clears
// the losses and adds a play for today. The first loss costs 3 at index 10, 4 from 50 to 99 and 5
// at 100; a second loss costs nothing more. Replaying an old level changes none of these numbers.
INSTANTIATE_TEST_SUITE_P(
    Table, Progress,
    ::testing::Values(IQCase{"win newest below 100", 42, 42, 2, true, 5, 43, 0, 2},
                      IQCase{"win newest at 100", 100, 100, 0, true, 4, 101, 0, 2},
                      IQCase{"first loss below 50", 10, 10, 0, false, -3, 10, 1, 1},
                      IQCase{"first loss at 50", 50, 50, 0, false, -4, 50, 1, 1},
                      IQCase{"first loss at 60", 60, 60, 0, false, -4, 60, 1, 1},
                      IQCase{"first loss at 99", 99, 99, 0, false, -4, 99, 1, 1},
                      IQCase{"first loss at 100", 100, 100, 0, false, -5, 100, 1, 1},
                      IQCase{"second loss", 60, 60, 1, false, 0, 60, 2, 1},
                      IQCase{"old level won", 3, 10, 4, true, 0, 10, 4, 1},
                      IQCase{"old level lost", 3, 10, 0, false, 0, 10, 0, 1}));

TEST_F(LevelManagerTest, DecisionMovesProgressHalfASecondLaterEvenAfterAClear) {
  Recorder<EventKey::IQChanged> iq;
  SaverData::set_LevelUnlocked(kPrincess);
  SaverData::set_CanShowStoryHouse(false);
  int iqBefore = SaverData::IQ();
  Load(kPrincess);
  Report(C::Princess, I::Rescure);
  // This flag is set with the decision itself, while IQ and the unlocked level wait for the delay.
  EXPECT_TRUE(SaverData::CanShowStoryHouse());
  // Clearing destroys the level at once, yet the pending step must survive it: a player who leaves
  // quickly still gets the progress. Nothing has happened at 0.45 s, and everything has by 0.55 s.
  m->Clear();
  rt().RunSeconds(0.45f);
  EXPECT_TRUE(iq.empty());
  EXPECT_EQ(hooks.winSound, 0);
  rt().RunSeconds(0.1f);
  ASSERT_EQ(iq.size(), 1u);
  EXPECT_EQ(hooks.winSound, 1);
  EXPECT_EQ(SaverData::LevelUnlocked(), kPrincess + 1);
  EXPECT_EQ(SaverData::IQ(), iqBefore + 4);  // index 150
  rt().RunSeconds(1);
  EXPECT_EQ(iq.size(), 1u);  // once per decision
}

TEST_F(LevelManagerTest, LossesAndWinOfTheNewestLevelAtSixty) {
  SaverData::set_Level(60);
  SaverData::set_LevelUnlocked(60);
  SaverData::set_IQ(50);
  // The first loss takes 50 to 46 and the second leaves 46. The win then adds the full 5, giving
  // 51, so earlier losses do not shrink the reward.
  m->ChangeIQ(false);
  EXPECT_EQ(SaverData::IQ(), 46);
  m->ChangeIQ(false);
  EXPECT_EQ(SaverData::IQ(), 46);
  m->ChangeIQ(true);
  EXPECT_EQ(SaverData::IQ(), 51);
  EXPECT_EQ(SaverData::NumberTimePlay(), 0);
  EXPECT_EQ(SaverData::LevelUnlocked(), 61);
}

TEST_F(LevelManagerTest, GiftMeterGrowsOnlyForTheNewestLevel) {
  ASSERT_TRUE(ResourcesData::Instance()->GetGift());
  float p = static_cast<float>(ResourcesData::Instance()->GetPercent(SaverData::IndexGift()));
  // The step depends on the current gift. A step of zero would let the checks below pass without
  // the meter moving.
  ASSERT_GT(p, 0);
  Recorder<EventKey::PercentGiftChange> gift;
  SaverData::set_PercentGift(10);
  m->lastTimePlayIsOld = false;
  m->AddPercentGift(1);
  ASSERT_EQ(gift.size(), 1u);
  EXPECT_FLOAT_EQ(gift.last().From, 10);
  EXPECT_FLOAT_EQ(gift.last().To, 10 + p);
  EXPECT_FALSE(gift.last().isNow);
  // The argument multiplies the step: 10 + p after the first call, then 2p more, which makes 10 +
  // 3p. In these two calls isNow is false for 1 and true for 2.
  m->AddPercentGift(2);
  EXPECT_FLOAT_EQ(gift.last().To, 10 + 3 * p);
  EXPECT_TRUE(gift.last().isNow);
  // For an old level the call does nothing: no third event, and the stored percentage stays.
  m->lastTimePlayIsOld = true;
  m->AddPercentGift(1);
  EXPECT_EQ(gift.size(), 2u);
  EXPECT_FLOAT_EQ(SaverData::PercentGift(), 10 + 3 * p);
}

// ---------------------------------------------------------------- pacing

TEST_F(LevelManagerTest, NextAndHomeInterstitialsFollowTheBands) {
  hooks.interstitialLoaded = true;
  std::vector<int> shown;
  int actions = 0;
  // Index 0 shows nothing, then every third index does up to 18, and from 20 every second one.
  // That is nine advertisements in 26 calls; the other 17 run the action straight away.
  for (int index = 0; index <= 25; ++index) {
    m->currentLevel = index;
    size_t before = hooks.interstitials.size();
    m->CheckShowInterstitial([&] { ++actions; });
    if (hooks.interstitials.size() > before) shown.push_back(index);
  }
  EXPECT_EQ(shown, (std::vector<int>{3, 6, 9, 12, 15, 18, 20, 22, 24}));
  EXPECT_EQ(actions, 26);  // the action runs once, after the advertisement or at once
  EXPECT_EQ(hooks.interstitials.front(), "ReplayLevel");
}

TEST_F(LevelManagerTest, NoInterstitialRunsTheActionAtOnceAndAFailedOneToo) {
  int actions = 0;
  m->currentLevel = 3;
  m->CheckShowInterstitial([&] { ++actions; });
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(hooks.interstitials.empty());
  EXPECT_EQ(m->lastPlayShowAds, 1);
  hooks.interstitialLoaded = true;
  // The advertisement is asked for but does not complete. The action must run all the same, or the
  // player would be stuck between levels.
  hooks.completeInterstitials = false;
  m->CheckShowInterstitial([&] { ++actions; });
  EXPECT_EQ(actions, 2);
  EXPECT_EQ(hooks.interstitials.size(), 1u);
}

TEST_F(LevelManagerTest, ReplayInterstitialsEveryThirdThenEverySecond) {
  hooks.interstitialLoaded = true;
  m->currentLevel = 5;
  std::vector<size_t> counts;
  for (int i = 0; i < 6; ++i) {
    m->CheckShowInterstitialReplay();
    counts.push_back(hooks.interstitials.size());
  }
  // At index 5 the third and sixth calls show one. The list holds running totals, so a repeated
  // number means that the call showed nothing.
  EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 1, 1, 1, 2}));
  m->currentLevel = 20;
  counts.clear();
  for (int i = 0; i < 4; ++i) {
    m->CheckShowInterstitialReplay();
    counts.push_back(hooks.interstitials.size());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{2, 3, 3, 4}));  // the counter went back to 0 at the sixth
}

// ---------------------------------------------------------------- starts

TEST_F(LevelManagerTest, BuildNamesTheLevelStoresItAndAnnouncesIt) {
  Recorder<EventKey::StartNewLevel> start;
  Load(kPrincess);
  ASSERT_TRUE(m->CurLvlGO());
  // Index 150 gives the name Lv_151, as levels are numbered from one.
  EXPECT_EQ(m->LevelGo()->name(), "Lv_151");
  EXPECT_EQ(m->CurrentLevel(), kPrincess);
  EXPECT_EQ(SaverData::Level(), kPrincess);
  EXPECT_EQ(m->Condition(), C::Princess);
  EXPECT_EQ(hooks.music, 1);
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start.last().Level, kPrincess);
  EXPECT_FALSE(m->isLoading);
}

TEST_F(LevelManagerTest, IndexesAreClampedToTheCatalogue) {
  int last = ResourcesData::Instance()->MaxLevel() - 1;
  // Hides the asset of the last level, index 189, so that the clamped start also meets a missing
  // file.
  leveltest::HiddenLevel missing("Lv_190");
  Load(500);
  EXPECT_EQ(m->CurrentLevel(), last);
  // The clamped index is stored even though the build fails; the stored level is therefore not
  // proof that a level is in the scene.
  EXPECT_EQ(SaverData::Level(), last);
  // Its asset is missing: logged, and the home screen comes back.
  EXPECT_TRUE(log.Contains("Level asset missing: LevelsHardData/Lv_190_Data"));
  EXPECT_FALSE(m->CurLvlGO());
  EXPECT_EQ(hooks.home, 1);
  // At either end of the catalogue the step is clamped and does not wrap round: next stays on the
  // last level, and previous stays on 0.
  m->NextLevel();
  EXPECT_EQ(m->CurrentLevel(), last);
  Load(-7);
  EXPECT_EQ(m->CurrentLevel(), 0);
  ASSERT_TRUE(m->CurLvlGO());
  EXPECT_EQ(m->LevelGo()->name(), "Lv_001");
  m->PreviousLevel();
  EXPECT_EQ(m->CurrentLevel(), 0);
  ASSERT_TRUE(m->CurLvlGO());
}

TEST_F(LevelManagerTest, ReloadRebuildsTheCurrentLevelWithoutAStory) {
  Load(kPrincess);
  engine::SceneObject* first = m->LevelGo();
  // With the replay argument, -1 means the current level and is not clamped to 0, unlike the -7 of
  // an ordinary start.
  m->LoadLevel(-1, true, false, false, true);
  EXPECT_EQ(m->CurrentLevel(), kPrincess);
  EXPECT_NE(m->LevelGo(), first);
  EXPECT_EQ(hooks.storyChecks.size(), 1u);  // only the first start asked
  EXPECT_FALSE(m->isReplay);                  // cleared by the build
}

TEST_F(LevelManagerTest, ClearDestroysAtOnceSoTheNextLevelFindsOnlyItsOwnHero) {
  Load(kPrincess);
  // These references turn false once their object is destroyed, which lets the checks after
  // Clear() see that it happened without a frame in between.
  engine::Ref<engine::SceneObject> oldLevel = m->LevelGo();
  engine::Ref<engine::SceneObject> oldHero = engine::FindWithTag("Player");
  ASSERT_TRUE(oldHero);
  m->Clear();
  EXPECT_FALSE(oldLevel);
  EXPECT_FALSE(oldHero);
  EXPECT_FALSE(m->LevelGo());
  EXPECT_FALSE(m->CurLvlGO());
  // Same frame: the next build finds its own hero by tag.
  Load(kCoin);
  ASSERT_TRUE(m->CurLvlGO());
  EXPECT_EQ(engine::FindObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(m->CurLvlGO()->player.get(), engine::FindWithTag("Player"));
  EXPECT_TRUE(m->CurLvlGO()->player->transform().IsChildOf(&m->LevelGo()->transform()));
}

TEST_F(LevelManagerTest, AStartWhileOneRunsIsDropped) {
  int nested = 0;
  // The listener runs inside the outer start, before it has finished, so both nested requests meet
  // a manager that is still loading. If either got through, it would announce a level again and
  // nested would pass 1.
  Zeph::EventDispatcher::Instance()->AddListener<EventKey::StartNewLevel>(
      Zeph::EventDispatcher::CallbackId::Keyed("nested-start"), [&] {
        ++nested;
        m->LoadLevel(kCoin, false, true, false, true);
        m->NextLevel();
      });
  Load(kPrincess);
  // Removed under the same key before the checks, because the callback holds a reference to a
  // local variable of this test.
  Zeph::EventDispatcher::Instance()->RemoveListener<EventKey::StartNewLevel>(
      Zeph::EventDispatcher::CallbackId::Keyed("nested-start"));
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(m->CurrentLevel(), kPrincess);
  EXPECT_TRUE(log.Contains("CurrentLevel 150"));
}

TEST_F(LevelManagerTest, AStoryDefersTheBuildUntilItEnds) {
  hooks.storyPlays = true;
  Load(kPrincess);
  ASSERT_EQ(hooks.storyChecks.size(), 1u);
  EXPECT_EQ(hooks.storyChecks[0], std::make_pair(kPrincess, true));
  EXPECT_FALSE(m->CurLvlGO());
  // The start ends here although no level exists. Were the flag still set, starts would be
  // dropped.
  EXPECT_FALSE(m->isLoading);
  EventKey::EndStory home;
  // A story that ends towards the home screen builds nothing; the second event, without that flag,
  // builds the level it names.
  home.isShowHome = true;
  home.level = kPrincess;
  Zeph::EventDispatcher::Instance()->Dispatch(home);
  EXPECT_FALSE(m->CurLvlGO());
  EventKey::EndStory done;
  done.level = kPrincess;
  Zeph::EventDispatcher::Instance()->Dispatch(done);
  ASSERT_TRUE(m->CurLvlGO());
  EXPECT_EQ(m->CurrentLevel(), kPrincess);
  EXPECT_EQ(hooks.music, 1);
}

TEST_F(LevelManagerTest, StoryCheckRulesOfNormalAndWorldMapPlay) {
  m->LoadLevel(kPrincess, true, false, false, true);  // a replay in normal play: no check
  EXPECT_TRUE(hooks.storyChecks.empty());
  // Set by hand to show that a pending replay does not hold back the check when the last argument
  // is false.
  m->isReplay = true;
  m->LoadLevel(kCoin, false, false, false, false);  // chosen on the world map: always checked
  ASSERT_EQ(hooks.storyChecks.size(), 1u);
  EXPECT_EQ(hooks.storyChecks[0], std::make_pair(kCoin, false));
  EXPECT_FALSE(m->IsPlayNormal());
}

TEST_F(LevelManagerTest, HintWhileLoadingWaitsForTheNextStartAndTheNextOutcome) {
  // A story would defer the build if it were asked for. The level being there after Load therefore
  // proves that the check was skipped.
  hooks.storyPlays = true;
  m->isLoading = true;
  m->ShowHint();  // nothing starts
  EXPECT_TRUE(m->isHint);
  EXPECT_FALSE(m->CurLvlGO());
  m->isLoading = false;
  Load(kPrincess);  // the hint flag skips the story check
  EXPECT_TRUE(hooks.storyChecks.empty());
  ASSERT_TRUE(m->CurLvlGO());
  // The hint flag outlives the start and falls at the first outcome, even one that decides
  // nothing.
  Report(C::Enemy, I::Destroy);
  EXPECT_FALSE(m->isHint);
}

TEST_F(LevelManagerTest, HintStartArmsTheReplayOnTheNewLevel) {
  Load(kPrincess);
  m->ShowHint();
  ASSERT_TRUE(m->CurLvlGO());
  EXPECT_TRUE(m->CurLvlGO()->isHint);
  EXPECT_FALSE(m->HasFinish());
}

TEST_F(LevelManagerTest, DebugStartBuildsTheStoredLevelOnceWithoutMusic) {
  // Discards the manager made in SetUp. The preference has to be in place before Instance() makes
  // the new one, and a frame must run before the level is there.
  engine::Runtime::Reset();  // a manager that starts with the preference set
  engine::Prefs::OpenInMemory();
  SaverData::LoadPlayerInfo();
  engine::Prefs::SetInt("LevelTestEditor", 4);
  m = LevelManager::Instance();
  rt().Frame();
  ASSERT_TRUE(m->CurLvlGO());
  EXPECT_EQ(m->LevelGo()->name(), "Lv_005");
  EXPECT_EQ(hooks.music, 0);
  EXPECT_TRUE(hooks.storyChecks.empty());
  m->Clear();
  // The default of -1 tells a stored 0 from an absent key: Clear() writes 0, so the debug start
  // does not repeat.
  EXPECT_EQ(engine::Prefs::GetInt("LevelTestEditor", -1), 0);
}

TEST_F(LevelManagerTest, NegativeDebugLevelBuildsTheFirst) {
  engine::Runtime::Reset();
  engine::Prefs::OpenInMemory();
  SaverData::LoadPlayerInfo();
  engine::Prefs::SetInt("LevelTestEditor", -3);
  m = LevelManager::Instance();
  rt().Frame();
  ASSERT_TRUE(m->CurLvlGO());
  EXPECT_EQ(m->CurrentLevel(), 0);
  EXPECT_EQ(SaverData::Level(), 0);
}

// ---------------------------------------------------------------- saving

TEST_F(LevelManagerTest, RecordsAreSavedWhenTheAppLeavesAndRestoredWhenItReturns) {
  auto clock = std::make_unique<engine::ManualClock>(1767225600);  // 2026-01-01
  engine::ManualClock* c = clock.get();
  rt().SetClock(std::move(clock));
  SaverData::set_IQ(77);
  SaverData::set_LastTimeShowPopupRate(1);
  SaverData::set_NumberTimePlayOnDay(3);
  rt().SetPaused(true);
  EXPECT_TRUE(log.Contains(" On Application Pause"));
  // Reads the stored text and not the live record, so the value must have been written by the
  // pause.
  auto stored = PlayerData::FromJson(engine::Prefs::GetString(SaverData::PlayerKey));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->IQ(), 77);
  EXPECT_EQ(SaverData::LastTimePlayGame(), 1767225600);
  // Changed after the pause has stored 77. Returning loads the stored records again and overwrites
  // this 1.
  SaverData::set_IQ(1);  // lost unless stored
  rt().SetPaused(false);
  EXPECT_EQ(SaverData::IQ(), 77);
  EXPECT_EQ(SaverData::NumberTimePlayOnDay(), 3);  // same day of the month
  rt().SetPaused(true);
  // 86400 seconds is one day, so the return falls on 2 January and the day's play count starts
  // again from 0.
  c->Advance(86400);
  rt().SetPaused(false);
  EXPECT_EQ(SaverData::NumberTimePlayOnDay(), 0);  // another day
}

// Stored times at the ends of their range come back from the background without an
// overflow: the gacha is ready or keeps its time.
TEST_F(LevelManagerTest, StoredTimesAtTheLimitsSurviveAReturn) {
  const int64_t lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
  for (auto [lastPlay, gacha] : {std::pair{lo, int64_t{100}}, std::pair{hi, int64_t{100}}, std::pair{int64_t{0}, lo},
                                 std::pair{lo, hi}, std::pair{hi, lo}}) {
    // Pausing first matters, as it stamps the last play time itself. The extreme values are set
    // after that and saved, so that the return reads them. With the lowest value, a plain now
    // minus then would not fit in 64 bits.
    rt().SetPaused(true);
    SaverData::set_LastTimePlayGame(lastPlay);
    SaverData::set_TimeGacha(gacha);
    SaverData::SaveConfigInGame();
    rt().SetPaused(false);
    EXPECT_GE(SaverData::TimeGacha(), 0);
  }
}

TEST_F(LevelManagerTest, DestroyingTheManagerSavesTheRecords) {
  SaverData::set_IQ(31);
  // Destroying the manager has to write all three records by itself, with no pause before it.
  // Afterwards the test asks Initialized(), since Instance() would make a new manager.
  engine::DestroyImmediate(&m->gameObject());
  auto stored = PlayerData::FromJson(engine::Prefs::GetString(SaverData::PlayerKey));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->IQ(), 31);
  EXPECT_FALSE(engine::Prefs::GetString(SaverData::SettingKey).empty());
  EXPECT_FALSE(engine::Prefs::GetString(SaverData::ConfigKey).empty());
  EXPECT_FALSE(LevelManager::Initialized());
}

// The game's quit, as the executable makes it (quit, save, shut down): the records reach
// the file on disk, with the time the game was left.
TEST_F(LevelManagerTest, QuittingSavesTheRecordsToDisk) {
  namespace fs = std::filesystem;
  // The process id keeps runs at the same time apart, and the removal below keeps files of an
  // earlier run from being read back as this one's.
  fs::path dir = fs::temp_directory_path() / ("pinworks-quit-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  auto clock = std::make_unique<engine::ManualClock>(1767225600);
  rt().SetClock(std::move(clock));
  engine::Prefs::Open(dir.string());
  engine::Prefs::SaveEachFrame();
  SaverData::set_IQ(42);
  SaverData::set_Coin(315);
  rt().Frame();
  // The order matters: Quit lets the manager put its records into the preferences, Save writes
  // those to the file, and only then is the runtime shut down.
  rt().Quit();
  engine::Prefs::Save();
  engine::Runtime::Shutdown();

  // A fresh runtime and reopened preferences, so the values checked below come from the file and
  // not from memory.
  engine::Runtime::Reset();  // the next start
  engine::Prefs::Open(dir.string());
  SaverData::LoadPlayerInfo();
  SaverData::LoadConfigInGame();
  EXPECT_EQ(SaverData::IQ(), 42);
  EXPECT_EQ(SaverData::Coin(), 315);
  EXPECT_EQ(SaverData::LastTimePlayGame(), 1767225600);
  // Moves the preferences off the directory before it is deleted, so that later saves do not go
  // there.
  engine::Prefs::OpenInMemory();
  fs::remove_all(dir);
}

}  // namespace
