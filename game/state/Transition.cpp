/*
 * Drives a transition as a chain of delayed calls and alpha tweens. StartTransition runs the enter
 * phase and passes the exit phase along as its `finish` step, whose own `finish` hides the object
 * again. `transitionRunning` is set before the first phase and cleared after the last callback,
 * which keeps a second request out in between. With no image or no instance, RunWithoutFade keeps
 * the same times with two nested delayed calls.
 */
#include "game/state/Transition.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace {
engine::ComponentType<Transition> kTransition("Transition", [](auto& f) {
  f("maskColor", &Transition::maskColor);
  f("fadeDuration", &Transition::fadeDuration);
  f("background", &Transition::background);
});
}  // namespace

void Transition::OnAwake() {
  if (!background) {
    if (engine::Image* own = GetComponent<engine::Image>()) {
      // Only the object's own image is tinted with maskColor; a background that was assigned
      // beforehand keeps its colour.
      own->color = maskColor;
      background = own;
    } else {
      engine::Log::Error("Transition is Initialized but background image is NULL!");
    }
  }
  gameObject().SetActive(false);
}

void Transition::RunWithoutFade(Action enter, Action exit, float enterDelayTime, float exitDelayTime,
                                float fadeDuration) {
  // The fade time is added to each delay so that callbacks come when a real fade would end. With
  // delays 0.5 and 0.2 and a fade of 0.3, enter runs at 0.8 and exit 0.5 later, at 1.3. A negative
  // delay counts as 0.
  float toEnter = std::max(0.0f, enterDelayTime) + fadeDuration;
  float toExit = std::max(0.0f, exitDelayTime) + fadeDuration;
  engine::Tween::DelayedCall(toEnter, [enter = std::move(enter), exit = std::move(exit), toExit] {
    if (enter) enter();
    engine::Tween::DelayedCall(toExit, [exit] {
      if (exit) exit();
    }, true);
  }, true);
}

void Transition::StartTransition(Action transitionEnterCallback, Action transitionExitCallback, float enterDelayTime,
                                 float exitDelayTime) {
  if (transitionRunning) return;
  if (!background) {
    // Nothing to draw, but a scene load waits in the enter callback.
    transitionRunning = true;
    engine::Ref<Transition> self(this);
    RunWithoutFade(std::move(transitionEnterCallback),
                   [self, exit = std::move(transitionExitCallback)] {
                     if (exit) exit();
                     // The delayed call may outlive this object, so the flag is cleared through a
                     // reference that is tested first.
                     if (Transition* t = self.get()) t->transitionRunning = false;
                   },
                   enterDelayTime, exitDelayTime, fadeDuration);
    return;
  }
  gameObject().SetActive(true);
  background->gameObject().SetActive(true);
  transitionRunning = true;
  DoTransit(TransitionType::Enter, std::move(transitionEnterCallback), enterDelayTime,
            [this, exit = std::move(transitionExitCallback), exitDelayTime]() mutable {
              // Runs after the enter callback has returned, with the image still opaque, so what
              // that callback changes is covered until the exit delay is over.
              DoTransit(TransitionType::Exit, std::move(exit), exitDelayTime, [this] { Finish(); });
            });
}

void Transition::DoTransit(TransitionType type, Action callback, float delayTime, Action finish) {
  if (delayTime > 0) {
    engine::Tween::DelayedCall(delayTime, [this, type, callback = std::move(callback), finish = std::move(finish)] {
      Transit(type, callback, finish);
    }, true).SetLink(this);
    return;
  }
  Transit(type, std::move(callback), std::move(finish));
}

void Transition::Transit(TransitionType type, Action callback, Action finish) {
  engine::Image* image = background.get();
  // Looked up anew in each phase, since the image can go away during a delay. Without it both
  // steps run at once, so the caller's callback and Finish are still reached.
  if (!image) {
    if (callback) callback();
    if (finish) finish();
    return;
  }
  const bool enter = type != TransitionType::Exit;
  // The starting alpha is set outright, so each fade covers the full range whatever alpha the
  // image had before: 0 to 1 on enter, 1 to 0 on exit.
  image->color.a = enter ? 0.0f : 1.0f;
  engine::Tween::Fade(image, [image] { return image->color; }, [image](engine::Color c) { image->color = c; },
                      enter ? 1.0f : 0.0f, fadeDuration)
      .SetEase(engine::Ease::InOutQuad)
      .SetLink(this)
      .OnComplete([callback = std::move(callback), finish = std::move(finish)] {
        if (callback) callback();
        if (finish) finish();
      });
}

void Transition::Finish() {
  // Comes after the exit callback, so a transition requested from inside that callback is still
  // dropped.
  transitionRunning = false;
  gameObject().SetActive(false);
}

void MonoBehaviorExtension::DoTransition(engine::Component* /*component*/, Transition::Action transitionEnterCallback,
                                         Transition::Action transitionExitCallback, float enterDelayTime,
                                         float exitDelayTime) {
  // The fallback below sets no running flag, so unlike StartTransition it does not drop requests
  // that overlap.
  if (Transition* t = Transition::Instance()) {
    t->StartTransition(std::move(transitionEnterCallback), std::move(transitionExitCallback), enterDelayTime,
                       exitDelayTime);
    return;
  }
  // No transition template: the scene still changes, on the same timeline.
  Transition::RunWithoutFade(std::move(transitionEnterCallback), std::move(transitionExitCallback), enterDelayTime,
                             exitDelayTime, 0.3f);
}
