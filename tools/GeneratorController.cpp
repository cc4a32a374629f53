/*
 * Drives the water-wheel demo. FixedUpdate turns the wheel's angular velocity into a battery
 * charge, sets the lamp's alpha and the LampLight's intensity from it, and averages the readings
 * for the two texts; LampLight passes its intensity on to the glow sprite in LateUpdate. Update
 * separately changes the spawner's speed through the type registry, so the spawner's class need
 * not be known here.
 */
#include "tools/GeneratorController.h"

#include <algorithm>
#include <cstdio>
#include <typeindex>

#include "engine/core/Input.h"
#include "engine/core/Registry.h"

namespace {
engine::ComponentType<LampLight> kLampLight("LampLight", [](auto& f) {
  f("intensity", &LampLight::intensity);
  f("glow", &LampLight::glow);
});
engine::ComponentType<GeneratorController> kGeneratorController("GeneratorController", [](auto& f) {
  f("hydrel", &GeneratorController::hydrel);
  f("lamp", &GeneratorController::lamp);
  f("point", &GeneratorController::point);
  f("_text", &GeneratorController::_text);
  f("_text2", &GeneratorController::_text2);
  f("currentLosesCoef", &GeneratorController::currentLosesCoef);
  f("relaxFrames", &GeneratorController::relaxFrames);
});

constexpr const char* kSpeedField = "Speed";

std::string Fixed(const char* format, float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, static_cast<double>(v));
  return buf;
}

// The field "Speed" of whatever component the demo was given, as the templates write it.
const engine::FieldInfo* SpeedField(engine::Component* c, void*& self) {
  if (!c) return nullptr;
  const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(std::type_index(typeid(*c)));
  const engine::TypeInfo* owner = nullptr;
  const engine::FieldInfo* field = info ? engine::TypeRegistry::Get().FindField(*info, kSpeedField, &owner) : nullptr;
  if (!field || !owner || !owner->castComponent) return nullptr;
  // The field may be declared in a base class, so the pointer is converted to the type that owns
  // it before the untyped accessors use it.
  self = owner->castComponent(c);
  return self ? field : nullptr;
}
}  // namespace

void LampLight::LateUpdate() {
  if (engine::SpriteRenderer* g = glow.get()) {
    engine::Color c = g->color;
    // Intensity 20 of 40 gives alpha 0.5; the sprite keeps its other colour channels.
    c.a = std::clamp(intensity / FullIntensity, 0.0f, 1.0f);
    g->color = c;
  }
}

bool GeneratorController::ReadSpeed(engine::Component* spawner, float& out) {
  void* self = nullptr;
  const engine::FieldInfo* f = SpeedField(spawner, self);
  if (!f) return false;
  engine::json j = f->write(self, engine::WriteContext{});
  // On failure out is left untouched, and a "Speed" field that is not a number counts as none.
  if (!j.is_number()) return false;
  out = j.get<float>();
  return true;
}

void GeneratorController::WriteSpeed(engine::Component* spawner, float value) {
  void* self = nullptr;
  const engine::FieldInfo* f = SpeedField(spawner, self);
  if (!f) return;
  engine::ReadContext ctx;
  f->read(self, engine::json(value), ctx);
}

void GeneratorController::Start() { rb = GetComponent<engine::Rigidbody2D>(); }

void GeneratorController::FixedUpdate() {
  engine::Rigidbody2D* body = rb.get();
  if (!body) return;
  float w = body->angularVelocity();
  battery += w / 360.0f;
  // The loss bounds the charge: at a steady 360 with the default 0.975, each step adds 1 and the
  // battery settles near 39, which gives a lamp alpha of about 0.39.
  battery *= currentLosesCoef;
  // The decay alone would only approach zero, so small remainders are cut off.
  if (battery < 0.1f) battery = 0;
  float a = std::clamp(battery * 0.01f, 0.0f, 1.0f);
  if (engine::SpriteRenderer* l = lamp.get()) {
    _c = l->color;
    _c.a = a;
    l->color = _c;
  }
  // Scaled more gently than the lamp: a charge of 100 fills the lamp, while the light needs about
  // 333.
  if (LampLight* light = point.get())
    light->intensity = LampLight::FullIntensity * std::clamp(battery * 0.003f, 0.0f, 1.0f);
  avgRpm += w / 6.28f;
  avgVolts += 110.0f * a;
  if (++_frames < relaxFrames) return;
  // With relaxFrames at 0 or below, every step passes the test above, and this keeps the divisor
  // at 1.
  float n = static_cast<float>(std::max(1, relaxFrames));
  if (engine::Text* t = _text.get()) t->text = "Volts \n" + Fixed("%05.2f", avgVolts / n);
  if (engine::Text* t = _text2.get()) t->text = "RPM \n " + Fixed("%.0f", avgRpm / n);
  avgVolts = avgRpm = 0;
  _frames = 0;
}

void GeneratorController::Update() {
  engine::Component* spawner = hydrel.get();
  if (!spawner || !ReadSpeed(spawner, _speed)) return;
  if (engine::Input::GetMouseButton(0)) _speed += SpeedStep;
  if (engine::Input::GetMouseButton(1)) _speed -= SpeedStep;
  // Written back even when no button is held, so a speed of 80 set elsewhere is brought down to
  // 60.
  _speed = std::clamp(_speed, MinSpeed, MaxSpeed);
  WriteSpeed(spawner, _speed);
}
