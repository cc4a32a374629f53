// Game-wide numbers, the pet bonuses, the tablet test, the control materials and
// the tag names that contact code compares against.
#pragma once

#include <cstdint>
#include <string>
#include <typeindex>

#include "framework/Singleton.h"

class Constants {
 public:
  Constants() = delete;

  static constexpr int MaxLives = 5;
  static constexpr int TimePerHeart = 900;
  static constexpr int64_t TimeImmuneHeart = 900;

  static inline float TimeDelayFinishLevel = 0.5f;
  static inline int CoinPerLevel = 30;
  static inline int MaximumLevel = 500;
  static inline int TimeCountHolidayPack = 43200;

  // Seconds to refill one heart with the pet selected now: 720 (pet 1), 765 (pet 4), else 900.
  static int TimePerHeartAfterEffect();
  // Coin multiplier of the selected pet: 1.3 (pet 0), 1.2 (pet 2), 1.25 (pet 4), else 1.
  static float CoinBonus();
  static float DeviceDiagonalSizeInInches();
  // A squarish screen (sides below 1.5 : 1) larger than 6.5 inches.
  static bool IsTablet();
};

// The two looks of a control: `Fast` when active, `GrayScale` when locked. Both name a
// material kind of the renderer ("Sprite", "GrayScale", ...), set with the scene.
class Config : public Zeph::SingletonBindAlive<Config> {
 public:
  std::string GrayScale = "GrayScale";
  std::string Fast = "Sprite";

  const std::string& GetMatActive(bool isActive) const { return isActive ? Fast : GrayScale; }
};

// Tag names of the physics scene's objects.
class GameTag {
 public:
  static constexpr const char* DynamicParticle = "DynamicParticle";
  static constexpr const char* Water = "Water";
  static constexpr const char* Magma = "Magma";
  static constexpr const char* Freeze = "Freeze";
  static constexpr const char* Gas = "Gas";
  static constexpr const char* Stone = "Stone";
  static constexpr const char* Gold = "Gold";
  static constexpr const char* Player = "Player";
  static constexpr const char* Ground = "Ground";
  static constexpr const char* Coin = "Coin";
  static constexpr const char* Bug = "Bug";
  static constexpr const char* BarBell = "BarBell";
  static constexpr const char* Golbin = "Golbin";
  static constexpr const char* GolbinArcher = "GolbinArcher";
  static constexpr const char* Sword = "Sword";
  static constexpr const char* Arrow = "Arrow";
  static constexpr const char* Bar = "Bar";
  static constexpr const char* Chest = "Chest";
};

// Editor aid: names the class whose constants an integer channel field offers. No effect in play.
class ConstantFieldAttribute {
 public:
  explicit ConstantFieldAttribute(std::type_index type_) : type(type_) {}
  std::type_index type;
};
