// Dresses a pet figure (in the scene or on a screen) in the selected pet and skin, runs
// its idle/transformation cycle and shows its emotion when tapped; the resting pet that
// sits beside a wall of each level; and the empty pet marker.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEffects.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"

class PetLoader : public engine::Component, public engine::IPointerClickHandler {
 public:
  enum class StatePet { Idle = 0, Touched = 1, Transform = 2 };

  // The pet that floats above the others' place on screens and sits higher in a level.
  static constexpr int kFairyPet = 4;
  static constexpr float kFairyRaise = 200;
  // Where the skin's effect sits on the figure.
  static constexpr engine::Vec3 kEffectOffset{0, 0.7f, 0};

  engine::Ref<engine::SkeletonAnimation> skeletonA;
  engine::Ref<engine::SkeletonGraphic> skeletonG;
  engine::Ref<engine::Renderer> mesh;
  engine::Ref<engine::SceneObject> cry;
  engine::Ref<engine::Image> cryImg;
  float timeCry = 0.2f;
  engine::Ref<engine::ParticleSystem> particle;
  std::string idleAnim, transformAnim;
  float timeIdle = 3, timeTranslate = 2;
  float scale = 1;
  float baseScale = 1;
  engine::Vec3 normalPos, fairyPosG;
  StatePet state = StatePet::Idle;
  float timer = 0;

  void Awake() override;
  void OnEnable() override { Dressing(); }
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnMouseDown() override;
  void OnPointerClick(engine::PointerEventData& e) override;

  void Dressing();
  void ChangeState(StatePet next);
  void TurnOffMask(bool on);
  // Hides the figure and shows the emotion for `timeCry` seconds.
  void Tap();
  // Authoring: the first figure parts found on the object or below it.
  void Reset();

  engine::SceneObject* Effect() const { return effect_.get(); }
  bool IsUI() const;

 private:
  void PlayOnEach(const std::string& anim);
  void ShowEmotion(bool on);
  bool baseScaleKnown_ = false;
  engine::Ref<engine::SceneObject> effect_;
  engine::Tween cryTween_;
  Zeph::Subscriptions subs_;
};

// The resting companion of a level: placed beside a wall near the middle or on a wall
// top at each level start, hidden when a screen closes back to the scene.
class PetControllerStay : public engine::Component {
 public:
  static constexpr float kFloorY = -3.58f;
  static constexpr float kFallbackX = -5;
  static constexpr float kFairyLift = 0.5f;

  engine::Ref<engine::Renderer> mesh;
  int _groundLayer = 0;

  void Start() override;
  void EnableMesh(bool on);
  void StartLevel();
  void HideOnTurnOff() { EnableMesh(false); }

  // Where the pet sits: wall contact points a (from the left) and b (from the right),
  // the perch tops, and the selected pet.
  static engine::Vec2 ChoosePlace(float a, float b, const std::vector<engine::Vec2>& tops, int petId);

 private:
  Zeph::Subscriptions subs_;
};

// A marker on pet figures; it does nothing.
class PetInfo : public engine::Component {};
