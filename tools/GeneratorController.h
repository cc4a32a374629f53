// The water-wheel demo of the fluid spawner: the water turns a wheel, the wheel charges a
// battery, the battery lights a lamp, and the readings show volts and turns per minute;
// the mouse buttons speed the water up or slow it down.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

// A light for the demo: its intensity shows as the glow sprite's strength.
class LampLight : public engine::Component {
 public:
  static constexpr float FullIntensity = 40;

  float intensity = 0;
  engine::Ref<engine::SpriteRenderer> glow;

  void LateUpdate() override;
};

class GeneratorController : public engine::Component {
 public:
  static constexpr float SpeedStep = 0.1f;
  static constexpr float MinSpeed = 1, MaxSpeed = 60;

  engine::Ref<engine::Rigidbody2D> rb;  // the wheel's, on the same object
  // The fluid spawner (its "Speed" field is what the buttons change); may be absent.
  engine::Ref<engine::Component> hydrel;
  engine::Ref<engine::SpriteRenderer> lamp;
  engine::Ref<LampLight> point;
  engine::Ref<engine::Text> _text, _text2;
  float battery = 0;
  float currentLosesCoef = 0.975f;
  engine::Color _c = engine::Color::white();
  float _speed = 0;
  int relaxFrames = 30;
  int _frames = 0;
  float avgVolts = 0, avgRpm = 0;
  std::string glow;  // unused

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  // The spawner's speed, through its designer field; false when there is none.
  static bool ReadSpeed(engine::Component* spawner, float& out);
  static void WriteSpeed(engine::Component* spawner, float value);
};
