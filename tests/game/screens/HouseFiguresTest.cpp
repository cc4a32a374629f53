// The figures of the house by taps: a wanderer's bounty, the thief caught by video (paid
// once, and only that thief), the tutorial thief let go, the visitor's walk, the visit
// count, and a long session that leaves no tweens or objects behind.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/SkeletonData.h"
#include "engine/tween/Tween.h"
#include "game/state/SaverData.h"
#include "game/state/UIManagerSystem.h"
#include "tests/game/screens/HouseTestKit.h"

namespace {

using housetest::HouseTest;
using leveltest::Recorder;

// Plays the figures of the house by taps and events and checks what they leave in SaverData, on
// screen and in the scene. Returning writes the tutorial flags and the thief counters first,
// because the house reads them when it decides which figures come. Most tests then open the house,
// stop or move a figure, tap it and run time until it pays, walks on or is gone, with recorders
// catching the bounty events. The object and tween counts serve the long session, and the
// remaining tests look at skeleton data and drawing order.
int CountObjects() {
  // A lambda cannot call itself by name, so a std::function holds it. Each call counts its own
  // object as 1 and adds all its children at any depth.
  std::function<int(engine::Transform&)> count = [&](engine::Transform& t) {
    int n = 1;
    for (int i = 0; i < t.childCount(); ++i) n += count(*t.GetChild(i));
    return n;
  };
  int n = 0;
  for (engine::SceneObject* r : engine::RootObjects()) n += count(r->transform());
  return n;
}

class HouseFiguresTest : public HouseTest {
 protected:
  // A returning player: the tutorial figure was tapped on an earlier visit.
  void Returning(bool tutorialThiefDue, int visitsCounted) {
    SaverData::set_FirstTimeHouse(false);
    SaverData::set_FirstTimeCharTut(false);
    SaverData::set_FirstTimeHasThief(tutorialThiefDue);
    SaverData::set_CountTimeHasThief(visitsCounted);
    // The game itself picks 3 or 4; a fixed interval makes the thief's visit predictable.
    SaverData::set_TimeHasThiefConstant(3);
  }
  // Puts a figure of the house in front of the camera.
  void BringIntoView(engine::SceneObject* figure) {
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with the figure
    // where it was.
    ASSERT_TRUE(figure);
    engine::Vec3 p = figure->transform().position();
    // Only x changes, so the figure keeps its height and depth.
    figure->transform().set_position({0.5f, p.y, p.z});
  }
};

TEST_F(HouseFiguresTest, TheWanderersAreThreeToSixAndATapPaysTheirBountyEvenWithNoCoinImageFree) {
  Returning(false, 0);
  BuildHome(6, 100);
  MyHousePanel* panel = OpenHouse();
  ASSERT_TRUE(panel);
  auto walkers = Figures()->content->gameObject().GetComponentsInChildren<CharacterMoveMyHouse>();
  EXPECT_GE(walkers.size(), 3u);
  EXPECT_LE(walkers.size(), 6u);
  // Every coin image is busy: the bounty is still paid.
  for (auto& c : panel->effectCoin) c->gameObject().SetActive(true);
  Recorder<EventKey::HouseBounty> bounty;
  CharacterMoveMyHouse* walker = walkers.front();
  walker->t.Kill();
  BringIntoView(&walker->gameObject());
  TapWorld(&walker->gameObject());
  ASSERT_EQ(bounty.size(), 1u);
  EXPECT_TRUE(walker->isDie);
  TapWorld(&walker->gameObject());  // during the pause: ignored
  EXPECT_EQ(bounty.size(), 1u);
  rt().RunSeconds(1.3f);
  // The bounty is 1 or 2 coins on top of the 100 the house was built with.
  EXPECT_GE(SaverData::Coin(), 101);
  EXPECT_LE(SaverData::Coin(), 102);
  rt().RunSeconds(1.0f);
  EXPECT_FALSE(walker->isDie);  // walks on
}

TEST_F(HouseFiguresTest, AWandererAtTheRightEndStartsAgainAtTheLeft) {
  Returning(false, 0);
  BuildHome(6, 0);
  ASSERT_TRUE(OpenHouse());
  for (CharacterMoveMyHouse* w : Figures()->content->gameObject().GetComponentsInChildren<CharacterMoveMyHouse>()) {
    w->isRight = true;
    engine::Vec3 p = w->transform().localPosition();
    // Just 0.05 short of the right end and facing right, the walker has almost nothing left to go,
    // so it must turn up near minPos within 0.2 s.
    w->transform().set_localPosition({w->maxPos.x - 0.05f, p.y, p.z});
    w->MoveRandom();
    rt().RunSeconds(0.2f);
    EXPECT_LT(w->transform().localPosition().x, w->minPos.x + 0.5f);
    // One walker is enough; the loop only serves to pick the first.
    break;
  }
}

TEST_F(HouseFiguresTest, AThiefCaughtByVideoPaysOnceAndOnlyThatThief) {
  Returning(true, 10);  // the tutorial thief and a walking thief come together
  BuildHome(6, 0);
  WaitForVideo();
  ASSERT_TRUE(OpenHouse());
  CharactersMyHouse* figures = Figures();
  engine::SceneObject* thief = figures->thiefGO.get();
  engine::SceneObject* tutorial = figures->charTutsGO.get();
  ASSERT_TRUE(thief);
  ASSERT_TRUE(tutorial);
  ASSERT_TRUE(tutorial->GetComponent<ThiefMyHouse>()->isThiefTuts);
  // Both thieves used up their cause for coming: the visit counter went from 10 back to 0 and the
  // tutorial flag was cleared.
  EXPECT_EQ(SaverData::CountTimeHasThief(), 0);
  EXPECT_FALSE(SaverData::FirstTimeHasThief());

  Recorder<EventKey::ThiefBounty> caught;
  // A thief still walking would leave the place where the tap is aimed.
  figures->tweenMoveThief.Kill();
  BringIntoView(thief);
  TapWorld(thief);
  ThiefFoundPopup* popup = Loaded<ThiefFoundPopup>();
  ASSERT_TRUE(popup);
  ASSERT_EQ(ui()->Top(), popup);
  EXPECT_TRUE(thief->GetComponent<ThiefMyHouse>()->isDie);
  Tap(popup->buttonGetIt.get());
  Tap(popup->buttonGetIt.get());  // two presses, two rewards
  MyHousePanel* panel = Loaded<MyHousePanel>();
  auto flying = [&] {
    int n = 0;
    for (auto& c : panel->effectCoin) n += c->gameObject().activeSelf() ? 1 : 0;
    return n;
  };
  // Waits for the bounty event itself, because the coin images are counted while they are still in
  // flight.
  ASSERT_TRUE(rt().RunUntil([&] { return !caught.empty(); }, 600));
  EXPECT_EQ(flying(), static_cast<int>(panel->effectCoin.size()));  // every idle image flies
  rt().RunSeconds(4.0f);
  EXPECT_EQ(flying(), 0);
  EXPECT_EQ(caught.size(), 1u);
  // The house started with no coins, so this equals one bounty exactly, although two videos were
  // paid for.
  EXPECT_EQ(SaverData::Coin(), MyHousePanel::ThiefBountyCoins);
  EXPECT_FALSE(figures->thiefGO.get());
  ASSERT_TRUE(figures->charTutsGO.get());  // the other thief is untouched
  EXPECT_FALSE(figures->charTutsGO->GetComponent<ThiefMyHouse>()->isDie);
}

TEST_F(HouseFiguresTest, ClosingThePopupLetsTheTutorialThiefGoAndTheOtherWalksOn) {
  Returning(true, 10);
  BuildHome(6, 0);
  ASSERT_TRUE(OpenHouse());
  CharactersMyHouse* figures = Figures();
  engine::SceneObject* thief = figures->thiefGO.get();
  ASSERT_TRUE(thief);
  // The walking thief steps aside so that the tap finds the tutorial thief.
  figures->tweenMoveThief.Kill();
  engine::Vec3 p = thief->transform().position();
  // Only the thief's x changes, which clears the spot at the tutorial thief without touching its
  // saved state.
  thief->transform().set_position({2.0f, p.y, p.z});
  TapWorld(figures->charTutsGO.get());
  ThiefFoundPopup* popup = Loaded<ThiefFoundPopup>();
  ASSERT_TRUE(popup);
  Tap(popup->buttonClose.get());
  rt().Frame();
  EXPECT_FALSE(figures->charTutsGO.get());
  // The same object as before, not a new thief put in its place.
  ASSERT_EQ(figures->thiefGO.get(), thief);
  float x = thief->transform().localPosition().x;
  rt().RunSeconds(0.5f);
  // The thief's tween was killed above, so moving right again means that closing the popup started
  // a new walk.
  EXPECT_GT(thief->transform().localPosition().x, x);
}

TEST_F(HouseFiguresTest, ThievesComeEveryThirdOrFourthVisit) {
  // The visit that shows the tutorial thief counts 1; with an interval of 3 the thief
  // comes two visits later.
  SaverData::set_FirstTimeHouse(false);
  SaverData::set_FirstTimeCharTut(false);
  BuildHome(6, 0);
  MyHousePanel* panel = OpenHouse();
  ASSERT_TRUE(panel);
  CharactersMyHouse* figures = Figures();
  ASSERT_TRUE(figures->charTutsGO.get());
  EXPECT_EQ(SaverData::CountTimeHasThief(), 1);
  int interval = SaverData::TimeHasThiefConstant();
  EXPECT_TRUE(interval == 3 || interval == 4);
  // Set after the check above, since the first visit has already drawn its own interval.
  SaverData::set_TimeHasThiefConstant(3);
  // Each round checks that no thief is there, then leaves and comes back. The count goes 1, 2, 3;
  // at 3 it meets the interval, the thief appears and the count returns to 0.
  for (int visit = 2; visit <= 3; ++visit) {
    EXPECT_FALSE(figures->thiefGO.get()) << visit;
    Tap(panel->btnBack.get());
    OpenHouse();
  }
  EXPECT_TRUE(figures->thiefGO.get());
  EXPECT_EQ(SaverData::CountTimeHasThief(), 0);
}

TEST_F(HouseFiguresTest, TheVisitorWalksFromLeftToRightAndIsRemoved) {
  Returning(false, 0);
  BuildHome(6, 0);
  ASSERT_TRUE(OpenHouse());
  CharactersMyHouse* figures = Figures();
  // The event is sent directly, so neither the visit panel nor a video is needed.
  EventKey::VisitHouse visit;
  visit.skinName = "Skin3";
  Zeph::EventDispatcher::Instance()->Dispatch(visit);
  engine::SceneObject* visitor = figures->visitorGO.get();
  ASSERT_TRUE(visitor);
  EXPECT_NEAR(visitor->transform().localPosition().x, figures->posMin->transform().localPosition().x, 1e-4);
  auto* anim = visitor->GetComponent<engine::SkeletonAnimation>();
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim->skeleton().skinName(), "Skin3");
  float length = figures->posMax->transform().localPosition().x - figures->posMin->transform().localPosition().x;
  // At constant speed the walk lasts length divided by VisitorSpeed. The visitor must still be
  // there one second before that and gone half a second after it.
  rt().RunSeconds(length / CharactersMyHouse::VisitorSpeed - 1.0f);
  ASSERT_TRUE(figures->visitorGO.get());
  rt().RunSeconds(1.5f);
  EXPECT_FALSE(figures->visitorGO.get());
}

TEST_F(HouseFiguresTest, HalfAnHourInTheHouseLeavesNoTweensOrObjectsBehind) {
  Returning(false, 0);
  BuildHome(6, 0);
  MyHousePanel* panel = OpenHouse();
  ASSERT_TRUE(panel);
  // Longer frames keep the half hour affordable: 1800 s at 0.1 s each are 18000 frames.
  rt().SetFrameDelta(0.1f);
  // The figures get ten seconds to settle before the baseline is taken, so start-up tweens do not
  // count.
  rt().RunSeconds(10.0f);
  int tweens = engine::Tween::ActiveCount();
  int objects = CountObjects();
  // These pointers are kept for the whole session, which relies on walkers being sent round again
  // and not replaced.
  auto walkers = Figures()->content->gameObject().GetComponentsInChildren<CharacterMoveMyHouse>();
  for (int minute = 0; minute < 30; ++minute) {
    // A tap now and then, as a player would.
    CharacterMoveMyHouse* w = walkers[static_cast<size_t>(minute) % walkers.size()];
    w->OnMouseDown();
    rt().RunSeconds(60.0f);
  }
  // The margin of 2 allows for tweens that happen to be live at the moment of counting; a leak of
  // one per tap would add 30.
  EXPECT_LE(engine::Tween::ActiveCount(), tweens + 2);
  EXPECT_LE(CountObjects(), objects);
  // Thirty taps, a minute apart and so well clear of the pause after a hit, pay at least 1 coin
  // each.
  EXPECT_GE(SaverData::Coin(), 30);
}

}  // namespace

namespace {

// Every house figure's skeleton carries the sixteen skins and the animations the house plays.
TEST(HouseFigureSkeletons, HaveSixteenSkinsAndTheHouseAnimations) {
  for (const char* name : {"house_walker", "house_tutorial", "house_thief", "house_thief_tutorial", "house_visitor"}) {
    auto data = engine::SkeletonData::Load(name);
    // A skeleton that fails to load ends the whole test here, since the checks below need its
    // data.
    ASSERT_TRUE(data) << name;
    for (int i = 1; i <= 16; ++i) EXPECT_TRUE(data->FindSkin("Skin" + std::to_string(i))) << name << " Skin" << i;
    for (const char* anim : {"Run_NoSword", "Lose", "Move_noWeapon", "Idle_noWeapon"})
      EXPECT_TRUE(data->FindAnimation(anim)) << name << " " << anim;
  }
  auto girl = engine::SkeletonData::Load("home_girlfriend");
  ASSERT_TRUE(girl);
  EXPECT_TRUE(girl->FindSkin("Skin1") && girl->FindSkin("Skin2"));
  EXPECT_TRUE(girl->FindAnimation("Idle") && girl->FindAnimation("Kiss"));
}

TEST_F(HouseFiguresTest, LowerFiguresAreDrawnOverHigherOnes) {
  Returning(false, 0);
  BuildHome(6, 0);
  ASSERT_TRUE(OpenHouse());
  CharactersMyHouse* figures = Figures();
  engine::Transform* content = figures->content.get();
  ASSERT_GE(content->childCount(), 3);
  // Shuffle the heights, then sort again.
  for (int i = 0; i < content->childCount(); ++i) {
    engine::Transform* c = content->GetChild(i);
    engine::Vec3 p = c->localPosition();
    // Heights rise by 0.05 with the child index, the reverse of the wanted order, so a sort that
    // did nothing would fail.
    c->set_localPosition({p.x, 0.05f * static_cast<float>(i), p.z});
  }
  figures->SortingLayer();
  // Starting values that let the first child pass both checks.
  float lastY = 1e9f;
  int lastOrder = -1;
  for (int i = 0; i < content->childCount(); ++i) {
    engine::Transform* c = content->GetChild(i);
    // Read in child order, the heights must never rise: sorting moves the children themselves as
    // well as setting their sortingOrder.
    EXPECT_LE(c->position().y, lastY);
    lastY = c->position().y;
    if (auto* anim = c->gameObject().GetComponent<engine::SkeletonAnimation>()) {
      // Strictly greater, so no two figures share an order and their overlap is never left open.
      // Children without a skeleton are passed over.
      EXPECT_GT(anim->sortingOrder, lastOrder);
      lastOrder = anim->sortingOrder;
    }
  }
}

}  // namespace
