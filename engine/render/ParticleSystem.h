// Particle effects: emitted over time and in bursts, moved in game time, drawn as sprites.
//
// In this 2D engine the main direction of emission is the transform's up (+y): a cone
// sprays upward within `angle` degrees, a circle or sphere sprays outward.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A value that is a constant or drawn between two constants.
// Templates write 3, [1, 2] or {"min": 1, "max": 2}.
struct MinMaxCurve {
  enum class Mode { Constant, TwoConstants };
  Mode mode = Mode::Constant;
  float constantMin = 0, constantMax = 0;

  MinMaxCurve() = default;
  MinMaxCurve(float c) : constantMin(c), constantMax(c) {}  // NOLINT: a number is a constant
  MinMaxCurve(float lo, float hi) : mode(Mode::TwoConstants), constantMin(lo), constantMax(hi) {}
  // The constant (in Constant mode the same as constantMax).
  float constant() const { return constantMax; }
  float Evaluate(float random01) const {
    return mode == Mode::Constant ? constantMax : constantMin + (constantMax - constantMin) * random01;
  }
};

// A colour, or one drawn between two. Templates write "#..." or ["#...", "#..."].
struct MinMaxGradient {
  enum class Mode { Color, TwoColors };
  Mode mode = Mode::Color;
  Color colorMin = Color::white(), colorMax = Color::white();

  MinMaxGradient() = default;
  MinMaxGradient(Color c) : colorMin(c), colorMax(c) {}  // NOLINT
  MinMaxGradient(Color a, Color b) : mode(Mode::TwoColors), colorMin(a), colorMax(b) {}
  Color color() const { return colorMax; }
  Color Evaluate(float random01) const {
    return mode == Mode::Color ? colorMax : Color::Lerp(colorMin, colorMax, random01);
  }
};

template <>
struct FieldCodec<MinMaxCurve> {
  static bool Read(const json& j, MinMaxCurve& v, ReadContext&);
  static json Write(const MinMaxCurve& v, const WriteContext&);
};
template <>
struct FieldCodec<MinMaxGradient> {
  static bool Read(const json& j, MinMaxGradient& v, ReadContext&);
  static json Write(const MinMaxGradient& v, const WriteContext&);
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemShapeType { Cone = 0, Circle = 1, Sphere = 2, Box = 3, Edge = 4 };

// Templates write these enums by name ("World", "Circle", ...) or number.
#define PINWORKS_NAMED_ENUM_CODEC(E)                          \
  template <>                                                 \
  struct FieldCodec<E> {                                      \
    static bool Read(const json& j, E& v, ReadContext&);      \
    static json Write(E v, const WriteContext&);              \
  };
PINWORKS_NAMED_ENUM_CODEC(ParticleSystemSimulationSpace)
PINWORKS_NAMED_ENUM_CODEC(ParticleSystemStopAction)
PINWORKS_NAMED_ENUM_CODEC(ParticleSystemShapeType)
#undef PINWORKS_NAMED_ENUM_CODEC

class ParticleSystem : public Renderer {
 public:
  struct MainModule {
    float duration = 5;
    bool loop = true;
    MinMaxCurve startDelay{0};
    MinMaxCurve startLifetime{5};
    MinMaxCurve startSpeed{5};
    MinMaxCurve startSize{1};
    MinMaxCurve startRotation{0};  // degrees
    MinMaxGradient startColor;
    float gravityModifier = 0;     // × 9.81 downward
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    static void Reflect(Fields<MainModule>& f);
  };
  struct Burst {
    float time = 0;
    MinMaxCurve count{30};
    int cycleCount = 1;
    float repeatInterval = 0.01f;
    float probability = 1;
    static void Reflect(Fields<Burst>& f);
  };
  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime{10};
    std::vector<Burst> bursts;
    static void Reflect(Fields<EmissionModule>& f);
  };
  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1;
    float radiusThickness = 1;  // 0: from the rim only
    float angle = 25;           // cone spread, degrees
    float arc = 360;            // circle and sphere, degrees
    Vec3 scale{1, 1, 1};        // box size
    static void Reflect(Fields<ShapeModule>& f);
  };
  // Start → end multipliers over each particle's life.
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float start = 1, end = 0;
    static void Reflect(Fields<SizeOverLifetimeModule>& f);
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Color start = Color::white(), end{1, 1, 1, 0};
    static void Reflect(Fields<ColorOverLifetimeModule>& f);
  };
  struct RotationOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve angularVelocity{45};  // degrees per second
    static void Reflect(Fields<RotationOverLifetimeModule>& f);
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  SizeOverLifetimeModule sizeOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  RotationOverLifetimeModule rotationOverLifetime;
  std::shared_ptr<Sprite> sprite;  // null: "SoftCircle"

  // Control, on this system and (withChildren) every particle system under it.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);
  // Whether particles are alive or still to come.
  bool IsAlive(bool withChildren = true) const;

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emitting_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Render(RenderContext& ctx) override;
  static void Reflect(Fields<ParticleSystem>& f);

  struct Particle {
    Vec3 position, velocity;
    float life, lifetime, size, rotation, angularVelocity;
    Color color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  void Simulate(float dt);
  void EmitOne();
  void Finish();
  std::vector<Particle> particles_;
  bool playing_ = false, emitting_ = false, paused_ = false;
  float time_ = 0, delayLeft_ = 0, rateCarry_ = 0;
  int cycle_ = 0;
  std::vector<int> burstsDone_;
};

}  // namespace engine
