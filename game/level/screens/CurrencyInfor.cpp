/*
 * Keeps a text in step with the stored coins. OnEnable writes the total at once, and a CoinChanged
 * event either writes it or starts Counting. The listener is added by Awake, or by an owner's
 * OnAwake while Awake has not run; hasAssign tells OnKill whether the owner may remove it.
 */
#include "game/level/screens/CurrencyInfor.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/state/SaverData.h"

namespace {
engine::ComponentType<CurrencyInfor> kCurrencyInfor("CurrencyInfor", [](auto& f) {
  f("valueText", &CurrencyInfor::valueText);
});
}  // namespace

void CurrencyInfor::Awake() {
  subs_.Add<EventKey::CoinChanged>(this, &CurrencyInfor::OnValueChange);
  hasAssign = true;
}

void CurrencyInfor::OnAwake() {
  // The same callback registered twice is kept once.
  if (!hasAssign) subs_.Add<EventKey::CoinChanged>(this, &CurrencyInfor::OnValueChange);
}

void CurrencyInfor::OnKill() {
  if (!hasAssign) subs_.Clear();
}

void CurrencyInfor::OnDestroy() { subs_.Clear(); }

void CurrencyInfor::OnEnable() { Write(SaverData::Coin()); }

void CurrencyInfor::Write(int32_t value) {
  if (engine::Text* t = valueText.get()) t->text = std::to_string(value);
}

void CurrencyInfor::OnValueChange(const EventKey::CoinChanged& changed) {
  // A hidden counter can skip the change, since OnEnable writes the stored total when it is shown
  // again.
  if (!gameObject().activeInHierarchy()) return;
  changedValue = changed.Value;
  CurrentValue = SaverData::Coin();
  if (changedValue < -1 || changedValue > 1) {
    StartRoutine(Counting(CurrentValue - changedValue, CurrentValue));
  } else {
    Write(CurrentValue);
  }
}

engine::Routine CurrencyInfor::Counting(int32_t start, int32_t target) {
  float elapsed = 0;
  while (elapsed < CountDuration) {
    float t = elapsed / CountDuration;
    // For a change of 10 to a total of 110, start is 100; 0.25 s in, t is 0.5 and the text shows
    // 105.
    double value = static_cast<double>(start) + (static_cast<double>(target) - start) * t;
    Write(static_cast<int32_t>(value));  // truncated toward zero
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
  Write(target);
}
