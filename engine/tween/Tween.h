// Tweens: values that move over time (transform moves, scales and rotations, paths,
// any property through accessors, plain values and delayed calls), with eases,
// delays, loops, sequences and callbacks.
//
//   engine::Tween::Move(&transform(), end, 0.5f).SetEase(engine::Ease::InBack).SetDelay(0.2f)
//       .OnComplete([this] { Arrived(); });
//
// When tweens run: once per frame in the runtime's post-update hook, after every
// component's Update and the frame routines, before LateUpdate. Scaled game time
// (Time::deltaTime) unless SetUpdate(true) asks for unscaled time. Tweens advance in
// the order they were created, so of several tweens on one property the newest writes
// last and wins; a tween created while tweens are being advanced (inside a tween
// callback) starts advancing on the next frame.
//
// Lifetime: a tween with a target (the transform it moves, or SetTarget) or a link
// (SetLink) dies silently when that object is destroyed: no callback runs after that.
// A finished tween is killed unless SetAutoKill(false). A handle stays set after its
// tween ended (IsActive() tells whether it still runs); calls on a dead tween do nothing.
//
// A tween reads its start value when it starts (after its delay), so tweens chained on
// one property each start where the last one left it. A tween made during Update moves
// by that frame's delta in the same frame. Delays count on the tween's own clock. With no
// ease named a tween eases OutQuad (sequences and delayed calls run linear).
//
// Options change what a tween does only until it starts (after its delay).
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PathCurve.h"

namespace engine {

class Object;
class Transform;

namespace detail {
class TweenCore;
}

enum class LoopType {
  Restart,     // each loop starts again from the start value
  Yoyo,        // every other loop plays backwards
  Incremental  // each loop continues from where the last ended (sequences restart)
};

enum class RotateMode {
  Fast,           // to the end angles the shorter way (at most 180° per axis)
  FastBeyond360,  // to the end angles as written (-720 turns twice)
  WorldAxisAdd,   // by the given angles about the world axes
  LocalAxisAdd    // by the given angles about the object's own axes
};

class Tween {
 public:
  Tween() = default;

  // ---------------------------------------------------------------- transforms
  // World position.
  static Tween Move(Transform* t, Vec3 end, float duration, bool snapping = false);
  static Tween MoveX(Transform* t, float end, float duration, bool snapping = false);
  static Tween MoveY(Transform* t, float end, float duration, bool snapping = false);
  static Tween MoveZ(Transform* t, float end, float duration, bool snapping = false);
  // Local position.
  static Tween LocalMove(Transform* t, Vec3 end, float duration, bool snapping = false);
  static Tween LocalMoveX(Transform* t, float end, float duration, bool snapping = false);
  static Tween LocalMoveY(Transform* t, float end, float duration, bool snapping = false);
  static Tween LocalMoveZ(Transform* t, float end, float duration, bool snapping = false);
  // Local scale.
  static Tween Scale(Transform* t, Vec3 end, float duration);
  static Tween Scale(Transform* t, float uniform, float duration);
  static Tween ScaleX(Transform* t, float end, float duration);
  static Tween ScaleY(Transform* t, float end, float duration);
  static Tween ScaleZ(Transform* t, float end, float duration);
  // World or local rotation, in Euler angles (degrees).
  static Tween Rotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
  // Along waypoints from the current world (or local) position. `resolution` is the
  // number of samples per segment that measure a curved path.
  static Tween Path(Transform* t, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear,
                    PathMode mode = PathMode::Full3D, int resolution = 10);
  static Tween LocalPath(Transform* t, std::vector<Vec3> waypoints, float duration,
                         PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int resolution = 10);

  // ---------------------------------------------------------------- any property
  // A property of `target` (may be null: no target) through a getter and a setter.
  // Also the colour tween of sprites, images and texts (the Color form).
  static Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                  float duration);
  static Tween To(Object* target, std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                  float duration);
  static Tween To(Object* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                  float duration);
  static Tween To(Object* target, std::function<engine::Color()> getter, std::function<void(engine::Color)> setter,
                  engine::Color end, float duration);
  // The alpha of a colour property; red, green and blue are read afresh at every step,
  // so a colour tween on the same property keeps its hue.
  static Tween Fade(Object* target, std::function<engine::Color()> getter,
                    std::function<void(engine::Color)> setter, float endAlpha, float duration);

  // A value from `from` to `to`, handed to `onUpdate` at every step. No target.
  static Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate);
  static Tween Value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> onUpdate);
  static Tween Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onUpdate);
  static Tween Value(engine::Color from, engine::Color to, float duration,
                     std::function<void(engine::Color)> onUpdate);

  // Runs `callback` after `delay` seconds, by default on unscaled time.
  static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

  // An empty sequence; fill it with Append, Join, Insert, AppendInterval, AppendCallback.
  static Tween Sequence();

  // ---------------------------------------------------------------- options
  Tween SetEase(Ease ease, float overshootOrAmplitude = std::numeric_limits<float>::quiet_NaN(),
                float period = std::numeric_limits<float>::quiet_NaN());
  Tween SetDelay(float seconds);
  // loops: -1 for endless; 0 and 1 both play once.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween SetUpdate(bool ignoreTimeScale);
  // The end value is an offset from the start value.
  Tween SetRelative(bool relative = true);
  // The duration argument is a speed in units (or degrees) per second.
  Tween SetSpeedBased(bool speedBased = true);
  // Round written values to whole numbers.
  Tween SetSnapping(bool snapping = true);
  // Runs backwards: the target jumps to the end value now and moves to where it was.
  // With `isRelative` the end value is an offset from the current one.
  Tween From(bool isRelative = false);
  // Starts from `value` instead of the current value (set at once when `setNow`).
  Tween From(float value, bool setNow = true, bool isRelative = false);
  Tween From(Vec2 value, bool setNow = true, bool isRelative = false);
  Tween From(Vec3 value, bool setNow = true, bool isRelative = false);
  Tween From(engine::Color value, bool setNow = true, bool isRelative = false);
  Tween SetId(std::string id);
  // The object Kill(target) finds this tween by; its death kills the tween.
  Tween SetTarget(Object* target);
  // Another object whose death kills this tween.
  Tween SetLink(Object* link);
  Tween SetAutoKill(bool autoKill);

  Tween OnStart(std::function<void()> cb);       // once, when it starts after its delay
  Tween OnPlay(std::function<void()> cb);        // when it starts playing or resumes
  Tween OnPause(std::function<void()> cb);
  Tween OnUpdate(std::function<void()> cb);      // after every step that applied a value
  Tween OnStepComplete(std::function<void()> cb);  // at the end of every loop
  Tween OnComplete(std::function<void()> cb);
  Tween OnKill(std::function<void()> cb);        // killed by hand or after completing

  // ---------------------------------------------------------------- sequences
  // Set a tween's options before adding it: the sequence takes its length then. A nested
  // tween is driven by its sequence (no own delay, pause or speed; endless loops play once).
  // Loop types apply to the whole sequence; an incremental sequence restarts.
  Tween Append(const Tween& t);
  Tween Join(const Tween& t);  // at the start of the last appended, joined or inserted tween
  Tween Insert(float atPosition, const Tween& t);
  Tween AppendInterval(float seconds);
  Tween AppendCallback(std::function<void()> cb);
  Tween InsertCallback(float atPosition, std::function<void()> cb);

  // ---------------------------------------------------------------- control
  // Stops the tween; with `complete` it first jumps to its end (running OnComplete).
  void Kill(bool complete = false);
  // Jumps to the end (endless loops: the end of the current loop) and completes.
  void Complete();
  void Pause();
  void Play();
  void TogglePause();

  bool IsActive() const;    // still running (not killed)
  bool IsPlaying() const;   // active and not paused
  bool IsComplete() const;
  float Elapsed(bool includeLoops = true) const;  // play time after the delay
  float Duration(bool includeLoops = true) const;  // endless loops: infinity
  int CompletedLoops() const;
  int Loops() const;
  std::string id() const;
  Object* target() const;

  explicit operator bool() const { return static_cast<bool>(core_); }
  bool operator==(const Tween& o) const { return core_ == o.core_; }
  void reset() { core_.reset(); }

  // ---------------------------------------------------------------- every tween
  // Kill the tweens whose target is `target` (also inside sequences); returns how many.
  static int Kill(Object* target, bool complete = false);
  static int Kill(const std::string& id, bool complete = false);
  static int Kill(const char* id, bool complete = false) { return Kill(std::string(id ? id : ""), complete); }
  static int KillAll(bool complete = false);
  static int Complete(Object* target);
  static bool IsTweening(Object* target);
  static int ActiveCount();

  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

 private:
  std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine
