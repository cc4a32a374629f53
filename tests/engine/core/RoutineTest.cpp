/*
 * Checks when coroutines owned by a component start, resume and end. StartRoutine runs a routine
 * up to its first wait at once; after that the runtime resumes it at the point in the frame that
 * its wait type names. The routines report through the host's log or through pointers to a test's
 * local variables, and the tests compare these after stepping frames. Disabling or destroying the
 * owner, stopping by name or ID, and an exception each end a routine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {
// Entries carry the frame number, so the log shows both the order within a frame and the frame
// itself.
struct Host : Component {
  std::vector<std::string> log;
  int updates = 0;
  void Update() override {
    ++updates;
    log.push_back("update" + std::to_string(Time::frameCount()));
  }
  void LateUpdate() override { log.push_back("late" + std::to_string(Time::frameCount())); }
};

class RoutineTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    host = SceneObject::Create("host")->AddComponent<Host>();
    // Uses up frame 1, so the first frame a test runs is number 2, as in "update2".
    Runtime::Get().Frame();  // host started
    host->log.clear();
  }
  Host* host = nullptr;
};

Routine Steps(Host* h) {
  h->log.push_back("first");
  co_await NextFrame{};
  h->log.push_back("second" + std::to_string(Time::frameCount()));
  co_await WaitEndOfFrame{};
  h->log.push_back("eof" + std::to_string(Time::frameCount()));
}

// Writes the clock into the caller's variable on completion. Callers preset it to -1, so a
// negative value means still waiting.
Routine WaitScaled(float* doneAt, float seconds) {
  co_await WaitSeconds{seconds};
  *doneAt = Time::time();
}
Routine WaitReal(float* doneAt, float seconds) {
  co_await WaitSecondsRealtime{seconds};
  *doneAt = Time::unscaledTime();
}

Routine Child(std::vector<std::string>* log) {
  log->push_back("child-start");
  co_await NextFrame{};
  log->push_back("child-end");
}
// Awaiting the child runs its first step straight away and resumes the parent only when the child
// has ended.
Routine Parent(std::vector<std::string>* log) {
  log->push_back("parent-start");
  co_await Child(log);
  log->push_back("parent-end");
}
Routine Throws() {
  // The wait comes first so that the exception is raised inside a frame, not inside StartRoutine.
  co_await NextFrame{};
  throw std::runtime_error("routine failed");
}
Routine Forever(int* ticks) {
  for (;;) {
    // Counts before waiting, so starting the routine already gives 1 and each frame adds 1.
    ++*ticks;
    co_await NextFrame{};
  }
}
}  // namespace

TEST_F(RoutineTest, FirstStepAtOnceThenAfterUpdateThenEndOfFrame) {
  host->StartRoutine(Steps(host));
  EXPECT_EQ(host->log, (std::vector<std::string>{"first"}));
  Runtime::Get().Frame();
  // Within one frame, NextFrame resumes between Update and LateUpdate, and WaitEndOfFrame after
  // LateUpdate.
  EXPECT_EQ(host->log, (std::vector<std::string>{"first", "update2", "second2", "late2", "eof2"}));
}

TEST_F(RoutineTest, ScaledWaitFollowsTimeScaleRealtimeDoesNot) {
  float scaledAt = -1, realAt = -1;
  host->StartRoutine(WaitScaled(&scaledAt, 1.0f));
  host->StartRoutine(WaitReal(&realAt, 1.0f));
  Time::set_timeScale(0.0f);
  // RunSeconds still moves real time forward at time scale 0, so only the realtime wait can finish
  // here, within 0.1 s of its target.
  Runtime::Get().RunSeconds(2.0f);
  EXPECT_LT(scaledAt, 0);  // time is stopped
  EXPECT_GE(realAt, 1.0f);
  EXPECT_LT(realAt, 1.1f);
  Time::set_timeScale(1.0f);
  Runtime::Get().RunSeconds(1.1f);
  EXPECT_GE(scaledAt, 1.0f);
}

TEST_F(RoutineTest, WaitUntilPredicate) {
  bool flag = false;
  bool resumed = false;
  // Pointers are passed as parameters because a coroutine keeps copies of its parameters, while
  // lambda captures stay in the closure object.
  auto r = [](bool* f, bool* res) -> Routine {
    co_await WaitUntil{[f] { return *f; }};
    *res = true;
  };
  host->StartRoutine(r(&flag, &resumed));
  Runtime::Get().RunFrames(3);
  EXPECT_FALSE(resumed);
  flag = true;
  Runtime::Get().Frame();
  EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsParent) {
  std::vector<std::string> log;
  host->StartRoutine(Parent(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
  Runtime::Get().Frame();
  // The child's end and the parent's next step fall in the same frame; returning from a nested
  // routine costs no extra one.
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, StopsWhenComponentDisabledOrDestroyed) {
  int ticks = 0;
  host->StartRoutine(Forever(&ticks), "forever");
  Runtime::Get().RunFrames(2);
  // One tick at the start plus one for each of the two frames.
  EXPECT_EQ(ticks, 3);
  host->set_enabled(false);
  Runtime::Get().RunFrames(2);
  EXPECT_EQ(ticks, 3);
  host->set_enabled(true);
  host->StartRoutine(Forever(&ticks), "forever");
  EXPECT_EQ(ticks, 4);
  Destroy(&host->gameObject());
  Runtime::Get().RunFrames(3);
  // Destruction waits for the end of the frame, so one more tick is allowed, but no more than
  // that.
  EXPECT_LE(ticks, 5);
}

TEST_F(RoutineTest, StopByNameAndById) {
  int a = 0, b = 0;
  RoutineId ia = host->StartRoutine(Forever(&a), "a");
  host->StartRoutine(Forever(&b), "b");
  host->StopRoutine("b");
  Runtime::Get().Frame();
  // Routine a ticked at its start and again in the frame; b was stopped before the frame and stays
  // at 1.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(host->IsRoutineRunning(ia));
  host->StopRoutine(ia);
  EXPECT_FALSE(host->IsRoutineRunning(ia));
  Runtime::Get().Frame();
  EXPECT_EQ(a, 2);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
  int exceptions = 0;
  int token = Log::AddListener([&](LogType t, const std::string& m, const std::string&) {
    if (t == LogType::Exception && m.find("routine failed") != std::string::npos) ++exceptions;
  });
  int ticks = 0;
  host->StartRoutine(Throws());
  host->StartRoutine(Forever(&ticks));
  Runtime::Get().RunFrames(3);
  Log::RemoveListener(token);
  EXPECT_EQ(exceptions, 1);
  // The other routine on the same host is untouched by the exception: 1 tick at the start plus 3
  // frames.
  EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, RoutineThatDisablesItsOwnerStopsSafely) {
  auto r = [](Host* h, int* after) -> Routine {
    co_await NextFrame{};
    // Deactivates the routine's own host while the routine is running. The current step goes on to
    // its next wait, so the counter ends at 1, not 2.
    h->gameObject().SetActive(false);
    ++*after;  // this step finishes; no further step runs
    co_await NextFrame{};
    ++*after;
  };
  int after = 0;
  host->StartRoutine(r(host, &after));
  Runtime::Get().RunFrames(3);
  EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, FixedStepWaitResumesAfterPhysicsStep) {
  int resumed = 0;
  auto r = [](int* n) -> Routine {
    for (int i = 0; i < 3; ++i) {
      co_await WaitFixedStep{};
      ++*n;
    }
  };
  host->StartRoutine(r(&resumed));
  // One second has to hold at least three fixed steps for the loop to finish.
  Runtime::Get().RunSeconds(1.0f);
  EXPECT_EQ(resumed, 3);
}
