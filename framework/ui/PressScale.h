// The press animation the game's buttons share: from the resting scale toward the
// pressed scale in a straight line, on game time.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

namespace Zeph::Private {

// The routine name buttons start and stop it by.
inline constexpr const char* kStartClick = "StartClick";

// Ends at the first frame that begins with `time` reached, leaving rest × factor.
engine::Routine PressScale(engine::Transform* target, engine::Vec3 rest, float factor, float time);

}  // namespace Zeph::Private
