/*
 * Draws the saved gift percentage when enabled, then listens for percentage changes. Each change
 * is stored first and animated either at once, when it is flagged isNow, or later when UpdateData
 * is called through the IGiftMeter interface. A fill that reaches 100 grants the gift at the head
 * of the track, sets the saved percentage to zero and redraws the meter after a short delay.
 * giftData and isActive carry the stored change between these steps, so that one change animates
 * once.
 */
#include "game/screens/ItemGiftPercent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<ItemGiftPercent> kItemGiftPercent("ItemGiftPercent", [](auto& f) {
  f("imgReward", &ItemGiftPercent::imgReward);
  f("percentGift", &ItemGiftPercent::percentGift);
  f("slider", &ItemGiftPercent::slider);
});
}  // namespace

std::string ItemGiftPercent::PercentText(float value) {
  return std::to_string(static_cast<long long>(std::round(value))) + "%";
}

void ItemGiftPercent::OnEnable() {
  // Hidden before UpdateReward, which shows the picture again when the saved percentage is already
  // 100 or more.
  if (engine::Image* i = imgReward.get()) i->gameObject().SetActive(false);
  UpdateReward();
  subs_.Add<EventKey::PercentGiftChange>(this, &ItemGiftPercent::SaveData);
}

void ItemGiftPercent::OnDisable() {
  subs_.Clear();
}

void ItemGiftPercent::SaveData(const EventKey::PercentGiftChange& changed) {
  giftData = changed;
  // A new change re-arms UpdateData, which ignores calls once the stored change has started.
  isActive = false;
  if (changed.isNow) UpdateData();
}

void ItemGiftPercent::Show(float value) {
  if (engine::Text* t = percentGift.get()) t->text = PercentText(value);
  if (engine::Slider* s = slider.get()) s->SetValueWithoutNotify(value);
}

void ItemGiftPercent::UpdateReward() {
  ResourcesData* data = ResourcesData::Instance();
  // The returned gift is ignored here; the call is made for its effect on the track, and the count
  // is then read again.
  if (data->NumberGift() <= 0) data->GetGift();  // reloads an empty track
  if (data->NumberGift() <= 0) {
    // Nothing left to win: the result screen must stay usable.
    UIManagerSystem::set_IsLock(false);
    if (engine::Text* t = percentGift.get()) t->text = Updating;
    if (engine::Slider* s = slider.get()) s->SetValueWithoutNotify(0);
    return;
  }
  if (engine::Text* t = percentGift.get()) t->set_enabled(true);
  if (engine::Slider* s = slider.get()) s->gameObject().SetActive(true);
  // A saved value of 130 is shown as 100% with the gift picture. Nothing is granted here; only a
  // completed fill does that.
  float p = SaverData::PercentGift();
  if (p >= 100) {
    if (engine::Image* i = imgReward.get()) i->gameObject().SetActive(true);
    p = 100;
  }
  Show(p);
}

void ItemGiftPercent::UpdateData() {
  // A change from 0 to 0 has nothing to animate, and a set isActive means this change was already
  // played.
  if ((giftData.From == 0 && giftData.To == 0) || isActive) return;
  isActive = true;
  // The bar ends at 100, so a change from 80 to 120 runs from 80 to 100 and then grants the gift.
  float valueTo = std::min(giftData.To, 100.0f);
  engine::Ref<ItemGiftPercent> self(this);
  // Stops an earlier fill, so that two tweens never write the slider and the text in turn.
  fill_.Kill();
  fill_ = engine::Tween::Value(giftData.From, valueTo, FillTime, [self](float v) {
            if (ItemGiftPercent* m = self.get()) m->Show(v);
          })
              .SetLink(this)
              .OnComplete([self, valueTo] {
                ItemGiftPercent* m = self.get();
                // The animated target decides the grant, so a fill that ends at 99.5 reads "100%"
                // but gives nothing.
                if (m && valueTo >= 100) m->GrantGift();
              });
}

void ItemGiftPercent::GrantGift() {
  ResourcesData* data = ResourcesData::Instance();
  auto gift = data->GetGift();
  // Leaves before any saved value is touched, so a missing gift or action keeps the index and the
  // percentage as they were.
  if (!gift || !gift->Action()) {
    if (gift) engine::Log::Error("[ItemGiftPercent] the gift at the head of the track has no action");
    return;
  }
  // Records the index of the gift being granted, so it has to run before the index moves on below.
  SaverData::GiftHaveNotGot().push_back(SaverData::IndexGift());
  SaverData::AddNewIDRewardSkip(gift->Action()->GetID());
  gift->Action()->MakeAction(false, false);
  if (GiftFinishLevel* gifts = data->Gifts()) gifts->UpdateData();
  SaverData::set_IndexGift(SaverData::IndexGift() + 1);
  SaverData::set_PercentGift(0);
  engine::Ref<ItemGiftPercent> self(this);
  // By the time this runs the percentage is zero, so UpdateReward draws an empty bar, or the
  // "UPDATING" text when the track has run out.
  engine::Tween::DelayedCall(RedrawDelay, [self] {
    if (ItemGiftPercent* m = self.get()) m->UpdateReward();
  }, true);
}
