#include "framework/Excutor.h"

#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace Zeph {
namespace {

// The queues outlive any one executor object, so work scheduled from another
// thread before the executor exists is kept for the first drain.
struct Queues {
  std::mutex tasksLock;
  std::deque<std::function<void()>> tasks;
  std::mutex enumeratorsLock;
  std::deque<engine::Routine> enumerators;
};

Queues& Q() {
  static Queues* q = new Queues();  // never destroyed: another thread may still schedule at exit
  return *q;
}

// The framework is loaded with the program, on the thread that goes on to run frames.
std::thread::id gMainThread = std::this_thread::get_id();

void EnsureExecutor() {
  if (!Excutor::IsMainThread()) return;  // waits in the queue until the main thread creates it
  if (!Excutor::Initialized()) Excutor::Instance();
}

}  // namespace

bool Excutor::IsMainThread() { return std::this_thread::get_id() == gMainThread; }

Excutor* Excutor::Create() {
  if (!IsMainThread()) {
    engine::Log::Error("[Excutor] Create must be called on the main thread");
    return nullptr;
  }
  return Instance();
}

void Excutor::Schedule(std::function<void()> task, float delayTime, bool ignoreTimeScale) {
  if (delayTime == 0) {
    {
      std::lock_guard lock(Q().tasksLock);
      Q().tasks.push_back(std::move(task));
    }
    EnsureExecutor();
    return;
  }
  Schedule(IEDelay(std::move(task), delayTime, ignoreTimeScale));
}

void Excutor::Schedule(engine::Routine routine) {
  {
    std::lock_guard lock(Q().enumeratorsLock);
    Q().enumerators.push_back(std::move(routine));
  }
  EnsureExecutor();
}

engine::Routine Excutor::IEDelay(std::function<void()> task, float delayTime, bool ignoreTimeScale) {
  float elapsed = 0;
  while (elapsed < delayTime) {
    co_await engine::NextFrame{};
    elapsed += ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  }
  Schedule(std::move(task), 0, true);
}

void Excutor::ExcuteTasks() {
  Queues& q = Q();
  // Actions run outside the lock; one that throws ends this drain (the runtime logs
  // it) and the rest wait for the next frame.
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(q.tasksLock);
      if (q.tasks.empty()) break;
      task = std::move(q.tasks.front());
      q.tasks.pop_front();
    }
    if (task) task();
  }
  for (;;) {
    engine::Routine routine;
    {
      std::lock_guard lock(q.enumeratorsLock);
      if (q.enumerators.empty()) break;
      routine = std::move(q.enumerators.front());
      q.enumerators.pop_front();
    }
    StartRoutine(std::move(routine), "Excutor");
  }
}

void Excutor::OnDestroy() {
  bool wasInstance = Stored().get() == this;
  SingletonFreeAlive<Excutor>::OnDestroy();
  if (!wasInstance) return;
  // The runtime that would have run them is going away.
  {
    std::lock_guard lock(Q().tasksLock);
    Q().tasks.clear();
  }
  std::deque<engine::Routine> dropped;
  {
    std::lock_guard lock(Q().enumeratorsLock);
    dropped.swap(Q().enumerators);
  }
}

size_t Excutor::PendingTasks() {
  std::lock_guard lock(Q().tasksLock);
  return Q().tasks.size();
}

size_t Excutor::PendingRoutines() {
  std::lock_guard lock(Q().enumeratorsLock);
  return Q().enumerators.size();
}

static engine::ComponentType<Excutor> kExcutor("Excutor");

}  // namespace Zeph
