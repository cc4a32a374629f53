// Keyframed property animation of an object and its children, in named states (clips):
// local position, scale and rotation, the active flag of children, and any registered
// field of a component ("SpriteRenderer.color", "CanvasGroup.alpha"), so colours
// animate without this module knowing the renderer or the UI.
//
//   { "type": "ClipAnimation", "defaultState": "Idle", "clipAssets": ["Animations/ButtonPulse"],
//     "clips": [ { "name": "AnimTrigger", "length": 0.5, "loop": false, "curves": [
//       { "path": "Plate", "property": "position",
//         "keys": [ {"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [0, -0.1], "curve": "OutQuad"} ] },
//       { "path": "Plate", "property": "SpriteRenderer.color",
//         "keys": [ {"time": 0, "value": "#ffffff"}, {"time": 0.5, "value": "#808080"} ] },
//       { "path": "Light", "property": "active", "keys": [ {"time": 0, "value": 0}, {"time": 0.25, "value": 1} ] } ] } ] }
//
// "path" names a child ("A/B"; "" is the object itself). "position", "scale" and "rotation"
// are local; a 2-number position or scale keeps z, a 1-number rotation turns about z.
// A key's "curve" ("linear", "stepped" or an ease name) shapes the way to the next key.
// A clip asset (Resources JSON) holds one clip record or {"clips": [...]}.
// Clips advance in Update, on game time unless `unscaledTime`.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimSignal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {

class SceneObject;

// One to four numbers (a flag, a number, a vector or a colour).
struct ClipValue {
  std::vector<float> v;
};

struct ClipKey {
  float time = 0;
  ClipValue value;
  std::string curve;  // "" and "linear", "stepped", or an ease name
  static void Reflect(Fields<ClipKey>& f);
};

struct ClipCurve {
  std::string path;
  std::string property;
  std::vector<ClipKey> keys;
  static void Reflect(Fields<ClipCurve>& f);
};

struct AnimationClip {
  std::string name;
  float length = 0;  // 0: up to the last key
  bool loop = false;
  std::vector<ClipCurve> curves;
  static void Reflect(Fields<AnimationClip>& f);
  float Length() const;
};

class ClipAnimation : public Component {
 public:
  std::vector<AnimationClip> clips;
  std::vector<std::string> clipAssets;  // resource paths of more clips
  std::string defaultState;             // played whenever enabled when playAutomatically
  bool playAutomatically = true;
  float speed = 1;
  bool unscaledTime = false;

  // Plays state `name` from its start (again, if it is playing). An unknown name is
  // logged and changes nothing; returns whether it plays.
  bool Play(const std::string& name);
  // Plays the default state.
  bool Play() { return Play(defaultState); }
  // Stops where it is (the pose stays).
  void Stop();
  bool isPlaying() const { return playing_; }
  bool IsPlaying(const std::string& name) const { return playing_ && current_.name == name; }
  // Time in the current state over its length (a loop counts on past 1: 2.5 is half into the third).
  float normalizedTime() const;
  const std::string& currentState() const;
  const AnimationClip* FindClip(const std::string& name) const;
  // Jumps to `seconds` into the current state and applies it.
  void Sample(float seconds);

  // A non-looping state reached its end.
  AnimSignal<const std::string&> Finished;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Binding {
    const ClipCurve* curve = nullptr;
    Ref<SceneObject> object;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    void* self = nullptr;
    enum Kind { Position, Scale, Rotation, Active, Field } kind = Position;
  };
  void LoadClipAssets();
  void Bind();
  void ApplyAt(float t);

  std::vector<AnimationClip> loaded_;  // from clipAssets
  bool assetsLoaded_ = false;
  AnimationClip current_;  // a copy: the bindings point into it
  std::vector<Binding> bindings_;
  float time_ = 0;
  bool playing_ = false;
};

template <>
struct FieldCodec<ClipValue> {
  static bool Read(const json& j, ClipValue& v, ReadContext&);
  static json Write(const ClipValue& v, const WriteContext&);
};

}  // namespace engine
