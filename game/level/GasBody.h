// A body of gas that machines push (the fan pulls gas toward itself). The fluids give
// their gas bodies this part; level objects find it on the object a query hit, so they
// never need the fluids themselves.
#pragma once

#include "engine/core/Math.h"

class IGasBody {
 public:
  virtual ~IGasBody() = default;
  // Pushes the gas along `direction` (a unit vector) scaled by `force`.
  virtual void AddForce(engine::Vec2 direction, float force) = 0;
};
