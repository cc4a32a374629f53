// Makes the canvas scaler on its object match the screen height on tablets and the
// screen width elsewhere.
#pragma once

#include "engine/core/Component.h"

class ChangeMarchTarget : public engine::Component {
 public:
  void Start() override;
};
