// A row of hearts with the time to the next refilled heart. It follows the heart timer
// while enabled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class LifeRemainInfor : public engine::Component {
 public:
  static constexpr const char* RefillFormat = "+1 <sprite=0> in: {0:D2}:{1:D2}:{2:D2}";

  std::string remainHeart = "Heart";               // the full heart; each slot's own sprite is the empty one
  std::vector<engine::Ref<engine::Image>> hearts;  // in display order
  engine::Ref<engine::Text> timeRemainText;
  int32_t liveCount = 0;  // the heart count last shown

  // Shows the stored hearts.
  void UpdateUI();
  void OnTick(float seconds);
  void OnCountdownComplete();

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
};
