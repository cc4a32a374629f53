// The living backdrop behind the home screen: three endless parallax layers over a
// still background, the hero figure, the car that honks when tapped and the
// girlfriend whose look follows the player's progress. It answers events only.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"

class HomeBackground : public engine::Component {
 public:
  static constexpr const char* TemplatePath = "Home/HomeBackdrop";
  static constexpr const char* ContentKey = "HomeBackdrop";

  engine::Ref<engine::SceneObject> Corvin;
  engine::Ref<engine::SceneObject> Layer1;
  engine::Ref<engine::SceneObject> Layer2;
  engine::Ref<engine::SceneObject> Layer3;
  engine::Ref<engine::SceneObject> staticBG;
  float speedLayer1 = 0.2f;
  float speedLayer2 = 0.4f;
  float speedLayer3 = 0.8f;
  engine::Vec3 endMoveLayer1;
  engine::Vec3 endMoveLayer2;
  engine::Vec3 endMoveLayer3;
  engine::Tween layer1;
  engine::Tween layer2;
  engine::Tween layer3;

  // Builds the backdrop into every home scene.
  static void Register();

  void MoveLayer1();
  void MoveLayer2();
  void MoveLayer3();
  void Clear();
  void ShowHome();
  void TurnOn(const EventKey::TurnOn& data);
  void EndStory(const EventKey::EndStory& data);
  void CheckShowVisitHome();

  void Awake() override;
  void Start() override;

 private:
  void MoveLayer(engine::SceneObject* layer, float speed, engine::Vec3 end, engine::Tween& tween, void (HomeBackground::*again)());
  void ShowAll(bool on);
  Zeph::Subscriptions subs_;
};

class CarHome : public engine::Component {
 public:
  static constexpr int Lights = 4;

  std::vector<engine::Ref<engine::SceneObject>> lightCar;
  bool ignoreCarHorn = false;

  void Start() override;
  void OnMouseDown() override;
  void OnMouseUp() override;

 private:
  void OnTurnOn() { ignoreCarHorn = true; }
  void OnTurnOff() { ignoreCarHorn = false; }
  void ShowLights(bool on);
  Zeph::Subscriptions subs_;
};

class GirlFriendHome : public engine::Component {
 public:
  static constexpr float KissTime = 1.1f;
  static constexpr float IdleTime = 3.0f;

  engine::Ref<engine::SkeletonAnimation> girlFriend;
  engine::Vec3 scaleGF{0.5f, 0.5f, 0.5f};
  std::string idleAnim;
  std::string kissAnim;

  void CheckAndActiveGirl();
  void GirlKiss();
  void PlayIdle();
  void PlayKiss();
  void UpdateSkeletonA(const std::string& skin);

  void OnEnable() override { CheckAndActiveGirl(); }
  void OnDisable() override { kiss_.Kill(); }

 private:
  // The one running kiss cycle: a new enable replaces it, a disable ends it.
  engine::Tween kiss_;
};

// Marks the home's gift spot; it does nothing by itself.
class GiftInHome : public engine::Component {};
