/*
 * Hands the layer tables to the engine while kNamed is initialised, and offers the mask and
 * collision setting of the bars' block layer.
 */
#include "game/level/LevelLayers.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"

namespace {

// Named when the library loads, before any template asks for a layer by name.
const bool kNamed = [] {
  // Both tables are constexpr, so they are ready even this early in start-up.
  LevelLayers::NameLayers();
  LevelLayers::NameSortingLayers();
  return true;
}();

}  // namespace

namespace LevelLayers {

void NameLayers() {
  for (const NamedLayer& l : kTable) engine::Layers::Set(l.layer, l.name);
}

void NameSortingLayers() {
  engine::SortingLayer::SetLayers(std::vector<std::string>(std::begin(kSortingLayers), std::end(kSortingLayers)));
}

int ForBarCollisionMask() {
  (void)kNamed;
  // Layer 8 gives 1 << 8, which is 256.
  return Mask(ForBarCollision);
}

void KeepBlockCollidersApart() {
  if (engine::Physics2D::GetLayerCollisionMask(ForBarCollision) != 0)
    engine::Physics2D::SetLayerCollisionMask(ForBarCollision, 0);
}

}  // namespace LevelLayers
