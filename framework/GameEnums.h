// The level's goal objects and what happened to them, shared by the event
// payloads and level play.
#pragma once

enum class Condition { Princess = 0, Enemy = 1, Chest = 2, Coin = 3, Hero = 4, Other = 5 };

enum class Interactive { Destroy = 0, Rescure = 1 };
