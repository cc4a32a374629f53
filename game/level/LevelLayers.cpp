#include "game/level/LevelLayers.h"

#include "engine/core/Template.h"
#include "engine/physics/Physics2D.h"

namespace {

// Named when the library loads, before any template asks for the layer by name.
const bool kNamed = [] {
  engine::Layers::Set(LevelLayers::ForBarCollision, LevelLayers::ForBarCollisionName);
  return true;
}();

}  // namespace

namespace LevelLayers {

int ForBarCollisionMask() {
  (void)kNamed;
  return 1 << ForBarCollision;
}

void KeepBlockCollidersApart() {
  if (engine::Physics2D::GetLayerCollisionMask(ForBarCollision) != 0)
    engine::Physics2D::SetLayerCollisionMask(ForBarCollision, 0);
}

}  // namespace LevelLayers
