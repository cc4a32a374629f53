// Placement of a scene object: local position, rotation and scale under a parent.
// Euler angles are kept as set and read back in [0, 360).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
 public:
  // Local placement.
  Vec3 localPosition() const { return localPosition_; }
  void set_localPosition(Vec3 p);
  Vec3 localEulerAngles() const;
  void set_localEulerAngles(Vec3 e);
  Quat localRotation() const { return localRotation_; }
  void set_localRotation(const Quat& q);
  Vec3 localScale() const { return localScale_; }
  void set_localScale(Vec3 s);

  // World placement.
  Vec3 position() const;
  void set_position(Vec3 p);
  Quat rotation() const;
  void set_rotation(const Quat& q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void set_eulerAngles(Vec3 e) { set_rotation(Quat::Euler(e)); }
  Vec3 lossyScale() const;
  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  // True when the world placement is mirrored (an odd number of flips, e.g. y rotated 180°).
  bool isMirrored() const;

  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  void set_right(Vec3 dir);
  void set_up(Vec3 dir);

  Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }
  Vec3 TransformVector(Vec3 v) const { return localToWorldMatrix().MultiplyVector(v); }

  void Translate(Vec3 delta, bool worldSpace = false);
  void Rotate(Vec3 euler, bool worldSpace = false);
  void Rotate(float x, float y, float z) { Rotate({x, y, z}); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void set_parent(Transform* p) { SetParent(p, true); }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root();
  // A child by name, or by a path of names ("A/B").
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* ancestor) const;
  void DetachChildren();
  // Path of names from the root ("Root/A/B").
  std::string Path() const;

  // Bumps whenever this transform or an ancestor moves; physics compares it.
  unsigned long long changeCount() const { return changeCount_; }

 private:
  friend class SceneObject;
  friend class Runtime;
  void MarkDirty();
  void Attach(Transform* parent, int index);
  void Detach();

  Vec3 localPosition_{};
  Vec3 localEuler_{};  // as last set (for read back)
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Mat4 world_{};
  mutable bool worldDirty_ = true;
  unsigned long long changeCount_ = 1;
};

}  // namespace engine
