// The fluid package's event: listeners take two scene objects, called in the order added.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/SceneObject.h"

namespace Hydrel {

using HydrelEvents = engine::Event<engine::SceneObject*, engine::SceneObject*>;

}  // namespace Hydrel
