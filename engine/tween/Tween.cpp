/*
 * Builds tweens and hands out handles to them. Each factory fills a core object, registers it with
 * the runner through Start and returns a Tween sharing that core, so options chained on the handle
 * reach the tween the runner already holds. Option setters go through Editable and do nothing on
 * an empty or killed tween; sequence calls go through AsSequence. A tween inside a sequence has a
 * parent, and pausing, delaying or completing it through its own handle is refused. The static
 * calls walk the runner's tweens and return early when no Runtime exists.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {

using detail::PropertyTween;
using detail::TweenCore;

TweenRunner& Runner() { return Runtime::Get().Extension<TweenRunner>(); }

// Creates a core with the fields that the factories share. hasTarget is kept beside the reference
// so that a tween made without a target can be told from one whose target has died. A negative
// duration becomes 0.
template <class C>
std::shared_ptr<C> Make(Object* target, float duration) {
  auto core = std::make_shared<C>();
  if (target) {
    core->target = Ref<Object>(target);
    core->hasTarget = true;
  }
  core->duration = std::max(0.0f, duration);
  // The duration argument doubles as the speed, because SetSpeedBased may be called only after the
  // tween is made.
  core->speed = core->duration;
  return core;
}

// The runner and the returned handle share ownership of the core, so dropping the handle does not
// stop the tween.
Tween Start(std::shared_ptr<TweenCore> core) {
  Runner().Add(core);
  return Tween(std::move(core));
}

// Stores the accessors without calling them: no start value is read while the tween is being made.
template <class T>
Tween Property(Object* target, std::function<T()> getter, std::function<void(const T&)> setter, T end,
               float duration) {
  auto core = Make<PropertyTween<T>>(target, duration);
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->endInput = end;
  return Start(core);
}

// The empty handle lets a chain such as Move(nullptr, ...).SetEase(...) run through harmlessly,
// since the options skip a null core.
Tween MissingTransform(const char* what) {
  Log::Error(std::string("Tween: ") + what + " of a missing transform ignored");
  return Tween();
}

// One axis of a vector property of a transform.
Tween Axis(Transform* t, const char* what, int axis, float end, float duration, bool snapping,
           Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3)) {
  if (!t) return MissingTransform(what);
  auto tw = Property<float>(
      t, [t, axis, get] {
        Vec3 v = (t->*get)();
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
      },
      [t, axis, get, set](const float& x) {
        // Reads the whole vector again before each write, so the other two axes keep their present
        // values. With the position at (1, 2, 3), a MoveY step to 5 writes (1, 5, 3), and MoveX
        // and MoveY can run side by side.
        Vec3 v = (t->*get)();
        (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = x;
        (t->*set)(v);
      },
      end, duration);
  return tw.SetSnapping(snapping);
}

// Writes all three components at each step, unlike Axis, so it also overwrites what an axis tween
// wrote earlier to the same property.
Tween Whole(Transform* t, const char* what, Vec3 end, float duration, bool snapping, Vec3 (Transform::*get)() const,
            void (Transform::*set)(Vec3)) {
  if (!t) return MissingTransform(what);
  auto tw = Property<Vec3>(
      t, [t, get] { return (t->*get)(); }, [t, set](const Vec3& v) { (t->*set)(v); }, end, duration);
  return tw.SetSnapping(snapping);
}

// Passes the angles on as given, in degrees; the mode travels with them to the core, so -720 is
// not reduced here.
Tween MakeRotate(Transform* t, bool local, Vec3 end, float duration, RotateMode mode) {
  if (!t) return MissingTransform(local ? "LocalRotate" : "Rotate");
  auto core = Make<detail::RotateTween>(t, duration);
  core->transform = t;
  core->local = local;
  core->mode = mode;
  core->endInput = end;
  return Start(core);
}

Tween MakePath(Transform* t, bool local, std::vector<Vec3> waypoints, float duration, PathType type, PathMode mode,
               int resolution) {
  if (!t) return MissingTransform(local ? "LocalPath" : "Path");
  auto core = Make<detail::PathTween>(t, duration);
  core->transform = t;
  core->local = local;
  core->waypoints = std::move(waypoints);
  core->pathType = type;
  core->pathMode = mode;
  // At least one sample per segment, whatever the caller passes.
  core->resolution = std::max(1, resolution);
  return Start(core);
}

// There is no getter to read a start value from, so `from` is stored and haveFrom set up front. A
// null onUpdate leaves the setter empty; wrapped in the lambda, it would look set and throw
// std::bad_function_call when called.
template <class T>
Tween ValueTween(T from, T to, float duration, std::function<void(T)> onUpdate) {
  auto core = Make<PropertyTween<T>>(nullptr, duration);
  if (onUpdate) core->setter = [fn = std::move(onUpdate)](const T& v) { fn(v); };
  core->haveFrom = true;
  core->fromValue = from;
  core->endInput = to;
  return Start(core);
}

// Adapts a setter that takes its value by copy to the reference form that PropertyTween stores. A
// null function stays null, because a lambda around it would test as present.
template <class T>
std::function<void(const T&)> ByRef(std::function<void(T)> f) {
  if (!f) return nullptr;
  return [f = std::move(f)](const T& v) { f(v); };
}

// Options are ignored (quietly) on dead tweens, and where noted once a tween runs.
TweenCore* Editable(const std::shared_ptr<TweenCore>& c) { return c && !c->killed ? c.get() : nullptr; }

}  // namespace

// ---------------------------------------------------------------- factories

Tween Tween::Move(Transform* t, Vec3 end, float d, bool snap) {
  return Whole(t, "Move", end, d, snap, &Transform::position, &Transform::set_position);
}
Tween Tween::MoveX(Transform* t, float end, float d, bool snap) {
  return Axis(t, "MoveX", 0, end, d, snap, &Transform::position, &Transform::set_position);
}
Tween Tween::MoveY(Transform* t, float end, float d, bool snap) {
  return Axis(t, "MoveY", 1, end, d, snap, &Transform::position, &Transform::set_position);
}
Tween Tween::MoveZ(Transform* t, float end, float d, bool snap) {
  return Axis(t, "MoveZ", 2, end, d, snap, &Transform::position, &Transform::set_position);
}
Tween Tween::LocalMove(Transform* t, Vec3 end, float d, bool snap) {
  return Whole(t, "LocalMove", end, d, snap, &Transform::localPosition, &Transform::set_localPosition);
}
Tween Tween::LocalMoveX(Transform* t, float end, float d, bool snap) {
  return Axis(t, "LocalMoveX", 0, end, d, snap, &Transform::localPosition, &Transform::set_localPosition);
}
Tween Tween::LocalMoveY(Transform* t, float end, float d, bool snap) {
  return Axis(t, "LocalMoveY", 1, end, d, snap, &Transform::localPosition, &Transform::set_localPosition);
}
Tween Tween::LocalMoveZ(Transform* t, float end, float d, bool snap) {
  return Axis(t, "LocalMoveZ", 2, end, d, snap, &Transform::localPosition, &Transform::set_localPosition);
}
Tween Tween::Scale(Transform* t, Vec3 end, float d) {
  return Whole(t, "Scale", end, d, false, &Transform::localScale, &Transform::set_localScale);
}
// One factor for all three axes: 2 becomes the end scale (2, 2, 2).
Tween Tween::Scale(Transform* t, float uniform, float d) { return Scale(t, Vec3{uniform, uniform, uniform}, d); }
Tween Tween::ScaleX(Transform* t, float end, float d) {
  return Axis(t, "ScaleX", 0, end, d, false, &Transform::localScale, &Transform::set_localScale);
}
Tween Tween::ScaleY(Transform* t, float end, float d) {
  return Axis(t, "ScaleY", 1, end, d, false, &Transform::localScale, &Transform::set_localScale);
}
Tween Tween::ScaleZ(Transform* t, float end, float d) {
  return Axis(t, "ScaleZ", 2, end, d, false, &Transform::localScale, &Transform::set_localScale);
}
Tween Tween::Rotate(Transform* t, Vec3 end, float d, RotateMode mode) { return MakeRotate(t, false, end, d, mode); }
Tween Tween::LocalRotate(Transform* t, Vec3 end, float d, RotateMode mode) {
  return MakeRotate(t, true, end, d, mode);
}
Tween Tween::Path(Transform* t, std::vector<Vec3> w, float d, PathType type, PathMode mode, int res) {
  return MakePath(t, false, std::move(w), d, type, mode, res);
}
Tween Tween::LocalPath(Transform* t, std::vector<Vec3> w, float d, PathType type, PathMode mode, int res) {
  return MakePath(t, true, std::move(w), d, type, mode, res);
}

// The To forms differ only in value type. Neither accessor is checked here, and a null target
// makes a tween that no object's death ends unless SetTarget or SetLink adds one.
Tween Tween::To(Object* target, std::function<float()> g, std::function<void(float)> s, float end, float d) {
  return Property<float>(target, std::move(g), ByRef(std::move(s)), end, d);
}
Tween Tween::To(Object* target, std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 end, float d) {
  return Property<Vec2>(target, std::move(g), ByRef(std::move(s)), end, d);
}
Tween Tween::To(Object* target, std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, float d) {
  return Property<Vec3>(target, std::move(g), ByRef(std::move(s)), end, d);
}
Tween Tween::To(Object* target, std::function<engine::Color()> g, std::function<void(engine::Color)> s,
                engine::Color end, float d) {
  return Property<engine::Color>(target, std::move(g), ByRef(std::move(s)), end, d);
}

// Tweens one float, the alpha, on top of a colour property. Both accessors are required, since
// each step reads the colour, replaces its alpha and writes it back.
Tween Tween::Fade(Object* target, std::function<engine::Color()> g, std::function<void(engine::Color)> s,
                  float endAlpha, float d) {
  if (!g || !s) {
    Log::Error("Tween: Fade without a colour getter and setter ignored");
    return Tween();
  }
  // Shared because both lambdas below call the getter; they use one function object, so any state
  // inside it stays common to both.
  auto get = std::make_shared<std::function<engine::Color()>>(std::move(g));
  return Property<float>(
      target, [get] { return (*get)().a; },
      [get, s = std::move(s)](const float& a) {
        engine::Color c = (*get)();
        c.a = a;
        s(c);
      },
      endAlpha, d);
}

Tween Tween::Value(float from, float to, float d, std::function<void(float)> f) {
  return ValueTween<float>(from, to, d, std::move(f));
}
Tween Tween::Value(Vec2 from, Vec2 to, float d, std::function<void(Vec2)> f) {
  return ValueTween<Vec2>(from, to, d, std::move(f));
}
Tween Tween::Value(Vec3 from, Vec3 to, float d, std::function<void(Vec3)> f) {
  return ValueTween<Vec3>(from, to, d, std::move(f));
}
Tween Tween::Value(engine::Color from, engine::Color to, float d, std::function<void(engine::Color)> f) {
  return ValueTween<engine::Color>(from, to, d, std::move(f));
}

// The wait is the duration of a tween that moves nothing, and the callback sits in the onComplete
// slot. Calling OnComplete on the returned handle therefore replaces the callback, and SetDelay
// adds to the wait: DelayedCall(1, f).SetDelay(0.5f) runs f after 1.5 seconds.
Tween Tween::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  auto core = Make<TweenCore>(nullptr, delay);
  core->ease = Ease::Linear;
  core->ignoreTimeScale = ignoreTimeScale;
  core->onComplete = std::move(callback);
  return Start(core);
}

// Starts out empty and without a target. The ease is linear so that the items run at their own
// pace; another ease would bend the time of the whole sequence.
Tween Tween::Sequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  core->ease = Ease::Linear;
  return Start(core);
}

// ---------------------------------------------------------------- options

Tween Tween::SetEase(Ease ease, float amount, float period) {
  if (auto* c = Editable(core_)) {
    // Unset is replaced by the default at once, while a NaN amount or period is stored as it is,
    // for EvaluateEase to resolve per curve.
    c->ease = ease == Ease::Unset ? kDefaultEase : ease;
    c->overshoot = amount;
    c->period = period;
  }
  return *this;
}
// Has an effect only before the start. Inside a sequence the item's position sets when it begins,
// so a delay is refused with a warning. Negative delays become 0.
Tween Tween::SetDelay(float seconds) {
  if (auto* c = Editable(core_); c && !c->started) {
    if (c->parent) Log::Warning("Tween: SetDelay on a tween already in a sequence ignored");
    else c->delay = std::max(0.0f, seconds);
  }
  return *this;
}
Tween Tween::SetLoops(int loops, LoopType type) {
  if (auto* c = Editable(core_)) {
    // Any negative count means endless and is stored as -1; 0 becomes 1. So -5 gives -1, 0 gives 1
    // and 3 stays 3.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->loopType = type;
  }
  return *this;
}
Tween Tween::SetUpdate(bool ignoreTimeScale) {
  if (auto* c = Editable(core_)) c->ignoreTimeScale = ignoreTimeScale;
  return *this;
}
Tween Tween::SetRelative(bool relative) {
  if (auto* c = Editable(core_); c && !c->started) c->relative = relative;
  return *this;
}
// A speed-based length is known only once the tween starts, but a sequence needs the lengths of
// its items when they are added. That is why both sequences and nested tweens are refused.
Tween Tween::SetSpeedBased(bool speedBased) {
  if (auto* c = Editable(core_); c && !c->started) {
    if (c->isSequence()) {
      Log::Warning("Tween: a sequence cannot be speed-based");
    } else if (c->parent) {
      Log::Warning("Tween: a nested tween cannot be speed-based");
    } else {
      c->speedBased = speedBased;
    }
  }
  return *this;
}
Tween Tween::SetSnapping(bool snapping) {
  if (auto* c = Editable(core_)) c->snapping = snapping;
  return *this;
}
// MakeFrom reports whether the core could turn itself round; false leads only to the warning, and
// the tween stays in use.
Tween Tween::From(bool isRelative) {
  if (auto* c = Editable(core_); c && !c->MakeFrom(isRelative))
    Log::Warning("Tween: From() ignored (this kind of tween has no from form, or it already started)");
  return *this;
}
// The From overloads with a value hand the core an address and the value's typeid, as the core's
// type is not known here. The address is that of a parameter and is valid only during the call.
// The kinds must match: MoveX is a float tween, so a Vec3 does not fit it.
Tween Tween::From(float v, bool setNow, bool isRelative) {
  if (auto* c = Editable(core_); c && !c->SetFromValue(&v, typeid(float), setNow, isRelative))
    Log::Warning("Tween: From(value) ignored (the value kind does not match, or it already started)");
  return *this;
}
Tween Tween::From(Vec2 v, bool setNow, bool isRelative) {
  if (auto* c = Editable(core_); c && !c->SetFromValue(&v, typeid(Vec2), setNow, isRelative))
    Log::Warning("Tween: From(value) ignored (the value kind does not match, or it already started)");
  return *this;
}
Tween Tween::From(Vec3 v, bool setNow, bool isRelative) {
  if (auto* c = Editable(core_); c && !c->SetFromValue(&v, typeid(Vec3), setNow, isRelative))
    Log::Warning("Tween: From(value) ignored (the value kind does not match, or it already started)");
  return *this;
}
Tween Tween::From(engine::Color v, bool setNow, bool isRelative) {
  if (auto* c = Editable(core_); c && !c->SetFromValue(&v, typeid(engine::Color), setNow, isRelative))
    Log::Warning("Tween: From(value) ignored (the value kind does not match, or it already started)");
  return *this;
}
Tween Tween::SetId(std::string id) {
  if (auto* c = Editable(core_)) c->id = std::move(id);
  return *this;
}
// Changes which object the tween is found by and tied to, not what it writes: the accessors keep
// their own captures. Null removes the target.
Tween Tween::SetTarget(Object* target) {
  if (auto* c = Editable(core_)) {
    c->target = Ref<Object>(target);
    c->hasTarget = target != nullptr;
  }
  return *this;
}
// Sets a second object to depend on, beside the target. Kill(target) and IsTweening do not look at
// it. Null removes the link.
Tween Tween::SetLink(Object* link) {
  if (auto* c = Editable(core_)) {
    c->link = Ref<Object>(link);
    c->hasLink = link != nullptr;
  }
  return *this;
}
Tween Tween::SetAutoKill(bool autoKill) {
  if (auto* c = Editable(core_)) c->autoKill = autoKill;
  return *this;
}

// Each callback has a single slot, so a second call to the same setter replaces the first
// function, and an empty function clears it.
Tween Tween::OnStart(std::function<void()> cb) {
  if (auto* c = Editable(core_)) c->onStart = std::move(cb);
  return *this;
}
Tween Tween::OnPlay(std::function<void()> cb) {
  if (auto* c = Editable(core_)) c->onPlay = std::move(cb);
  return *this;
}
Tween Tween::OnPause(std::function<void()> cb) {
  if (auto* c = Editable(core_)) c->onPause = std::move(cb);
  return *this;
}
Tween Tween::OnUpdate(std::function<void()> cb) {
  if (auto* c = Editable(core_)) c->onUpdate = std::move(cb);
  return *this;
}
Tween Tween::OnStepComplete(std::function<void()> cb) {
  if (auto* c = Editable(core_)) c->onStepComplete = std::move(cb);
  return *this;
}
Tween Tween::OnComplete(std::function<void()> cb) {
  if (auto* c = Editable(core_)) c->onComplete = std::move(cb);
  return *this;
}
Tween Tween::OnKill(std::function<void()> cb) {
  if (auto* c = Editable(core_)) c->onKill = std::move(cb);
  return *this;
}

// ---------------------------------------------------------------- sequences

namespace {
// Gives the core as a sequence, or null when the call should do nothing: quietly for an empty or
// killed handle, with a warning for another kind of tween. The isSequence test is what makes the
// static_cast valid.
detail::SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& c, const char* what) {
  if (!c || c->killed) return nullptr;
  if (!c->isSequence()) {
    Log::Warning(std::string("Tween: ") + what + " on a tween that is not a sequence ignored");
    return nullptr;
  }
  return static_cast<detail::SequenceCore*>(c.get());
}
}  // namespace

// Append, Join and Insert differ only in the start time they pass to Add: the present end, the
// start of the last item, or the given position. Appending A (1 s) and B (2 s), then joining C,
// starts them at 0, 1 and 1.
Tween Tween::Append(const Tween& t) {
  if (auto* s = AsSequence(core_, "Append"); s && s->Accepts(t.core_, "Append")) s->Add(s->duration, t.core_);
  return *this;
}
Tween Tween::Join(const Tween& t) {
  if (auto* s = AsSequence(core_, "Join"); s && s->Accepts(t.core_, "Join")) s->Add(s->lastItemStart, t.core_);
  return *this;
}
Tween Tween::Insert(float at, const Tween& t) {
  if (auto* s = AsSequence(core_, "Insert"); s && s->Accepts(t.core_, "Insert")) s->Add(at, t.core_);
  return *this;
}
// Adds no item, it only moves the end. An interval after the last tween still lengthens the
// sequence, and a later Join still lines up with that last tween because lastItemStart is
// unchanged.
Tween Tween::AppendInterval(float seconds) {
  if (auto* s = AsSequence(core_, "AppendInterval"); s && !s->started) s->duration += std::max(0.0f, seconds);
  return *this;
}
// Placed at the end as it is now; tweens appended later do not move it.
Tween Tween::AppendCallback(std::function<void()> cb) {
  if (auto* s = AsSequence(core_, "AppendCallback"); s && !s->started) s->AddCallback(s->duration, std::move(cb));
  return *this;
}
Tween Tween::InsertCallback(float at, std::function<void()> cb) {
  if (auto* s = AsSequence(core_, "InsertCallback"); s && !s->started) s->AddCallback(at, std::move(cb));
  return *this;
}

// ---------------------------------------------------------------- control

void Tween::Kill(bool complete) {
  if (core_) core_->Kill(complete && !core_->parent);
}

void Tween::Complete() {
  if (!core_ || core_->killed) return;
  if (core_->parent) {
    Log::Warning("Tween: Complete on a tween inside a sequence ignored (complete the sequence)");
    return;
  }
  core_->Complete();
}

// The flag is set before the callback fires, so IsPlaying is already false inside onPause, and a
// second Pause from there returns at once.
void Tween::Pause() {
  if (!core_ || core_->killed || core_->paused || core_->parent) return;
  core_->paused = true;
  core_->Fire(core_->onPause);
}

void Tween::Play() {
  if (!core_ || core_->killed || !core_->paused || core_->parent) return;
  core_->paused = false;
  // Records that onPlay has been announced, before firing it.
  core_->playNotified = true;
  core_->Fire(core_->onPlay);
}

void Tween::TogglePause() {
  if (core_ && core_->paused) Play();
  else Pause();
}

bool Tween::IsActive() const { return core_ && core_->Alive(); }
bool Tween::IsPlaying() const { return IsActive() && !core_->paused; }
bool Tween::IsComplete() const { return core_ && core_->complete; }
// Without loops, takes off the finished ones: position 5 with a duration of 2 and 2 completed
// loops gives 1. A zero duration has no loops to take off.
float Tween::Elapsed(bool includeLoops) const {
  if (!core_) return 0;
  if (includeLoops || core_->duration <= 0) return static_cast<float>(core_->position);
  return static_cast<float>(core_->position - core_->completedLoops * core_->duration);
}
float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0;
  // Until a speed-based tween starts, its duration field still holds the speed argument, so 0 is
  // returned instead of a false time.
  if (core_->speedBased && !core_->started) return 0;
  return static_cast<float>(includeLoops ? core_->TotalDuration() : core_->duration);
}
int Tween::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
int Tween::Loops() const { return core_ ? core_->loops : 0; }
std::string Tween::id() const { return core_ ? core_->id : std::string(); }
Object* Tween::target() const { return core_ ? core_->target.get() : nullptr; }

// ---------------------------------------------------------------- every tween

namespace {
// Kills nested tweens of `target` inside a sequence (they stop writing; the sequence goes on).
int KillNested(TweenCore& t, Object* target) {
  if (!t.isSequence()) return 0;
  int n = 0;
  for (auto& item : static_cast<detail::SequenceCore&>(t).items) {
    if (!item.tween || item.tween->killed) continue;
    if (item.tween->hasTarget && item.tween->target.get() == target) {
      // Sets only the flag instead of calling Kill, so no callback runs here and `complete` plays
      // no part for nested tweens.
      item.tween->killed = true;
      ++n;
    } else {
      // No match, so look deeper: this item may itself be a sequence holding tweens of the target.
      n += KillNested(*item.tween, target);
    }
  }
  return n;
}
}  // namespace

// A sequence that has the target itself is killed whole and counts as 1. Otherwise its items are
// searched: a sequence without the target that holds two matching tweens adds 2 and keeps running.
int Tween::Kill(Object* target, bool complete) {
  if (!target || !Runtime::Exists()) return 0;
  int n = 0;
  Runner().ForEach([&](TweenCore& t) {
    if (t.hasTarget && t.target.get() == target) {
      t.Kill(complete);
      ++n;
    } else {
      n += KillNested(t, target);
    }
  });
  return n;
}

// Compares only the ids of the tweens the runner walks; unlike Kill(target), it does not search
// the items of sequences.
int Tween::Kill(const std::string& id, bool complete) {
  if (!Runtime::Exists()) return 0;
  int n = 0;
  Runner().ForEach([&](TweenCore& t) {
    if (t.id == id) {
      t.Kill(complete);
      ++n;
    }
  });
  return n;
}

int Tween::KillAll(bool complete) {
  if (!Runtime::Exists()) return 0;
  int n = 0;
  Runner().ForEach([&](TweenCore& t) {
    t.Kill(complete);
    ++n;
  });
  return n;
}

// Matches by the tween's own target only; items within a sequence are not searched, as they cannot
// be completed on their own.
int Tween::Complete(Object* target) {
  if (!target || !Runtime::Exists()) return 0;
  int n = 0;
  Runner().ForEach([&](TweenCore& t) {
    if (t.hasTarget && t.target.get() == target) {
      t.Complete();
      ++n;
    }
  });
  return n;
}

// A paused tween still counts, as only the target and its being alive are tested. Items within
// sequences are not searched, so an object moved only by a nested tween is not reported through
// that tween.
bool Tween::IsTweening(Object* target) {
  if (!target || !Runtime::Exists()) return false;
  bool found = false;
  Runner().ForEach([&](TweenCore& t) {
    if (t.hasTarget && t.target.get() == target && t.TargetsAlive()) found = true;
  });
  return found;
}

int Tween::ActiveCount() { return Runtime::Exists() ? Runner().activeCount() : 0; }

}  // namespace engine
