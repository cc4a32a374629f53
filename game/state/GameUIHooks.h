// Fills the shared UI's questions to the game (input lock, click sound, tablet test,
// materials, the message popup) with the game's answers.
#pragma once

class GameUIHooks {
 public:
  // Safe to call again; the start-up sequence calls it first thing.
  static void Install();
};
