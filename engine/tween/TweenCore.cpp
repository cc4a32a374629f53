/*
 * Turns elapsed time into written values. A top-level tween is stepped by Advance, which uses up
 * the delay, runs Startup and passes play time to Goto. Goto clamps that time, splits it into a
 * loop index and a time within the loop, and calls the virtual Render. The base Render eases the
 * time and calls Apply, while a sequence's Render walks its items and re-enters Goto of the nested
 * tweens through SequenceGoto. Callbacks may kill the tween at many points, so the steps return
 * whether it is still alive and callers stop on false.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine::detail {
namespace {

// Tolerance in seconds, so summed frame times that land a hair short of a mark still count as
// reaching it.
constexpr double kEpsilon = 1e-6;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// More loop ends than this in one step report once per step (a tiny loop under a big delta).
constexpr int kMaxStepCallbacks = 100;

// Arithmetic that every tweened value kind needs.
float Add(float a, float b) { return a + b; }
Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
Color Add(Color a, Color b) { return a + b; }
float Sub(float a, float b) { return a - b; }
Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
float Mul(float a, float s) { return a * s; }
Vec2 Mul(Vec2 a, float s) { return a * s; }
Vec3 Mul(Vec3 a, float s) { return a * s; }
Color Mul(Color a, float s) { return a * s; }
float Size(float a) { return std::fabs(a); }
float Size(Vec2 a) { return a.magnitude(); }
float Size(Vec3 a) { return a.magnitude(); }
float Size(Color a) { return std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b + a.a * a.a); }
float Snap(float a) { return std::round(a); }
Vec2 Snap(Vec2 a) { return {std::round(a.x), std::round(a.y)}; }
Vec3 Snap(Vec3 a) { return {std::round(a.x), std::round(a.y), std::round(a.z)}; }
// Snapping leaves colors as they are: rounding a channel of 0.4 would give 0.
Color Snap(Color a) { return a; }

// Exceptions end here, so a throwing callback counts as having run and the tween carries on.
void Invoke(const std::function<void()>& cb) {
  try {
    cb();
  } catch (const std::exception& e) {
    Log::Exception(std::string("Exception in a tween callback: ") + e.what());
  } catch (...) {
    Log::Exception("Unknown exception in a tween callback");
  }
}

}  // namespace

// ---------------------------------------------------------------- base

bool TweenCore::Alive() const {
  // Walks up the parents, so a nested tween counts as dead once an enclosing sequence is killed or
  // loses its target.
  for (const TweenCore* t = this; t; t = t->parent)
    if (t->killed || !t->TargetsAlive()) return false;
  return true;
}

// An endless tween of zero duration totals 0, not infinity, which lets Goto finish it at once. A
// loop count of 0 counts as one.
double TweenCore::TotalDuration() const {
  if (loops < 0) return duration > 0 ? kInfinity : 0;
  return duration * std::max(1, loops);
}

// With delay 0.5, duration 2 and 3 loops this is 6.5. Loops of -1 count as one, so the result
// stays finite for a sequence's timeline.
double TweenCore::FullDuration() const { return delay + duration * std::max(1, loops); }

// Checks before and after, because the callback itself may kill the tween or destroy its target.
// An empty `cb` just reports the state.
bool TweenCore::Fire(const std::function<void()>& cb) {
  if (!Alive()) return false;
  if (cb) Invoke(cb);
  return Alive();
}

// A failed Startup marks the tween killed without calling onKill.
bool TweenCore::DoStartup(bool fire) {
  started = true;
  if (!Startup()) {
    killed = true;
    return false;
  }
  if (speedBased) {
    // Startup turned the speed into a duration.
    if (!std::isfinite(duration) || duration < 0) duration = 0;
  }
  if (fire && !Fire(onStart)) return false;
  return Alive();
}

// The target check comes before the pause check, so a paused tween whose target is gone is still
// marked killed.
void TweenCore::Advance(double dt) {
  if (killed) return;
  if (!TargetsAlive()) {
    killed = true;  // silently: the object it worked on is gone
    return;
  }
  if (paused) return;
  // onPlay fires once, on the first unpaused frame and before the delay runs; onStart waits until
  // the delay is over.
  if (!playNotified) {
    playNotified = true;
    if (!Fire(onPlay)) return;
  }
  if (delayElapsed < delay) {
    delayElapsed += dt;
    if (delayElapsed < delay - kEpsilon) return;
    // Time left over from the delay is played in the same frame: delay 0.5, elapsed 0.4 and dt
    // 0.25 leave 0.15 to play.
    dt = std::max(0.0, delayElapsed - delay);
    delayElapsed = delay;
  }
  // Start values are read here, after the delay, so changes made to the target meanwhile are
  // picked up.
  if (!started && !DoStartup(true)) return;
  Goto(position + dt, true);
}

// With `fire` false the value is still applied, but the callbacks for update, loop ends and
// completion stay silent.
bool TweenCore::Goto(double newPos, bool fire) {
  double total = TotalDuration();
  bool finite = loops >= 0 || duration <= 0;
  if (newPos < 0) newPos = 0;
  bool finishing = finite && newPos >= total - kEpsilon;
  if (finishing) newPos = total;
  // `rendered` lets the first call through even at position 0, where the start value has yet to be
  // written.
  if (rendered && newPos == position) return Alive();

  int loopIndex;
  double inLoop;
  int nowCompleted;
  // The exact end belongs to the last loop. With duration 2 and 3 loops, floor(6 / 2) would give
  // loop 3; instead it is loop 2 at time 2, with 3 loops completed.
  if (finishing) {
    loopIndex = std::max(1, loops) - 1;
    if (loops < 0) loopIndex = 0;
    inLoop = duration;
    nowCompleted = std::max(1, loops);
  } else {
    // Duration is above zero here, since a zero duration always takes the finishing branch.
    // Position 5 with duration 2 gives loop 2 at time 1.
    double loopsDone = std::floor(newPos / duration);
    loopIndex = loopsDone > 1e9 ? 1000000000 : static_cast<int>(loopsDone);
    inLoop = newPos - loopIndex * duration;
    nowCompleted = loopIndex;
  }
  int before = completedLoops;
  // State is stored before rendering, so callbacks see the new position and loop count.
  position = newPos;
  completedLoops = nowCompleted;
  rendered = true;
  // Moving back off the end re-arms onComplete.
  if (!finishing) complete = false;

  Render(loopIndex, inLoop, fire);
  if (!Alive()) return false;
  if (fire && !Fire(onUpdate)) return false;
  if (fire) {
    // Negative when time moved backward, in which case the loop below does not run.
    int steps = std::min(nowCompleted - before, kMaxStepCallbacks);
    for (int i = 0; i < steps; ++i)
      if (!Fire(onStepComplete)) return false;
  }
  if (finishing && !complete) {
    complete = true;
    if (fire && !Fire(onComplete)) return false;
    // A nested tween is kept, since its sequence may rewind and replay it.
    if (autoKill && !parent) Kill(false);
  }
  return Alive();
}

void TweenCore::Render(int loopIndex, double inLoop, bool /*fire*/) {
  // A zero duration goes straight to the end value.
  double t = duration > 0 ? inLoop / duration : 1.0;
  // Mirrored before easing, so the way back retraces the same curve: 0.25 into an odd loop reads
  // the curve at 0.75.
  if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) t = 1 - t;
  float eased = EvaluateEase(ease, static_cast<float>(t), overshoot, period);
  Apply(eased, loopType == LoopType::Incremental ? loopIndex : 0);
}

// Starts the nested tween only when the timeline gets past its delay, so it reads the values that
// earlier items have left behind.
void TweenCore::SequenceGoto(double local, bool fire) {
  if (killed || !TargetsAlive()) return;  // a nested tween whose target went: skipped
  double p = local - delay;
  if (p < 0) {
    // The timeline went back to before this tween's start: put the start value back. One that has
    // not started wrote nothing here and is left alone.
    if (started && position > 0) Goto(0, fire);
    return;
  }
  if (!started && !DoStartup(fire)) return;
  Goto(p, fire);
}

// `started` stays set, so a replay reuses the start values already taken and does not fire onStart
// again. Clearing `rendered` makes the next Goto write even at position 0.
void TweenCore::RewindSilently() {
  if (started && !killed && TargetsAlive()) Render(0, 0, false);
  position = 0;
  completedLoops = 0;
  complete = false;
  rendered = false;
}

void TweenCore::Complete() {
  if (killed || completing) return;
  if (!TargetsAlive()) {
    killed = true;
    return;
  }
  completing = true;
  // Completing skips whatever is left of the delay.
  delayElapsed = delay;
  if (!started && !DoStartup(true)) {
    completing = false;
    return;
  }
  // Must precede TotalDuration, which would be infinite otherwise. With 2 loops completed, loops
  // becomes 3 and the tween ends at the close of its third loop.
  if (loops < 0) loops = completedLoops + 1;  // end the loop it is in
  Goto(TotalDuration(), true);
  completing = false;
  // Covers a tween already standing at its end, where Goto returns early without killing it.
  if (!parent && !killed && autoKill) Kill(false);
}

void TweenCore::Kill(bool completeFirst) {
  if (killed) return;
  if (completeFirst && !complete) {
    if (completing) return;  // asked again from a callback of this completion: it ends below
    bool keep = autoKill;
    autoKill = false;  // the kill below reports once
    Complete();
    autoKill = keep;
    // A callback during the completion may have killed it already, and onKill must not run twice.
    if (killed) return;
  }
  // Set before onKill runs, so a Kill from inside that callback returns at once.
  killed = true;
  if (onKill && TargetsAlive()) Invoke(onKill);
}

void TweenCore::Release() {
  onStart = onPlay = onUpdate = onStepComplete = onComplete = onKill = onPause = nullptr;
}

// ---------------------------------------------------------------- properties

template <class T>
bool PropertyTween<T>::Startup() {
  start = haveFrom ? fromValue : (getter ? getter() : T{});
  // After MakeFrom the end is already absolute, so adding the start again would overshoot.
  T end = (relative && !swappedFrom) ? Add(start, endInput) : endInput;
  change = Sub(end, start);
  // The duration follows from the distance: a change of 10 at speed 5 takes 2 seconds. A speed of
  // zero or less gives 0, a jump to the end.
  if (speedBased) duration = speed > 0 ? Size(change) / speed : 0.0;
  return true;
}

template <class T>
void PropertyTween<T>::Apply(float eased, int loopOffset) {
  // Each incremental loop adds one full change: start 0, change 10, loop 2 at half way gives 25.
  T v = Add(start, Mul(change, eased + static_cast<float>(loopOffset)));
  if (snapping) v = Snap(v);
  if (setter) setter(v);
}

template <class T>
bool PropertyTween<T>::MakeFrom(bool isRelative) {
  // Refused once started, because `start` and `change` have been computed from the old ends.
  if (started) return false;
  T current = getter ? getter() : (haveFrom ? fromValue : T{});
  // At 10 with a relative input of 5, the tween runs from 15 back to 10.
  fromValue = isRelative ? Add(current, endInput) : endInput;
  endInput = current;
  haveFrom = true;
  swappedFrom = true;
  // Written at once, so the target shows the start value during the delay too.
  if (setter && Alive()) setter(snapping ? Snap(fromValue) : fromValue);
  return true;
}

template <class T>
bool PropertyTween<T>::SetFromValue(const void* value, const std::type_info& type, bool setNow, bool isRelative) {
  // The type must match before the cast below, as `value` carries no type of its own.
  if (started || type != typeid(T)) return false;
  const T& v = *static_cast<const T*>(value);
  T current = getter ? getter() : (haveFrom ? fromValue : T{});
  fromValue = isRelative ? Add(current, v) : v;
  haveFrom = true;
  swappedFrom = false;
  if (setNow && setter && Alive()) setter(snapping ? Snap(fromValue) : fromValue);
  return true;
}

// The member templates are defined in this source file, so a further value type needs a line here
// as well as its own Add, Sub, Mul, Size and Snap.
template class PropertyTween<float>;
template class PropertyTween<Vec2>;
template class PropertyTween<Vec3>;
template class PropertyTween<Color>;

// ---------------------------------------------------------------- rotation

namespace {
Vec3 ReadEuler(Transform* t, bool local) { return local ? t->localEulerAngles() : t->eulerAngles(); }
void WriteEuler(Transform* t, bool local, Vec3 e) {
  if (local) t->set_localEulerAngles(e);
  else t->set_eulerAngles(e);
}
// Per axis, the shorter way round: from 350 to 10 is +20, not -340.
Vec3 ShortDelta(Vec3 from, Vec3 to) {
  return {Mathf::DeltaAngle(from.x, to.x), Mathf::DeltaAngle(from.y, to.y), Mathf::DeltaAngle(from.z, to.z)};
}
}  // namespace

bool RotateTween::Startup() {
  if (!transform) return false;
  startEuler = haveFrom ? fromEuler : ReadEuler(transform, local);
  startRotation = local ? transform->localRotation() : transform->rotation();
  if (haveFrom) startRotation = Quat::Euler(fromEuler);
  switch (mode) {
    case RotateMode::Fast:
      delta = relative && !haveFrom ? endInput : ShortDelta(startEuler, endInput);
      break;
    case RotateMode::FastBeyond360:
      // Keeps whole turns: from 0 to 720 spins twice, where Fast would not move.
      delta = relative && !haveFrom ? endInput : endInput - startEuler;
      break;
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd:
      // In the axis modes the input is itself the amount to turn. After MakeFrom it holds the
      // earlier angles, so the difference is needed.
      delta = haveFrom ? endInput - startEuler : endInput;
      break;
  }
  if (speedBased) duration = speed > 0 ? delta.magnitude() / speed : 0.0;
  return true;
}

// Works from the stored start and not from the last frame, so errors don't build up and time may
// run backward.
void RotateTween::Apply(float eased, int loopOffset) {
  Vec3 amount = delta * (eased + static_cast<float>(loopOffset));
  switch (mode) {
    case RotateMode::Fast:
    case RotateMode::FastBeyond360:
      WriteEuler(transform, local, startEuler + amount);
      break;
    case RotateMode::LocalAxisAdd: {
      // The product order picks the axes: the added turn on the right acts about the object's own
      // axes, on the left, as below, about the fixed ones.
      Quat q = startRotation * Quat::Euler(amount);
      if (local) transform->set_localRotation(q);
      else transform->set_rotation(q);
      break;
    }
    case RotateMode::WorldAxisAdd: {
      Quat q = Quat::Euler(amount) * startRotation;
      if (local) transform->set_localRotation(q);
      else transform->set_rotation(q);
      break;
    }
  }
}

bool RotateTween::MakeFrom(bool isRelative) {
  // `transform` is a raw pointer guarded by the target, so Alive must pass before it is read.
  if (started || !transform || !Alive()) return false;
  Vec3 current = ReadEuler(transform, local);
  fromEuler = isRelative ? current + endInput : endInput;
  endInput = current;
  haveFrom = true;
  WriteEuler(transform, local, fromEuler);
  return true;
}

// ---------------------------------------------------------------- paths

bool PathTween::Startup() {
  if (!transform) return false;
  startPosition = local ? transform->localPosition() : transform->position();
  std::vector<Vec3> points;
  points.reserve(waypoints.size() + 1);
  // The current position is the first point, so the path begins without a jump.
  points.push_back(startPosition);
  bool flat = pathMode != PathMode::Full3D;
  for (Vec3 w : waypoints) {
    Vec3 p = relative ? startPosition + w : w;
    // Flat modes keep the starting depth and ignore the waypoints' z.
    if (flat) p.z = startPosition.z;
    points.push_back(p);
  }
  curve.Build(std::move(points), pathType, resolution);
  // Needs the built curve, whose length gives the duration.
  if (speedBased) duration = speed > 0 ? curve.length() / speed : 0.0;
  return true;
}

void PathTween::Apply(float eased, int loopOffset) {
  Vec3 p = curve.AtFraction(eased);
  // Incremental loops shift the whole path by its end minus its start, so each loop begins where
  // the last one ended.
  if (loopOffset != 0 && !curve.points().empty())
    p += (curve.points().back() - curve.points().front()) * static_cast<float>(loopOffset);
  if (snapping) p = Snap(p);
  if (local) transform->set_localPosition(p);
  else transform->set_position(p);
}

// ---------------------------------------------------------------- sequences

bool SequenceCore::Accepts(const std::shared_ptr<TweenCore>& child, const char* what) const {
  if (killed) return false;
  if (started) {
    Log::Warning(std::string("Tween sequence: ") + what + " ignored, the sequence has already started");
    return false;
  }
  if (!child) {
    Log::Warning(std::string("Tween sequence: ") + what + " of an empty tween ignored");
    return false;
  }
  if (child->killed || child->parent || child->started || child->position > 0) {
    Log::Warning(std::string("Tween sequence: ") + what +
                 " ignored, the tween is dead, already nested or already running");
    return false;
  }
  // Checks this sequence and its ancestors, since a cycle would make the parent walk in Alive
  // endless.
  for (const TweenCore* p = this; p; p = p->parent)
    if (p == child.get()) {
      Log::Warning(std::string("Tween sequence: ") + what + " of a sequence into itself ignored");
      return false;
    }
  return true;
}

// Dereferences `child` straight away, so a null must be ruled out first, as Accepts does.
void SequenceCore::Add(double at, std::shared_ptr<TweenCore> child) {
  if (child->loops < 0) {
    Log::Warning("Tween sequence: an endless tween plays once inside a sequence");
    child->loops = 1;
  }
  // A speed turns into a duration only at start-up, but the timeline needs the length now.
  if (child->speedBased) {
    Log::Warning("Tween sequence: a speed-based tween inside a sequence takes its speed as a duration");
    child->speedBased = false;
    child->duration = child->speed;
  }
  child->parent = this;
  child->autoKill = false;
  at = std::max(0.0, at);
  lastItemStart = at;
  // Grows to the latest end: a child of full length 2.5 placed at 1 makes the sequence at least
  // 3.5 long.
  duration = std::max(duration, at + child->FullDuration());
  items.push_back({at, std::move(child), nullptr});
}

void SequenceCore::AddCallback(double at, std::function<void()> cb) {
  at = std::max(0.0, at);
  // A callback past the last tween lengthens the sequence, so its time is reached.
  duration = std::max(duration, at);
  items.push_back({at, nullptr, std::move(cb)});
}

void SequenceCore::Render(int loopIndex, double inLoop, bool fire) {
  auto timeIn = [&](int loop, double t) {
    double s = t;
    // A linear sequence keeps exact times (float easing would nudge callbacks off their marks).
    if (ease != Ease::Linear)
      s = duration > 0 ? EvaluateEase(ease, static_cast<float>(t / duration), overshoot, period) * duration : 0;
    // Odd yoyo loops run the timeline backward: with duration 4, time 1 maps to 3.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) s = duration - s;
    return s;
  };
  if (loopIndex != lastLoop) {
    if (lastLoop >= 0 && loopIndex > lastLoop) {
      // Finish the loop being left, then start the next one afresh.
      double endOfLast = timeIn(lastLoop, duration);
      // Plays the rest of the old loop first, or items near its end would be skipped by a large
      // step.
      if (!RenderSpan(lastTime, endOfLast, fire)) return;
      lastTime = endOfLast;
      if (loopType != LoopType::Yoyo) {
        // Last to first, so when several tweens drive one property the earliest one's start value
        // is written last and stays.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
          if (it->tween) it->tween->RewindSilently();
        // Before zero, so a callback placed at 0 counts as crossed again in the new loop.
        lastTime = -1;
      }
    } else if (lastLoop >= 0) {
      for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->tween) it->tween->RewindSilently();
      lastTime = -1;
    }
    lastLoop = loopIndex;
  }
  double s = timeIn(loopIndex, inLoop);
  if (!RenderSpan(lastTime, s, fire)) return;
  lastTime = s;
}

bool SequenceCore::RenderSpan(double from, double to, bool fire) {
  bool forward = to >= from;
  auto visit = [&](Item& item) {
    if (item.tween) {
      TweenCore& c = *item.tween;
      double local = to - item.at;
      if (forward) {
        if (local < 0) return true;
        // Clamped to the child's full length, so a step past its end still lands exactly on its
        // final value.
        c.SequenceGoto(std::min(local, c.FullDuration()), fire);
      } else {
        // Going backward, a child that has not started has nothing to undo.
        if (!c.started) return true;
        c.SequenceGoto(std::clamp(local, 0.0, c.FullDuration()), fire);
      }
    } else if (fire && item.callback) {
      // The end of the span counts and its beginning does not, so a callback on a frame boundary
      // fires once: at 1.0 it fires for 0.9 to 1.0 but not for 1.0 to 1.1.
      bool crossed = forward ? (item.at > from && item.at <= to) : (item.at >= to && item.at < from);
      if (crossed && !Fire(item.callback)) return false;
    }
    return Alive();
  };
  if (forward) {
    for (size_t i = 0; i < items.size(); ++i)
      if (!visit(items[i])) return false;
  } else {
    // Reverse order on the way back, so overlapping tweens are undone in the opposite order to
    // playing.
    for (size_t i = items.size(); i-- > 0;)
      if (!visit(items[i])) return false;
  }
  return Alive();
}

void SequenceCore::RewindSilently() {
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->tween) it->tween->RewindSilently();
  // With no last loop, the next Render skips the loop-change handling and plays from before zero.
  lastLoop = -1;
  lastTime = -1;
  position = 0;
  completedLoops = 0;
  complete = false;
  rendered = false;
}

void SequenceCore::Release() {
  TweenCore::Release();
  for (Item& item : items) {
    if (item.tween) {
      // Children are marked dead directly, without their onKill. Clearing `parent` matters because
      // a handle held elsewhere may keep a child longer than this sequence.
      item.tween->killed = true;
      item.tween->Release();
      item.tween->parent = nullptr;
    }
    item.callback = nullptr;
  }
  items.clear();
}

}  // namespace engine::detail
