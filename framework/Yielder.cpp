/*
 * Creates each wait object on the first request for its duration and returns that same object
 * afterwards.
 */
#include "framework/Yielder.h"

namespace Zeph {

// Allocated once and never freed, so references handed out stay valid during static teardown.
std::unordered_map<float, engine::WaitSeconds>& Yielder::waitForSeconds() {
  static auto* map = [] {
    auto* m = new std::unordered_map<float, engine::WaitSeconds>();
    m->reserve(50);
    return m;
  }();
  return *map;
}

std::unordered_map<float, engine::WaitSecondsRealtime>& Yielder::waitForSecondsRealtime() {
  static auto* map = [] {
    auto* m = new std::unordered_map<float, engine::WaitSecondsRealtime>();
    m->reserve(10);
    return m;
  }();
  return *map;
}

const engine::WaitSeconds& Yielder::Wait(float seconds) {
  auto& map = waitForSeconds();
  auto it = map.find(seconds);
  // Growing an unordered_map does not move its elements, so references returned earlier survive
  // this insert.
  if (it == map.end()) it = map.emplace(seconds, engine::WaitSeconds{seconds}).first;
  return it->second;
}

size_t Yielder::CachedCount() { return waitForSeconds().size(); }

}  // namespace Zeph
