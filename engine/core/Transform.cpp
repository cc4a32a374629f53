/*
 * Keeps local placement as the stored truth and derives world values from it through the parent
 * chain. Setters change local fields and call MarkDirty, and the world matrix is rebuilt on the
 * next read. Tree changes go through Detach and Attach, which keep parent_ in step with the
 * parent's child list or the runtime's root list. World setters convert to local space first, so
 * they depend on the parent's current placement.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Transform::MarkDirty() {
  worldDirty_ = true;
  ++changeCount_;
  // Goes on even through children that are already dirty, because changeCount_ has to rise for
  // every descendant on each move.
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::set_localPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

// Wraps only on reading: a stored -90 reads as 270.
Vec3 Transform::localEulerAngles() const {
  return {Mathf::Repeat360(localEuler_.x), Mathf::Repeat360(localEuler_.y), Mathf::Repeat360(localEuler_.z)};
}

void Transform::set_localEulerAngles(Vec3 e) {
  localEuler_ = e;
  localRotation_ = Quat::Euler(e);
  MarkDirty();
}

void Transform::set_localRotation(const Quat& q) {
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Scales to unit length. A zero quaternion, or one with NaN in it, fails the test and becomes
  // the identity.
  localRotation_ = n > 0 ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat::identity();
  localEuler_ = localRotation_.EulerAngles();
  MarkDirty();
}

void Transform::set_localScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  // Relies on MarkDirty reaching all descendants: a clean matrix here implies that no ancestor has
  // moved since it was built.
  if (worldDirty_) {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const {
  const Mat4& m = localToWorldMatrix();
  // The matrix is stored by columns, so the translation is in elements 12 to 14.
  return {m.m[12], m.m[13], m.m[14]};
}

void Transform::set_position(Vec3 p) {
  localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint(p) : p;
  MarkDirty();
}

Quat Transform::rotation() const {
  // Multiplies rotations only, so a mirroring scale in the chain does not show up here.
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::set_rotation(const Quat& q) {
  // Cancels the parent's rotation: for 90° about z in the world under a parent at 30°, the local
  // angle is 60°.
  set_localRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

// Multiplies scales axis by axis and ignores rotation, so it is not exact under a rotated parent
// with uneven scale.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
  return s;
}

bool Transform::isMirrored() const {
  // Scale (-1, 1) gives a negative value, while (-1, -1) gives a positive one and counts as a
  // plain half turn.
  const Mat4& m = localToWorldMatrix();
  // Sign of the 2D determinant of the x/y columns.
  return m.m[0] * m.m[5] - m.m[1] * m.m[4] < 0;
}

// Uses only x and y of the direction and replaces the whole rotation, so any tilt about x or y is
// lost. (0, 1) gives 90°.
void Transform::set_right(Vec3 dir) {
  Vec2 d = Vec2(dir).normalized();
  set_rotation(Quat::Euler(0, 0, std::atan2(d.y, d.x) * kRad2Deg));
}

void Transform::set_up(Vec3 dir) {
  Vec2 d = Vec2(dir).normalized();
  set_rotation(Quat::Euler(0, 0, std::atan2(-d.x, d.y) * kRad2Deg));
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
  if (worldSpace) set_position(position() + delta);
  else set_position(position() + TransformDirection(delta));
}

void Transform::Rotate(Vec3 euler, bool worldSpace) {
  Quat r = Quat::Euler(euler);
  if (worldSpace) {
    set_rotation(r * rotation());
  } else {
    // Keep the stored z readable when rotating about z only (the common 2D case).
    if (euler.x == 0 && euler.y == 0 && localEuler_.x == 0 && localEuler_.y == 0) {
      // Adds to the stored angle: 350 plus 20 is kept as 370 and reads back as 10.
      set_localEulerAngles({0, 0, localEuler_.z + euler.z});
    } else {
      set_localRotation(localRotation_ * r);
    }
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  std::vector<Transform*> rootsAsTransforms;
  if (parent_) {
    list = &parent_->children_;
  } else {
    // Roots have no parent list, so their order comes from the runtime.
    for (SceneObject* r : Runtime::Get().roots()) rootsAsTransforms.push_back(&r->transform());
    list = &rootsAsTransforms;
  }
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // Clamped after the removal, so the index is the final position: moving A to 2 in A, B, C, D
    // gives B, C, A, D.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
  } else {
    auto& v = Runtime::Get().roots_;
    SceneObject* me = &gameObject();
    auto it = std::find(v.begin(), v.end(), me);
    if (it == v.end()) return;
    v.erase(it);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, me);
  }
}

// Larger than a real sibling count, and clamped to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  // The <= lets an empty last part through, so "A/" finds A and an empty path returns this
  // transform.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    if (part == "." || part.empty()) {
      next = cur;
    } else {
      for (Transform* c : cur->children_)
        if (c->gameObject().name() == part) {
          next = c;
          // The first child with the name is final: if the rest of the path fails below it, a
          // later child of the same name is not tried.
          break;
        }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

// A transform counts as its own child here, which is how SetParent refuses to put one under
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::DetachChildren() {
  // SetParent removes each child from children_, so the loop needs its own copy.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

std::string Transform::Path() const {
  std::string p = gameObject().name();
  for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject().name() + "/" + p;
  return p;
}

// Leaves the transform in neither list, so Attach must follow. Neither of the two marks anything
// dirty; SetParent does that at the end.
void Transform::Detach() {
  Runtime& rt = Runtime::Get();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    parent_ = nullptr;
  } else {
    auto& v = rt.roots_;
    v.erase(std::remove(v.begin(), v.end(), &gameObject()), v.end());
  }
}

void Transform::Attach(Transform* parent, int index) {
  Runtime& rt = Runtime::Get();
  parent_ = parent;
  if (parent) {
    auto& v = parent->children_;
    // A negative or too large index appends. Roots ignore the index and always go last.
    if (index < 0 || index > static_cast<int>(v.size())) v.push_back(this);
    else v.insert(v.begin() + index, this);
  } else {
    rt.roots_.push_back(&gameObject());
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // Read before Detach, while the old parent still defines the world placement.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  bool mirrored = isMirrored();
  Detach();
  Attach(parent, -1);
  if (worldPositionStays) {
    localPosition_ = parent ? parent->worldToLocalMatrix().MultiplyPoint(wp) : wp;
    localRotation_ = parent ? parent->rotation().Inverse() * wr : wr;
    localEuler_ = localRotation_.EulerAngles();
    Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
    // World scale 6 under a parent of scale 2 becomes 3. A parent scale of 0 cannot be divided
    // out, so the world value is kept.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    (void)mirrored;
  }
  MarkDirty();
  // The new parent may differ in active state, so the runtime is told even though activeSelf_ has
  // not changed.
  Runtime::Get().OnActiveChanged(&gameObject());
}

}  // namespace engine
