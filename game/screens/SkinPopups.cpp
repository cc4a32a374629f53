/*
 * Presents a skin offer in one of two popups and records the outcome in SaverData. AnnouncePopup
 * grants its skin from the rewarded-video callback, which may arrive after the popup has moved to
 * another offer or gone. GachaSkinPopup grants in InitData and leaves the player to choose only
 * whether to equip. Both draw the skin through ShowSkinPreview, turn a light while enabled and run
 * the caller's action in Hide. A flag set just before Hide tells a take or an equip from a
 * refusal, so one choice does not report two button presses.
 */
#include "game/screens/SkinPopups.h"

#include <string>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/services/Device.h"
#include "framework/Format.h"
#include "game/state/Mediation.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<AnnouncePopup> kAnnouncePopup("AnnouncePopup", [](auto& f) {
  f.template Base<Popup>();
  f("graphic", &AnnouncePopup::graphic);
  f("buttonGetIt", &AnnouncePopup::buttonGetIt);
  f("buttonLoseIt", &AnnouncePopup::buttonLoseIt);
  f("decorLight", &AnnouncePopup::decorLight);
});
engine::ComponentType<GachaSkinPopup> kGachaSkinPopup("GachaSkinPopup", [](auto& f) {
  f.template Base<Popup>();
  f("graphic", &GachaSkinPopup::graphic);
  f("buttonEquip", &GachaSkinPopup::buttonEquip);
  f("buttonLater", &GachaSkinPopup::buttonLater);
  f("decorLight", &GachaSkinPopup::decorLight);
});

void PlayAttention(RippleButton* button, bool play) {
  auto* clip = button ? button->GetComponent<engine::ClipAnimation>() : nullptr;
  if (!clip) return;
  if (play) clip->Play();
  else clip->Stop();
}
}  // namespace

bool ShowSkinPreview(engine::SkeletonGraphic* graphic, int id, int skin, bool isHero) {
  ResourcesData* data = ResourcesData::Instance();
  std::string skeleton, anim;
  SkinInfo* info = nullptr;
  if (isHero) {
    HeroHardDataInfo* hero = data->Heroes() ? data->Heroes()->GetHeroDataID(id) : nullptr;
    info = hero ? hero->GetSkinData(skin) : nullptr;
    if (hero) skeleton = hero->SkeletonDataAsset(), anim = hero->BaseAnim();
  } else {
    PetHardData* pet = data->Pets() ? data->Pets()->GetPetDataID(id) : nullptr;
    info = pet ? pet->GetSkinData(skin) : nullptr;
    if (pet) skeleton = pet->SkeletonDataAsset(), anim = pet->Idle();
  }
  // Reached for an absent catalogue, an unknown id and an unknown skin alike, before the graphic
  // is touched, so a failed lookup leaves the old picture in place.
  if (!info) {
    engine::Log::Error(Zeph::Format("[Skin] no {0} {1} with skin {2} in the catalogue", isHero ? "hero" : "pet", id,
                                    skin));
    return false;
  }
  // The result tells whether the skin exists, not whether it was drawn, so a missing graphic still
  // gives true.
  if (!graphic) return true;
  graphic->skeletonDataAsset.name = skeleton;
  graphic->initialSkinName = info->skinKey;
  graphic->startingAnimation = anim;
  graphic->startingLoop = true;
  graphic->Initialize(true);
  return true;
}

// ---------------------------------------------------------------- AnnouncePopup

void AnnouncePopup::Start() {
  Popup::Start();
  if (RippleButton* b = buttonLoseIt.get()) b->onClick.AddListener(this, &AnnouncePopup::HideNoData);
  if (RippleButton* b = buttonGetIt.get()) b->onClick.AddListener(this, &AnnouncePopup::WatchToGet);
}

void AnnouncePopup::OnDestroy() {
  if (RippleButton* b = buttonLoseIt.get()) b->onClick.RemoveListener(this, &AnnouncePopup::HideNoData);
  if (RippleButton* b = buttonGetIt.get()) b->onClick.RemoveListener(this, &AnnouncePopup::WatchToGet);
}

void AnnouncePopup::OnEnable() {
  // Ends any turn still running, so enabling again does not leave two tweens on one light.
  rotateTween.Kill();
  if (engine::SceneObject* light = decorLight.get()) {
    light->transform().set_localEulerAngles({0, 0, 0});
    // Being speed based, the tween reads LightSpeed as degrees per second: 180 degrees at 20 take
    // 9 seconds, and 100 loops last 900 seconds, after which the light rests.
    rotateTween = engine::Tween::LocalRotate(&light->transform(), {0, 0, -180}, LightSpeed,
                                             engine::RotateMode::FastBeyond360)
                      .SetSpeedBased()
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(LightLoops, engine::LoopType::Restart);
  }
  UIManagerSystem::set_IsLock(false);
}

void AnnouncePopup::OnDisable() {
  rotateTween.Kill();
  rotateTween.reset();
}

void AnnouncePopup::InitData(const std::optional<SkinOffer>& tuple, std::function<void()> action) {
  actionWhenFinish = std::move(action);
  // Counted even without a tuple, so a reward still pending from the previous offer no longer
  // matches and cannot close this showing. The first offer is number 1, which keeps it distinct
  // from granted_, initially 0.
  ++offer_;
  taken_ = false;
  if (!tuple) return;
  std::tie(idMain, idSkin, isHero) = *tuple;
  ShowSkinPreview(graphic.get(), idMain, idSkin, isHero);
}

void AnnouncePopup::WatchToGet() {
  engine::Ref<AnnouncePopup> self(this);
  int offer = offer_;
  // The offer is copied because the members may describe another skin by the time the video ends.
  // The callback grants from these copies even when the popup itself is gone.
  int id = idMain, skin = idSkin;
  bool hero = isHero;
  Mediation::Instance()->ShowReward("GetHero", [self, offer, id, skin, hero] {
    AnnouncePopup* p = self.get();
    // If the callback for offer 1 runs twice, the first run sets granted_ to 1 and the second
    // stops here.
    if (p && p->granted_ == offer) return;  // one skin per offer
    if (p) p->granted_ = offer;
    // A pet's offer grants the pet's skin, not a hero skin with the pet's numbers.
    if (hero) SaverData::BuyHeroSkin(id, skin);
    else SaverData::BuyPetSkin(id, skin);
    if (p) PlayAttention(p->buttonGetIt.get(), false);
    Tracking::Instance()->AdWatch(SaverData::LevelUnlocked(), ContentVideo::skin,
                                  Zeph::Format("{0}_{1}", hero ? "hero" : "pet", skin));
    Tracking::Instance()->ButtonPressed(ScreenID::announce_screen, ButtonID::get_it_btn);
    UIManagerSystem::Instance()->ShowNotify(NotifyType::Unlocked);
    // Made current only after the purchase above, so the skin is owned before it is worn.
    if (hero) SaverData::SetCurrentHeroSkin(id, skin);
    else SaverData::SetCurrentPetSkin(id, skin);
    // A reward for offer 1 that arrives while offer 2 is on show still grants its skin, but 1
    // differs from 2, so the popup stays open for the newer offer.
    if (p && p->offer_ == offer && p->gameObject().activeSelf()) {
      // Must be set before Hide, which reads it to decide whether to report a decline.
      p->taken_ = true;
      p->Hide({});
    }
  });
}

void AnnouncePopup::CheckVideoToActive() {
  bool ready = Mediation::Instance()->HasRewardVideo() || engine::Device::networkReachable();
  PlayAttention(buttonGetIt.get(), ready);
}

void AnnouncePopup::Hide(const std::any& data) {
  // Runs on a take and on a decline alike, before the base class hides the popup, so the action
  // cannot tell from the call which of the two happened.
  if (actionWhenFinish) actionWhenFinish();
  // A decline only: a take reported its own press.
  if (!taken_) Tracking::Instance()->ButtonPressed(ScreenID::announce_screen, ButtonID::lose_it_btn);
  // Cleared so that the next showing counts as a decline until a reward says otherwise.
  taken_ = false;
  Popup::Hide(data);
}

// ---------------------------------------------------------------- GachaSkinPopup

void GachaSkinPopup::Start() {
  Popup::Start();
  if (RippleButton* b = buttonEquip.get()) b->onClick.AddListener(this, &GachaSkinPopup::Equip);
  if (RippleButton* b = buttonLater.get()) b->onClick.AddListener(this, &GachaSkinPopup::HideNoData);
}

void GachaSkinPopup::OnDestroy() {
  if (RippleButton* b = buttonEquip.get()) b->onClick.RemoveListener(this, &GachaSkinPopup::Equip);
  if (RippleButton* b = buttonLater.get()) b->onClick.RemoveListener(this, &GachaSkinPopup::HideNoData);
}

void GachaSkinPopup::InitData(const std::optional<SkinOffer>& tuple, std::function<void()> action) {
  actionWhenFinish = std::move(action);
  if (!tuple) return;
  bool hero = true;
  std::tie(idMain, idSkin, hero) = *tuple;
  // The skin is owned from this moment, before the player presses anything. "Later" leaves it
  // owned but not equipped.
  SaverData::BuyHeroSkin(idMain, idSkin);
  ShowSkinPreview(graphic.get(), idMain, idSkin, true);
}

void GachaSkinPopup::OnEnable() {
  rotateTween.Kill();
  if (engine::SceneObject* light = decorLight.get()) {
    light->transform().set_localEulerAngles({0, 0, 0});
    // Uses AnnouncePopup's speed and loop count, so changing those constants alters both popups.
    rotateTween = engine::Tween::LocalRotate(&light->transform(), {0, 0, -180}, AnnouncePopup::LightSpeed,
                                             engine::RotateMode::FastBeyond360)
                      .SetSpeedBased()
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(AnnouncePopup::LightLoops, engine::LoopType::Restart);
  }
}

void GachaSkinPopup::OnDisable() {
  rotateTween.Kill();
  rotateTween.reset();
}

void GachaSkinPopup::Equip() {
  Tracking::Instance()->AdWatch(SaverData::LevelUnlocked(), ContentVideo::skin,
                                Zeph::Format("{0}_{1}", "hero", idSkin));
  Tracking::Instance()->ButtonPressed(ScreenID::announce_screen, ButtonID::get_it_btn);
  // No purchase is needed here because InitData has already granted the skin.
  SaverData::SetCurrentHeroSkin(idMain, idSkin);
  UIManagerSystem::Instance()->ShowNotify(NotifyType::Equiped);
  // Set before Hide, which would otherwise report the "lose it" button as well.
  equipped_ = true;
  Hide({});
}

void GachaSkinPopup::Hide(const std::any& data) {
  if (actionWhenFinish) actionWhenFinish();
  // "Later" only: an equip reported its own press.
  if (!equipped_) Tracking::Instance()->ButtonPressed(ScreenID::announce_screen, ButtonID::lose_it_btn);
  equipped_ = false;
  Popup::Hide(data);
}
