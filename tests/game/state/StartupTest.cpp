// Start-up: the boot order, the day counters, the logo scene's way to the home scene behind
// the transition, the transition itself, and a start with nothing shipped.
#include <limits>
#include <regex>

#include "engine/core/SceneObject.h"
#include "framework/PoolManager.h"
#include "framework/ui/RippleButton.h"
#include "game/state/Bootstrap.h"
#include "game/state/CountDownManager.h"
#include "game/state/SoundManager.h"
#include "game/state/Transition.h"
#include "tests/game/state/ServicesTest.h"

namespace {

// Runs the game's own start-up and reads the outcome from the active scene index, the save model
// and the captured log. SetUp registers the scenes once the base has its runtime ready, but boots
// nothing, so a test can first store records, flip log switches or change the asset root and then
// call Boot.
class StartupTest : public statetest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Scenes::Register(rt());
  }
  // Loads the logo scene on the spot without running a frame. Calling it again in the same test
  // stands for another launch of the game; the day-counter tests rely on that.
  void Boot() { rt().LoadSceneNow(static_cast<int>(SceneDefined::Index::Logo)); }
  int Scene() { return rt().activeSceneIndex(); }
  // The singletons' creation lines, by class name, in order.
  std::vector<std::string> Created() {
    std::vector<std::string> names;
    // The first group does not capture, so m[1] is the class name: "[Singleton][Tracking]
    // Initialized" yields "Tracking". A name holding a digit or an underscore would not match.
    std::regex line(R"(^\[(?:SingletonMono|Singleton)\]\[([A-Za-z]+)\] Initialized)");
    for (auto& l : log.lines()) {
      std::smatch m;
      if (std::regex_search(l.text, m, line)) names.push_back(m[1]);
    }
    return names;
  }
};

TEST_F(StartupTest, BootstrapFollowsTheStartUpOrder) {
  // Goes on before Boot, because Created() can find nothing but creation lines that were logged
  // while the boot ran.
  Zeph::Logs::Settings::CoreLogEnable = true;
  // Three hearts, the last one refilling since 1000 s ago: only a service made after the
  // records were loaded credits the heart.
  StorePlayer([&](PlayerData& p) {
    // The 900 s left ran out 100 s before now, so one heart is due and 3 becomes 4 in the check
    // further down.
    p.set_Heart(3);
    p.set_UpdateHeartTime(clock().UnixSeconds() - 1000);
    p.set_RemainHeart(900);
  });
  // Switched on so that the EXPECT_FALSE after the boot proves the boot itself turned it off.
  Zeph::Logs::Settings::LogEnable = true;
  Boot();

  EXPECT_EQ(Bootstrap::StartupSteps(),
            (std::vector<std::string>{"targetFrameRate", "LogEnable", "ResourcesData", "LoadPlayerInfo",
                                      "LoadSettingInfo", "LoadConfigInGame", "CountDownManager", "FirebaseService",
                                      "Mediation", "Tracking", "SoundManager", "FBService", "NotificationService",
                                      "ControlIDNewReward", "DayCounters"}));
  EXPECT_EQ(rt().targetFrameRate, 60);
  EXPECT_FALSE(Zeph::Logs::Settings::LogEnable);

  // Creation order as the singletons report it; the analytics facade brings the social
  // network client to life during its own preload, before the sound service.
  std::vector<std::string> order;
  // Keeps the first appearance of a name, so a singleton reported twice holds its earliest place
  // in the order.
  for (const std::string& name : Created())
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
  // A name that was not logged gets order.size(), one past the last valid place.
  auto at = [&](const char* name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  const char* expected[] = {"ResourcesData", "CountDownManager", "FirebaseService", "Mediation",
                            "Tracking",      "FBService",        "SoundManager",    "NotificationService"};
  // Comparing neighbours is enough for the whole chain. A missing name in the middle fails too,
  // since its place, order.size(), cannot be less than that of the name after it.
  for (size_t i = 1; i < std::size(expected); ++i)
    EXPECT_LT(at(expected[i - 1]), at(expected[i])) << expected[i - 1] << " before " << expected[i];
  // The loop cannot notice that the last name is missing, because order.size() is greater than any
  // real place; this line covers that case.
  EXPECT_LT(at("NotificationService"), static_cast<long>(order.size()));

  EXPECT_EQ(SaverData::Heart(), 4);
  EXPECT_TRUE(Mediation::Instance()->adsAvailable());
  EXPECT_TRUE(SoundManager::Initialized());
}

TEST_F(StartupTest, DayCountersOnTheFirstAndTheSecondLaunchOfADay) {
  StoreConfig([](OtherConfigIngame& c) {
    // Leftovers from an earlier day, chosen to tell a restart from counting on: adding one to 7
    // would give 8, while the first launch of a day must give 1.
    c.set_TimePerDay(7);
    c.set_LastDayPlayGame(123);
    c.set_LastTimeShowRate(9);  // yesterday's day of the month
    c.set_NumberTimePlay(5);
  });
  Boot();
  EXPECT_EQ(SaverData::TimePlayPerDay(), 1);
  EXPECT_EQ(SaverData::NumberTimePlayOnDay(), 0);

  // Second launch, on a day the rate popup was shown.
  SaverData::set_LastTimeShowPopupRate(clock().LocalDayOfMonth());
  // The smallest int serves as a marker. If the second launch reset this counter or added to it,
  // the value read after Boot would differ.
  SaverData::set_NumberTimePlayOnDay(std::numeric_limits<int>::min());
  // The boot loads the stored records again, so a change left unsaved here would be lost before
  // the counters are looked at.
  SaverData::SaveConfigInGame();
  Boot();
  EXPECT_EQ(SaverData::TimePlayPerDay(), 2);
  EXPECT_EQ(SaverData::NumberTimePlayOnDay(), std::numeric_limits<int>::min());

  // The next day starts counting again.
  SaverData::SaveConfigInGame();
  // A full day of 86400 s makes the next boot a first launch again: the plays drop from 2 to 1 and
  // the marker gives way to 0.
  clock().Advance(24 * 3600);
  Boot();
  EXPECT_EQ(SaverData::TimePlayPerDay(), 1);
  EXPECT_EQ(SaverData::NumberTimePlayOnDay(), 0);
}

TEST_F(StartupTest, PlaysPerDayAtTheTopOfTheRangeStayThere) {
  // This first boot records today as a played day. The second is then a launch on the same day,
  // which counts up from the largest int instead of restarting at 1, and adding one there would
  // overflow.
  Boot();
  SaverData::set_TimePlayPerDay(std::numeric_limits<int>::max());
  SaverData::SaveConfigInGame();
  Boot();
  EXPECT_EQ(SaverData::TimePlayPerDay(), std::numeric_limits<int>::max());
}

// The transition starts about 2.0 s in. Adding a 0.3 s fade, a 0.2 s hold and a second 0.3 s fade
// gives a scene change near 2.3 s, the cover lifting from 2.5 s and the end near 2.8 s; the RunTo
// times sit on either side of these points.
TEST_F(StartupTest, FromTheLogoToTheHomeSceneBehindTheTransition) {
  Boot();
  engine::SceneObject* logoObject = engine::Find("Canvas/Logo");
  ASSERT_TRUE(logoObject);
  engine::Image* logo = logoObject->GetComponent<engine::Image>();
  LogoScene* scene = logoObject->GetComponent<LogoScene>();
  ASSERT_TRUE(scene && scene->sliderLoading);
  engine::Slider* bar = scene->sliderLoading.get();

  RunTo(1.0);
  EXPECT_GT(logo->color.a, LogoScene::LogoStartAlpha);
  EXPECT_LT(logo->color.a, 1);
  RunTo(1.95);
  EXPECT_EQ(Scene(), 0);
  // Initialized() is asked first so that the check does not bring a transition to life by itself.
  EXPECT_FALSE(Transition::Initialized() && Transition::Instance()->transitionRunning);

  RunTo(2.1);  // the screen is darkening
  ASSERT_TRUE(Transition::Initialized());
  // This pointer is used until after the home scene has opened, so the transition object must
  // outlive the logo scene.
  Transition* t = Transition::Instance();
  EXPECT_TRUE(t->transitionRunning);
  EXPECT_GT(t->background->color.a, 0);
  EXPECT_LT(t->background->color.a, 1);
  RunTo(2.26);
  EXPECT_EQ(Scene(), 0);
  // Read while the logo scene is still active, because the slider belongs to it and must not be
  // touched after the change.
  float barAtSwitch = bar->value();
  RunTo(2.36);
  EXPECT_EQ(Scene(), 1) << "the home scene is asked for 2.3 s after start";
  EXPECT_LT(barAtSwitch, 1) << "before the loading bar is full";
  EXPECT_FLOAT_EQ(t->background->color.a, 1);

  RunTo(2.48);  // held covered for 0.2 s
  EXPECT_FLOAT_EQ(t->background->color.a, 1);
  RunTo(2.65);
  EXPECT_LT(t->background->color.a, 1);
  EXPECT_TRUE(t->transitionRunning);
  RunTo(2.9);
  EXPECT_FALSE(t->transitionRunning);
  EXPECT_FALSE(t->gameObject().activeSelf());

  // The home scene: its own panel manager with the play button; the services stayed.
  UIManagerSystem* ui = UIManagerSystem::Instance();
  ASSERT_TRUE(ui);
  EXPECT_TRUE(ui->transform().Find("Play"));
  EXPECT_TRUE(ui->transform().Find("Play")->gameObject().GetComponent<RippleButton>());
  EXPECT_TRUE(CountDownManager::Initialized());
  EXPECT_TRUE(SoundManager::Initialized());
  EXPECT_EQ(rt().activeSceneName(), "Game/Scenes/Home");
}

TEST_F(StartupTest, SixHundredFramesEndInTheHomeScene) {
  Boot();
  rt().RunFrames(600);
  EXPECT_EQ(Scene(), 1);
  EXPECT_EQ(log.Problems(), "");
}

TEST_F(StartupTest, HigherLibrariesAddToTheHomeScene) {
  int built = 0;
  Scenes::AddContent(SceneDefined::Index::Home, "test", [&] {
    ++built;
    engine::SceneObject::Create("LevelManagerStandIn");
  });
  Boot();
  RunTo(2.5);
  // The callback holds a reference to the local counter, so it has to be taken out before the test
  // returns; a later build of the home scene would otherwise write to a dead variable.
  Scenes::RemoveContent(SceneDefined::Index::Home, "test");
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(engine::Find("LevelManagerStandIn"));
}

// One case: the two delays handed to StartTransition and the expected callback times, in seconds
// after the start. enterAt is enterDelay + 0.3 and endAt is enterAt + exitDelay + 0.3, so
// LateStart gives 0.5 + 0.3 = 0.8 and then 1.1.
struct Timing {
  const char* name;
  float enterDelay, exitDelay;
  double enterAt, endAt;
};

class TransitionTimingTest : public StartupTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(TransitionTimingTest, EnterAfterTheFadeAndEndAfterTheSecond) {
  Transition* t = Transition::Instance();
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->gameObject().activeSelf());
  // A callback that does not run leaves its -1 in place and fails the comparison below.
  double start = Now(), enterAt = -1, exitAt = -1;
  t->StartTransition([&] { enterAt = Now() - start; }, [&] { exitAt = Now() - start; }, GetParam().enterDelay,
                     GetParam().exitDelay);
  EXPECT_TRUE(t->gameObject().activeSelf());
  rt().RunSeconds(2);
  // Callbacks run on a frame, not at the exact moment, hence the tolerance.
  EXPECT_NEAR(enterAt, GetParam().enterAt, 0.035);
  EXPECT_NEAR(exitAt, GetParam().endAt, 0.035);
  EXPECT_FALSE(t->transitionRunning);
}

INSTANTIATE_TEST_SUITE_P(Delays, TransitionTimingTest,
                         ::testing::Values(Timing{"NoDelays", 0, 0, 0.3, 0.6}, Timing{"Hold", 0, 0.2f, 0.3, 0.8},
                                           Timing{"LateStart", 0.5f, 0, 0.8, 1.1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, ASecondTransitionWhileOneRunsIsDropped) {
  Transition* t = Transition::Instance();
  int first = 0, second = 0;
  t->StartTransition([&] { ++first; }, nullptr, 0, 0);
  // At 0.1 s the first fade of 0.3 s is still going, so the next call meets a running transition.
  // It is dropped, not queued: its callbacks stay silent through the following second, while a
  // call made after the end works again.
  rt().RunSeconds(0.1f);
  t->StartTransition([&] { ++second; }, [&] { ++second; }, 0, 0);
  rt().RunSeconds(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  t->StartTransition([&] { ++second; }, nullptr, 0, 0);
  rt().RunSeconds(1);
  EXPECT_EQ(second, 1);
}

TEST_F(StartupTest, WithoutABackgroundTheCallbacksStillRunOnTime) {
  engine::SceneObject* o = engine::SceneObject::Create("Transition");
  Transition* t = o->AddComponent<Transition>();
  EXPECT_EQ(log.Count("Transition is Initialized but background image is NULL!"), 1);
  double start = Now(), enterAt = -1, exitAt = -1;
  // The same delays as the Hold case, and the same expected 0.3 and 0.8 s, so the timing must not
  // depend on there being an image to fade.
  t->StartTransition([&] { enterAt = Now() - start; }, [&] { exitAt = Now() - start; }, 0, 0.2f);
  EXPECT_TRUE(t->transitionRunning);
  rt().RunSeconds(1.5f);
  EXPECT_NEAR(enterAt, 0.3, 0.035);
  EXPECT_NEAR(exitAt, 0.8, 0.035);
  EXPECT_FALSE(t->transitionRunning);
}

TEST_F(StartupTest, NothingShippedStillStartsAndReachesTheHomeScene) {
  // The asset root changes before Boot, as the boot is what reads the scenes and the
  // configuration.
  UseTempAssets();  // no scenes, templates, catalogues or advertisement configuration
  Boot();
  EXPECT_TRUE(log.Contains("[Scenes] Cannot build the scene from resources path: Game/Scenes/Logo"));
  EXPECT_EQ(log.Count("Add for me the image logo please :)"), 0) << "said on the logo's first frame";
  EXPECT_EQ(Bootstrap::StartupSteps().back(), "DayCounters");
  EXPECT_TRUE(log.Contains("the game runs without advertisements")) << log.Problems();
  EXPECT_TRUE(log.Contains("[Bootstrap] SoundManager could not be created")) << log.Problems();
  EXPECT_FALSE(Mediation::Instance()->HasRewardVideo());
  rt().Frame();
  EXPECT_EQ(log.Count("Add for me the image logo please :)"), 1);
  RunTo(1.95);
  EXPECT_EQ(Scene(), 0);
  // With the shipped assets the logo is still active at this time, because the scene waits for the
  // screen to darken until 2.3 s.
  RunTo(2.1);
  EXPECT_EQ(Scene(), 1) << "straight after the logo's time, without a transition";
  EXPECT_TRUE(UIManagerSystem::Instance());
}

TEST_F(StartupTest, TheLoadingSceneMovesOnAfterATenthOfASecond) {
  engine::SceneObject::Create("Loading")->AddComponent<LoadingScene>();
  RunTo(0.07);
  // No scene was booted in this test, so the check says no more than that home is not active yet.
  EXPECT_NE(Scene(), 1);
  RunTo(0.14);
  EXPECT_EQ(Scene(), 1);
}

TEST_F(StartupTest, TheSceneLoaderRemembersNamesAndHoldsDelayedLoads) {
  Scenes* scenes = Scenes::Instance();
  scenes->Load(SceneDefined::Index::Home);
  EXPECT_EQ(scenes->currentSceneName, "Home");
  rt().Frame();
  EXPECT_EQ(Scene(), 1);

  int loading = 0, finished = 0;
  double start = Now();
  scenes->LoadAsync(SceneDefined::Index::GamePlay, [&] { ++loading; }, [&] { ++finished; }, 0.5f);
  EXPECT_EQ(scenes->currentSceneName, "GamePlay");
  RunTo(start + 0.45);
  EXPECT_EQ(Scene(), 1);
  // The loading callback runs again and again during the 0.5 s hold, not once at its start, while
  // the finished callback waits for the scene.
  EXPECT_GT(loading, 20);
  EXPECT_EQ(finished, 0);
  RunTo(start + 0.7);
  EXPECT_EQ(Scene(), 2);
  EXPECT_EQ(rt().activeSceneName(), "Game/Scenes/CreationScene");
  EXPECT_EQ(finished, 1);

  scenes->Load(std::string("Game/Scenes/Logo"));
  // Loading by path remembers the text as given; it is not shortened to "Logo".
  EXPECT_EQ(scenes->currentSceneName, "Game/Scenes/Logo");
  EXPECT_EQ(Scenes::IndexOf("Home"), 1);
  EXPECT_EQ(Scenes::IndexOf("Nowhere"), -1);
}

}  // namespace
