// A row of spikes: whatever body enters them and can take a blow gets one. A row may
// stand still, hang until a spike plate lets it fall, or ride on a spiked slider.
#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/ObjectInGame.h"

class Spike : public ObjectInGame {
 public:
  float sizeX = 1;
  engine::Ref<engine::BoxCollider2D> boxCollider;
  engine::Ref<engine::BoxCollider2D> subBox;
  engine::Ref<engine::SpriteRenderer> sprRenderer;

  void Awake() override { ObjectInGame::Awake(); }
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;

  // Only with a body of their own; otherwise nothing.
  void SetGravityScale(float gravity);
  // Lets the row fall (when it has a body) and reports the activation either way.
  void SetDefaultGravityScale();
  // The harmful box takes the sprite's size, the second box its width.
  void UpdateSizeBox();
};
