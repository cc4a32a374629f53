// The shop's skin cards and pages: hero skins in rows of three, bought with coins,
// claimed by a rewarded video, granted (premium) or put in use; pet skins granted or
// put in use. Each card shows its skin on a live figure.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEffects.h"
#include "framework/ui/RippleButton.h"

// Shows a skin on a UI figure playing `anim` (the skeleton's `fallbackAnim` when it has no
// such animation). A missing skeleton or skin is logged and leaves the figure empty or in
// its default look; false when there is no figure to show.
bool ShowSkinFigure(engine::SkeletonGraphic* figure, const std::string& skeleton, const std::string& skinKey,
                    const std::string& anim, const std::string& fallbackAnim);

class ShopItemHero : public engine::Component {
 public:
  static constexpr const char* PreviewAnim = "Idle_noSword";
  static constexpr const char* Chosen = "CHOSEN";
  static constexpr const char* EquipText = "EQUIP";
  static constexpr const char* Claim = "CLAIM";

  engine::Ref<engine::SceneObject> frameSelect;
  engine::Ref<engine::SkeletonGraphic> anim;
  engine::Ref<engine::Text> name, description, cost, equip;
  engine::Ref<RippleButton> buyButton;
  engine::Ref<engine::Image> iconButton;
  engine::Ref<engine::SceneObject> coin;
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::SceneObject> bgShine;
  engine::Ref<engine::SceneObject> Choose1, Choose2;
  engine::Ref<engine::SceneObject> video;
  engine::Ref<engine::SceneObject> particle;
  std::function<void()> UpdateAll;

  int idHero = -1;
  int idSkin = -1;

  void InitDataHero(int idHero, int idSkin, std::function<void()> updateAll);
  void BuySkin(int indexHero, int indexSkin, int cost);
  void WatchToGet(int idHero, int idSkin);
  void Equip(int indexHero, int indexSkin);

 private:
  void Refresh();
};

// One row of three hero cards.
class ItemGroupSkin : public engine::Component {
 public:
  std::vector<engine::Ref<ShopItemHero>> listSkin;
};

class ShopHeroContainer : public engine::Component {
 public:
  static constexpr int RowSize = 3;

  engine::TemplateRef item;
  engine::TemplateRef itemGroup;
  engine::Ref<engine::Transform> container;
  std::vector<engine::Ref<ShopItemHero>> items;

  void UpdateShop();
  void OnEnable() override;
};

class ShopItemPet : public engine::Component {
 public:
  static constexpr const char* InEffect = "In effect";
  static constexpr const char* EquipText = "Equip";
  static constexpr const char* Summoning = "Summoning";
  static constexpr const char* UnknownEffect = "Unknown effect";

  engine::Ref<engine::SceneObject> frameSelect;
  engine::Ref<engine::SkeletonGraphic> anim;
  engine::Ref<engine::Image> icon;  // shown in place of the figure when the pet has none
  engine::Ref<engine::Text> name, description, cost;
  engine::Ref<RippleButton> buyButton;
  engine::Ref<engine::SceneObject> coin;
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> glory;
  std::function<void()> UpdateAll;

  int idPet = -1;
  int idSkin = -1;

  // The description with a line break at each backslash.
  static std::string Lines(const std::string& description);

  void InitDataPet(int idPet, int idSkin, std::function<void()> updateAll);
  void Equip(int idPet, int idSkin);
};

class ShopPetContainer : public engine::Component {
 public:
  engine::TemplateRef item;
  engine::Ref<engine::Transform> container;

  void UpdateShop();
  void OnEnable() override;
};

// Marks the pet in use.
class ShowIconPet : public engine::Component {
 public:
  engine::Ref<engine::Image> img;
  int idPet = 0;
  void OnEnable() override;
};
