// Small level objects: the sword lying in a level, wood that burns away, decorations,
// tutorial texts and gifts.
#pragma once

#include <memory>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "game/level/CharacterTargets.h"
#include "game/level/ObjectInGame.h"

// Taken by a character on contact; otherwise, falling, it strikes what it meets; fire
// makes it vanish.
class Weapon : public ObjectInGame, public IObjectTarget, public ICollision, public IBurn {
 public:
  int attackPoint = 1;
  std::vector<std::shared_ptr<engine::Sprite>> sprHero;
  engine::Ref<engine::SpriteRenderer> spr;
  bool canPlaySound = true;

  int AttackPoint() const { return attackPoint; }

  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}

  ObjectType GetObjectType() override { return ObjectType::Sword; }
  engine::Transform& GetTransform() override { return transform(); }
  void HaveHadTarget(CharacterBase*) override {}
  void ResetTarget() override {}
  void OnCollision() override;
  void OnBurn() override;
  // Authoring: the sword's sprite is the first on its object or below.
  void Reset();
};

// Burns away half a second after fire first reaches it, showing a pooled flame per burn.
class Wood : public ObjectInGame, public IBurn {
 public:
  engine::TemplateRef _particle;
  engine::Tween tweenDestroy;

  void Start() override;
  void OnDestroy() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  void OnBurn() override;
};

// A decoration sprite; its record keeps its drawing order.
class DecorObjectIngame : public ObjectInGame {
 public:
  void EnableCollision2D() override;
  void DisableCollision2D() override;
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
};

// No behaviour and no keys of its own; its template gives its look.
class SpecialGift : public ObjectInGame {
 public:
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
};

// A tutorial text placed in a level.
class TutObjectInGame : public ObjectInGame {
 public:
  void EnableCollision2D() override;
  void DisableCollision2D() override;
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
};
