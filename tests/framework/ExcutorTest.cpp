/*
 * Tests Excutor, which takes actions and routines from any thread and runs them on the main thread
 * in a drain once per frame. Actions without a delay go into a task queue; delayed ones start as a
 * routine that queues the action when its wait is over, which costs extra frames. Queued work can
 * wait for an executor that does not exist yet, but it does not survive a Runtime reset. The last
 * tests cover three small helpers: shared waits, null-tolerant callbacks and the reachability
 * probe.
 */
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FrameworkTest.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "framework/Excutor.h"
#include "framework/Networks.h"
#include "framework/Yielder.h"

using namespace engine;
using Zeph::Excutor;

namespace {

class ExcutorTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Excutor::Create();
  }
  // Unscaled, so that measured delays stay comparable when a test slows or stops game time.
  double now() { return rt().time().unscaledTime; }
};

struct Holder : Component {};

}  // namespace

TEST_F(ExcutorTest, IsAKeptAliveObjectOfItsOwn) {
  ASSERT_TRUE(Excutor::Initialized());
  EXPECT_EQ(Excutor::Instance()->gameObject().name(), "Excutor");
  EXPECT_TRUE(Excutor::Instance()->gameObject().keptAlive());
}

TEST_F(ExcutorTest, ZeroDelayRunsAtTheNextDrainAndWorkQueuedDuringTheDrainToo) {
  std::vector<std::string> order;
  Excutor::Schedule([&] {
    order.push_back("first@" + std::to_string(Time::frameCount()));
    Excutor::Schedule([&] { order.push_back("queued@" + std::to_string(Time::frameCount())); });
  });
  EXPECT_TRUE(order.empty());
  rt().RunFrames(2);
  ASSERT_EQ(order.size(), 2u);
  // Compares the parts from '@' on, which are the frame numbers: an action queued during a drain
  // still runs in that drain.
  EXPECT_EQ(order[0].substr(order[0].find('@')), order[1].substr(order[1].find('@'))) << "the same drain";
}

TEST_F(ExcutorTest, DelaysCountRealOrGameTime) {
  struct Case {
    float delay;
    bool ignoreTimeScale;
    float timeScale;
    double runsAfter;  // unscaled seconds; < 0: not within 3 s
  };
  // With ignoreTimeScale the scale has no effect. Otherwise the delay counts game time: 0.5 s at
  // scale 0.5 takes 1.0 real second, and at scale 0 it never ends.
  const Case cases[] = {
      {0.5f, true, 1.0f, 0.5},  {0.5f, true, 0.0f, 0.5},  {0.5f, false, 1.0f, 0.5},
      {0.5f, false, 0.5f, 1.0}, {0.5f, false, 0.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delay << " ignore=" << c.ignoreTimeScale << " scale=" << c.timeScale);
    // A fresh runtime per case, so time scale and pending work do not carry over.
    Runtime::Reset();
    Excutor::Create();
    rt().RunFrames(2);  // the executor is running
    Time::set_timeScale(c.timeScale);
    double start = now(), ranAt = -1;
    Excutor::Schedule([&] { ranAt = now(); }, c.delay, c.ignoreTimeScale);
    // The 3 s limit ends the loop in the case where the action never runs.
    rt().RunUntil([&] { return ranAt >= 0 || now() - start > 3.0; });
    if (c.runsAfter < 0) {
      EXPECT_LT(ranAt, 0);
    } else {
      ASSERT_GE(ranAt, 0);
      // The routine starts at the next drain and the action runs at the drain after the
      // delay is counted, so it comes a few frames after the delay.
      EXPECT_GE(ranAt - start, c.runsAfter - 1e-3);
      EXPECT_LE(ranAt - start, c.runsAfter + 3.5 / 60.0);
    }
  }
}

TEST_F(ExcutorTest, APositiveDelayWaitsAtLeastOneFrameANegativeOneRunsNextDrain) {
  rt().RunFrames(2);
  int tiny = -1, negative = -1;
  int scheduledAt = Time::frameCount();
  Excutor::Schedule([&] { tiny = Time::frameCount(); }, 1e-6f);
  Excutor::Schedule([&] { negative = Time::frameCount(); }, -1.0f);
  rt().RunFrames(4);
  EXPECT_EQ(negative, scheduledAt + 2) << "queued by the routine's first step, run at the drain after";
  // The routine takes its first step in frame N+1. The negative delay queues its action there, for
  // N+2; the tiny one waits a frame first and so lands on N+3.
  EXPECT_EQ(tiny, scheduledAt + 3);
}

TEST_F(ExcutorTest, ValueActionsCaptureTheirValueAndUnsetOnesDoNothing) {
  double got = 0;
  std::string name;
  // The second argument is the value handed to the action, not a delay. The delay would come
  // third, as in the next call.
  Excutor::Schedule<double>([&](double v) { got = v; }, 2.5);
  Excutor::Schedule<std::string>([&](std::string s) { name = s; }, std::string("late"), 0.1f);
  Excutor::Schedule<int>(std::function<void(int)>(), 3);
  Excutor::Schedule(std::function<void()>());
  rt().RunSeconds(0.3f);
  EXPECT_EQ(got, 2.5);
  EXPECT_EQ(name, "late");
}

TEST_F(ExcutorTest, RoutinesStartAtTheNextDrainOnTheExecutor) {
  std::vector<int> frames;
  auto routine = [&]() -> Routine {
    frames.push_back(Time::frameCount());
    co_await NextFrame{};
    frames.push_back(Time::frameCount());
  };
  rt().RunFrames(2);
  Excutor::Schedule(routine());
  EXPECT_TRUE(frames.empty());
  rt().RunFrames(3);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(ExcutorTest, AFailingActionEndsTheDrainTheRestRunNextFrame) {
  rt().RunFrames(2);
  std::vector<int> ran;
  Excutor::Schedule([] { throw std::runtime_error("bad action"); });
  Excutor::Schedule([&] { ran.push_back(Time::frameCount()); });
  int before = Time::frameCount();
  rt().RunFrames(1);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(log.Contains("bad action"));
  rt().RunFrames(1);
  // The throw ends the drain of frame before+1. The second action is not lost but stays queued for
  // before+2.
  EXPECT_EQ(ran, std::vector<int>{before + 2});
}

TEST_F(ExcutorTest, OtherThreadsScheduleOntoTheMainThread) {
  rt().RunFrames(2);
  const auto main = std::this_thread::get_id();
  std::atomic<int> offMain{0};
  std::vector<int> seen;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        // t and i are copied because the action may run after the loop has moved on. Pushing to
        // seen needs no lock as long as the actions run on the main thread, which offMain
        // verifies.
        Excutor::Schedule([&, t, i] {
          if (std::this_thread::get_id() != main) ++offMain;
          seen.push_back(t * 1000 + i);
        });
      }
    });
  }
  for (int f = 0; f < 5; ++f) rt().Frame();  // drains while the threads are still scheduling
  // Joining before the last frame means that all 4 * 50 = 200 actions are queued when the final
  // drain runs.
  for (auto& th : threads) th.join();
  rt().RunFrames(1);
  EXPECT_EQ(offMain.load(), 0);
  ASSERT_EQ(seen.size(), 200u);
  // Each thread's actions keep their order.
  for (int t = 0; t < 4; ++t) {
    int last = -1;
    // Values encode thread and index: 2007 is thread 2, action 7. The threads may interleave, so
    // the order is checked per thread.
    for (int v : seen)
      if (v / 1000 == t) {
        EXPECT_GT(v % 1000, last);
        last = v % 1000;
      }
  }
}

TEST_F(ExcutorTest, ScheduleFromAnotherThreadBeforeTheExecutorExistsWaitsForIt) {
  Runtime::Reset();  // no executor now
  ASSERT_FALSE(Excutor::Initialized());
  int ran = 0;
  std::thread worker([&] {
    Excutor::Schedule([&] { ++ran; });
    Excutor::Schedule([&] { ++ran; }, 0.1f);
  });
  worker.join();
  EXPECT_FALSE(Excutor::Initialized()) << "no scene object is made off the main thread";
  EXPECT_EQ(rt().objectCount(), 0u);
  // The action without a delay waits as a task, the delayed one as a routine. Frames without an
  // executor run neither.
  EXPECT_EQ(Excutor::PendingTasks(), 1u);
  EXPECT_EQ(Excutor::PendingRoutines(), 1u);
  rt().RunFrames(3);
  EXPECT_EQ(ran, 0);
  Excutor::Create();
  rt().RunSeconds(0.3f);
  EXPECT_EQ(ran, 2);
}

TEST_F(ExcutorTest, ScheduleOnTheMainThreadCreatesTheExecutor) {
  Runtime::Reset();
  int ran = 0;
  Excutor::Schedule([&] { ++ran; });
  EXPECT_TRUE(Excutor::Initialized());
  rt().RunFrames(2);
  EXPECT_EQ(ran, 1);
}

TEST_F(ExcutorTest, WorkQueuedForAFinishedRuntimeIsDropped) {
  int ran = 0;
  Excutor::Schedule([&] { ++ran; });
  // Unlike the work scheduled after a reset above, this was queued before it and must not run in
  // the new runtime.
  Runtime::Reset();
  Excutor::Create();
  rt().RunFrames(3);
  EXPECT_EQ(ran, 0);
}

TEST_F(ExcutorTest, YielderSharesOneWaitPerDuration) {
  const WaitSeconds& one = Zeph::Yielder::Wait(1);
  EXPECT_EQ(&one, &Zeph::Yielder::Wait(1.0f));
  // Durations are matched without rounding, so a slightly different one gets its own object.
  EXPECT_NE(&one, &Zeph::Yielder::Wait(1.0001f));
  auto* h = SceneObject::Create("H")->AddComponent<Holder>();
  double resumed[2] = {-1, -1};
  auto waiter = [&](int slot) -> Routine {
    co_await Zeph::Yielder::Wait(1);
    resumed[slot] = Time::timeAsDouble();
  };
  h->StartRoutine(waiter(0));
  h->StartRoutine(waiter(1));  // two routines on one wait object at once
  Time::set_timeScale(0.5f);
  rt().RunSeconds(1.5f);
  EXPECT_LT(resumed[0], 0) << "game time: only 0.75 s have passed";
  // Now 2.5 real seconds have passed, 1.25 s of game time, so both routines have resumed, and in
  // the same frame. The shared object must not hold the progress of a single waiter.
  rt().RunSeconds(1.0f);
  EXPECT_GE(resumed[0], 1.0);
  EXPECT_EQ(resumed[0], resumed[1]);
}

TEST_F(ExcutorTest, CallbackIsNullSafe) {
  int n = 0;
  Callback::Call(std::function<void()>());
  Callback::Call<int>(std::function<void(int)>(), 3);
  Callback::Call([&] { ++n; });
  Callback::Call<int>([&](int v) { n += v; }, 4);
  // The empty callbacks add nothing; the other two add 1 and 4.
  EXPECT_EQ(n, 5);
}

TEST_F(ExcutorTest, ReachabilityProbeCanBeReplaced) {
  Zeph::Networks::SetReachabilityProbe([] { return false; });
  EXPECT_FALSE(Zeph::Networks::IsInternetAvaiable());
  Zeph::Networks::SetReachabilityProbe([] { return true; });
  EXPECT_TRUE(Zeph::Networks::IsInternetAvaiable());
  // Null puts the platform's own check back, so the fake answer does not leak into later tests.
  Zeph::Networks::SetReachabilityProbe(nullptr);
  (void)Zeph::Networks::IsInternetAvaiable();  // the platform answer, whatever this machine has
}
