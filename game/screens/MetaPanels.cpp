/*
 * Runs a rating popup made of a row of star buttons. The first showing attaches the listeners, and
 * every showing clears the rating and the star pictures. A press reaches Rate with the star's
 * number: five or more records the rating and opens the store page, fewer closes the popup after a
 * delay.
 */
#include "game/screens/MetaPanels.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/services/Device.h"
#include "framework/EventKey.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/IngamePanel.h"
#include "game/state/Mediation.h"
#include "game/state/SaverData.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<RateMe> kRateMe("RateMe", [](auto& f) {
  f.template Base<Popup>();
  f("stars", &RateMe::stars);
  f("buttonClose", &RateMe::buttonClose);
  f("starOn", &RateMe::starOn);
  f("starOff", &RateMe::starOff);
});

}  // namespace

// ---------------------------------------------------------------- RateMe

void RateMe::Show(const std::any& data, bool isDuplicated) {
  Popup::Show(data, isDuplicated);
  Bind();
  rating = 0;
  for (auto& s : stars)
    if (RippleButton* b = s.get())
      if (auto* image = b->GetComponent<engine::Image>()) image->sprite = starOff;
}

void RateMe::Bind() {
  // Show can run many times; a second binding would make one press call Rate twice.
  if (bound_) return;
  bound_ = true;
  for (size_t i = 0; i < stars.size(); ++i)
    if (RippleButton* b = stars[i].get()) {
      // Copied into the listener, so each button keeps its own number: the star at index 2 calls
      // Rate(3).
      int count = static_cast<int>(i) + 1;
      b->onClick.AddListener([this, count] { Rate(count); });
    }
  if (RippleButton* b = buttonClose.get()) b->onClick.AddListener(this, &RateMe::HideNoData);
}

void RateMe::OnDestroy() {
  // A popup that was never shown has attached nothing.
  if (!bound_) return;
  for (auto& s : stars)
    if (RippleButton* b = s.get()) b->onClick.RemoveAllListeners();
  if (RippleButton* b = buttonClose.get()) b->onClick.RemoveListener(this, &RateMe::HideNoData);
}

void RateMe::Rate(int count) {
  rating = count;
  // With a count of 3, indices 0 to 2 get starOn and the rest starOff.
  for (size_t i = 0; i < stars.size(); ++i)
    if (RippleButton* b = stars[i].get())
      if (auto* image = b->GetComponent<engine::Image>())
        image->sprite = static_cast<int>(i) < count ? starOn : starOff;
  engine::Ref<RateMe> self(this);
  if (count >= 5) {
    SaverData::set_WasRate(true);
    if (storeOpened_) return;  // once per popup
    storeOpened_ = true;
    // Captures nothing, so the store opens even if the popup is destroyed during the delay.
    engine::Tween::DelayedCall(OpenStoreDelay, [] {
      engine::Device::OpenURL(std::string(StoreUrl) + engine::Device::identifier());
    }, true);
    return;
  }
  engine::Tween::DelayedCall(CloseDelay, [self] {
    if (RateMe* p = self.get()) p->Hide({});
  }, true).SetLink(this);
}
