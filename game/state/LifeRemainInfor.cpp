/*
 * Draws a row of hearts and the clock to the next refill. While the component is enabled, the
 * heart timer calls OnTick to rewrite the clock, and its completion redraws the row from
 * SaverData. Coming back from the background redraws it too, after a short delay.
 */
#include "game/state/LifeRemainInfor.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"
#include "framework/Format.h"
#include "game/state/Constants.h"
#include "game/state/CountDownManager.h"
#include "game/state/SaverData.h"

namespace {
engine::ComponentType<LifeRemainInfor> kLifeRemainInfor("LifeRemainInfor", [](auto& f) {
  f("remainHeart", &LifeRemainInfor::remainHeart);
  f("hearts", &LifeRemainInfor::hearts);
  f("timeRemainText", &LifeRemainInfor::timeRemainText);
});
}  // namespace

void LifeRemainInfor::OnEnable() {
  CountDownManager::Instance()->AssignCount(CountDownKey::Normal_Heart,
                                            CountDownManager::TickListener(this, &LifeRemainInfor::OnTick),
                                            CountDownManager::CompleteListener(this, &LifeRemainInfor::OnCountdownComplete));
}

void LifeRemainInfor::OnDisable() {
  if (!CountDownManager::Initialized()) return;
  // These listeners must name the same object and functions as in OnEnable, since that pair is the
  // identity they are removed by.
  CountDownManager::Instance()->UnAssignCount(
      CountDownKey::Normal_Heart, CountDownManager::TickListener(this, &LifeRemainInfor::OnTick),
      CountDownManager::CompleteListener(this, &LifeRemainInfor::OnCountdownComplete));
}

void LifeRemainInfor::UpdateUI() {
  liveCount = SaverData::Heart();
  for (size_t i = 0; i < hearts.size(); ++i) {
    // With 2 hearts stored, slots 0 and 1 show the full heart and later slots do not.
    if (engine::Image* slot = hearts[i].get()) slot->overrideSprite = static_cast<int>(i) < liveCount ? remainHeart : "";
  }
  if (SaverData::Heart() > Constants::MaxLives - 1)
    if (engine::Text* t = timeRemainText.get()) t->text.clear();
}

void LifeRemainInfor::OnTick(float seconds) {
  engine::Text* t = timeRemainText.get();
  if (!t) return;
  // Written as a negated comparison so that NaN clears the text as well as a negative time.
  if (!(seconds >= 0) || SaverData::Heart() >= Constants::MaxLives) {
    t->text.clear();
    return;
  }
  auto total = static_cast<int64_t>(seconds);
  // For example, 3725 seconds gives 1, 2 and 5, shown as 01:02:05.
  t->text = Zeph::Format(RefillFormat, total / 3600, (total / 60) % 60, total % 60);
}

void LifeRemainInfor::OnCountdownComplete() { UpdateUI(); }

void LifeRemainInfor::OnApplicationPause(bool paused) {
  if (paused) return;
  // The row may be destroyed during the delay, so the callback holds a reference it can test
  // instead of `this`.
  engine::Ref<LifeRemainInfor> self(this);
  engine::Tween::DelayedCall(0.2f, [self] {
    if (LifeRemainInfor* row = self.get()) row->UpdateUI();
  }, true);
}
