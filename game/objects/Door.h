// Doors and the plates that work them: a door trigger's plate makes its door slide open
// or shut; a spike trigger's plate lets its row of spikes fall; the vertical door is the
// level's exit and lifts itself away when the level is won.
#pragma once

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "game/level/ObjectInGame.h"

class Spike;

// A door whose collider and sprite width run to zero (open) or to its full width (shut).
class Door : public ObjectInGame {
 public:
  bool stillOpen = true;
  float speedClose = 5;
  engine::Ref<engine::BoxCollider2D> boxCollider;
  engine::Ref<engine::SpriteRenderer> sprRenderer;
  engine::Ref<engine::SpriteRenderer> subSpr;
  engine::Vec2 sizeDoor{1, 1};

  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;

  void ActiveDoor();
  void SetGravityScale(float gravity);
  // Sprite and collider take `size`; the collider spans from the origin to `size`.
  void UpdateSize(engine::Vec2 size);
  // Authoring: the door drawn open or shut at its full size, and its top strip.
  void RefreshLayout();

  // The door's own record keys, shared with the door-trigger records.
  void WriteKeys(JsonNode& r) const;
  void ReadKeys(const JsonNode& r);

 private:
  engine::Routine ActiveDoorCoroutine();
};

// The plate of a door trigger: fires once when struck or touched.
class TriggerDoor : public engine::Component, public ICollision, public IHit, public ICollision2D {
 public:
  engine::Ref<Door> door;
  engine::Ref<engine::BoxCollider2D> boxCollider;
  engine::Ref<engine::ClipAnimation> anim;

  void Start() override;
  void OnCollision() override;
  void OnHit() override;
  void EnableCollision2D() override;
  void DisableCollision2D() override;

 private:
  void Fire();
};

// The plate of a spike trigger: fires once, letting its spikes fall.
class TriggerSpike : public engine::Component, public ICollision2D, public ICollision, public IHit {
 public:
  engine::Ref<Spike> spike;
  engine::Ref<engine::BoxCollider2D> boxCollider;
  engine::Ref<engine::ClipAnimation> anim;

  void Start() override;
  void EnableCollision2D() override;
  void DisableCollision2D() override;
  void OnCollision() override;
  void OnHit() override;

 private:
  void Fire();
};

// Level records of door triggers; the template decides whether its door opens or shuts.
class TriggerDoorOpen : public ObjectInGameTrigger {
 public:
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
};
class TriggerDoorClose : public ObjectInGameTrigger {
 public:
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
};

// Level record of a spike trigger: the archon is the row of spikes.
class TriggerSpikeParent : public ObjectInGameTrigger {
 public:
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
};

// The level's exit door, drawn in the location's look.
class DoorVertical : public ObjectInGame {
 public:
  engine::Vec3 normalSize{1, 1, 1};

  void Start() override;
  void OnDestroy() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;

  void StartNewLevel();
  void EndGame(const EventKey::EndGame& e);
  void ChangeColorLocation();
  // Authoring: the collider takes the sprite's size.
  void UpdateSizeBox();

 private:
  engine::SpriteRenderer* Sprite() const { return GetComponent<engine::SpriteRenderer>(); }
  Zeph::Subscriptions subs_;
};
