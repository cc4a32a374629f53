// A second way through the hero skins: a list of heroes and a strip of the chosen
// hero's skins with one buy button. The shop does not build it; it works wherever a
// screen sets it up (ShopHeroSkins::Initilized, then ShopHeroes::Initialized).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEffects.h"
#include "framework/ui/ButtonBase.h"
#include "framework/ui/RippleButton.h"

class ShopPanel;
class ShopHeroSkins;
class ShopHeroes;
struct HeroHardDataInfo;
struct SkinInfo;

class ShopHeroItem : public engine::Component {
 public:
  engine::Ref<ShopHeroes> heroes;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  engine::Ref<RippleButton> button;
  const HeroHardDataInfo* hardData = nullptr;  // an entry of the loaded catalogue

  void Initialized(ShopHeroes* owner, const HeroHardDataInfo* hero);
  void ButtonSelect();
  void OnDestroy() override;
};

class ShopHeroes : public engine::Component {
 public:
  engine::Ref<ShopHeroItem> itemSelect;
  std::vector<engine::Ref<ShopHeroItem>> listItems;
  engine::Ref<ShopPanel> shopPanel;
  engine::Ref<ShopHeroSkins> heroSkins;
  engine::TemplateRef item;
  engine::Ref<engine::Transform> contents;

  void Initialized(ShopPanel* panel, ShopHeroSkins* skins);
  void SelectCurrent();
  void SelectItem(ShopHeroItem* selected);
  // The chosen hero's figure takes `skin`.
  void UpdateSkin(const SkinInfo* skin);
};

class ShopHeroSkinItem : public engine::Component {
 public:
  engine::Ref<ShopHeroSkins> heroSkins;
  engine::Ref<ShopHeroes> heroes;
  engine::Ref<ButtonExplorer> btnSelect;
  engine::Ref<engine::Text> txtName;
  engine::Ref<engine::Image> imgIcon;
  engine::Ref<engine::SceneObject> goSelected;
  const SkinInfo* hardData = nullptr;

  void Initialized(ShopHeroSkins* owner, ShopHeroes* list);
  void UpdateUI(const SkinInfo* skin, bool selected);
  void Select();
  void OnDestroy() override;
};

class ShopHeroSkins : public engine::Component {
 public:
  static constexpr int StartItems = 3;

  engine::Ref<ShopHeroSkinItem> itemSelect;
  std::vector<engine::Ref<ShopHeroSkinItem>> listItems;
  engine::Ref<ShopHeroes> heroes;
  engine::Ref<ShopPanel> shopPanel;
  engine::Ref<RippleButton> btnBuy;
  engine::Ref<engine::Text> txtPrice;
  engine::Ref<engine::Transform> contentItem;
  engine::TemplateRef item;

  void Initilized(ShopPanel* panel, ShopHeroes* list);
  void UpdateUI();
  void SelectItem(ShopHeroSkinItem* selected);
  void UpdateButtonBuy();
  void ButtonBuy();
  void OnDestroy() override;

 private:
  ShopHeroSkinItem* NewItem();
  const HeroHardDataInfo* Hero() const;
};
