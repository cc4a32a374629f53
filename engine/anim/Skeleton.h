// A posed skeleton: bone transforms, slot colours and parts, the skin and a whole-figure
// tint. Animations pose it (AnimationState::Apply); CurrentPose() is what a renderer draws.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Math.h"

namespace engine {

// One drawn part of a posed skeleton, in the space of the object that owns the skeleton.
struct SkeletonPart {
  std::string slot;
  std::string part;
  std::string sprite;  // may be empty: draw `shape` instead
  std::string shape;   // "box", "circle" or "capsule"
  float width = 0, height = 0;
  // Where the part's centre goes and how it is turned: p' = (a·x + b·y + x0, c·x + d·y + y0).
  float a = 1, b = 0, c = 0, d = 1;
  Vec2 position;
  // The same placement as rotation and scale (ignoring shear); scale.y < 0 when mirrored.
  float rotation = 0;
  Vec2 scale{1, 1};
  Color color;        // skeleton tint × slot colour × part colour
  int drawOrder = 0;  // 0 is drawn first (at the back)
};

struct Bone {
  const BoneData* data = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  // World (skeleton-space) transform, after UpdateWorldTransform.
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
  void SetToSetupPose();
};

struct Slot {
  const SlotData* data = nullptr;
  Color color;
  std::string part;  // empty: nothing shown
  void SetToSetupPose();
};

class Skeleton {
 public:
  Skeleton() = default;
  explicit Skeleton(std::shared_ptr<const SkeletonData> data) { SetData(std::move(data)); }

  // Rebuilds bones and slots for new data (setup pose, default skin; the tint stays).
  void SetData(std::shared_ptr<const SkeletonData> data);
  const std::shared_ptr<const SkeletonData>& data() const { return data_; }
  const SkeletonData* Data() const { return data_.get(); }

  // "" or "default" for the default skin. An unknown name is logged and changes nothing.
  bool SetSkin(const std::string& skinName);
  const std::string& skinName() const { return skinName_; }
  const SkinData* skin() const { return skin_; }

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  void UpdateWorldTransform();

  // The whole figure's tint.
  Color color = Color::white();
  void SetColor(Color c) { color = c; }
  // Flips the whole figure (−1 mirrors).
  float scaleX = 1, scaleY = 1;

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  // Slot indices back to front.
  std::vector<int>& drawOrder() { return drawOrder_; }
  const std::vector<int>& drawOrder() const { return drawOrder_; }
  Bone* FindBone(const std::string& name);
  Slot* FindSlot(const std::string& name);
  const Animation* FindAnimation(const std::string& name) const;

  // Every visible part, back to front (after UpdateWorldTransform).
  std::vector<SkeletonPart> CurrentPose() const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
  std::string skinName_;
  const SkinData* skin_ = nullptr;
};

}  // namespace engine
