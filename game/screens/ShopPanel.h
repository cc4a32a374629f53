// The shop: tab pages of hero and pet skins, a large figure of the hero in the skin in
// use, and Back to the home screen.
#pragma once

#include <any>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEffects.h"
#include "framework/Subscriptions.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"
#include "game/screens/ShopBrowser.h"

class ShopPanel : public Panel {
 public:
  engine::Ref<RippleButton> btnBack;
  engine::Ref<ShopHeroes> heroes;         // the second browser, when a template has one
  engine::Ref<ShopHeroSkins> heroSkins;
  engine::Ref<engine::SkeletonGraphic> skeletonG;
  engine::Ref<engine::Transform> corvin;
  std::vector<engine::Ref<RippleButton>> headers;
  std::vector<engine::Ref<engine::SceneObject>> contents;
  std::vector<engine::Ref<engine::Image>> buttonHeader;
  engine::Ref<engine::SceneObject> effect;

  void Show(const std::any& data, bool isDuplicated) override;
  void SelectPage(int index);
  void changeSkin();
  void ButtonBack();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Zeph::Subscriptions subs_;
};
