/*
 * Runs the offer of one heart for a rewarded advertisement. Awake wires the buttons, Show brings
 * back the offer view, and WatchAds gives Mediation a callback that, after RewardDelay, adds the
 * heart through SaverData and switches to the thanks view. Scene references are checked before
 * use, so an unset one only skips its own part.
 */
#include "game/state/BonusLifePopup.h"

#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"
#include "game/state/Mediation.h"
#include "game/state/SaverData.h"

namespace {
engine::ComponentType<BonusLifePopup> kBonusLifePopup("BonusLifePopup", [](auto& f) {
  f.template Base<Panel>();
  f("watchAds", &BonusLifePopup::watchAds);
  f("back", &BonusLifePopup::back);
  f("close", &BonusLifePopup::close);
  f("content", &BonusLifePopup::content);
  f("thanks", &BonusLifePopup::thanks);
  f("header", &BonusLifePopup::header);
  f("message", &BonusLifePopup::message);
  f("remain", &BonusLifePopup::remain);
});
}  // namespace

void BonusLifePopup::Awake() {
  // Set once, when the popup is made.
  if (RippleButton* b = watchAds.get()) {
    UtilityRippleButton::ChangeInteractive(b, Mediation::Instance()->HasRewardVideo());
    b->onClick.AddListener(this, &BonusLifePopup::WatchAds);
  }
  if (RippleButton* b = back.get()) b->onClick.AddListener(this, &BonusLifePopup::HideSelf);
  if (RippleButton* b = close.get()) b->onClick.AddListener(this, &BonusLifePopup::HideSelf);
}

void BonusLifePopup::Show(const std::any& data, bool duplicated) {
  Panel::Show(data, duplicated);
  // An earlier reward may have left the thanks view and its header on this popup, so both are
  // reset on each opening.
  ShowContent(true);
  if (engine::Text* t = header.get()) t->text = OfferHeader;
  if (LifeRemainInfor* row = remain.get()) row->UpdateUI();
}

void BonusLifePopup::ShowContent(bool isNormalContent) {
  // The two views get opposite states, so one call both shows one and hides the other.
  if (engine::SceneObject* o = content.get()) o->SetActive(isNormalContent);
  if (engine::SceneObject* o = thanks.get()) o->SetActive(!isNormalContent);
}

void BonusLifePopup::WatchAds() {
  // The callbacks hold this reference instead of the raw pointer, because the popup may be
  // destroyed before they run.
  engine::Ref<BonusLifePopup> self(this);
  Mediation::Instance()->ShowRewardVideo(
      Placement,
      [self] {
        // The heart is owed even when the popup was closed (or is gone) meanwhile.
        engine::Tween::DelayedCall(RewardDelay, [self] {
          SaverData::set_Heart(SaverData::Heart() + 1);
          BonusLifePopup* popup = self.get();
          if (!popup) return;
          popup->ShowContent(false);
          if (engine::Text* t = popup->header.get()) t->text = ThanksHeader;
          if (engine::Text* t = popup->message.get()) t->text = ThanksMessage;
        }, true);
      },
      nullptr, 0);
}
