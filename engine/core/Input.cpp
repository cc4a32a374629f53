// Player input: the queues platform loops and tests fill, and the runtime's
// per-frame pass that applies them to the polled state and the press targets.
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

// Button 0 is the single pointer; another index reads as false in all three queries.
bool Input::GetMouseButtonDown(int b) { return b == 0 && Runtime::Get().input().down; }
bool Input::GetMouseButton(int b) { return b == 0 && Runtime::Get().input().held; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && Runtime::Get().input().up; }
Vec2 Input::mousePosition() { return Runtime::Get().input().position; }
bool Input::GetKeyDown(Key k) { return Runtime::Get().input().keyDown.count(k) > 0; }
bool Input::GetKey(Key k) {
  auto& m = Runtime::Get().input().keyHeld;
  auto it = m.find(k);
  // A released key keeps its entry with the value false, so finding it is not enough. Using find
  // also keeps a query from inserting entries.
  return it != m.end() && it->second;
}
bool Input::GetKeyUp(Key k) { return Runtime::Get().input().keyUp.count(k) > 0; }
std::string Input::inputString() { return Runtime::Get().input().text; }
void Input::QueuePointer(PointerPhase phase, Vec2 screen) { Runtime::Get().pointerQueue_.push_back({phase, screen}); }
void Input::QueueKey(Key k, bool down) { Runtime::Get().keyQueue_.emplace_back(k, down); }
void Input::QueueText(const std::string& text) { Runtime::Get().textQueue_ += text; }
// If no press or release is queued ahead of it, one ProcessInput pass takes both events: down and
// up are then true in the same frame and held is already false.
void Input::QueueTap(Vec2 screen) {
  QueuePointer(PointerPhase::Down, screen);
  QueuePointer(PointerPhase::Up, screen);
}
void Input::AddPointerTarget(PointerTarget* t, int priority) { Runtime::Get().AddPointerTarget(t, priority); }
void Input::RemovePointerTarget(PointerTarget* t) {
  if (Runtime::Exists()) Runtime::Get().RemovePointerTarget(t);
}

// ---------------------------------------------------------------- the runtime's side

void Runtime::AddPointerTarget(PointerTarget* t, int priority) {
  // Dropping an earlier entry first keeps one per target, so adding it again changes its priority.
  // The stable sort leaves equal priorities in the order they were added.
  RemovePointerTarget(t);
  pointerTargets_.emplace_back(priority, t);
  std::stable_sort(pointerTargets_.begin(), pointerTargets_.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
}

void Runtime::RemovePointerTarget(PointerTarget* t) {
  std::erase_if(pointerTargets_, [t](auto& p) { return p.second == t; });
  // Without this, the next move or release would still go to the removed target.
  if (pointerCapture_ == t) pointerCapture_ = nullptr;
}

void Runtime::ProcessInput() {
  // Presses, releases and text last one frame; held, position and keyHeld carry over.
  input_.down = false;
  input_.up = false;
  input_.keyDown.clear();
  input_.keyUp.clear();
  input_.text = std::move(textQueue_);
  textQueue_.clear();

  // At most one press and one release per frame, so polled state stays readable.
  size_t consumed = 0;
  bool sawDown = false, sawUp = false;
  for (; consumed < pointerQueue_.size(); ++consumed) {
    // Copied, because a handler that queues a pointer event can reallocate the queue.
    PointerEvent ev = pointerQueue_[consumed];
    if (ev.phase == PointerPhase::Down) {
      // Down, Up, Down in one queue: the first two apply now, and the second Down waits with
      // everything after it.
      if (sawDown || sawUp) break;
      sawDown = true;
      input_.down = true;
      input_.held = true;
      input_.position = ev.position;
      pointerCapture_ = nullptr;
      // Handlers may change the target list, so the loop walks a copy.
      auto targets = pointerTargets_;
      for (auto& [prio, t] : targets) {
        bool captured = false;
        Guard("a pointer press", nullptr, [&] { captured = t->OnPointerPress(ev.position); });
        if (captured) {
          pointerCapture_ = t;
          break;
        }
      }
    } else if (ev.phase == PointerPhase::Move) {
      // Moves have no limit per frame; the last one consumed sets the position.
      input_.position = ev.position;
      if (PointerTarget* cap = pointerCapture_; cap && input_.held)
        Guard("a pointer move", nullptr, [&] { cap->OnPointerMove(ev.position); });
    } else {
      if (sawUp) break;
      sawUp = true;
      input_.up = true;
      input_.held = false;
      input_.position = ev.position;
      if (PointerTarget* cap = pointerCapture_) {
        // Capture ends before the call, so the handler already runs without it.
        pointerCapture_ = nullptr;
        Guard("a pointer release", nullptr, [&] { cap->OnPointerRelease(ev.position); });
      }
    }
  }
  pointerQueue_.erase(pointerQueue_.begin(), pointerQueue_.begin() + static_cast<long>(consumed));

  size_t k = 0;
  std::map<Key, bool> seen;
  for (; k < keyQueue_.size(); ++k) {
    auto [key, down] = keyQueue_[k];
    // One event per key and frame. For A down, S down, A up, the third stays queued, and so does
    // whatever follows it, which keeps the order across keys.
    if (seen.count(key)) break;
    seen[key] = true;
    if (down) {
      input_.keyDown[key] = true;
      input_.keyHeld[key] = true;
    } else {
      input_.keyUp[key] = true;
      input_.keyHeld[key] = false;
    }
  }
  keyQueue_.erase(keyQueue_.begin(), keyQueue_.begin() + static_cast<long>(k));
}

}  // namespace engine
