/*
 * Works out the numbers that depend on the selected pet and on the device's screen. No result is
 * kept here: each call asks for the pet or the screen size again.
 */
#include "game/state/Constants.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/services/Device.h"
#include "game/state/SaverData.h"

int Constants::TimePerHeartAfterEffect() {
  // Whole seconds written out: 900 × 0.85 computed in floating point rounds up to 766.
  switch (SaverData::CurrentPetSelect()) {
    case 1: return 720;
    case 4: return 765;
    default: return TimePerHeart;
  }
}

float Constants::CoinBonus() {
  switch (SaverData::CurrentPetSelect()) {
    case 0: return 1.3f;
    case 2: return 1.2f;
    case 4: return 1.25f;
    default: return 1.0f;
  }
}

float Constants::DeviceDiagonalSizeInInches() {
  float dpi = engine::Device::dpi();
  // Without a usable density the size is 0, which IsTablet then counts as not large.
  if (dpi <= 0) return 0;
  float w = static_cast<float>(engine::Device::screenWidth()) / dpi;
  float h = static_cast<float>(engine::Device::screenHeight()) / dpi;
  return std::sqrt(w * w + h * h);
}

bool Constants::IsTablet() {
  float w = static_cast<float>(engine::Device::screenWidth());
  float h = static_cast<float>(engine::Device::screenHeight());
  // Dividing by the shorter side keeps the ratio at 1 or more in portrait and landscape alike:
  // 1536 by 2048 at 264 dpi gives 1.33 and about 9.7 inches, a tablet.
  float shorter = std::min(w, h);
  float ratio = shorter > 0 ? std::max(w, h) / shorter : 0;
  bool squarish = ratio < 1.5f;
  bool large = DeviceDiagonalSizeInInches() > 6.5f;
  return squarish && large;
}

static engine::ComponentType<Config> kConfig("Config", [](auto& f) {
  f("GrayScale", &Config::GrayScale);
  f("Fast", &Config::Fast);
});
