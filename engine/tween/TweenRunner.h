// Advances every running tween once per frame, in the runtime's post-update hook
// (after Update and the frame routines, before LateUpdate). One per runtime:
// Runtime::Get().Extension<TweenRunner>().
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

namespace detail {
class TweenCore;
}

class TweenRunner : public RuntimeExtension {
 public:
  TweenRunner() = default;
  ~TweenRunner() override;

  void OnPostUpdate() override;

  void Add(std::shared_ptr<detail::TweenCore> tween);
  // Calls fn on every live top-level tween (those created this frame included).
  void ForEach(const std::function<void(detail::TweenCore&)>& fn);
  int activeCount() const;
  bool updating() const { return updating_; }

 private:
  void Compact();
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  std::vector<std::shared_ptr<detail::TweenCore>> added_;  // created while updating
  bool updating_ = false;
};

}  // namespace engine
