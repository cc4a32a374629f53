// Player input: the primary pointer (mouse or finger) and keys. Platform
// loops and tests queue events; the runtime applies them at the start of a frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key { None, Escape, Space, A, S, D, F1, F12, Return, Backspace, Tab, Left, Right, Up, Down, Other };

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  Vec2 position;  // screen pixels, origin bottom-left
};

// Something that can take a press (UI first, then colliders). Returns true
// when it captures the press; the capturer receives its moves and release.
class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  virtual bool OnPointerPress(Vec2 screen) = 0;
  virtual void OnPointerMove(Vec2 screen) = 0;
  virtual void OnPointerRelease(Vec2 screen) = 0;
};

class Input {
 public:
  // State for this frame.
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static Vec2 mousePosition();
  static bool GetKeyDown(Key k);
  static bool GetKey(Key k);
  static bool GetKeyUp(Key k);
  static std::string inputString();  // text typed this frame

  // Queue events for the next frame.
  static void QueuePointer(PointerPhase phase, Vec2 screen);
  static void QueueKey(Key k, bool down);
  static void QueueText(const std::string& text);

  // Convenience for tests: a press and release at one point across two frames' queues.
  static void QueueTap(Vec2 screen);

  // Targets are asked in order of priority (lower first) when a press begins.
  static void AddPointerTarget(PointerTarget* target, int priority);
  static void RemovePointerTarget(PointerTarget* target);
};

}  // namespace engine
