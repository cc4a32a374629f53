/*
 * Builds the live bones and slots of a figure from shared, read-only skeleton data and turns them
 * into a flat list of placed parts. SetData fills both vectors in the data's order, so an index
 * there means the same bone or slot here. Posing changes local values; UpdateWorldTransform must
 * run afterwards, because CurrentPose reads the bones' matrices. Bones, slots and the skin hold
 * raw pointers into the data, which the shared pointer keeps alive.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void Bone::SetToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
}

void Slot::SetToSetupPose() {
  color = data->color;
  part = data->part;
}

void Skeleton::SetData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  bones_.clear();
  slots_.clear();
  drawOrder_.clear();
  skinName_.clear();
  // The old skin points into the previous data, which may be gone by now.
  skin_ = nullptr;
  if (!data_) return;
  for (const BoneData& b : data_->bones) {
    Bone bone;
    bone.data = &b;
    bones_.push_back(bone);
  }
  for (const SlotData& s : data_->slots) {
    Slot slot;
    slot.data = &s;
    slots_.push_back(slot);
  }
  SetToSetupPose();
  UpdateWorldTransform();
}

// Stores only a pointer: CurrentPose looks parts up by name, so its next call shows the new skin
// without any change to the slots.
bool Skeleton::SetSkin(const std::string& name) {
  if (!data_) {
    Log::Warning("Skeleton: skin '" + name + "' set on a skeleton without data");
    return false;
  }
  if (name.empty() || name == "default") {
    skin_ = nullptr;
    skinName_.clear();
    return true;
  }
  const SkinData* s = data_->FindSkin(name);
  if (!s) {
    Log::Warning("Skeleton '" + data_->name + "': skin not found: " + name);
    return false;
  }
  skin_ = s;
  skinName_ = name;
  return true;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (Slot& s : slots_) s.SetToSetupPose();
  drawOrder_.resize(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) drawOrder_[i] = static_cast<int>(i);
}

void Skeleton::UpdateWorldTransform() {
  // One forward pass is enough because Parse lets a bone hang only from an earlier one, so p is
  // already up to date here.
  for (Bone& bone : bones_) {
    float r = bone.rotation * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    float la = cs * bone.scaleX, lb = -sn * bone.scaleY, lc = sn * bone.scaleX, ld = cs * bone.scaleY;
    // The figure's own scale enters at the roots and reaches children through p: with scaleX -1, a
    // root at x = 3 lands at -3.
    if (bone.data->parent < 0) {
      bone.a = la * scaleX;
      bone.b = lb * scaleX;
      bone.c = lc * scaleY;
      bone.d = ld * scaleY;
      bone.worldX = bone.x * scaleX;
      bone.worldY = bone.y * scaleY;
    } else {
      const Bone& p = bones_[bone.data->parent];
      bone.a = p.a * la + p.b * lc;
      bone.b = p.a * lb + p.b * ld;
      bone.c = p.c * la + p.d * lc;
      bone.d = p.c * lb + p.d * ld;
      bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
      bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    }
  }
}

Bone* Skeleton::FindBone(const std::string& name) {
  for (Bone& b : bones_)
    if (b.data->name == name) return &b;
  return nullptr;
}

Slot* Skeleton::FindSlot(const std::string& name) {
  for (Slot& s : slots_)
    if (s.data->name == name) return &s;
  return nullptr;
}

const Animation* Skeleton::FindAnimation(const std::string& name) const {
  return data_ ? data_->FindAnimation(name) : nullptr;
}

std::vector<SkeletonPart> Skeleton::CurrentPose() const {
  std::vector<SkeletonPart> out;
  if (!data_) return out;
  out.reserve(drawOrder_.size());
  for (int index : drawOrder_) {
    if (index < 0 || index >= static_cast<int>(slots_.size())) continue;
    const Slot& slot = slots_[index];
    if (slot.part.empty()) continue;
    const PartData* part = data_->FindPart(slot.part, skin_);
    if (!part) continue;
    const Bone& bone = bones_[slot.data->bone];
    float r = part->rotation * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    float la = cs * part->scaleX, lb = -sn * part->scaleY, lc = sn * part->scaleX, ld = cs * part->scaleY;
    SkeletonPart p;
    p.slot = slot.data->name;
    p.part = part->name;
    p.sprite = part->sprite;
    p.shape = part->shape;
    p.width = part->width;
    p.height = part->height;
    p.a = bone.a * la + bone.b * lc;
    p.b = bone.a * lb + bone.b * ld;
    p.c = bone.c * la + bone.d * lc;
    p.d = bone.c * lb + bone.d * ld;
    p.position = {bone.a * part->x + bone.b * part->y + bone.worldX, bone.c * part->x + bone.d * part->y + bone.worldY};
    // The first column gives length and angle; the determinant over that length gives a signed y
    // scale. Mirrored in x (a = -1, b = c = 0, d = 1) this yields rotation 180 and scale {1, -1}.
    // A zero-length column yields 0 rather than a division by zero.
    float sx = std::sqrt(p.a * p.a + p.c * p.c);
    p.rotation = std::atan2(p.c, p.a) * kRad2Deg;
    p.scale = {sx, sx > 0 ? (p.a * p.d - p.b * p.c) / sx : 0.0f};
    p.color = color * slot.color * part->color;
    // Counts the parts put out so far, so hidden slots leave no gaps.
    p.drawOrder = static_cast<int>(out.size());
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace engine
