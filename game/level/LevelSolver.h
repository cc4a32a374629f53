// Plays a level headless through the player's own input (taps on pins, sliders and fans,
// swipes across ropes) and tries the orders of its actions, to tell which orders win.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace LevelSolver {

// One thing the player can do in a level: tap an object, or swipe across one of its ropes.
struct Action {
  int object = 0;  // index among the level's objects, in file order
  int rope = -1;   // the rope of a rope object, or -1 for a tap
  std::string name;  // "PullBar#3", "ChestRope#5/1"
};

enum class Outcome { Win, Lose, Stuck };
const char* OutcomeName(Outcome o);

struct Options {
  float settleSeconds = 5;   // the longest wait for the scene to settle before an action
  float decideSeconds = 12;  // the wait for the level to be decided after the last action
  int maxOrders = 50000;     // plays of one level at most
};

struct Play {
  Outcome outcome = Outcome::Stuck;
  int used = 0;         // actions taken before the level was decided
  bool failed = false;  // the level could not be built or an action found nothing to touch
  std::string note;
};

// A fresh world with the level scene (manager and camera) on the given device; called
// before every play. The tool and the tests set up their own.
using Fresh = std::function<void(bool tablet)>;

struct Level {
  int index = 0;
  std::string name;  // "Lv_001"
  bool loaded = false;
  std::string condition;
  std::vector<std::string> kinds;        // object kinds used, sorted, once each
  std::vector<std::string> unknownKinds;  // records naming a template that does not exist
  std::vector<Action> actions;
  std::vector<int> hint;  // the hint steps as actions
  std::vector<std::string> problems;  // rule breaks other than the orders'
};

// Loads the level as the player starts it and waits through the entrance (true when
// the level is built and ready for the player's first action).
bool Start(int index);

// The level as built: its actions, hint, kinds and the checks that need no play.
Level Inspect(int index, const Fresh& fresh);
// Plays one order of actions (indices into `level.actions`) from a fresh load.
Play PlayOrder(const Level& level, const std::vector<int>& order, const Fresh& fresh, const Options& options);

struct Order {
  std::vector<int> actions;
  Play play;
};

struct Solution {
  Level level;
  Play nothing;  // no action at all
  Play hint;
  std::vector<Order> orders;  // every decided prefix and every full order
  int wins = 0, losses = 0, stuck = 0;
  std::vector<int> shortestWin;
  bool truncated = false;
  std::string Names(const std::vector<int>& order) const;
  // The level rules: hint wins, nothing does not, some order loses or sticks (unless a
  // tutorial, or the orders were not played), plus the inspection's problems.
  std::vector<std::string> RuleBreaks(bool tutorial) const;
  std::string ToJson() const;
};

// Every order of the level's actions, each action once, until the level is decided.
Solution Solve(int index, const Fresh& fresh, const Options& options, bool exhaustive = true);

}  // namespace LevelSolver
