// A small kit for state machines that drive one component each: a controller,
// states and transitions, all parameterised by the driven component type T.
// The kit fixes the order in which state and transition actions run.
//
// States and transitions hold no controller (every action receives it), so one
// instance of each can serve every controller of a machine. Keep the arrays that
// GetTransitions returns as members: the kit reads them through a span.
#pragma once

#include <span>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Class_FSM {

template <class T = void>
class StateController;
template <class T>
class State;
template <class T>
class Transition;

// The non-generic controller (StateController<>); the concrete machine calls these.
template <>
class StateController<void> : public engine::Component {
 public:
  virtual void Initialize() {}
  virtual void Updating() {}
  virtual void Destroy() {}
};

class ClassFSMHelper {
 public:
  // Checks the transitions in order and stops after the first that fires; nothing
  // without transitions or with a destroyed controller.
  template <class T>
  static void CheckTransition(std::span<Transition<T>* const> transitions, StateController<T>* controller) {
    if (transitions.empty() || !controller || !controller->IsAlive()) return;
    for (Transition<T>* t : transitions)
      if (t && t->CheckTransition(controller)) break;
  }
};

template <class T>
class State {
 public:
  virtual ~State() = default;

  virtual engine::Color SceneGizmoColor() const { return engine::Color::white(); }
  virtual std::span<Transition<T>* const> GetTransitions() = 0;
  virtual void DoStartActions(StateController<T>* controller) = 0;
  virtual void DoUpdateActions(StateController<T>* controller) = 0;
  virtual void DoEndActions(StateController<T>* controller) = 0;

  void StartState(StateController<T>* controller) { DoStartActions(controller); }
  void UpdateState(StateController<T>* controller) {
    DoUpdateActions(controller);
    CheckTransitions(controller);
  }
  void EndState(StateController<T>* controller) { DoEndActions(controller); }

 protected:
  void CheckTransitions(StateController<T>* controller) {
    ClassFSMHelper::CheckTransition<T>(GetTransitions(), controller);
  }
};

// Fires from inside its own CheckTransition: when its condition holds it calls
// controller->TransitionToState(next, this) and returns true.
template <class T>
class Transition {
 public:
  virtual ~Transition() = default;

  virtual bool CheckTransition(StateController<T>* controller) = 0;
  virtual void DoBeforeTransitionActions(StateController<T>* controller) = 0;
  virtual void DoWhileTransitionActions(StateController<T>* controller) = 0;
  virtual void DoAfterTransitionActions(StateController<T>* controller) = 0;
};

template <class T>
class StateController : public StateController<> {
 public:
  engine::Ref<T> objectBase;
  State<T>* currentState = nullptr;
  float stateTimeElapsed = 0;  // counted by Updating, reset only by OnExitState

  // The driven component, looked up on this object when not set or destroyed.
  T* ObjectBase() {
    if (T* t = objectBase.get()) return t;
    objectBase = gameObject().template GetComponent<T>();
    if (!objectBase) engine::Log::Error("Character is NULL");
    return objectBase.get();
  }

  // Sets the first state (StartStatrState) and runs its start actions there.
  void Initialize() override { StartStatrState(); }

  // One step: always-actions, any-state transitions, the current state's update and
  // transitions (the new state when an any-state transition fired), then the clock.
  void Updating() override {
    DoAlwaysActions();
    ClassFSMHelper::CheckTransition<T>(GetTransitionFromAnyState(), this);
    if (currentState) currentState->UpdateState(this);
    stateTimeElapsed += engine::Time::deltaTime();
  }

  virtual void StartStatrState() = 0;
  virtual std::span<Transition<T>* const> GetTransitionFromAnyState() = 0;
  virtual void DoAlwaysActions() = 0;
  virtual void OnExitState() { stateTimeElapsed = 0; }

  // No action at all for no state or the current one.
  void TransitionToState(State<T>* nextState, Transition<T>* transition) {
    if (!nextState || nextState == currentState) return;
    if (transition) transition->DoBeforeTransitionActions(this);
    if (currentState) currentState->EndState(this);
    if (transition) transition->DoWhileTransitionActions(this);
    currentState = nextState;
    currentState->StartState(this);
    if (transition) transition->DoAfterTransitionActions(this);
  }

  void SetCurrentState(State<T>* state) { currentState = state; }
  bool CheckIfCountDownElapsed(float duration) const { return duration <= stateTimeElapsed; }
};

}  // namespace Class_FSM
