// The meta-game's screens that the panel manager opens for level play and for the
// story check, gathered for the code that names them together: the player's house and
// the exhibit offer (house/), the rating popup (RateMe). The story panel and the world
// map live in story/ and worldmap/.
#pragma once

#include "game/level/screens/MetaScreens.h"
#include "game/screens/RateMe.h"
#include "game/screens/house/DecorHouse.h"
#include "game/screens/house/MyHousePanel.h"
