// The fixed architecture of a level besides the polygon blocks: box walls and floors
// that pass a touch to whatever meets them, flat shadow strips, a set of wall blocks laid
// out from one record, and the editor's wall-building aid.
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/io/Resources.h"
#include "game/level/ObjectInGame.h"

class Wall : public ObjectInGame {
 public:
  engine::Ref<engine::SpriteRenderer> renderer;
  engine::Ref<engine::BoxCollider2D> box;
  bool isFloor = false;

  bool IsFloor() const { return isFloor; }

  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  // The location's wall colour.
  void ChangeColorLocation();
  // The box takes the sprite's size.
  void UpdateScale();
  // Authoring: stretches the wall between two points.
  void UpdateSize(engine::Vec2 from, engine::Vec2 to);
  // Authoring: takes its sprite and box from its own object.
  void Reset();

 private:
  engine::SpriteRenderer* Sprite() const;
  engine::BoxCollider2D* Box() const;
};

// A flat strip in the location's shadow or highlight colour.
class WallShadow : public ObjectInGame {
 public:
  bool colorHighlight = false;

  void EnableCollision2D() override;
  void DisableCollision2D() override;
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
  void ChangeColorLocation();

 private:
  engine::SpriteRenderer* Sprite() const { return GetComponent<engine::SpriteRenderer>(); }
};

// A set of box walls (its children) laid out from one record.
class WayMove : public ObjectInGame {
 public:
  void EnableCollision2D() override;
  void DisableCollision2D() override;
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
};

// Editor aid: collects points and builds walls between consecutive ones.
class WallCreation : public engine::Component {
 public:
  engine::TemplateRef Wall;
  engine::TemplateRef Corner;
  engine::Ref<engine::Transform> container;
  engine::Ref<engine::Transform> pointChild;
  std::vector<engine::Vec2> Vector2s;

  void AddPoint();
  void UpdatePoint();
  void ClearOldPoint();
  void ClearAll();
  void Creation();

 private:
  void BuildWall();
};
