// Frame routines: C++20 coroutines owned by a component and resumed by the runtime.
//
// Where a routine resumes inside a frame:
//   - the first step runs at once, inside StartRoutine;
//   - NextFrame, WaitSeconds, WaitSecondsRealtime, WaitUntil/WaitWhile resume
//     after every component's Update of a later frame, before tweens and LateUpdate;
//   - WaitFixedStep resumes after the next physics step (and its contacts);
//   - WaitEndOfFrame resumes after LateUpdate of the frame, before deferred destroys.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

enum class WaitKind { None, NextFrame, Scaled, Realtime, EndOfFrame, FixedStep, Until };

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine runs it as a nested step of the caller.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

 private:
  Handle h_;
};

using RoutineHandle = std::coroutine_handle<Routine::promise_type>;

struct RoutineState {
  int id = 0;
  std::string name;
  Component* owner = nullptr;
  RoutineHandle root;
  std::coroutine_handle<> current;
  WaitKind kind = WaitKind::None;
  double until = 0;
  int waitFrame = 0;
  unsigned long long waitSerial = 0;
  std::function<bool()> predicate;
  bool expectTrue = true;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  std::exception_ptr error;

  void SetWait(WaitKind k, double t = 0);
};

// Identifies a started routine; 0 means none.
struct RoutineId {
  int value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

namespace detail {
template <WaitKind K>
struct SimpleWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const { h.promise().state->SetWait(K); }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame : detail::SimpleWait<WaitKind::NextFrame> {};
struct WaitEndOfFrame : detail::SimpleWait<WaitKind::EndOfFrame> {};
struct WaitFixedStep : detail::SimpleWait<WaitKind::FixedStep> {};

// Waits this many seconds of scaled game time (resumes on the first frame at or past it).
struct WaitSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};

// Waits this many seconds of unscaled time.
struct WaitSecondsRealtime {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || !predicate(); }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
