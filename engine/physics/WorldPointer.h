// The player's finger in world units, and presses on colliders.
//
// A press is mapped through the main camera (without one: an orthographic view
// of half-height 5 centred on the origin) and tested against the colliders
// under it. The pressed collider is the one nearest the camera (smallest depth
// along the view; the later created on a tie); its object's enabled components
// get OnMouseDown, OnMouseDrag on each move while held, and OnMouseUp on release
// wherever it happens, then OnMouseUpAsButton when released over the same
// collider. Colliders on the "Ignore Raycast" layer or outside the camera's
// culling mask are never pressed. The world asks after the UI (priority 100;
// the UI takes presses at 0).
#pragma once

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class WorldPointer {
 public:
  static constexpr int kPriority = 100;

  static Vec2 ScreenToWorld(Vec2 screen);
  static Vec2 WorldToScreen(Vec2 world);
  // The primary pointer this frame, in world units.
  static Vec2 position();
  // The collider under a world point that a press there would take (null for none).
  static Collider2D* PickAt(Vec2 world);

  // Test helpers: pointer events at a world point through the real input queue.
  static void QueuePress(Vec2 world);
  static void QueueMove(Vec2 world);
  static void QueueRelease(Vec2 world);
  static void QueueTap(Vec2 world);  // press and release, handled in one frame
};

// The world's pointer target (registered by the physics world).
class ColliderPointer final : public PointerTarget {
 public:
  bool OnPointerPress(Vec2 screen) override;
  void OnPointerMove(Vec2 screen) override;
  void OnPointerRelease(Vec2 screen) override;
  Collider2D* pressed() const { return pressed_.get(); }

 private:
  Ref<Collider2D> pressed_;
};

}  // namespace engine
