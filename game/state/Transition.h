// The full-screen fade between scenes: the screen darkens, the enter callback runs (a scene
// load), and after a pause the dark fades away again. Made from its template on first use
// and kept across scene loads; inactive between transitions.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "framework/Singleton.h"

class Transition : public Zeph::SingletonResourcesPrefabAlive<Transition> {
 public:
  using Action = std::function<void()>;
  enum class TransitionType { Transition = 0, Enter = 1, Exit = 2 };

  engine::Color maskColor = engine::Color(0, 0, 0, 1);
  float fadeDuration = 0.3f;
  engine::Ref<engine::Image> background;  // when empty, the image on this object
  bool transitionRunning = false;

  void OnAwake() override;

  // One fade in and out. Dropped (callbacks included) while another runs. Without a
  // background image the callbacks still run on the same timeline, with nothing drawn.
  void StartTransition(Action transitionEnterCallback, Action transitionExitCallback, float enterDelayTime,
                       float exitDelayTime);

  // Runs both callbacks on a transition's timeline when there is no transition to show.
  static void RunWithoutFade(Action enter, Action exit, float enterDelayTime, float exitDelayTime, float fadeDuration);

 private:
  void DoTransit(TransitionType type, Action callback, float delayTime, Action finish);
  void Transit(TransitionType type, Action callback, Action finish);
  void Finish();
};

class MonoBehaviorExtension {
 public:
  // The component only says who asks; the transition is the game's one instance.
  static void DoTransition(engine::Component* component, Transition::Action transitionEnterCallback,
                           Transition::Action transitionExitCallback, float enterDelayTime, float exitDelayTime);
};
