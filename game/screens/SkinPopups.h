// The popups that offer a skin: the gift announcement (taken by a rewarded video, or
// declined) and the gacha's skin prize (granted as it opens).
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <tuple>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEffects.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"

// (hero or pet id, skin id, is-hero)
using SkinOffer = std::tuple<int, int, bool>;

// Shows a hero's or a pet's skin on a UI skeleton with its resting animation; false
// (logged) when the catalogue has no such skin.
bool ShowSkinPreview(engine::SkeletonGraphic* graphic, int id, int skin, bool isHero);

class AnnouncePopup : public Popup {
 public:
  static constexpr float LightSpeed = 20.0f;
  static constexpr int LightLoops = 100;

  engine::Ref<engine::SkeletonGraphic> graphic;
  engine::Ref<RippleButton> buttonGetIt;  // carries an attention clip
  engine::Ref<RippleButton> buttonLoseIt;
  engine::Ref<engine::SceneObject> decorLight;
  engine::Tween rotateTween;
  std::function<void()> actionWhenFinish;  // runs whenever the popup hides
  int idMain = 0;
  int idSkin = 0;
  bool isHero = true;

  void InitData(const std::optional<SkinOffer>& tuple, std::function<void()> action);
  void WatchToGet();
  // The get button's attention clip plays while a video or the network is there.
  void CheckVideoToActive();
  void Hide(const std::any& data) override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HideNoData() { Hide({}); }
  int offer_ = 0;  // counts offers, so a late video reward grants the skin it was for once
  int granted_ = 0;
  bool taken_ = false;
};

class GachaSkinPopup : public Popup {
 public:
  engine::Ref<engine::SkeletonGraphic> graphic;
  engine::Ref<RippleButton> buttonEquip;
  engine::Ref<RippleButton> buttonLater;
  engine::Ref<engine::SceneObject> decorLight;
  engine::Tween rotateTween;
  std::function<void()> actionWhenFinish;
  int idMain = 0;
  int idSkin = 0;

  // Grants the hero skin of the tuple and shows it.
  void InitData(const std::optional<SkinOffer>& tuple, std::function<void()> action);
  void Equip();
  void Hide(const std::any& data) override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HideNoData() { Hide({}); }
  bool equipped_ = false;
};
