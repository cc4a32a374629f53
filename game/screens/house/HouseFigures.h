// The figures of the player's house: wanderers that drop a coin or two when tapped,
// the tutorial figure, the thief (caught after a rewarded video for a bounty) with its
// popup, and the visitor brought by the visit panel.
#pragma once

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/io/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEffects.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"

class ThiefMyHouse;

// Spawns and directs the figures of one house; each enable of the house is one visit.
class CharactersMyHouse : public engine::Component {
 public:
  static constexpr float ThiefSpeed = 1.7f;
  static constexpr float VisitorSpeed = 1.5f;
  static inline const engine::Vec3 TutorialPos{-11, -0.4f, 0};

  engine::Vec2 size{1, 1};
  engine::Ref<engine::SceneObject> posMin;
  engine::Ref<engine::SceneObject> posMax;
  engine::Ref<engine::Transform> content;
  engine::TemplateRef charBase;
  engine::TemplateRef charTut;
  engine::TemplateRef visitorBase;
  engine::TemplateRef thiefBase;
  engine::TemplateRef thiefTut;
  engine::Ref<engine::SceneObject> visitorGO;
  engine::Ref<engine::SceneObject> thiefGO;
  engine::Ref<engine::SceneObject> charTutsGO;
  engine::Tween tweenMoveThief;

  void SpawnCharacters();
  void SortingLayer();
  void SpawnThiefTut();
  void RandomTimeHasThief();
  void CheckHasThief();
  void SpawnThief();
  void MoveThief();
  void ActiveCharTut(bool isActive);
  void SpawnVisitor(const EventKey::VisitHouse& data);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override { SpawnCharacters(); }

 private:
  engine::SceneObject* Place(const engine::TemplateRef& base, engine::Vec3 localPos);
  float MinX() const;
  float MaxX() const;
  engine::Tween visitorWalk_;
  Zeph::Subscriptions subs_;
};

// A wanderer: walks one way for ever, wrapping round at the ends.
class CharacterMoveMyHouse : public engine::Component {
 public:
  static constexpr float PauseTime = 2.0f;

  engine::Ref<engine::SkeletonAnimation> anim;
  engine::Vec3 minPos;
  engine::Vec3 maxPos;
  bool isRight = true;
  engine::Tween t;
  engine::Tween t1;
  bool isStarted = false;
  bool isDie = false;
  std::string skinName;
  int speedMove = 1;

  void MoveRandom();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnMouseDown() override;

 private:
  void ApplySkin();
};

// The first visits' figure: tapped once for a bounty, then gone for good.
class CharacterTutorialsTap : public engine::Component {
 public:
  bool isDie = false;
  engine::Ref<engine::SkeletonAnimation> anim;

  void OnMouseDown() override;
};

class ThiefMyHouse : public engine::Component {
 public:
  static constexpr float CaughtTime = 1.0f;

  bool isDie = false;
  engine::Tween tweenMove;
  engine::Ref<engine::SkeletonAnimation> anim;
  bool isThiefTuts = false;

  engine::Tween& TweenMove() { return tweenMove; }
  void ThiefBounty();
  void LoseItThief();
  // The thief whose popup is open: a catch or a loss is this one's alone.
  static ThiefMyHouse* Tapped() { return tapped_.get(); }

  void Start() override;
  void OnMouseDown() override;

 private:
  bool paid_ = false;
  Zeph::Subscriptions subs_;
  static inline engine::Ref<ThiefMyHouse> tapped_;
};

class ThiefFoundPopup : public Popup {
 public:
  engine::Ref<RippleButton> buttonGetIt;
  engine::Ref<RippleButton> buttonClose;

  void ButtonGetIt();
  void ButtonClose();

  void Start() override;
};

// Offers a visitor for a video; nothing in the game opens it yet.
class VisitHousePanel : public Panel {
 public:
  static constexpr int Reward = 200;
  static constexpr float WalkTime = 3.0f;

  engine::Ref<RippleButton> buttonAccept;
  engine::Ref<RippleButton> buttonNothanks;
  engine::Ref<engine::Transform> endPoint;
  engine::Ref<engine::SceneObject> corvin;
  engine::Ref<engine::SkeletonGraphic> visitor;
  engine::Ref<engine::SceneObject> bubbleTalk;
  engine::Vec3 normalPosVisitor;
  std::string skin = "Skin2";

  void WatchToGet();
  void ButtonNothanks();
  void CheckVideoToActive();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayAccept(bool on);
  // Its own tweens only: the panel leaves every other tween of the game alone.
  engine::Tween bubble_;
  engine::Tween walk_;
  bool rewarded_ = false;
};
