// Inside the tween library: the tween state machine, its value kinds and sequences.
// Game code uses engine/tween/Tween.h instead.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PathCurve.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace engine::detail {

class SequenceCore;

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Settings.
  Ref<Object> target;
  bool hasTarget = false;
  Ref<Object> link;
  bool hasLink = false;
  std::string id;
  Ease ease = kDefaultEase;
  float overshoot = std::numeric_limits<float>::quiet_NaN();
  float period = std::numeric_limits<float>::quiet_NaN();
  double delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  bool ignoreTimeScale = false;
  bool relative = false;
  bool speedBased = false;
  bool snapping = false;
  bool autoKill = true;
  double duration = 0;  // one loop, seconds (known after start-up for speed-based tweens)
  double speed = 0;     // units per second for speed-based tweens

  std::function<void()> onStart, onPlay, onUpdate, onStepComplete, onComplete, onKill, onPause;

  // State.
  bool killed = false;
  bool paused = false;
  bool started = false;   // start values taken (after the delay)
  bool complete = false;
  bool rendered = false;  // applied at least once at `position`
  bool playNotified = false;
  bool completing = false;  // inside Complete(): a second request from a callback waits for it
  double delayElapsed = 0;
  double position = 0;  // play time after the delay, across loops
  int completedLoops = 0;
  SequenceCore* parent = nullptr;  // owned by that sequence when set

  // Not killed, target and link alive, and the same for every enclosing sequence.
  bool Alive() const;
  bool TargetsAlive() const { return (!hasTarget || target) && (!hasLink || link); }
  double TotalDuration() const;  // all loops, without delay; infinite for endless loops
  double FullDuration() const;   // with the delay, loops counted once when endless

  // Top level: one frame of `dt` seconds.
  void Advance(double dt);
  // Moves to play time `newPos` and applies it. False when the tween died on the way.
  bool Goto(double newPos, bool fire);
  // Inside a sequence: local time `local` (delay included).
  void SequenceGoto(double local, bool fire);
  // Back to the start values without callbacks (a sequence restarting a loop).
  virtual void RewindSilently();
  bool DoStartup(bool fire);
  void Complete();
  void Kill(bool completeFirst);
  // Drops every stored function, so closures that hold handles to this tween free it.
  virtual void Release();
  // Runs `cb` when the tween is alive; false when the tween is dead afterwards.
  bool Fire(const std::function<void()>& cb);

  // Kind-specific parts.
  virtual bool Startup() { return true; }
  // Applies loop `loopIndex` at in-loop time `inLoop` (0..duration).
  virtual void Render(int loopIndex, double inLoop, bool fire);
  // Writes the value for eased progress `eased`; `loopOffset` counts incremental loops.
  virtual void Apply(float /*eased*/, int /*loopOffset*/) {}
  // From(): the current value becomes the end and the given end the start.
  virtual bool MakeFrom(bool /*isRelative*/) { return false; }
  virtual bool SetFromValue(const void* /*value*/, const std::type_info& /*type*/, bool /*setNow*/,
                            bool /*isRelative*/) {
    return false;
  }
  virtual bool isSequence() const { return false; }
};

// A value of type T read and written through accessors.
template <class T>
class PropertyTween : public TweenCore {
 public:
  std::function<T()> getter;
  std::function<void(const T&)> setter;
  T endInput{};
  T start{}, change{};
  bool haveFrom = false;
  bool swappedFrom = false;  // From(): end is the absolute value read at the call
  T fromValue{};

  bool Startup() override;
  void Apply(float eased, int loopOffset) override;
  bool MakeFrom(bool isRelative) override;
  bool SetFromValue(const void* value, const std::type_info& type, bool setNow, bool isRelative) override;
  void Release() override {
    TweenCore::Release();
    getter = nullptr;
    setter = nullptr;
  }
};

// A rotation of a transform, by Euler angles (the shorter way, or as given) or by axis.
class RotateTween : public TweenCore {
 public:
  Transform* transform = nullptr;  // guarded by `target`
  bool local = false;
  RotateMode mode = RotateMode::Fast;
  Vec3 endInput{};
  Vec3 startEuler{}, delta{};
  Quat startRotation{};
  bool haveFrom = false;
  Vec3 fromEuler{};

  bool Startup() override;
  void Apply(float eased, int loopOffset) override;
  bool MakeFrom(bool isRelative) override;
};

// A transform moving along waypoints from where it stands at start.
class PathTween : public TweenCore {
 public:
  Transform* transform = nullptr;  // guarded by `target`
  bool local = false;
  std::vector<Vec3> waypoints;
  PathType pathType = PathType::Linear;
  PathMode pathMode = PathMode::Full3D;
  int resolution = 10;
  PathCurve curve;
  Vec3 startPosition{};

  bool Startup() override;
  void Apply(float eased, int loopOffset) override;
};

// Nested tweens and callbacks on one timeline.
class SequenceCore : public TweenCore {
 public:
  struct Item {
    double at = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
  };
  std::vector<Item> items;
  double lastItemStart = 0;
  int lastLoop = -1;
  double lastTime = -1;

  bool isSequence() const override { return true; }
  bool Accepts(const std::shared_ptr<TweenCore>& child, const char* what) const;
  void Add(double at, std::shared_ptr<TweenCore> child);
  void AddCallback(double at, std::function<void()> cb);

  void Render(int loopIndex, double inLoop, bool fire) override;
  void RewindSilently() override;
  void Release() override;

 private:
  // Plays the children between sequence times `from` and `to`; false when the sequence died.
  bool RenderSpan(double from, double to, bool fire);
};

}  // namespace engine::detail
