// Skeleton data read from assets/skeletons/<name>.json: bones, slots holding parts,
// the setup pose, skins and animations. The file format is described in
// assets/skeletons/README.md. Shared, read-only once loaded.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/tween/Ease.h"

namespace engine {

struct BoneData {
  std::string name;
  int parent = -1;  // index of a bone listed earlier; -1 for a root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// Something drawn on a slot: a sprite, or a plain shape when the sprite is missing.
struct PartData {
  std::string name;
  std::string sprite;         // name under assets/sprites, may be empty
  std::string shape = "box";  // "box", "circle" or "capsule"
  float width = 0.1f, height = 0.1f;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // offset from the bone
  Color color;
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string part;  // shown in the setup pose; empty for nothing
  Color color;
};

// Parts by name that replace (or recolour) the default ones.
struct SkinData {
  std::string name;
  std::map<std::string, PartData> parts;
};

// How a key eases into the next one.
struct KeyCurve {
  enum Kind { Linear, Stepped, Eased } kind = Linear;
  Ease ease = Ease::Linear;
  float Apply(float t) const;
};

template <class V>
struct Keyframe {
  float time = 0;
  V value{};
  KeyCurve curve;
};

struct BoneTimeline {
  int bone = 0;
  std::vector<Keyframe<float>> rotate;    // degrees added to the setup rotation
  std::vector<Keyframe<Vec2>> translate;  // added to the setup position
  std::vector<Keyframe<Vec2>> scale;      // multiplies the setup scale
};

struct PartFrame {
  float time = 0;
  std::string part;  // empty hides the slot
};

struct SlotTimeline {
  int slot = 0;
  std::vector<Keyframe<Color>> color;
  std::vector<PartFrame> part;
};

struct EventFrame {
  float time = 0;
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct DrawOrderFrame {
  float time = 0;
  std::vector<int> order;  // slot indices back to front; empty for the setup order
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventFrame> events;  // by time
  std::vector<DrawOrderFrame> drawOrder;
  float Duration() const { return duration; }
};

class SkeletonData {
 public:
  std::string name;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // setup draw order, back to front
  std::map<std::string, PartData> parts;  // the default skin
  std::vector<SkinData> skins;
  std::vector<Animation> animations;

  const Animation* FindAnimation(const std::string& animationName) const;
  const SkinData* FindSkin(const std::string& skinName) const;
  int FindBone(const std::string& boneName) const;  // -1 when missing
  int FindSlot(const std::string& slotName) const;
  // The part `partName` as skin `skin` shows it (the default part when the skin has none).
  const PartData* FindPart(const std::string& partName, const SkinData* skin) const;

  // Parses a skeleton document. Broken entries are logged (with `where`) and left out;
  // null only when the document is not a skeleton at all.
  static std::shared_ptr<const SkeletonData> Parse(const json& doc, const std::string& where);
  // Loads assets/skeletons/<name>.json (cached); null with a log line when missing or broken.
  static std::shared_ptr<const SkeletonData> Load(const std::string& name);
  static void ClearCache();
};

// A designer field naming skeleton data: "hero" for assets/skeletons/hero.json.
struct SkeletonDataAsset {
  std::string name;
  bool empty() const { return name.empty(); }
  std::shared_ptr<const SkeletonData> GetSkeletonData() const;
  bool operator==(const SkeletonDataAsset&) const = default;
};

// Whatever holds skeleton data for a figure (catalogue records, skeleton components).
class IHasSkeletonDataAsset {
 public:
  virtual ~IHasSkeletonDataAsset() = default;
  virtual SkeletonDataAsset GetSkeletonDataAsset() const = 0;
};

template <>
struct FieldCodec<SkeletonDataAsset> {
  static bool Read(const json& j, SkeletonDataAsset& v, ReadContext&) {
    if (j.is_null()) {
      v.name.clear();
      return true;
    }
    if (!j.is_string()) return false;
    v.name = j.get<std::string>();
    return true;
  }
  static json Write(const SkeletonDataAsset& v, const WriteContext&) { return v.name; }
};

}  // namespace engine
