/*
 * Turns repeated overlap queries into enter and exit calls by comparing each result with the
 * remembered list inside_. With A and B remembered and B and C found, Step reports C as entered,
 * then A as left. Settle fills the same list without calling a handler.
 */
#include "game/objects/TriggerWatch.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"

std::vector<engine::Collider2D*> TriggerWatch::Overlapping(engine::Collider2D* trigger,
                                                           const engine::Transform* own) const {
  std::vector<engine::Collider2D*> found;
  // A missing, dead or switched-off trigger gives an empty result, which Step reads as everything
  // having left.
  if (!trigger || !trigger->IsAlive() || !trigger->isActiveAndEnabled()) return found;
  std::vector<engine::Collider2D*> all;
  engine::Physics2D::OverlapCollider(*trigger, engine::ContactFilter2D::NoFilter(), all);
  for (engine::Collider2D* c : all) {
    if (!c || c == trigger) continue;
    if (own && (&c->transform() == own || c->transform().IsChildOf(own))) continue;
    found.push_back(c);
  }
  return found;
}

void TriggerWatch::Settle(engine::Collider2D* trigger, const engine::Transform* own) {
  inside_.clear();
  for (engine::Collider2D* c : Overlapping(trigger, own)) inside_.push_back({c, c->attachedRigidbody(), c, true});
}

bool TriggerWatch::Inside(const engine::Collider2D& other) const {
  return std::any_of(inside_.begin(), inside_.end(), [&](const Entry& e) { return e.key == &other && e.collider; });
}

void TriggerWatch::Step(engine::Collider2D* trigger, const engine::Transform* own, const Enter& enter,
                        const Exit& exit) {
  for (Entry& e : inside_) e.seen = false;
  std::vector<engine::Ref<engine::Collider2D>> entered;
  for (engine::Collider2D* c : Overlapping(trigger, own)) {
    // The address alone is not enough: a new collider may be created where a destroyed one stood,
    // so the old entry must still hold a live collider to match.
    auto it = std::find_if(inside_.begin(), inside_.end(), [&](const Entry& e) { return e.key == c && e.collider; });
    if (it != inside_.end()) {
      it->seen = true;
      continue;
    }
    inside_.push_back({c, c->attachedRigidbody(), c, true});
    entered.emplace_back(c);
  }
  std::vector<Entry> left;
  for (auto it = inside_.begin(); it != inside_.end();) {
    if (it->seen && it->collider) {
      ++it;
      continue;
    }
    // Copied before the erase, because the exit handler still needs the body remembered at entry.
    left.push_back(*it);
    it = inside_.erase(it);
  }
  // Handlers may move, switch off or destroy things: the lists are settled first.
  for (auto& c : entered)
    if (c && enter) enter(*c);
  // Exits come after all entries, and the collider passed may be null.
  if (exit)
    for (Entry& e : left) exit(e.collider.get(), e.body.get());
}
