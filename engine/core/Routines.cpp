// Frame routines: the coroutine plumbing of Routine.h and the runtime's side
// (start, step, stop, and the resume pass of each frame phase).
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/internal/RuntimeHooks.h"

namespace engine {

// Runs when a coroutine body ends. A nested routine hands control straight to its parent, and
// current moves there first so that later steps resume the right frame. A root marks the state
// done and passes on its error; the noop handle then returns control to StepRoutine, which calls
// FinishRoutine.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  RoutineState* s = p.state;
  if (p.parent) {
    if (s) s->current = p.parent;
    return p.parent;
  }
  if (s) {
    s->done = true;
    if (p.error) s->error = p.error;
  }
  return std::noop_coroutine();
}

// Entered when one routine awaits another. The child shares the parent's RoutineState and becomes
// its current handle, so StepRoutine later resumes the innermost coroutine; returning h_ starts
// the child at once, within the same step.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  h_.promise().parent = parent;
  h_.promise().state = parent.promise().state;
  if (h_.promise().state) h_.promise().state->current = h_;
  return h_;
}

void RoutineState::SetWait(WaitKind k, double t) {
  kind = k;
  until = t;
  // ResumeRoutines compares this frame and serial with its own, so a wait set during a pass cannot
  // end in that same pass.
  waitFrame = Runtime::Get().time().frameCount;
  waitSerial = internal::RuntimeHooks::NextWaitSerial();
  // Drops the predicate of an earlier wait, so WaitUntil and WaitWhile must store theirs after
  // calling SetWait.
  predicate = nullptr;
}

void WaitSeconds::await_suspend(RoutineHandle h) const {
  // The deadline is absolute: 0.5 seconds asked for at time 2.0 gives until 2.5. Zero still waits
  // for a later frame, because ResumeRoutines skips time waits set in the current one.
  h.promise().state->SetWait(WaitKind::Scaled, Runtime::Get().time().time + seconds);
}

void WaitSecondsRealtime::await_suspend(RoutineHandle h) const {
  h.promise().state->SetWait(WaitKind::Realtime, Runtime::Get().time().unscaledTime + seconds);
}

void WaitUntil::await_suspend(RoutineHandle h) const {
  RoutineState* s = h.promise().state;
  s->SetWait(WaitKind::Until);
  s->predicate = predicate;
  s->expectTrue = true;
}

void WaitWhile::await_suspend(RoutineHandle h) const {
  RoutineState* s = h.promise().state;
  s->SetWait(WaitKind::Until);
  s->predicate = predicate;
  s->expectTrue = false;
}

RoutineId Runtime::StartRoutine(Component* owner, Routine routine, std::string name) {
  if (!routine.valid()) return {};
  if (!owner || !owner->live_ || owner->destroyed_) {
    std::string why = owner ? "the component " + internal::RuntimeHooks::Describe(owner) + " is inactive" : "no owner";
    Log::Warning("Routine '" + name + "' could not start: " + why);
    return {};
  }
  auto s = std::make_unique<RoutineState>();
  s->id = nextRoutineId_++;
  s->name = std::move(name);
  s->owner = owner;
  s->root = routine.release();
  s->current = s->root;
  // Must be set before the first step, since the awaiters reach the state through the promise.
  s->root.promise().state = s.get();
  RoutineState* raw = s.get();
  routines_.push_back(std::move(s));
  RoutineId id{raw->id};
  // The body runs up to its first wait before StartRoutine returns to the caller.
  StepRoutine(raw);
  return id;
}

void Runtime::StepRoutine(RoutineState* s) {
  RoutineState* prev = runningRoutine_;
  runningRoutine_ = s;
  s->running = true;
  s->kind = WaitKind::None;
  s->current.resume();
  s->running = false;
  runningRoutine_ = prev;
  // A stop asked for from inside the body is carried out here, once the coroutine is suspended;
  // destroying its frame while it runs is undefined.
  if (s->done || s->stopRequested) FinishRoutine(s);
}

void Runtime::FinishRoutine(RoutineState* s) {
  if (s->error) {
    // Rethrown inside Guard so it is logged like a failing callback. This must come before owner
    // is cleared, since the log names the owner.
    std::exception_ptr error = std::exchange(s->error, nullptr);
    std::string what = "routine '" + s->name + "'";
    Guard(what.c_str(), s->owner, [&] { std::rethrow_exception(error); });
  }
  if (s->root) {
    s->root.destroy();
    s->root = {};
  }
  s->done = true;
  s->owner = nullptr;
}

void Runtime::StopRoutine(Component* owner, RoutineId id) {
  for (auto& s : routines_) {
    if (s->id != id.value || s->owner != owner || s->done) continue;
    if (s->running) s->stopRequested = true;
    else FinishRoutine(s.get());
  }
}

void Runtime::StopRoutines(Component* owner, const std::string* name) {
  for (auto& s : routines_) {
    if (s->owner != owner || s->done) continue;
    if (name && s->name != *name) continue;
    if (s->running) s->stopRequested = true;
    else FinishRoutine(s.get());
  }
}

bool Runtime::IsRoutineRunning(RoutineId id) const {
  for (auto& s : routines_)
    if (s->id == id.value) return !s->done && !s->stopRequested;
  return false;
}

void Runtime::ResumeRoutines(WaitKind phase) {
  unsigned long long serialAtStart = waitSerial_;
  int frame = time_.frameCount;
  size_t n = routines_.size();
  // Routines started during the pass sit at n or beyond and have already had their first step, so
  // they are left for a later pass.
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineState* s = routines_[i].get();
    if (s->done || s->running || s->stopRequested || s->waitSerial > serialAtStart) continue;
    bool resume = false;
    if (phase == WaitKind::FixedStep) {
      resume = s->kind == WaitKind::FixedStep;
    } else if (phase == WaitKind::EndOfFrame) {
      resume = s->kind == WaitKind::EndOfFrame;
    } else {
      if (frame <= s->waitFrame) continue;
      switch (s->kind) {
        case WaitKind::NextFrame: resume = true; break;
        case WaitKind::Scaled: resume = time_.time >= s->until - 1e-9; break;
        case WaitKind::Realtime: resume = time_.unscaledTime >= s->until - 1e-9; break;
        case WaitKind::Until: {
          // A predicate that throws counts as met, so the routine cannot hang on it.
          bool v = s->expectTrue;
          Guard("a routine wait predicate", s->owner, [&] { v = s->predicate ? s->predicate() : true; });
          // For WaitWhile expectTrue is false: a predicate returning true does not match it, and
          // the wait goes on.
          resume = v == s->expectTrue;
          break;
        }
        default: break;
      }
    }
    if (resume) StepRoutine(s);
  }
  // Drop finished states.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) { return s->done && !s->running; });
}

}  // namespace engine
