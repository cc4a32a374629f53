// A wall block whose collider is a polygon (a rectangle or a right triangle) and whose
// sprite is one of the level location's three wall-block sprites.
#pragma once

#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/ObjectInGame.h"

class WallNonShadow : public ObjectInGame {
 public:
  // More outline points than any wall has; a record asking for more is broken.
  static constexpr int kMaxPoints = 256;

  bool isTriangle = false;
  int idWallBlock = 1;

  bool IsTriangle() const { return isTriangle; }
  void set_IsTriangle(bool v) { isTriangle = v; }

  void EnableCollision2D() override;
  void DisableCollision2D() override;
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;

  // The location's wall-block sprite: 1, 2, or the third for any other id.
  void ChangeColorLocation();
  // Authoring: path 0 from the sprite's size, as a rectangle or a right triangle with its
  // right angle at the lower left.
  void UpdateSizeCollider();
  void UpdateTriangleCollider();

  // "Bank", "Museum" or "Castle" for the level being played.
  static std::string LocationName();

 private:
  engine::SpriteRenderer* Sprite() const { return GetComponent<engine::SpriteRenderer>(); }
  engine::PolygonCollider2D* Polygon() const { return GetComponent<engine::PolygonCollider2D>(); }
};
