// An offer shown when a reward needs the network: watch a video now, or later. The video
// button is live only while a rewarded advertisement is loaded.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/ui/RippleButton.h"

class NoInternetPanel : public engine::Component {
 public:
  using Action = std::function<void()>;

  engine::Ref<RippleButton> btnWatchVideo;
  engine::Ref<RippleButton> btnWatchLater;
  Action watch;  // kept as designed; Open binds the buttons directly
  Action later;

  void Open(Action getReward, Action watchLater);
  void Close();

  void Update() override;
};
