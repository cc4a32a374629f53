// The skeleton a figure shows: its data by name, skin, starting animation, the posed
// skeleton and its animation state. Shared by the scene's SkeletonAnimation and the
// UI's skeleton graphic, which add it to their own component and register its fields
// with ReflectSkeletonFields.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Registry.h"

namespace engine {

class SkeletonHost : public IHasSkeletonDataAsset {
 public:
  // Designer fields.
  SkeletonDataAsset skeletonDataAsset;  // "hero" for assets/skeletons/hero.json
  std::string initialSkinName;          // "" for the default skin
  std::string startingAnimation;        // played on track 0 when initialised ("" for none)
  bool startingLoop = true;
  float timeScale = 1;
  bool unscaledTime = false;
  Color color = Color::white();  // the whole figure's tint at start

  template <class T>
  static void ReflectSkeletonFields(Fields<T>& f) {
    f("skeletonDataAsset", static_cast<SkeletonDataAsset T::*>(&SkeletonHost::skeletonDataAsset));
    f("initialSkinName", static_cast<std::string T::*>(&SkeletonHost::initialSkinName));
    f("startingAnimation", static_cast<std::string T::*>(&SkeletonHost::startingAnimation));
    f("startingLoop", static_cast<bool T::*>(&SkeletonHost::startingLoop));
    f("timeScale", static_cast<float T::*>(&SkeletonHost::timeScale));
    f("unscaledTime", static_cast<bool T::*>(&SkeletonHost::unscaledTime));
    f("color", static_cast<Color T::*>(&SkeletonHost::color));
  }

  Skeleton& skeleton() { return skeleton_; }
  const Skeleton& skeleton() const { return skeleton_; }
  AnimationState& animationState() { return state_; }
  const SkeletonData* skeletonData() const { return skeleton_.Data(); }
  // Has skeleton data to show.
  bool valid() const { return skeleton_.Data() != nullptr; }
  bool initialized() const { return initialized_; }

  // Every visible part, back to front, in the owner's local space.
  std::vector<SkeletonPart> CurrentPose() const { return skeleton_.CurrentPose(); }

  SkeletonDataAsset GetSkeletonDataAsset() const override { return skeletonDataAsset; }

 protected:
  // (Re)builds the skeleton from `skeletonDataAsset`: initial skin, tint and starting
  // animation. Without `overwrite` an initialised skeleton stays as it is. The state
  // and skeleton objects stay the same, so listeners added to the state survive.
  bool InitializeSkeleton(bool overwrite, Object* owner, const std::string& where);
  // Advances the animations by `delta` seconds (times timeScale) and poses the skeleton.
  void AdvanceSkeleton(float delta);

 private:
  Skeleton skeleton_;
  AnimationState state_;
  bool initialized_ = false;
  std::string triedName_;  // a missing asset is reported once per name
};

}  // namespace engine
