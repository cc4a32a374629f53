// A coin counter: shows the stored coins and counts up or down to the new total when
// the balance changes by more than one coin.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"

class CurrencyInfor : public engine::Component {
 public:
  static constexpr float CountDuration = 0.5f;

  engine::Ref<engine::Text> valueText;
  int32_t changedValue = 0;  // the last change received
  int32_t CurrentValue = 0;  // the total after that change
  bool hasAssign = false;    // the counter registered its coin listener itself

  // For an owning screen: registers (and unregisters) the coin listener when the
  // counter did not do it itself.
  void OnAwake();
  void OnKill();

  void OnValueChange(const EventKey::CoinChanged& changed);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine Counting(int32_t start, int32_t target);
  void Write(int32_t value);
  Zeph::Subscriptions subs_;
};
