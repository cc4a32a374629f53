#include "engine/tween/TweenRunner.h"

#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine {

TweenRunner::~TweenRunner() {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list) {
      t->killed = true;
      t->Release();
    }
}

void TweenRunner::Add(std::shared_ptr<detail::TweenCore> tween) {
  (updating_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenRunner::OnPostUpdate() {
  const double scaled = Time::deltaTime();
  const double unscaled = Time::unscaledDeltaTime();
  updating_ = true;
  // Tweens added during this pass wait in added_, so the list does not move under us.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    detail::TweenCore& t = *tweens_[i];
    if (t.killed || t.parent) continue;
    t.Advance(t.ignoreTimeScale ? unscaled : scaled);
  }
  updating_ = false;
  Compact();
}

void TweenRunner::Compact() {
  std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) {
    if (t->parent) return true;  // now owned by a sequence
    if (!t->killed) return false;
    t->Release();
    return true;
  });
  for (auto& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
}

void TweenRunner::ForEach(const std::function<void(detail::TweenCore&)>& fn) {
  // By index and over copies: fn may kill tweens or create new ones.
  auto visit = [&](std::vector<std::shared_ptr<detail::TweenCore>>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      std::shared_ptr<detail::TweenCore> t = list[i];
      if (!t->killed && !t->parent) fn(*t);
    }
  };
  visit(tweens_);
  visit(added_);
}

int TweenRunner::activeCount() const {
  int n = 0;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (!t->killed && !t->parent && t->TargetsAlive()) ++n;
  return n;
}

}  // namespace engine
