/*
 * Runs the rating popup and its star row. Pressing or dragging picks the nearest star, which
 * repaints the row and calls back into the popup. The top star records the rating, opens the store
 * page after a short delay and hides the popup at once; a lower star closes it a moment after the
 * pointer is released. The star row finds its popup by walking up the scene tree, while the popup
 * reaches the row through the callback it sets in Show. Returning to the application also closes a
 * visible popup.
 */
#include "game/screens/RateMe.h"

#include <limits>

#include "engine/core/Registry.h"
#include "engine/services/Device.h"
#include "engine/ui/RectTransform.h"
#include "game/state/SaverData.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<RateMeStar> kRateMeStar("RateMeStar", [](auto& f) {
  f("starPick", &RateMeStar::starPick);
  f("star", &RateMeStar::star);
});
engine::ComponentType<RateMe> kRateMe("RateMe", [](auto& f) {
  f.template Base<Popup>();
  f("link", &RateMe::link);
  f("rateButton", &RateMe::rateButton);
  f("close", &RateMe::close);
  f("star", &RateMe::star);
});

// Starts at the given transform itself and returns the nearest RateMe, or null when no ancestor
// has one.
RateMe* RateMeAbove(engine::Transform* t) {
  for (; t; t = t->parent())
    if (RateMe* r = t->gameObject().GetComponent<RateMe>()) return r;
  return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- RateMeStar

void RateMeStar::Pick(engine::Vec2 p) {
  // Stays 0 when the list has no usable star.
  int best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i < star.size(); ++i) {
    engine::Image* s = star[i].get();
    if (!s) continue;
    // The stars' places in screen pixels, where the pointer is.
    engine::Rect r = engine::RectOf(s->gameObject()).ScreenRect();
    float dx = r.x + r.width / 2 - p.x, dy = r.y + r.height / 2 - p.y;
    // Squared distance is enough to compare and saves a square root.
    float d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  currentStar = best;
  // Choosing index 2 highlights the stars 0 to 2 and clears the others.
  for (size_t i = 0; i < star.size(); ++i)
    if (engine::Image* s = star[i].get()) s->overrideSprite = static_cast<int>(i) <= currentStar ? starPick : "";
  // Called last because Insist reads currentStar. Every press and drag step gets here, so the
  // action has to bear repeated calls.
  if (actionSelected) actionSelected();
}

void RateMeStar::OnPointerDown(engine::PointerEventData& e) { Pick(e.position); }
void RateMeStar::OnDrag(engine::PointerEventData& e) { Pick(e.position); }

void RateMeStar::OnPointerUp(engine::PointerEventData&) {
  // Index 4 is the top star, which Insist has already handled during the press or drag.
  if (currentStar > 3) return;
  RateMe* rate = RateMeAbove(&transform());
  if (!rate) return;
  if (RippleButton* b = rate->RateButton()) b->gameObject().SetActive(false);
  engine::Ref<RateMe> target(rate);
  // Releasing on another star within the half second restarts the wait, so only the last release
  // closes the popup.
  close_.Kill();
  close_ = engine::Tween::DelayedCall(CloseDelay, [target] {
    if (RateMe* r = target.get())
      if (r->gameObject().activeSelf()) r->Hide({});
  }, true).SetLink(this);
}

// ---------------------------------------------------------------- RateMe

std::string RateMe::Link() const { return link.empty() ? StorePrefix + engine::Device::identifier() : link; }

void RateMe::Show(const std::any& data, bool isDuplicated) {
  Popup::Show(data, isDuplicated);
  // Bound on every showing, once each.
  if (RippleButton* b = rateButton.get()) {
    // Removing first keeps one listener however often the popup is shown; otherwise one press
    // would call Hide several times.
    b->onClick.RemoveListener(this, &RateMe::HideNoData);
    b->onClick.AddListener(this, &RateMe::HideNoData);
  }
  if (RippleButton* b = close.get()) {
    b->onClick.RemoveListener(this, &RateMe::HideNoData);
    b->onClick.AddListener(this, &RateMe::HideNoData);
  }
  if (RateMeStar* s = star.get()) s->SetAction([this] { Insist(); });
  RateButtonOff();
}

void RateMe::Hide(const std::any& data) { Popup::Hide(data); }

void RateMe::OnDestroy() {
  if (RippleButton* b = rateButton.get()) b->onClick.RemoveListener(this, &RateMe::HideNoData);
  if (RippleButton* b = close.get()) b->onClick.RemoveListener(this, &RateMe::HideNoData);
  // The action holds a raw pointer to this popup, so it must not stay in a star row that outlives
  // it.
  if (RateMeStar* s = star.get()) s->SetAction(nullptr);
}

void RateMe::RateButtonOff() {
  if (RippleButton* b = rateButton.get()) b->gameObject().SetActive(false);
}

// Runs on each pick. Anything below the top star only hides the rate button, and so does every
// pick after the first accepted one, so a continued drag cannot open the store twice.
void RateMe::Insist() {
  RateMeStar* s = star.get();
  if (!s || s->CurrentStar() < 4 || lockAndLock) {
    RateButtonOff();
    return;
  }
  lockAndLock = true;
  SaverData::set_WasRate(true);
  // Built now and copied into the delayed call, which then needs nothing from the popup.
  std::string url = Link();
  engine::Tween::DelayedCall(OpenStoreDelay, [url] { engine::Device::OpenURL(url); }, true);
  Hide({});
}

void RateMe::RateMePls() {
  if (RateMeStar* s = star.get()) s->gameObject().SetActive(false);
  RateButtonOff();
}

void RateMe::OnApplicationPause(bool paused) {
  // Acts only on the return to the application, and only if the popup is visible at that moment.
  if (paused || !gameObject().activeInHierarchy()) return;
  engine::Ref<RateMe> self(this);
  engine::Tween::DelayedCall(ResumeHideDelay, [self] {
    RateMe* r = self.get();
    // A destroyed popup gives a null parent and so a null manager, and neither branch below runs.
    engine::Transform* parent = r ? r->transform().parent() : nullptr;
    // Through the stack, which also takes it off when it is the top panel.
    UIManagerSystem* ui = parent ? parent->gameObject().GetComponent<UIManagerSystem>() : nullptr;
    // The manager is looked for on the direct parent only; without one there, the popup hides
    // itself.
    if (ui) ui->Hide<RateMe>();
    else if (r) r->Hide({});
  }, true).SetLink(this);
}
