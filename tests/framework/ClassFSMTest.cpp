/*
 * Drives a small three-state machine and logs its hooks as they run, so a test can compare the
 * order of calls with one string. Nodes and Edges append to the shared gLog, while Machine wires
 * them together and names idle as the starting state. A test discards the start-up entries, sets
 * an edge's condition, calls Updating by hand, then reads the log and currentState. An Edge
 * changes state from inside its own check, so its check entry precedes the rest of the transition.
 */
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "engine/core/SceneObject.h"
#include "framework/ClassFSM.h"

using namespace engine;
using namespace Class_FSM;

namespace {

std::vector<std::string> gLog;

struct Walker : Component {};

struct Node : State<Walker> {
  std::string name;
  std::vector<Transition<Walker>*> transitions;
  explicit Node(std::string n) : name(std::move(n)) {}
  std::span<Transition<Walker>* const> GetTransitions() override { return transitions; }
  void DoStartActions(StateController<Walker>*) override { gLog.push_back(name + ".start"); }
  void DoUpdateActions(StateController<Walker>*) override { gLog.push_back(name + ".update"); }
  void DoEndActions(StateController<Walker>*) override { gLog.push_back(name + ".end"); }
};

struct Edge : Transition<Walker> {
  std::string name;
  State<Walker>* next;
  bool condition = false;
  Edge(std::string n, State<Walker>* to) : name(std::move(n)), next(to) {}
  // Logs before testing the flag, so a check that declines still shows up. When the flag is set,
  // the state change runs inside this call, before true is returned.
  bool CheckTransition(StateController<Walker>* c) override {
    gLog.push_back(name + ".check");
    if (!condition) return false;
    c->TransitionToState(next, this);
    return true;
  }
  void DoBeforeTransitionActions(StateController<Walker>*) override { gLog.push_back(name + ".before"); }
  void DoWhileTransitionActions(StateController<Walker>*) override { gLog.push_back(name + ".while"); }
  void DoAfterTransitionActions(StateController<Walker>*) override { gLog.push_back(name + ".after"); }
};

struct Machine : StateController<Walker> {
  Node idle{"idle"}, run{"run"}, hurt{"hurt"};
  Edge toRun{"toRun", &run}, toIdle{"toIdle", &idle}, alsoToHurt{"alsoToHurt", &hurt}, stay{"stay", &idle};
  Edge anyHurt{"anyHurt", &hurt};
  std::vector<Transition<Walker>*> any{&anyHurt};

  Machine() {
    // This order is the order of checks: toRun comes before alsoToHurt and so wins when both
    // conditions are set. stay leads from idle back to idle.
    idle.transitions = {&toRun, &alsoToHurt, &stay};
    run.transitions = {&toIdle};
  }
  void StartStatrState() override {
    SetCurrentState(&idle);
    currentState->StartState(this);
  }
  std::span<Transition<Walker>* const> GetTransitionFromAnyState() override { return any; }
  void DoAlwaysActions() override { gLog.push_back("always"); }
};

class ClassFSMTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    gLog.clear();
    obj = SceneObject::Create("Walker");
    walker = obj->AddComponent<Walker>();
    m = obj->AddComponent<Machine>();
    m->Initialize();
  }
  // Joins the entries with spaces and empties the log, so a call returns what happened since the
  // last one. Tests call it first to discard idle.start from SetUp.
  std::string Log() {
    std::string out;
    for (auto& s : gLog) out += (out.empty() ? "" : " ") + s;
    gLog.clear();
    return out;
  }
  SceneObject* obj = nullptr;
  Walker* walker = nullptr;
  Machine* m = nullptr;
};

}  // namespace

TEST_F(ClassFSMTest, StartRunsOnlyTheFirstStatesStart) {
  EXPECT_EQ(Log(), "idle.start");
  EXPECT_EQ(m->currentState, &m->idle);
}

TEST_F(ClassFSMTest, OneUpdateInOrder) {
  Log();
  m->Updating();
  EXPECT_EQ(Log(), "always anyHurt.check idle.update toRun.check alsoToHurt.check stay.check");
}

TEST_F(ClassFSMTest, TransitionActionOrder) {
  Log();
  m->toRun.condition = true;
  m->Updating();
  EXPECT_EQ(Log(), "always anyHurt.check idle.update toRun.check toRun.before idle.end toRun.while run.start toRun.after");
  EXPECT_EQ(m->currentState, &m->run);
}

TEST_F(ClassFSMTest, OnlyTheFirstFiringTransitionOfAnArrayFires) {
  Log();
  m->toRun.condition = true;
  m->alsoToHurt.condition = true;
  m->Updating();
  EXPECT_EQ(m->currentState, &m->run);
  EXPECT_EQ(Log().find("alsoToHurt"), std::string::npos);
}

TEST_F(ClassFSMTest, TransitionToTheCurrentStateRunsNothing) {
  Log();
  m->stay.condition = true;  // idle -> idle
  m->Updating();
  // The condition of stay is true, yet no before, end, while, start or after entry follows its
  // check.
  EXPECT_EQ(Log(), "always anyHurt.check idle.update toRun.check alsoToHurt.check stay.check");
  m->TransitionToState(nullptr, &m->toRun);
  EXPECT_EQ(Log(), "");
}

TEST_F(ClassFSMTest, AnyStateTransitionFiresFirstAndTheNewStateUpdates) {
  Log();
  m->anyHurt.condition = true;
  m->Updating();
  // The any-state check runs ahead of the state's own update, so after the switch it is hurt, not
  // idle, that updates in the same call.
  EXPECT_EQ(Log(), "always anyHurt.check anyHurt.before idle.end anyHurt.while hurt.start anyHurt.after hurt.update");
}

TEST_F(ClassFSMTest, CountDownGoesOnAcrossTransitionsUntilReset) {
  EXPECT_TRUE(m->CheckIfCountDownElapsed(0));
  rt().RunFrames(1);
  m->Updating();
  m->Updating();
  // Two Updating calls add two frame deltas; the frame run before them adds none.
  float two = 2 * Time::deltaTime();
  EXPECT_FLOAT_EQ(m->stateTimeElapsed, two);
  m->toRun.condition = true;
  m->Updating();
  EXPECT_FLOAT_EQ(m->stateTimeElapsed, 3 * Time::deltaTime()) << "a transition does not reset it";
  EXPECT_TRUE(m->CheckIfCountDownElapsed(two));
  m->OnExitState();
  EXPECT_EQ(m->stateTimeElapsed, 0);
  EXPECT_FALSE(m->CheckIfCountDownElapsed(two));
}

TEST_F(ClassFSMTest, HelperDoesNothingWithoutTransitionsOrALiveController) {
  Log();
  // With this condition set, a check would log and switch state, so the empty log below shows that
  // neither call reached an edge.
  m->toRun.condition = true;
  ClassFSMHelper::CheckTransition<Walker>({}, m);
  ClassFSMHelper::CheckTransition<Walker>(m->idle.GetTransitions(), nullptr);
  EXPECT_EQ(Log(), "");
  ClassFSMHelper::CheckTransition<Walker>(m->idle.GetTransitions(), m);
  EXPECT_EQ(m->currentState, &m->run);
}

TEST_F(ClassFSMTest, ObjectBaseFindsTheDrivenComponent) {
  EXPECT_EQ(m->ObjectBase(), walker);
  // This object has no Walker, so the lookup gives null and logs a message.
  auto* lone = SceneObject::Create("Lone")->AddComponent<Machine>();
  EXPECT_EQ(lone->ObjectBase(), nullptr);
  EXPECT_TRUE(log.Has("Character is NULL"));
  EXPECT_EQ(m->idle.SceneGizmoColor(), Color::white());
}
