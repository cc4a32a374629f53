// Sliders: a fixed track and a moving part that carries one or more bars. Each tap sends
// the moving part to the other end; on its way its bars push the bodies in front of them
// and its near-vertical bars thicken. A slider that counts reports, at each tap, whether
// the end it now heads for is its activating end. `SubSliderBar` is a touch proxy on the
// bars. The spiked slider shares all of it (SliderBarBase) and adds its spike and wall.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/level/Bar.h"
#include "game/level/ObjectInGame.h"

class SubSliderBar;
class SliderBar;

// What the plain and the spiked slider have in common: fields, tap, move, push, sizes
// and the slider keys of their records.
class SliderBarBase : public ObjectInGame, public HintObject {
 public:
  enum class Status { Begin = 0, End = 1 };

  // The moving part lies this much behind the track.
  static constexpr float kDepth = -1;
  static constexpr float kPartDepth = 0.5f;
  // Each bar casts this far ahead of itself.
  static constexpr float kPushReach = 0.15f;
  static constexpr float kPushThickness = 0.05f;
  // Bodies lighter than this get the plain push.
  static constexpr float kLightMass = 0.5f;
  static constexpr float kPushForce = 5;
  // A heavy body on a grippy material raises the push for the rest of it.
  static constexpr float kGripFriction = 2;
  static constexpr float kGripFactor = 100;
  // More bars than any slider has; a record asking for more is broken.
  static constexpr int kMaxBars = 64;

  bool isLock = false;
  Status status = Status::Begin;
  engine::Vec2 offset{1, 1};
  engine::Ref<engine::Transform> subSliderBar;
  engine::Ref<engine::SpriteRenderer> sprRenderer;
  engine::Ref<engine::CapsuleCollider2D> capsuleCollider;
  std::vector<engine::Ref<SubSliderBar>> barCollider;
  Status statusActive = Status::End;
  std::vector<engine::Ref<engine::Transform>> pointMove;
  std::vector<engine::Ref<Bar>> bar;
  engine::Vec2 sizeSlider{1, 1};
  float angleSubBar = 0;
  float speedMove = 5;
  float timeMove = 0.75f;
  bool isUseSpeed = false;
  std::vector<float> anglePerBar;
  std::vector<engine::Vec2> sizeBar;
  engine::TemplateRef barPrefab;
  engine::Tween curTween;

  void Start() override;
  void OnMouseDown() override { Tap(); }

  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
  // A hint step moves the slider even when it is locked, and plays no sound.
  void OnActiveHint() override;

  // A press on the slider or on one of its proxies.
  void Tap();
  void MoveToOtherPosition();
  void CheckMove(bool isLog, float multiple);
  void UpdateSize(engine::Vec2 size);
  // Bars, list padding, end markers and the moving part's pose.
  void Refresh();

  Status StatusActive() const { return statusActive; }
  void Lock(bool value) { isLock = value; }
  // A slider is never blocked.
  bool CheckBlockByRaycast() const { return false; }

  static const char* StatusName(Status s) { return s == Status::Begin ? "Begin" : "End"; }

 protected:
  // The slider keys of a record, up to the sizes (the spiked slider loads its spike and
  // wall in between), and the sizes applied last.
  void LoadSliderKeys(const JsonNode& r);
  void ApplySizes();
  void PadLists();

 private:
  bool AddBar(int index, const JsonNode& r);
};

class SliderBar : public SliderBarBase {};

// A touch proxy on a slider's bar: a press on its collider runs the slider's tap.
class SubSliderBar : public engine::Component {
 public:
  engine::Ref<SliderBar> sliderBar;
  engine::Ref<engine::Rigidbody2D> rb2D;
  std::function<void()> actionWhenTouch;

  void OnMouseDown() override;
  // Replaces the touch action.
  void AssignAction(std::function<void()> newAction) { actionWhenTouch = std::move(newAction); }
  void Initialized(SliderBar* slider);
  engine::Rigidbody2D* Rigidbody() const { return rb2D.get(); }
};

template <>
struct engine::FieldCodec<SliderBarBase::Status> {
  static bool Read(const json& j, SliderBarBase::Status& v, ReadContext& ctx);
  static json Write(SliderBarBase::Status v, const WriteContext&);
};
