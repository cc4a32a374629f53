// Object layers: the 32 bits of a camera's culling mask and of the physics
// collision matrix, and the one check every setter of a layer makes.
#pragma once

namespace engine {

constexpr int kLayerCount = 32;

// True for 0 to kLayerCount - 1; otherwise logs "<where>: layer N is out of range (0-31)"
// and the caller keeps what it had.
bool ValidLayer(int layer, const char* where);

}  // namespace engine
