// Lazy lookups of a character's parts: each finds its part once and keeps it in the
// designer's reference.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace part_lookup {

// The part of that type on the same object as `self`.
template <class Part>
Part* FindPart(engine::Ref<Part>& ref, const engine::Component& self) {
  if (!ref) ref = self.GetComponent<Part>();
  return ref.get();
}

// A kind part found by narrowing the base's part of that role.
template <class Kind, class Part>
Kind* Narrow(engine::Ref<Kind>& ref, Part* part) {
  if (!ref) ref = dynamic_cast<Kind*>(part);
  return ref.get();
}

}  // namespace part_lookup
