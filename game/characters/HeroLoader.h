// Dresses a hero figure (in a level or on a screen) in the skin the player selected,
// and gives it that skin's in-level effect.
#pragma once

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEffects.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"

class HeroLoader : public engine::Component {
 public:
  engine::Ref<engine::SkeletonAnimation> skeletonA;
  engine::Ref<engine::SkeletonGraphic> skeletonG;

  // Where the skin's effect sits on the figure.
  static constexpr float kEffectHeight = 0.5f;

  void UpdateSkeletonA(const std::string& skinName);
  void UpdateSkeletonG(const std::string& skinName);
  // Puts on the selected skin and its effect.
  void Apply();
  engine::SceneObject* Effect() const { return effect_.get(); }

  void OnEnable() override { Apply(); }
  void Start() override;
  // Authoring: the first skeletons found on the object or below it.
  void Reset();

 private:
  void OnChangeSkin() { Apply(); }
  engine::Ref<engine::SceneObject> effect_;
  Zeph::Subscriptions subs_;
};
