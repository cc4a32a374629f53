/*
 * Turns a built level back into its JSON document and cuts a level text into the packed asset
 * form. SaveLevel works on the live scene: it moves two characters for a moment, collects the
 * objects' records and puts the characters back. AssetText gets its pieces from LevelHardData and
 * writes the outer JSON by hand, and WriteAsset stores that text. SaveLevel returns a node while
 * the packing half takes text, so the document has to become text in between.
 */
#include "game/level/LevelFile.h"

#include <iterator>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "game/level/LevelData.h"
#include "game/level/LevelHardData.h"

namespace {
std::string F(float v) { return JsonNode::FormatFloat(v); }
}  // namespace

const char* LevelFile::ConditionName(int condition) {
  // Both bounds are tested before indexing, so -1 and 6 give "Other", the same name as the valid
  // value 5.
  return condition >= 0 && condition < static_cast<int>(std::size(kConditionNames)) ? kConditionNames[condition]
                                                                                      : "Other";
}

JsonNode LevelFile::SaveLevel(LevelData& level) {
  // Put the walkers back where their records put them while the records are written.
  engine::SceneObject* hero = level.player.get();
  engine::Vec3 heroAt = hero ? hero->transform().position() : engine::Vec3{};
  if (hero) hero->transform().set_position(level.introEndPos);
  // The tag search runs only when the level has her walking along; otherwise she is neither moved
  // nor restored.
  engine::SceneObject* princess = level.goWithGirlFriend ? engine::FindWithTag("Princess") : nullptr;
  engine::Vec3 princessAt = princess ? princess->transform().position() : engine::Vec3{};
  if (princess) princess->transform().set_position(level.endPosPrincess);

  JsonNode doc = JsonNode::MakeObject();
  doc.Set("condition", ConditionName(static_cast<int>(level.condition)));
  doc.Set("target", JsonNode::FormatInt(level.target));
  doc.Set("ActiveRequired", JsonNode::FormatInt(level.activeRequired));
  doc.Set("speedMove", F(level.speedMove));
  doc.Set("directionMove", JsonNode::FormatInt(level.direction));
  doc.Set("sizeZoomInCamera", F(level.sizeZoomInCamera));
  doc.Set("offsetCamera", F(level.offsetCamera));
  doc.Set("isMagicMove", JsonNode::FormatBool(level.isMagicMove));
  doc.Set("goWithGirlFriend", JsonNode::FormatBool(level.goWithGirlFriend));
  doc.Set("hintNumber", JsonNode::FormatInt(static_cast<int>(level.hint_Data.size())));
  doc.Set("PosStartX", F(level.introBeginPos.x));
  doc.Set("PosStartY", F(level.introBeginPos.y));
  doc.Set("PosEndX", F(level.outroEndPos.x));
  doc.Set("PosEndY", F(level.outroEndPos.y));
  JsonNode data = JsonNode::MakeArray();
  for (ObjectInGame* o : level.ObjectInGames()) data.Add(o->SaveData());
  doc.Set("data", std::move(data));

  // Restored only after the data loop, so that every SaveData call runs with the record positions
  // in place.
  if (hero) hero->transform().set_position(heroAt);
  if (princess) princess->transform().set_position(princessAt);
  return doc;
}

std::string LevelFile::AssetText(const std::string& levelText) {
  LevelHardData asset;
  asset.InputData(levelText);
  JsonNode pieces = JsonNode::MakeArray();
  for (const std::string& p : asset.data) pieces.Add(JsonNode::MakeString(p));
  // One piece a line keeps the packed files readable in a diff.
  std::string out = "{\"data\": [\n";
  for (size_t i = 0; i < pieces.items().size(); ++i) {
    out += "  " + pieces.items()[i].ToString();
    // JSON allows no comma after the last piece. An empty level text gives no pieces, and the
    // array closes empty.
    out += i + 1 < pieces.items().size() ? ",\n" : "\n";
  }
  out += "], \"lengthPerString\": " + std::to_string(asset.lengthPerString) + "}\n";
  return out;
}

bool LevelFile::WriteAsset(const std::string& file, const std::string& levelText) {
  return engine::WriteFileAtomic(file, AssetText(levelText));
}
