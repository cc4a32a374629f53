// The home backdrop as the player meets it: endless layers that stop for full screens
// and run on under popups, the car that honks unless a screen is open, the girlfriend
// by progress with one kiss cycle, and the count of home visits.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioMixer.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "framework/EventDispatcher.h"
#include "game/screens/home/HomeBackdrop.h"
#include "game/state/SaverData.h"
#include "tests/game/screens/HouseTestKit.h"

namespace {

// Builds the home scene and drives its backdrop, car and girlfriend with the events that screens
// send. TurnOn with ignoreScale true leaves the scrolling alone, TurnOn with false hides the
// layers and holds them still, and TurnOff brings them back; StartNewLevel and EndStory hide and
// show them too. The same events decide whether the car honks and when VisitHome moves on. Tests
// run time in between and read positions, audio events, tween counts or SaverData, and the visit
// tests write their saved values before BuildHome because the scene's start already counts.
class HomeBackdropTest : public housetest::HouseTest {
 protected:
  HomeBackground* Backdrop() {
    auto all = engine::FindObjectsOfType<HomeBackground>(true);
    return all.empty() ? nullptr : all.front();
  }
  static void Send(const auto& payload) { Zeph::EventDispatcher::Instance()->Dispatch(payload); }
  static EventKey::TurnOn On(bool ignoreScale) {
    EventKey::TurnOn on;
    on.ignoreScale = ignoreScale;
    return on;
  }
  static int Horns() {
    // The total covers the mixer's whole event list, so callers take a count first and compare
    // against it.
    int n = 0;
    for (const auto& e : engine::AudioMixer::Get().events())
      if (e.kind == engine::AudioEventKind::OneShot && e.clip == "Horn") ++n;
    return n;
  }
};

TEST_F(HomeBackdropTest, LayersScrollUnderPopupsStopForFullScreensAndComeBack) {
  BuildHome(20, 0);
  HomeBackground* bg = Backdrop();
  ASSERT_TRUE(bg);
  engine::RenderSystem::Get().RenderNow();
  // The picture is written only when the variable names a folder; an ordinary run leaves no file
  // behind.
  if (const char* dir = std::getenv("PINWORKS_SHOT_DIR")) {
    EXPECT_TRUE(engine::RenderSystem::Get().WritePng(std::string(dir) + "/HomeBackdrop.png"));
  }
  engine::Transform& layer = bg->Layer3->transform();
  float x0 = layer.position().x;
  rt().RunSeconds(1.0f);
  EXPECT_LT(layer.position().x, x0 - 0.5f);

  Send(On(true));  // settings: nothing changes
  float x1 = layer.position().x;
  rt().RunSeconds(0.5f);
  EXPECT_LT(layer.position().x, x1);
  EXPECT_TRUE(bg->Layer1->activeSelf());

  Send(On(false));  // a full screen: cleared
  for (auto* o : {bg->Layer1.get(), bg->Layer2.get(), bg->Layer3.get(), bg->staticBG.get(), bg->Corvin.get()})
    EXPECT_FALSE(o->activeSelf()) << o->name();
  float x2 = layer.position().x;
  rt().RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(layer.position().x, x2);

  Send(EventKey::TurnOff{});  // back home: from where it stood
  EXPECT_TRUE(bg->Layer3->activeSelf());
  EXPECT_TRUE(bg->staticBG->activeSelf());
  rt().RunSeconds(0.2f);
  EXPECT_LT(layer.position().x, x2);
  // Only 0.2 s have passed since the return, so a layer that made up for its hidden time by
  // jumping ahead would break this limit.
  EXPECT_GT(layer.position().x, x2 - 0.5f);

  // A layer at its end starts over at x 0.
  bg->layer3.Kill();
  // The running tween had to be killed first, or it would overwrite this position. Only 0.01 is
  // left to travel, so within 0.1 s the layer reaches its end, wraps and stands just left of 0.
  layer.set_position({bg->endMoveLayer3.x + 0.01f, layer.position().y, 0});
  bg->MoveLayer3();
  rt().RunSeconds(0.1f);
  EXPECT_GT(layer.position().x, -1.0f);

  Send(EventKey::StartNewLevel{});
  EXPECT_FALSE(bg->Layer1->activeSelf());
  Send(EventKey::EndStory{true, 0});
  EXPECT_TRUE(bg->Layer1->activeSelf());
}

TEST_F(HomeBackdropTest, TheCarHonksUnlessAScreenIsOpen) {
  BuildHome(20, 0);
  auto cars = engine::FindObjectsOfType<CarHome>();
  ASSERT_EQ(cars.size(), 1u);
  CarHome* car = cars.front();
  int horns = Horns();
  engine::Input::QueuePointer(engine::PointerPhase::Down, {0, 0});  // a press elsewhere settles input
  engine::Input::QueuePointer(engine::PointerPhase::Up, {0, 0});
  rt().Frame();
  car->OnMouseDown();
  EXPECT_TRUE(car->lightCar[0]->activeSelf());
  EXPECT_TRUE(car->lightCar[3]->activeSelf());
  EXPECT_EQ(Horns(), horns + 1);
  car->OnMouseUp();
  EXPECT_FALSE(car->lightCar[0]->activeSelf());

  Send(On(true));  // the settings popup is open
  // Only the event was sent and no popup is on screen to cover the car, so the refusal has to come
  // from the car's own state, for a tap and for a direct call alike.
  TapWorld(&car->gameObject());
  car->OnMouseDown();
  EXPECT_FALSE(car->lightCar[0]->activeSelf());
  EXPECT_EQ(Horns(), horns + 1);
  Send(EventKey::TurnOff{});
  TapWorld(&car->gameObject());
  EXPECT_EQ(Horns(), horns + 2);
}

TEST_F(HomeBackdropTest, TheGirlfriendFollowsProgressAndKissesInOneCycle) {
  BuildHome(0, 0);
  auto girls = engine::FindObjectsOfType<GirlFriendHome>();
  ASSERT_EQ(girls.size(), 1u);
  GirlFriendHome* g = girls.front();
  engine::SkeletonAnimation* figure = g->girlFriend.get();
  ASSERT_TRUE(figure);
  struct Row {
    int level;
    bool shown;
    const char* skin;
  } rows[] = {{14, false, nullptr}, {15, true, "Skin2"}, {40, false, nullptr}, {70, true, "Skin1"},
              {110, true, "Skin1"}, {150, true, "Skin2"}, {45, true, "Skin2"}, {0, false, nullptr}};
  // The levels go up and then back down, so a figure already shown must also change or vanish
  // again by level alone.
  for (const Row& r : rows) {
    SaverData::set_LevelUnlocked(r.level);
    g->CheckAndActiveGirl();
    // The figure is hidden by scale and not by its active flag, so an x scale above 0 means shown.
    EXPECT_EQ(figure->transform().localScale().x > 0, r.shown) << r.level;
    if (r.shown) {
      EXPECT_FLOAT_EQ(figure->transform().localScale().x, g->scaleGF.x) << r.level;
      EXPECT_EQ(figure->skeleton().skinName(), r.skin) << r.level;
    }
  }
  // Enabling again replaces the cycle; disabling ends it.
  rt().RunSeconds(0.5f);
  int tweens = engine::Tween::ActiveCount();
  // A cycle left running at each round would raise the tween count by five here.
  for (int i = 0; i < 5; ++i) {
    g->set_enabled(false);
    g->set_enabled(true);
  }
  EXPECT_EQ(engine::Tween::ActiveCount(), tweens);
  rt().RunSeconds(20.0f);
  EXPECT_EQ(engine::Tween::ActiveCount(), tweens);
  g->set_enabled(false);
  // Exactly one tween fewer: the whole kiss cycle hangs on a single live tween.
  EXPECT_EQ(engine::Tween::ActiveCount(), tweens - 1);
}

TEST_F(HomeBackdropTest, FourReturnsHomeCountVisitsRoundToZero) {
  SaverData::set_FirstTimeHouse(false);
  SaverData::set_VisitHome(0);
  BuildHome(20, 0);
  rt().Frame();
  EXPECT_EQ(SaverData::VisitHome(), 1);  // the home scene's start counts one
  // The count runs from 0 to 3 and wraps, so starting at 1 the four returns give 2, 3, 0 and 1.
  int expected[] = {2, 3, 0, 1};
  for (int e : expected) {
    Send(EventKey::TurnOff{});
    EXPECT_EQ(SaverData::VisitHome(), e);
  }
}

TEST_F(HomeBackdropTest, NoVisitIsCountedBeforeTheHouseWasSeen) {
  SaverData::set_VisitHome(0);
  BuildHome(20, 0);
  ASSERT_TRUE(SaverData::FirstTimeHouse());
  Send(EventKey::TurnOff{});
  EXPECT_EQ(SaverData::VisitHome(), 0);
}

}  // namespace
