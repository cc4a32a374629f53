// What a level object takes from the level's location: the location's name and the
// choice among a location's three looks ("Bank", then "Museum", the castle for any other).
#pragma once

#include <string>

#include "game/objects/WallNonShadow.h"
#include "game/state/Catalogues.h"
#include "game/state/ResourcesData.h"

namespace LocationLook {

inline std::string Name() { return WallNonShadow::LocationName(); }

// The location bank; null (logged by the loader) when the catalogue is missing.
inline LocationEnvironment* Bank() { return ResourcesData::Instance()->Location(); }

template <class T>
const T& Pick(const std::string& where, const T& bank, const T& museum, const T& castle) {
  if (where == "Bank") return bank;
  if (where == "Museum") return museum;
  return castle;
}

}  // namespace LocationLook
