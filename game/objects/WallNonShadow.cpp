/*
 * Gives a wall block its look and its polygon outline, and turns both to and from a saved record.
 * Loading sets the sprite's size first, then path 0 of the collider, either from the recorded
 * points or, when there are too few, from that size, and last picks the sprite for the current
 * location. Size and outline live in the sprite and collider components, not in fields here, so
 * saving reads them back from there.
 */
#include "game/objects/WallNonShadow.h"

#include <vector>

#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "framework/Logs.h"
#include "game/level/Backdrops.h"
#include "game/level/LevelManager.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"

namespace {
std::string F(float v) { return JsonNode::FormatFloat(v); }
}  // namespace

void WallNonShadow::EnableCollision2D() { Logs::LogError("not implemented"); }
void WallNonShadow::DisableCollision2D() { Logs::LogError("not implemented"); }

std::string WallNonShadow::LocationName() {
  if (LevelManager::Initialized()) return LevelManager::Instance()->LocationLevel();
  // Without a manager (authoring, tests) the same rule from the saved level.
  return LocationBGName(TowerBackground::LocationFor(SaverData::Level()));
}

void WallNonShadow::ChangeColorLocation() {
  engine::SpriteRenderer* sprite = Sprite();
  if (!sprite) return;
  LocationEnvironment* env = ResourcesData::Instance()->Location();
  if (!env) return;  // the loader has logged; the wall keeps its template sprite
  std::string where = LocationName();
  // Gives back a copy of one of three names; a location other than Bank or Museum gets the castle
  // one. The id is matched the same way below: 3, 0 and 7 all take the third set.
  auto pick = [&](const std::string& bank, const std::string& museum, const std::string& castle) {
    if (where == "Bank") return bank;
    if (where == "Museum") return museum;
    return castle;
  };
  std::string name;
  if (idWallBlock == 1) name = pick(env->wallBlock1Bank, env->wallBlock1Museum, env->wallBlock1Castle);
  else if (idWallBlock == 2) name = pick(env->wallBlock2Bank, env->wallBlock2Museum, env->wallBlock2Castle);
  else name = pick(env->wallBlock3Bank, env->wallBlock3Museum, env->wallBlock3Castle);
  if (name.empty()) {
    Logs::LogError("Wall '" + gameObject().name() + "': the location " + where + " has no wall block " +
                   std::to_string(idWallBlock));
    // Leaving here keeps the sprite the wall already has.
    return;
  }
  sprite->sprite = engine::Sprite::Find(name);
}

void WallNonShadow::UpdateSizeCollider() {
  engine::SpriteRenderer* sprite = Sprite();
  engine::PolygonCollider2D* poly = Polygon();
  if (!sprite || !poly) return;
  float w = sprite->size.x, h = sprite->size.y;
  // Corners run clockwise from the upper right, centred on the object's origin: a 4 by 2 sprite
  // gives (2,1), (2,-1), (-2,-1), (-2,1).
  poly->SetPath(0, {{w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}, {-w / 2, h / 2}});
}

void WallNonShadow::UpdateTriangleCollider() {
  engine::SpriteRenderer* sprite = Sprite();
  engine::PolygonCollider2D* poly = Polygon();
  if (!sprite || !poly) return;
  float w = sprite->size.x, h = sprite->size.y;
  // A 4 by 2 sprite gives (-2,-1), (2,-1), (-2,1), so the slope falls from the upper left to the
  // lower right.
  poly->SetPath(0, {{-w / 2, -h / 2}, {w / 2, -h / 2}, {-w / 2, h / 2}});
}

JsonNode WallNonShadow::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  engine::PolygonCollider2D* poly = Polygon();
  // Without a polygon the path is empty and elementCount is saved as 0, which LoadData answers
  // with the sprite-shaped outline.
  std::vector<engine::Vec2> path = poly ? poly->GetPath(0) : std::vector<engine::Vec2>{};
  r.Set("elementCount", JsonNode::FormatInt(static_cast<int>(path.size())));
  for (size_t i = 0; i < path.size(); ++i) {
    r.Set("pathPosX" + std::to_string(i), F(path[i].x));
    r.Set("pathPosY" + std::to_string(i), F(path[i].y));
  }
  engine::Vec2 size = Sprite() ? Sprite()->size : engine::Vec2{};
  r.Set("spriteX", F(size.x));
  r.Set("spriteY", F(size.y));
  return r;
}

void WallNonShadow::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  // Has to come before the outline, because both fallback shapes are computed from this size.
  if (engine::SpriteRenderer* sprite = Sprite()) sprite->size = {r["spriteX"].AsFloat(), r["spriteY"].AsFloat()};
  int count = r["elementCount"].AsInt();
  if (count > kMaxPoints) {
    Logs::LogError("Wall '" + gameObject().name() + "' asks for " + std::to_string(count) + " outline points; keeping " +
                   std::to_string(kMaxPoints));
    // A record asking for 300 points keeps points 0 to 255, which also bounds the vector allocated
    // below.
    count = kMaxPoints;
  }
  if (count < 3) {
    // No outline to stand on: the wall takes its sprite's shape rather than none.
    Logs::LogError("Wall '" + gameObject().name() + "' has " + std::to_string(count < 0 ? 0 : count) +
                   " outline points; it takes its sprite's outline");
    // The flag must hold its final value by now, since it alone decides the fallback shape.
    if (isTriangle) UpdateTriangleCollider();
    else UpdateSizeCollider();
  } else if (engine::PolygonCollider2D* poly = Polygon()) {
    std::vector<engine::Vec2> path(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
      path[static_cast<size_t>(i)] = {r["pathPosX" + std::to_string(i)].AsFloat(),
                                      r["pathPosY" + std::to_string(i)].AsFloat()};
    poly->SetPath(0, std::move(path));
  }
  ChangeColorLocation();
}

static engine::ComponentType<WallNonShadow> kWallNonShadow("WallNonShadow", [](auto& f) {
  f.template Base<ObjectInGame>();
  f.template Property<bool>(
      "isTriangle", [](const WallNonShadow& w) { return w.IsTriangle(); },
      [](WallNonShadow& w, const bool& v) { w.set_IsTriangle(v); });
  f("idWallBlock", &WallNonShadow::idWallBlock);
});
