// Shared wait objects for frame routines, one per distinct duration, so loops
// that wait the same time again and again allocate nothing.
#pragma once

#include <unordered_map>

#include "engine/core/Routine.h"

namespace Zeph {

class Yielder {
 public:
  // The scaled-time wait for exactly this many seconds (same object for the same value).
  static const engine::WaitSeconds& Wait(float seconds);

  static inline const engine::WaitEndOfFrame WaitForEndOfFrame{};
  static inline const engine::WaitFixedStep WaitForFixedUpdate{};

  // Distinct durations cached so far.
  static size_t CachedCount();

 private:
  static std::unordered_map<float, engine::WaitSeconds>& waitForSeconds();
  static std::unordered_map<float, engine::WaitSecondsRealtime>& waitForSecondsRealtime();
};

}  // namespace Zeph
