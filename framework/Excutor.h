// The one door from other threads to the main thread: actions and frame
// routines handed to Schedule run during the executor's per-frame drain.
//
// Create the executor on the main thread at start-up (Excutor::Create). A
// Schedule from another thread before it exists waits in the queue; the
// first drain after creation runs it.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "framework/Callback.h"
#include "framework/Singleton.h"

namespace Zeph {

class Excutor : public SingletonFreeAlive<Excutor> {
 public:
  // Runs `task` on the main thread: at the next drain when `delayTime` is 0, else once
  // that many seconds have passed (real time when `ignoreTimeScale`, game time otherwise).
  static void Schedule(std::function<void()> task, float delayTime = 0, bool ignoreTimeScale = true);
  // The same for an action taking one value, captured now.
  template <class T>
  static void Schedule(std::type_identity_t<std::function<void(T)>> task, T value, float delayTime = 0,
                       bool ignoreTimeScale = true) {
    if (delayTime == 0) {
      Schedule(std::function<void()>([task = std::move(task), value = std::move(value)] {
        if (task) task(value);
      }));
      return;
    }
    Schedule(IEDelay<T>(std::move(task), std::move(value), delayTime, ignoreTimeScale));
  }
  // Starts the routine on the main thread at the next drain.
  static void Schedule(engine::Routine routine);

  // Creates the executor (main thread only); start-up calls this before any
  // other thread may schedule.
  static Excutor* Create();
  // Whether the calling thread is the one that runs frames.
  static bool IsMainThread();

  // Waits `delayTime` (at least one frame when positive), then queues `task`.
  static engine::Routine IEDelay(std::function<void()> task, float delayTime, bool ignoreTimeScale = true);
  template <class T>
  static engine::Routine IEDelay(std::function<void(T)> task, T value, float delayTime, bool ignoreTimeScale = true) {
    float elapsed = 0;
    while (elapsed < delayTime) {
      co_await engine::NextFrame{};
      elapsed += ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    }
    Schedule(std::function<void()>([task = std::move(task), value = std::move(value)] {
      if (task) task(value);
    }));
  }

  // The drain: every queued action (also those queued meanwhile), then the queued routines.
  void ExcuteTasks();

  void Update() override { ExcuteTasks(); }
  void OnDestroy() override;

  // Queued actions and routines not yet drained.
  static size_t PendingTasks();
  static size_t PendingRoutines();
};

}  // namespace Zeph
