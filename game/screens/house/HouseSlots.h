// The furniture slots of the player's house and the binding of the house catalogue to
// them. World objects only: this file stays clear of the UI headers (its prices are
// text meshes in the scene).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "framework/ui/GameObjectButton.h"
#include "game/screens/house/HouseQueries.h"

class ItemMyHouseNew;

// Binds the furniture catalogue to the house's slots.
class MyHouseContainer : public engine::Component {
 public:
  std::vector<engine::Ref<ItemMyHouseNew>> item;

  const std::vector<engine::Ref<ItemMyHouseNew>>& Item() const { return item; }
  void UpdateShop();
  void OnEnable() override { UpdateShop(); }
};

// One furniture slot of the house: the piece when owned, else its price and buy button.
class ItemMyHouseNew : public engine::Component {
 public:
  static constexpr float WonFocusDelay = 2.5f;

  engine::Ref<engine::TextMesh> costTxt;
  engine::Ref<engine::SceneObject> decor;
  engine::Ref<GameObjectButton> buttonBuy;
  engine::Ref<engine::ParticleSystem> particleUnlock;
  engine::Ref<engine::SpriteRenderer> renderer;
  int zone = 1;
  bool isActiveBuy = true;
  std::function<void()> UpdateAll;
  int idItem = -1;

  int Zone() const { return zone; }
  bool IsActiveBuy() const { return isActiveBuy; }
  int IdItem() const { return idItem; }

  void InitData(int id, int cost, std::function<void()> updateAll);
  void BuyDecor(int id, int cost);
  void StartExhibits(const EventKey::StartExhibits& data);
  void LoseItExhibits(const EventKey::LoseItExhibits& data);
  void UnlockExhibits(const EventKey::UnlockExhibits& data);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetButtonActive(bool on);
  Zeph::Subscriptions subs_;
};

