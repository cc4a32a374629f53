// A stand-in advertisement drawn by the game itself: a rewarded or interstitial overlay, or
// a banner strip, with buttons that end it as a success or a failure.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/RippleButton.h"
#include "game/state/AdUnits.h"

namespace Zeph::API::Ads {

class AdsFake : public engine::Component {
 public:
  using Action = std::function<void()>;
  static constexpr const char* TemplatePath = "AdsFake";

  engine::Ref<engine::Text> title;
  engine::Ref<RippleButton> btnSuccess;
  engine::Ref<RippleButton> btnSkip;
  engine::Ref<RippleButton> btnLoadFailed;
  Action successCallback;
  Action failedCallback;

  // Makes the overlay from its template and dresses it; without the template the failure
  // callback runs at once.
  static void Show(Admob::Type type, Action onSuccessCallback, Action onFailedCallback);
  void Init(Admob::Type type, Action onSuccessCallback, Action onFailedCallback);
  // The banner height for a screen this many pixels tall.
  static int BannerHeight(int screenHeight);

  void OnClickSuccessButton();
  void OnClickFailedButton();

  void Awake() override;
};

}  // namespace Zeph::API::Ads
