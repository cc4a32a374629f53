// A pair of portals: a character or a sword whose body enters either one is moved to the
// centre of the other, keeping its velocity, and is not moved again until half a second
// after it has left a portal.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/ObjectInGame.h"
#include "game/objects/TriggerWatch.h"

class Portal : public ObjectInGame {
 public:
  engine::Ref<engine::Collider2D> Portal1;
  engine::Ref<engine::Collider2D> Portal2;
  std::vector<engine::Ref<engine::Rigidbody2D>> objectJustChange;
  std::vector<std::string> tagTarget;

  // Seconds (unscaled) after leaving before a body may be moved again.
  static constexpr float kLockOut = 0.5f;

  void Start() override;
  void FixedUpdate() override;
  void EnableCollision2D() override;
  void DisableCollision2D() override;
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;

  // Tags, an empty lock-out list and the first two colliders among the object and its children.
  void SetUp();
  void OnEnter(engine::Collider2D& other);
  void OnLeave(engine::Rigidbody2D* body);
  bool JustChanged(const engine::Rigidbody2D* body) const;

 private:
  TriggerWatch watch1_, watch2_;
};
