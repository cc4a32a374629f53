// The level's treasure: the chest (opened by the hero, broken by fire, striking when it
// falls steeply), piles of gold (taken by a character, lost when burnt) and a coin pile
// that scatters its coins. At the winning end the treasure flies to the hero.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "game/level/CharacterTargets.h"
#include "game/level/ObjectInGame.h"

class Chest : public ObjectInGame, public IObjectTarget, public IChest, public IBurn, public ICollision {
 public:
  bool isBroken = false;
  bool isOpen = false;
  engine::Ref<engine::Transform> oldParent;
  engine::Ref<engine::ClipAnimation> anim;
  engine::Ref<engine::SceneObject> dinamond;
  engine::Ref<engine::SpriteRenderer> furniture;
  engine::Ref<engine::SceneObject> maskBurn;
  std::vector<int> listLevel;
  std::vector<engine::Vec3> listPos;
  std::vector<std::shared_ptr<engine::Sprite>> listSprite;
  engine::Tween t;

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  void OpenChest() override;
  void OnBurn() override;
  void OnCollision() override {}
  void BrokenChest();
  // Moving at 0.1 or more within 30 degrees of straight down.
  bool IsDown() const;

  ObjectType GetObjectType() override { return ObjectType::Chest; }
  engine::Transform& GetTransform() override { return transform(); }
  void HaveHadTarget(CharacterBase*) override {}
  void ResetTarget() override {}

 private:
  void OnEffectEndGame(const EventKey::EffectEndGame& e);
  void HomeDiamond(engine::Ref<engine::SceneObject> player);
  void DiamondArrived();
  engine::Tween move_;
  bool arrived_ = false;
  Zeph::Subscriptions subs_;
};

// A pile of gold; no level record of its own (it lies inside a coin pile or a template).
class ObjectPileOfGold : public engine::Component, public IObjectTarget, public IBurn {
 public:
  engine::Ref<engine::SceneObject> particle;
  engine::Tween t;

  void Start() override;
  void OnDestroy() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;

  void OnBurn() override;
  ObjectType GetObjectType() override { return ObjectType::Coin; }
  engine::Transform& GetTransform() override { return transform(); }
  void HaveHadTarget(CharacterBase*) override {}
  void ResetTarget() override {}

 private:
  void OnEffectEndGame(const EventKey::EffectEndGame& e);
  void Touch(const engine::Collision2D& collision);
  bool refused_ = false;
  Zeph::Subscriptions subs_;
};

// Scatters its children (the coins) at random inside its area when loaded.
class CoinPile : public ObjectInGame {
 public:
  engine::Vec2 size{1, 1};
  int number = 0;

  void EnableCollision2D() override;
  void DisableCollision2D() override;
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
};
