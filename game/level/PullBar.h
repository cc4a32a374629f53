// Pins: the level objects the player removes. A pin slides out along its own axis when
// it is tapped, or dragged the way it slides, unless a bar still in place lies across
// its path; then it lurches to the obstacle and stays. A pulled pin counts toward the
// level's activations, may make the hero immune, and tells whoever waits on it.
// Also the inert pin shape and the marker pin templates put on their parts.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/PoolManager.h"
#include "game/level/ObjectInGame.h"

class PullBar : public ObjectInGame, public HintObject {
 public:
  enum class Status { Idle = 0, Move = 1, MoveBack = 2 };

  // A release that moved at most this far is a tap, whatever the direction.
  static constexpr float kTapDistance = 0.5f;
  static constexpr float kSlideDistance = 5;
  static constexpr float kSlideTime = 0.5f;
  static constexpr float kLurchTime = 0.5f;
  static constexpr float kTintTime = 0.05f;
  static constexpr float kEffectLifetime = 1;
  // Pins lie this much nearer the camera than the objects at z 0.
  static constexpr float kDepth = -2;

  std::vector<std::function<void()>> actionWhenPull;
  bool WasOut = false;
  engine::Vec2 touchLast;
  Status status = Status::Idle;
  Zeph::PoolTemplate effectImpact;
  engine::Color colorimpact = engine::Color::red();
  int layerBlock = 0;
  engine::Vec2 sizeBar{1, 1};
  engine::Ref<engine::CapsuleCollider2D> capsuleCollider;
  engine::Ref<engine::SceneObject> subPullBar;
  engine::Ref<engine::SpriteRenderer> renderer;
  bool isThick = false;
  bool immuneActive = false;
  bool selected = false;
  engine::Vec3 curScale{1, 1, 1};
  // The sprite's rest pose, kept in the pin's own frame so that a release while the pin
  // slides or after it is out puts the sprite back on the pin, not where the pin was.
  engine::Vec3 curPos;
  engine::Quat curRotation;
  engine::Tween moveTween;

  void Start() override;
  void FixedUpdate() override;
  void OnMouseDown() override;
  void OnMouseUp() override;

  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
  // A hint step pulls the pin without the release test and without the sound.
  void OnActiveHint() override { MoveOut(); }

  void MoveOut();
  // True when a bar still in place lies across the path; the sprite then lurches to it.
  bool CheckBlock();
  void UpdateSize(engine::Vec2 size);
  void AssignAction(std::function<void()> a);
  void UnAssignAction();

  // What the tap and drag tests decide for a release `d` away from the press.
  static bool IsTap(engine::Vec2 d) { return d.magnitude() <= kTapDistance; }
  bool IsWrongWay(engine::Vec2 d) const;

 private:
  void Lurch(engine::Vec2 point);
  void Impact(engine::Vec2 point);
  engine::Transform* SpriteTransform() const;
};

// A pin's shape without a pin's behaviour; it shrinks to nothing when loaded.
class PullBar2 : public ObjectInGame {
 public:
  void EnableCollision2D() override;
  void DisableCollision2D() override;
  void LoadData(const std::string& data) override;
};

// A marker that pin templates may carry on their parts.
class SubPullBar : public engine::Component {};

// On a pin's part that has colliders of its own (its bar, its block collider): a press
// there reaches the collider's own object, so it is handed on to the pin.
class PullBarTouch : public engine::Component {
 public:
  void OnMouseDown() override;
  void OnMouseUp() override;

 private:
  PullBar* Pin() const;
};

template <>
struct engine::FieldCodec<PullBar::Status> {
  static bool Read(const json& j, PullBar::Status& v, ReadContext& ctx);
  static json Write(PullBar::Status v, const WriteContext&);
};
