/*
 * Plays named keyframe clips on a scene object and its children. Clips come from the component
 * itself or from JSON assets, read through the codecs and field lists at the top. Play copies the
 * chosen clip, sorts its keys and has Bind resolve each curve to a transform property, the active
 * flag or a component field. Update and Sample then only move the time and call ApplyAt, which
 * evaluates the bound curves and writes the results.
 */
#include "engine/anim/ClipAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/tween/Ease.h"

namespace engine {

// ---------------------------------------------------------------- data

bool FieldCodec<ClipValue>::Read(const json& j, ClipValue& v, ReadContext&) {
  // Cleared first, so a failed read leaves the value empty. All accepted forms end as one to four
  // floats: true becomes 1, and a hex colour becomes r, g, b, a.
  v.v.clear();
  if (j.is_boolean()) {
    v.v.push_back(j.get<bool>() ? 1.0f : 0.0f);
    return true;
  }
  if (j.is_number()) {
    v.v.push_back(j.get<float>());
    return true;
  }
  if (j.is_string()) {
    Color c;
    if (!Color::FromHex(j.get<std::string>(), c)) return false;
    v.v = {c.r, c.g, c.b, c.a};
    return true;
  }
  if (j.is_array() && !j.empty() && j.size() <= 4) {
    for (const json& e : j) {
      if (!e.is_number()) {
        v.v.clear();
        return false;
      }
      v.v.push_back(e.get<float>());
    }
    return true;
  }
  return false;
}

json FieldCodec<ClipValue>::Write(const ClipValue& v, const WriteContext&) {
  // A single component is written as a bare number, so a flag comes out as 1 or 0 and a hex colour
  // as an array of four; Read accepts both.
  if (v.v.size() == 1) return v.v[0];
  json a = json::array();
  for (float f : v.v) a.push_back(f);
  return a;
}

// The strings here and in the lists below are the names used in the data, so changing one breaks
// clips already written, while the members can be renamed freely.
void ClipKey::Reflect(Fields<ClipKey>& f) {
  f("time", &ClipKey::time);
  f("value", &ClipKey::value);
  f("curve", &ClipKey::curve);
}

void ClipCurve::Reflect(Fields<ClipCurve>& f) {
  f("path", &ClipCurve::path);
  f("property", &ClipCurve::property);
  f("keys", &ClipCurve::keys);
}

void AnimationClip::Reflect(Fields<AnimationClip>& f) {
  f("name", &AnimationClip::name);
  f("length", &AnimationClip::length);
  f("loop", &AnimationClip::loop);
  f("curves", &AnimationClip::curves);
}

float AnimationClip::Length() const {
  // A positive explicit length wins, even over later keys. Otherwise the latest key of all curves
  // decides: curves ending at 0.5 and 1.25 give 1.25.
  if (length > 0) return length;
  float last = 0;
  for (const ClipCurve& c : curves)
    for (const ClipKey& k : c.keys) last = std::max(last, k.time);
  return last;
}

// ---------------------------------------------------------------- playing

namespace {

std::string Where(const ClipAnimation& a) { return "ClipAnimation on '" + a.gameObject().name() + "'"; }

// Turns the fraction between two keys into a blend weight. Stepped returns 0, which holds the
// earlier key until the next one is reached. A name that ParseEase rejects falls back to linear
// without a warning.
float Shape(const std::string& curve, float t) {
  if (curve.empty() || curve == "linear" || curve == "Linear") return t;
  if (curve == "stepped" || curve == "Stepped") return 0;
  Ease e = Ease::Linear;
  if (ParseEase(curve, e)) return EvaluateEase(e, t);
  return t;
}

// The keys' value at time t, component by component.
std::vector<float> Evaluate(const std::vector<ClipKey>& keys, float t) {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value.v;
  if (t >= keys.back().time) return keys.back().value.v;
  // Looks for the first key later than t, relying on the order Play sorted the keys into. The
  // returns above ensure that there is one.
  size_t i = 1;
  while (i < keys.size() && keys[i].time <= t) ++i;
  const ClipKey& k0 = keys[i - 1];
  const ClipKey& k1 = keys[i];
  float span = k1.time - k0.time;
  float w = Shape(k0.curve, span > 0 ? (t - k0.time) / span : 1.0f);
  // The result has as many components as the earlier key, and those missing from the later key
  // stay unblended: {1, 2, 3} towards {5} at weight 0.5 gives {3, 2, 3}.
  std::vector<float> out = k0.value.v;
  for (size_t c = 0; c < out.size() && c < k1.value.v.size(); ++c) out[c] += (k1.value.v[c] - out[c]) * w;
  return out;
}

// Components the key leaves out keep their present value, so a position key of two numbers never
// touches z.
Vec3 ToVec3(const std::vector<float>& v, Vec3 keep) {
  if (v.size() >= 1) keep.x = v[0];
  if (v.size() >= 2) keep.y = v[1];
  if (v.size() >= 3) keep.z = v[2];
  return keep;
}

}  // namespace

// The component's own clips come before loaded ones of the same name, and the first match wins.
const AnimationClip* ClipAnimation::FindClip(const std::string& name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  for (const AnimationClip& c : loaded_)
    if (c.name == name) return &c;
  return nullptr;
}

void ClipAnimation::LoadClipAssets() {
  if (assetsLoaded_) return;
  // Set before loading, so an asset that fails is reported once and not tried again on every Play.
  assetsLoaded_ = true;
  for (const std::string& path : clipAssets) {
    auto doc = Resources::LoadJson(path);
    if (!doc) {
      Log::Warning(Where(*this) + ": clip asset '" + path + "' could not be loaded");
      continue;
    }
    ReadContext ctx;
    ctx.where = path;
    auto readOne = [&](const json& j) {
      AnimationClip clip;
      // A clip without a name is refused because Play could never find it.
      if (FieldCodec<AnimationClip>::Read(j, clip, ctx) && !clip.name.empty()) loaded_.push_back(std::move(clip));
      else Log::Warning(Where(*this) + ": a clip in '" + path + "' has no name or is not an object");
    };
    // An asset holds either one clip or an object with a "clips" array.
    if (doc->is_object() && doc->contains("clips") && (*doc)["clips"].is_array()) {
      for (const json& j : (*doc)["clips"]) readOne(j);
    } else {
      readOne(*doc);
    }
  }
}

// On an unknown name the state that was playing carries on untouched. Playing the current state
// again restarts it from 0.
bool ClipAnimation::Play(const std::string& name) {
  LoadClipAssets();
  const AnimationClip* clip = name.empty() ? nullptr : FindClip(name);
  if (!clip) {
    Log::Warning(Where(*this) + ": no animation state '" + name + "'");
    return false;
  }
  // Bindings point into this copy, so later edits to the clip lists don't disturb playback. Any
  // assignment here must be followed by Bind, or the bindings would point at the old curves. The
  // stable sort keeps two keys at one time in their written order, which decides the direction of
  // a jump.
  current_ = *clip;
  for (ClipCurve& c : current_.curves)
    std::stable_sort(c.keys.begin(), c.keys.end(), [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
  Bind();
  time_ = 0;
  playing_ = true;
  // Applied right away, so the first pose shows without waiting for the next Update.
  ApplyAt(0);
  return true;
}

// Pose, time and state name stay as they are, so Sample still works on the stopped clip.
void ClipAnimation::Stop() { playing_ = false; }

float ClipAnimation::normalizedTime() const {
  float len = current_.Length();
  if (current_.name.empty()) return 0;
  if (len <= 0) return 1;
  // Looping time is not wrapped, so this counts loops: a length of 2 at time 5 gives 2.5.
  return time_ / len;
}

const std::string& ClipAnimation::currentState() const { return current_.name; }

// Works whether or not the clip is playing; if it is, Update goes on from the new time.
void ClipAnimation::Sample(float seconds) {
  if (current_.name.empty()) return;
  time_ = std::max(0.0f, seconds);
  float len = current_.Length();
  ApplyAt(current_.loop && len > 0 ? std::fmod(time_, len) : std::min(time_, len));
}

// A curve whose target can't be found is logged and left out, and the others still play. Targets
// are looked up only here, so a child added later is not picked up until the next Play.
void ClipAnimation::Bind() {
  bindings_.clear();
  for (const ClipCurve& curve : current_.curves) {
    if (curve.keys.empty()) continue;
    Binding b;
    b.curve = &curve;
    SceneObject* target = &gameObject();
    if (!curve.path.empty()) {
      Transform* t = transform().Find(curve.path);
      if (!t) {
        Log::Warning(Where(*this) + ": state '" + current_.name + "' animates '" + curve.path +
                     "', which is not a child");
        continue;
      }
      target = &t->gameObject();
    }
    b.object = Ref<SceneObject>(target);
    const std::string& p = curve.property;
    if (p == "position") b.kind = Binding::Position;
    else if (p == "scale") b.kind = Binding::Scale;
    else if (p == "rotation") b.kind = Binding::Rotation;
    else if (p == "active") b.kind = Binding::Active;
    else {
      b.kind = Binding::Field;
      // "SpriteRenderer.color" splits at the first dot into a type and a field name. Without a dot
      // no type is found and the curve ends in the warning below.
      auto dot = p.find('.');
      const TypeInfo* info = dot == std::string::npos ? nullptr : TypeRegistry::Get().Find(p.substr(0, dot));
      const TypeInfo* owner = nullptr;
      if (info) b.field = TypeRegistry::Get().FindField(*info, p.substr(dot + 1), &owner);
      Component* comp = nullptr;
      if (b.field && owner && owner->castComponent)
        for (auto& c : target->components())
          if (c->IsAlive() && info->castComponent(c.get())) {
            comp = c.get();
            break;
          }
      if (!comp) {
        Log::Warning(Where(*this) + ": state '" + current_.name + "' animates '" + p + "' on '" + target->name() +
                     "', which has no such component field");
        continue;
      }
      b.component = Ref<Component>(comp);
      // Cast to the type FindField reported as the field's owner, which need not be the type named
      // in the curve; the field's read gets this pointer.
      b.self = owner->castComponent(comp);
    }
    bindings_.push_back(b);
  }
}

void ClipAnimation::ApplyAt(float t) {
  for (Binding& b : bindings_) {
    SceneObject* o = b.object.get();
    // The object was destroyed since Bind, so its curve is skipped.
    if (!o) continue;
    std::vector<float> v = Evaluate(b.curve->keys, t);
    if (v.empty()) continue;
    Transform& tr = o->transform();
    switch (b.kind) {
      case Binding::Position: tr.set_localPosition(ToVec3(v, tr.localPosition())); break;
      case Binding::Scale: tr.set_localScale(ToVec3(v, tr.localScale())); break;
      case Binding::Rotation:
        // A single number turns the object about z and keeps the other two angles.
        if (v.size() == 1) {
          Vec3 e = tr.localEulerAngles();
          tr.set_localEulerAngles({e.x, e.y, v[0]});
        } else {
          tr.set_localEulerAngles(ToVec3(v, tr.localEulerAngles()));
        }
        break;
      case Binding::Active: {
        // Flags hold their key's value until the next key.
        const ClipKey* at = &b.curve->keys.front();
        // The blended value can't serve for a flag: between 1 at time 0 and 0 at time 1 it is
        // still 0.1 at t = 0.9. Before the first key, that key's value counts.
        for (const ClipKey& k : b.curve->keys)
          if (k.time <= t) at = &k;
        bool on = !at->value.v.empty() && at->value.v[0] != 0;
        if (o->activeSelf() != on) o->SetActive(on);
        break;
      }
      case Binding::Field: {
        if (!b.component) continue;
        // One component is passed as a bare number and several as an array, the same forms a clip
        // value is written in.
        json value = v.size() == 1 ? json(v[0]) : json(v);
        ReadContext ctx;
        ctx.where = Where(*this);
        if (!b.field->read(b.self, value, ctx)) {
          Log::Warning(Where(*this) + ": '" + b.curve->property + "' does not take " + value.dump());
          // Clearing the reference makes the check above skip this curve until the next Bind.
          b.component.reset();  // said once
        }
        break;
      }
    }
  }
}

void ClipAnimation::Awake() { LoadClipAssets(); }

void ClipAnimation::OnEnable() {
  // Every enabling restarts the default state from its beginning.
  if (playAutomatically && !defaultState.empty()) Play(defaultState);
}

void ClipAnimation::Update() {
  if (!playing_) return;
  float dt = (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
  time_ += dt;
  float len = current_.Length();
  if (current_.loop && len > 0) {
    // Only the applied time is wrapped; time_ keeps growing for normalizedTime.
    ApplyAt(std::fmod(time_, len));
    return;
  }
  // A looping clip of length 0 also ends up here, which keeps fmod from dividing by zero. The time
  // is pulled back to the end so the last keys are applied exactly, however far the step overshot.
  if (time_ >= len) {
    time_ = len;
    ApplyAt(len);
    // Cleared before Finished runs, so a listener that calls Play is not stopped again afterwards.
    playing_ = false;
    Finished(current_.name);
    return;
  }
  ApplyAt(time_);
}

static ComponentType<ClipAnimation> kClipAnimation("ClipAnimation", [](auto& f) {
  f("clips", &ClipAnimation::clips);
  f("clipAssets", &ClipAnimation::clipAssets);
  f("defaultState", &ClipAnimation::defaultState);
  f("playAutomatically", &ClipAnimation::playAutomatically);
  f("speed", &ClipAnimation::speed);
  f("unscaledTime", &ClipAnimation::unscaledTime);
});

}  // namespace engine
