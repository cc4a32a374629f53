/*
 * Brings the game up in a fixed order and leads through the first scenes. Bootstrap::Awake creates
 * the executor, preloads the resources, loads the saved records, then prepares the services that
 * read them, and updates the day counters last. Most stages add their name to a shared list, which
 * StartupSteps exposes. LogoScene fades its image in and moves on through a transition, while
 * LoadingScene moves on after a short delay.
 */
#include "game/state/Bootstrap.h"

#include <climits>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/services/Device.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/Excutor.h"
#include "framework/Logs.h"
#include "game/state/AnalyticsServices.h"
#include "game/state/CountDownManager.h"
#include "game/state/GameUIHooks.h"
#include "game/state/Mediation.h"
#include "game/state/NotificationService.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"
#include "game/state/Tracking.h"
#include "game/state/Transition.h"

namespace {
engine::ComponentType<Bootstrap> kBootstrap("Bootstrap", [](auto& f) { f("targetFPS", &Bootstrap::targetFPS); });
engine::ComponentType<LogoScene> kLogoScene("LogoScene", [](auto& f) {
  f("duration", &LogoScene::duration);
  f("nextSceneIndex", &LogoScene::nextSceneIndex);
  f("sliderLoading", &LogoScene::sliderLoading);
});
engine::ComponentType<LoadingScene> kLoadingScene("LoadingScene",
                                                  [](auto& f) { f("nextSceneIndex", &LoadingScene::nextSceneIndex); });

// Allocated once and deliberately not deleted, so the list stays usable even while static objects
// are being destroyed at exit.
std::vector<std::string>& Steps() {
  static auto* steps = new std::vector<std::string>();
  return *steps;
}

// Obtains a service (creating it when missing) and calls its preload hook.
template <class T>
void Prepare(const char* name) {
  if (T* service = T::Instance()) service->Preload();
  else engine::Log::Error(std::string("[Bootstrap] ") + name + " could not be created; the game goes on without it");
  // Recorded whether or not the service could be created, so the list shows the stages reached,
  // not those that succeeded.
  Steps().push_back(name);
}
}  // namespace

const std::vector<std::string>& Bootstrap::StartupSteps() { return Steps(); }

void Bootstrap::Awake() {
  // Empties the list so that a second Awake does not append to the steps of the first.
  Steps().clear();
  // Answers of other threads come through the executor, which must exist first.
  Zeph::Excutor::Create();
  GameUIHooks::Install();

  engine::Device::SetTargetFrameRate(targetFPS);
  Steps().push_back("targetFrameRate");
  Zeph::Logs::Settings::LogEnable = false;
  Steps().push_back("LogEnable");

  ResourcesData::Instance()->Preload();
  Steps().push_back("ResourcesData");

  SaverData::LoadPlayerInfo();
  Steps().push_back("LoadPlayerInfo");
  SaverData::LoadSettingInfo();
  Steps().push_back("LoadSettingInfo");
  SaverData::LoadConfigInGame();
  Steps().push_back("LoadConfigInGame");

  // Each reads the records loaded above when it comes to life.
  Prepare<CountDownManager>("CountDownManager");
  Prepare<Zeph::Common::FirebaseService>("FirebaseService");
  Prepare<Mediation>("Mediation");
  Prepare<Tracking>("Tracking");
  Prepare<SoundManager>("SoundManager");
  Prepare<FBService>("FBService");
  Prepare<NotificationService>("NotificationService");

  ResourcesData::Instance()->ControlIDNewReward(false);
  Steps().push_back("ControlIDNewReward");

  // Must come after LoadPlayerInfo and its neighbours, because it compares and changes stored
  // values.
  UpdateDayCounters();
  Steps().push_back("DayCounters");
}

void Bootstrap::UpdateDayCounters() {
  engine::WallClock& clock = engine::Clock();
  // Midnight stands for the whole local day, so two launches on one day give the same value.
  const int64_t today = clock.LocalMidnightFileTime();
  // Reset before the increment below: the first play of a new day goes to 0 and then 1, the second
  // finds the same day and gives 2.
  if (today != SaverData::LastDayPlayGame()) SaverData::set_TimePlayPerDay(0);
  // Saturates: a stored count at the top of the range stays there.
  if (SaverData::TimePlayPerDay() < INT_MAX) SaverData::set_TimePlayPerDay(SaverData::TimePlayPerDay() + 1);
  // Kept, so that the count is one of plays on this day rather than always 1.
  SaverData::set_LastDayPlayGame(today);
  if (SaverData::LastTimeShowPopupRate() != clock.LocalDayOfMonth()) SaverData::set_NumberTimePlayOnDay(0);
}

// ---------------------------------------------------------------- logo scene

void LogoScene::Awake() { engine::Time::set_timeScale(1); }

void LogoScene::Start() {
  engine::Image* logo = GetComponent<engine::Image>();
  if (!logo) {
    engine::Log::Error("Add for me the image logo please :)");
    int next = nextSceneIndex;
    // Without an image there is no fade whose end could call LoadNext, so a timer of the same
    // length loads the next scene, without the transition.
    engine::Tween::DelayedCall(duration, [next] { engine::Runtime::Get().LoadScene(next); }, true);
    return;
  }
  logo->color.a = LogoStartAlpha;
  transform().set_localScale({1, 1, 1});
  if (engine::Slider* bar = sliderLoading.get()) {
    // Runs longer than the fade: with a duration of 2 the bar takes 3, so it is still filling when
    // the fade ends and LoadNext starts.
    engine::Tween::To(bar, [bar] { return bar->value(); }, [bar](float v) { bar->set_value(v); }, 1.0f, duration + 1);
  }
  engine::Tween::Fade(logo, [logo] { return logo->color; }, [logo](engine::Color c) { logo->color = c; }, 1.0f,
                      duration)
      .OnComplete([this] { LoadNext(); });
}

void LogoScene::LoadNext() {
  // Copied into a local so that the callback needs only the number, not this component.
  int next = nextSceneIndex;
  MonoBehaviorExtension::DoTransition(this, [next] { engine::Runtime::Get().LoadScene(next); }, nullptr, 0,
                                      TransitionExitDelay);
}

void LoadingScene::Awake() {
  // The delayed call captures the index by value and so does not touch the component when it
  // fires.
  int next = nextSceneIndex;
  engine::Tween::DelayedCall(0.1f, [next] { engine::Runtime::Get().LoadScene(next); }, true);
}
