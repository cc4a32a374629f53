// The physics layers level play names: the layer of the bars' block colliders, which
// only the pins' blocked test looks for.
#pragma once

namespace LevelLayers {

constexpr int ForBarCollision = 8;
constexpr const char* ForBarCollisionName = "ForBarCollision";

// The mask of the block-collider layer.
int ForBarCollisionMask();
// Block colliders touch nothing in the running world: bodies rest on a bar's main
// collider, and the casts find the block collider anyway. Cheap to call again.
void KeepBlockCollidersApart();

}  // namespace LevelLayers
