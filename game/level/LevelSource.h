// The readable source of a level (assets/levels/Lv_NNN.json), for designers:
//   {"level": {the level's own keys}, "objects": [{"kind": "PullBar", "x": 0.25, "y": -0.5,
//    "rotation": 270, ...only the record keys that differ from the kind's template}]}
// and the level document the level file holds, made from it and back.
#pragma once

#include <optional>
#include <string>

#include "game/level/JsonNode.h"

namespace LevelSource {

// A source rather than a level document.
bool IsSource(const JsonNode& j);
// The record a kind's template writes before any change: what the source leaves out.
// Empty (an object without keys) when the kind has no template.
const JsonNode& DefaultRecord(const std::string& kind);
// The level document of a source; nullopt (with the reason in `error`) when it is not one.
std::optional<JsonNode> ToDocument(const JsonNode& source, std::string* error);
// The source text of a level document, one object a line.
std::string Print(const JsonNode& document);

}  // namespace LevelSource
