/*
 * Emits, moves and draws particles, and maps their settings to and from template JSON. Play resets
 * the cycle state, Update scales the frame time, and Simulate ages the living particles before it
 * emits new ones through EmitOne. playing_ covers the whole run including the fade-out, emitting_
 * only the time in which new particles may appear, and paused_ freezes both. When a run that does
 * not loop has emitted its last particle and all have died, Finish applies the stop action. Render
 * only reads the particles, working out size and colour over life from their age.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

ComponentType<ParticleSystem> kParticleSystem("ParticleSystem", &ParticleSystem::Reflect);

constexpr float kGravity = 9.81f;

// Write indexes these tables by enum value, so their order must match the enum declarations.
const char* const kSpaces[] = {"Local", "World"};
const char* const kStopActions[] = {"None", "Disable", "Destroy"};
const char* const kShapes[] = {"Cone", "Circle", "Sphere", "Box", "Edge"};

float R() { return Rand().Value(); }

}  // namespace

bool FieldCodec<ParticleSystemSimulationSpace>::Read(const json& j, ParticleSystemSimulationSpace& v, ReadContext&) {
  return ReadNamedEnum(j, v, kSpaces);
}
json FieldCodec<ParticleSystemSimulationSpace>::Write(ParticleSystemSimulationSpace v, const WriteContext&) {
  return kSpaces[static_cast<int>(v)];
}
bool FieldCodec<ParticleSystemStopAction>::Read(const json& j, ParticleSystemStopAction& v, ReadContext&) {
  return ReadNamedEnum(j, v, kStopActions);
}
json FieldCodec<ParticleSystemStopAction>::Write(ParticleSystemStopAction v, const WriteContext&) {
  return kStopActions[static_cast<int>(v)];
}
bool FieldCodec<ParticleSystemShapeType>::Read(const json& j, ParticleSystemShapeType& v, ReadContext&) {
  return ReadNamedEnum(j, v, kShapes);
}
json FieldCodec<ParticleSystemShapeType>::Write(ParticleSystemShapeType v, const WriteContext&) {
  return kShapes[static_cast<int>(v)];
}

// Any other form returns false and leaves v as it was.
bool FieldCodec<MinMaxCurve>::Read(const json& j, MinMaxCurve& v, ReadContext&) {
  if (j.is_number()) {
    v = MinMaxCurve(j.get<float>());
    return true;
  }
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    v = MinMaxCurve(j[0].get<float>(), j[1].get<float>());
    return true;
  }
  if (j.is_object() && j.contains("min") && j.contains("max") && j["min"].is_number() && j["max"].is_number()) {
    v = MinMaxCurve(j["min"].get<float>(), j["max"].get<float>());
    return true;
  }
  return false;
}

json FieldCodec<MinMaxCurve>::Write(const MinMaxCurve& v, const WriteContext&) {
  if (v.mode == MinMaxCurve::Mode::Constant) return v.constantMax;
  // A range is written as an array even if it was read from the min/max object form.
  return json::array({v.constantMin, v.constantMax});
}

bool FieldCodec<MinMaxGradient>::Read(const json& j, MinMaxGradient& v, ReadContext& ctx) {
  Color a, b;
  // The pair is tried first; if either entry fails to read as a colour, the whole value is tried
  // as a single one.
  if (j.is_array() && j.size() == 2 && FieldCodec<Color>::Read(j[0], a, ctx) && FieldCodec<Color>::Read(j[1], b, ctx)) {
    v = MinMaxGradient(a, b);
    return true;
  }
  if (FieldCodec<Color>::Read(j, a, ctx)) {
    v = MinMaxGradient(a);
    return true;
  }
  return false;
}

json FieldCodec<MinMaxGradient>::Write(const MinMaxGradient& v, const WriteContext& ctx) {
  if (v.mode == MinMaxGradient::Mode::Color) return FieldCodec<Color>::Write(v.colorMax, ctx);
  return json::array({FieldCodec<Color>::Write(v.colorMin, ctx), FieldCodec<Color>::Write(v.colorMax, ctx)});
}

void ParticleSystem::MainModule::Reflect(Fields<MainModule>& f) {
  f("duration", &MainModule::duration);
  f("loop", &MainModule::loop);
  f("startDelay", &MainModule::startDelay);
  f("startLifetime", &MainModule::startLifetime);
  f("startSpeed", &MainModule::startSpeed);
  f("startSize", &MainModule::startSize);
  f("startRotation", &MainModule::startRotation);
  f("startColor", &MainModule::startColor);
  f("gravityModifier", &MainModule::gravityModifier);
  f("simulationSpace", &MainModule::simulationSpace);
  f("simulationSpeed", &MainModule::simulationSpeed);
  f("useUnscaledTime", &MainModule::useUnscaledTime);
  f("playOnAwake", &MainModule::playOnAwake);
  f("maxParticles", &MainModule::maxParticles);
  f("stopAction", &MainModule::stopAction);
}
void ParticleSystem::Burst::Reflect(Fields<Burst>& f) {
  f("time", &Burst::time);
  f("count", &Burst::count);
  f("cycleCount", &Burst::cycleCount);
  f("repeatInterval", &Burst::repeatInterval);
  f("probability", &Burst::probability);
}
void ParticleSystem::EmissionModule::Reflect(Fields<EmissionModule>& f) {
  f("enabled", &EmissionModule::enabled);
  f("rateOverTime", &EmissionModule::rateOverTime);
  f("bursts", &EmissionModule::bursts);
}
void ParticleSystem::ShapeModule::Reflect(Fields<ShapeModule>& f) {
  f("enabled", &ShapeModule::enabled);
  f("shapeType", &ShapeModule::shapeType);
  f("radius", &ShapeModule::radius);
  f("radiusThickness", &ShapeModule::radiusThickness);
  f("angle", &ShapeModule::angle);
  f("arc", &ShapeModule::arc);
  f("scale", &ShapeModule::scale);
}
void ParticleSystem::SizeOverLifetimeModule::Reflect(Fields<SizeOverLifetimeModule>& f) {
  f("enabled", &SizeOverLifetimeModule::enabled);
  f("start", &SizeOverLifetimeModule::start);
  f("end", &SizeOverLifetimeModule::end);
}
void ParticleSystem::ColorOverLifetimeModule::Reflect(Fields<ColorOverLifetimeModule>& f) {
  f("enabled", &ColorOverLifetimeModule::enabled);
  f("start", &ColorOverLifetimeModule::start);
  f("end", &ColorOverLifetimeModule::end);
}
void ParticleSystem::RotationOverLifetimeModule::Reflect(Fields<RotationOverLifetimeModule>& f) {
  f("enabled", &RotationOverLifetimeModule::enabled);
  f("angularVelocity", &RotationOverLifetimeModule::angularVelocity);
}

// The strings are the keys templates use. Run state such as the particles and the cycle time is
// not listed, so it is not part of a template.
void ParticleSystem::Reflect(Fields<ParticleSystem>& f) {
  f.Base<Renderer>();
  f("main", &ParticleSystem::main);
  f("emission", &ParticleSystem::emission);
  f("shape", &ParticleSystem::shape);
  f("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
  f("colorOverLifetime", &ParticleSystem::colorOverLifetime);
  f("rotationOverLifetime", &ParticleSystem::rotationOverLifetime);
  f("sprite", &ParticleSystem::sprite);
}

// ---------------------------------------------------------------- control

void ParticleSystem::Play(bool withChildren) {
  // Children are handled before the early returns below, so they start even if this system is
  // already playing. Passing false keeps them from walking their own subtrees again.
  if (withChildren) {
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>())
      if (p != this) p->Play(false);
  }
  // Resuming keeps the cycle time, the remaining delay and the burst counts.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  cycle_ = 0;
  rateCarry_ = 0;
  // The delay is drawn once per Play; later loops do not wait again.
  delayLeft_ = std::max(0.0f, main.startDelay.Evaluate(R()));
  burstsDone_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  if (withChildren) {
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>())
      if (p != this) p->Stop(false, behavior);
  }
  // Update checks only paused_, so particles left alive by StopEmitting keep moving and ageing
  // until they die.
  playing_ = false;
  emitting_ = false;
  paused_ = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Pause(bool withChildren) {
  if (withChildren) {
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>())
      if (p != this) p->Pause(false);
  }
  paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
  if (withChildren) {
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>())
      if (p != this) p->Clear(false);
  }
  particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  // playing_ stays true through the start delay and gaps in emission, so a system with no
  // particles yet still counts as alive.
  if (playing_ || !particles_.empty()) return true;
  if (!withChildren) return false;
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    if (p != this && p->IsAlive(false)) return true;
  return false;
}

void ParticleSystem::Emit(int count) {
  // Works on a stopped system too; particles beyond the limit are dropped by EmitOne.
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (main.playOnAwake) {
    // Play would only resume a paused system and would ignore a playing one, so both flags are
    // cleared first to force a fresh start.
    playing_ = false;
    paused_ = false;
    particles_.clear();
    Play(false);
  }
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  playing_ = emitting_ = paused_ = false;
  particles_.clear();
}

void ParticleSystem::EmitOne() {
  // A negative limit counts as zero.
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  // Used as they are when the shape is off; box and edge change only the position and keep the
  // upward direction.
  Vec2 pos{}, dir{0, 1};
  if (shape.enabled) {
    // Thickness 0 always gives the full radius and 1 anything from the centre to the rim: radius
    // 2, thickness 0.5 and a draw of 0.5 give 1.5.
    float r = shape.radius * (1 - shape.radiusThickness * R());
    switch (shape.shapeType) {
      case ParticleSystemShapeType::Cone: {
        // The angle is measured from straight up, to either side: with angle 25 a draw of 1 gives
        // +25 degrees, a direction of about (-0.42, 0.91). The start point along the base is drawn
        // separately.
        float a = (R() * 2 - 1) * shape.angle * kDeg2Rad;
        dir = {-std::sin(a), std::cos(a)};
        pos = {(R() * 2 - 1) * r, 0};
        break;
      }
      case ParticleSystemShapeType::Circle:
      case ParticleSystemShapeType::Sphere: {
        // Angles run counter-clockwise from +x, so arc 180 covers the upper half and a draw of 0.5
        // points straight up.
        float a = R() * std::clamp(shape.arc, 0.0f, 360.0f) * kDeg2Rad;
        dir = {std::cos(a), std::sin(a)};
        pos = dir * r;
        break;
      }
      case ParticleSystemShapeType::Box:
        pos = {(R() - 0.5f) * shape.scale.x, (R() - 0.5f) * shape.scale.y};
        break;
      case ParticleSystemShapeType::Edge:
        pos = {(R() * 2 - 1) * shape.radius, 0};
        break;
    }
  }
  Particle p;
  float speed = main.startSpeed.Evaluate(R());
  Vec3 lp{pos.x, pos.y, 0};
  Vec3 lv{dir.x * speed, dir.y * speed, 0};
  // World particles are transformed once, at birth, and no longer follow the emitter. Local ones
  // stay relative to it and are transformed at each draw.
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform().TransformPoint(lp);
    p.velocity = transform().TransformDirection(lv);
  } else {
    p.position = lp;
    p.velocity = lv;
  }
  // The minimum keeps Render from dividing by zero when it computes the age.
  p.lifetime = std::max(0.001f, main.startLifetime.Evaluate(R()));
  p.life = p.lifetime;
  p.size = std::max(0.0f, main.startSize.Evaluate(R()));
  p.rotation = main.startRotation.Evaluate(R());
  // Fixed at birth, so switching the module on later affects only new particles.
  p.angularVelocity = rotationOverLifetime.enabled ? rotationOverLifetime.angularVelocity.Evaluate(R()) : 0;
  p.color = main.startColor.Evaluate(R());
  particles_.push_back(p);
}

// Simulate calls this as its last step, so nothing there runs after the object is switched off or
// destroyed.
void ParticleSystem::Finish() {
  playing_ = false;
  emitting_ = false;
  switch (main.stopAction) {
    case ParticleSystemStopAction::Disable: gameObject().SetActive(false); break;
    case ParticleSystemStopAction::Destroy: Destroy(&gameObject()); break;
    default: break;
  }
}

void ParticleSystem::Update() {
  if (paused_) return;
  // A negative speed counts as zero, and Simulate does nothing for a zero step.
  float dt = (main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * std::max(0.0f, main.simulationSpeed);
  Simulate(dt);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Particles first, so the newly emitted ones start where they are born.
  float g = -kGravity * main.gravityModifier * dt;
  for (Particle& p : particles_) {
    // Velocity changes before position: with gravity 1 and a step of 0.1, an upward speed of 5
    // drops to 4.019 and the particle rises 0.4019.
    p.velocity.y += g;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    p.life -= dt;
  }
  // Removing the dead before emission frees their places under maxParticles for this step's new
  // particles.
  std::erase_if(particles_, [](const Particle& p) { return p.life <= 0; });

  if (playing_ && emitting_) {
    float step = dt;
    // Only the rest of the step emits: a delay of 0.03 in a step of 0.05 leaves 0.02.
    if (delayLeft_ > 0) {
      float used = std::min(delayLeft_, step);
      delayLeft_ -= used;
      step -= used;
    }
    float duration = std::max(0.0001f, main.duration);
    // The step is cut at cycle ends: with duration 1, time 0.9 and a step of 0.25, chunks of 0.1
    // and 0.15 run, and a looping system ends at time 0.15.
    while (step > 0 && emitting_) {
      float chunk = std::min(step, duration - time_);
      float t1 = time_ + chunk;
      if (emission.enabled) {
        // The fraction carries over, so low rates work at any frame rate: rate 10 with chunks of
        // 0.016 adds 0.16 each, and the seventh reaches 1.12, emits one and keeps 0.12.
        rateCarry_ += std::max(0.0f, emission.rateOverTime.Evaluate(R())) * chunk;
        int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
        // The burst list can change size during play; resizing the counts keeps the index below in
        // range.
        if (burstsDone_.size() != emission.bursts.size()) burstsDone_.assign(emission.bursts.size(), 0);
        for (size_t i = 0; i < emission.bursts.size(); ++i) {
          const Burst& b = emission.bursts[i];
          int cycles = std::max(1, b.cycleCount);
          while (burstsDone_[i] < cycles) {
            // Time 0.5, interval 0.2 and three cycles fire at 0.5, 0.7 and 0.9.
            float at = b.time + static_cast<float>(burstsDone_[i]) * std::max(0.0001f, b.repeatInterval);
            // A cycle fires in the step that reaches its time (late ones at once).
            if (at >= t1) break;
            // Counted before the probability roll, so a failed roll uses up the cycle instead of
            // being tried again.
            ++burstsDone_[i];
            if (R() <= b.probability) Emit(static_cast<int>(std::lround(b.count.Evaluate(R()))));
          }
        }
      }
      time_ = t1;
      step -= chunk;
      // The tolerance absorbs rounding from adding up chunks.
      if (time_ >= duration - 1e-6f) {
        if (main.loop) {
          // rateCarry_ is kept, so the fraction of a particle owed carries into the next cycle.
          time_ = 0;
          ++cycle_;
          burstsDone_.assign(emission.bursts.size(), 0);
        } else {
          // playing_ stays true until the last particle dies, which is what lets Finish run below.
          emitting_ = false;
        }
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::Render(RenderContext& ctx) {
  if (particles_.empty()) return;
  if (!sprite) sprite = Sprite::Find("SoftCircle");
  if (!sprite->texture) return;
  const Texture* tex = sprite->texture.get();
  // The material is read once per draw; each particle copies the result and changes only the tint.
  Shading base = Shading::Prepare(drawMaterial(), Color::white(), tex);
  const Color matTint = base.tint;
  const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
  const Mat4& l2w = transform().localToWorldMatrix();
  // Local particles grow with the larger of the two scales, ignoring sign: (2, -3) gives 3.
  float scale = local ? std::max(std::fabs(transform().lossyScale().x), std::fabs(transform().lossyScale().y)) : 1.0f;
  const Rect& r = sprite->rect;
  // Same order as corners below: bottom-left, bottom-right, top-right, top-left, with texture rows
  // counted from the top.
  Vec2 uv[4] = {{r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}, {r.x, r.y}};
  // Size sets the height and the width follows the sprite: a 64 × 32 sprite is drawn twice as wide
  // as high.
  float aspect = r.height > 0 ? r.width / r.height : 1;
  for (const Particle& p : particles_) {
    // Runs from 0 at birth toward 1 at death.
    float age = 1 - p.life / p.lifetime;
    float size = p.size * scale * (sizeOverLifetime.enabled ? Mathf::Lerp(sizeOverLifetime.start, sizeOverLifetime.end, age) : 1);
    if (size <= 0) continue;
    Color c = p.color * (colorOverLifetime.enabled ? Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, age)
                                                   : Color::white());
    if (c.a <= 0) continue;
    Vec3 world = local ? l2w.MultiplyPoint(p.position) : p.position;
    Vec2 centre = ctx.worldToRaster(world);
    float hw = size * ctx.pixelsPerUnit * 0.5f * aspect, hh = size * ctx.pixelsPerUnit * 0.5f;
    // Raster y runs down, so a positive rotation turns the other way there.
    float a = -p.rotation * kDeg2Rad;
    // Half-axes of the rotated quad: at a rotation of 90 degrees ax points up the screen, a
    // counter-clockwise turn.
    Vec2 ax{std::cos(a) * hw, std::sin(a) * hw}, ay{-std::sin(a) * hh, std::cos(a) * hh};
    Vec2 corners[4] = {centre - ax + ay, centre + ax + ay, centre + ax - ay, centre - ax - ay};
    Shading sh = base;
    sh.tint = c * matTint;
    DrawQuad(ctx.target, corners, uv, tex, sh);
  }
}

}  // namespace engine
