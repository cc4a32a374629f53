// Enter and exit of colliders overlapping a trap's trigger, found by an overlap query
// each fixed step. Box2D makes no contacts between kinematic and static bodies (nor
// between two shapes without bodies), so a trap that stands still would never see a
// character carried by a kinematic body or a sliding wall; the query sees every pairing.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

class TriggerWatch {
 public:
  using Enter = std::function<void(engine::Collider2D& other)>;
  // The collider may be gone (destroyed or switched off); its body as it was when it entered.
  using Exit = std::function<void(engine::Collider2D* other, engine::Rigidbody2D* body)>;

  // Compares what overlaps `trigger` now with the last step. Colliders under `own` (the
  // trap's own parts) are left out. A switched-off trigger sees nothing, so all inside leave.
  void Step(engine::Collider2D* trigger, const engine::Transform* own, const Enter& enter, const Exit& exit = {});
  // What overlaps now is taken as already inside: the next steps report only newcomers.
  void Settle(engine::Collider2D* trigger, const engine::Transform* own);
  bool Inside(const engine::Collider2D& other) const;
  void Clear() { inside_.clear(); }

 private:
  struct Entry {
    engine::Ref<engine::Collider2D> collider;
    engine::Ref<engine::Rigidbody2D> body;
    const engine::Collider2D* key = nullptr;  // identity only, never read through
    bool seen = false;
  };
  std::vector<engine::Collider2D*> Overlapping(engine::Collider2D* trigger, const engine::Transform* own) const;
  std::vector<Entry> inside_;
};
