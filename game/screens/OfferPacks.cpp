/*
 * Implements the offer packs and the buttons that open them. A skin pack derives its button state
 * from whether hero 0 owns the skin, and a press disables the button, waits, then grants skin, pet
 * and coins and saves. The holiday pack subscribes to a shared countdown while enabled, storing
 * and showing the time left, and its OK button extends the heart immunity timer. The panels and
 * the shortcuts attach their button listeners in Awake and remove the same ones in OnDestroy.
 */
#include "game/screens/OfferPacks.h"

#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"
#include "framework/Format.h"
#include "game/state/CountDownManager.h"
#include "game/state/SaverData.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
// Registers the fields that the skin packs inherit. The casts turn pointers to SkinPack members
// into pointers to members of the concrete pack P, the type whose fields are being described.
template <class P>
void ReflectSkinPack(engine::Fields<P>& f) {
  f.template Base<Panel>();
  f("takeButton", static_cast<engine::Ref<RippleButton> P::*>(&SkinPack::takeButton));
  f("takeLabel", static_cast<engine::Ref<engine::Text> P::*>(&SkinPack::takeLabel));
  f("closeBtn", static_cast<engine::Ref<RippleButton> P::*>(&SkinPack::closeBtn));
}
engine::ComponentType<AncientPack> kAncientPack("AncientPack", [](auto& f) { ReflectSkinPack(f); });
engine::ComponentType<AngelPack> kAngelPack("AngelPack", [](auto& f) { ReflectSkinPack(f); });
engine::ComponentType<HolidayPack> kHolidayPack("HolidayPack", [](auto& f) {
  f.template Base<Panel>();
  f("okButton", &HolidayPack::okButton);
  f("closeButton", &HolidayPack::closeButton);
  f("countdown", &HolidayPack::countdown);
});
engine::ComponentType<OfferShortcuts> kOfferShortcuts("OfferShortcuts", [](auto& f) {
  f("ancient", &OfferShortcuts::ancient);
  f("angel", &OfferShortcuts::angel);
  f("holiday", &OfferShortcuts::holiday);
});
constexpr UIManagerSystem::ShowType kOver = UIManagerSystem::ShowType::KeepCurrent;
}  // namespace

// ---------------------------------------------------------------- SkinPack

void SkinPack::Awake() {
  if (RippleButton* b = takeButton.get()) b->onClick.AddListener(this, &SkinPack::Take);
  if (RippleButton* b = closeBtn.get()) b->onClick.AddListener(this, &SkinPack::HideNoData);
}

void SkinPack::OnDestroy() {
  if (RippleButton* b = takeButton.get()) b->onClick.RemoveListener(this, &SkinPack::Take);
  if (RippleButton* b = closeBtn.get()) b->onClick.RemoveListener(this, &SkinPack::HideNoData);
}

void SkinPack::Show(const std::any& data, bool isDuplicated) {
  Panel::Show(data, isDuplicated);
  ShowData();
}

// Ownership of the skin is the only record that a pack was taken, so this can be called at any
// time to bring the button and its label up to date.
void SkinPack::ShowData() {
  bool available = !SaverData::SkinHeroOwned(0, indexSkinHero);
  UtilityRippleButton::ChangeInteractive(takeButton.get(), available);
  if (engine::Text* t = takeLabel.get()) t->text = available ? TakeText : TakenText;
}

void SkinPack::Take() {
  RippleButton* b = takeButton.get();
  // A disabled button means the pack is owned or a grant is already waiting.
  if (b && !b->interactable) return;
  // One grant per pack: a second press during the delay does nothing.
  UtilityRippleButton::ChangeInteractive(b, false);
  engine::Ref<SkinPack> self(this);
  // Copied now because the delayed call may outlive the panel, and Coins() is virtual and needs
  // the live object. For AngelPack the values are 4, 4 and 5000.
  int skin = indexSkinHero, pet = indexPet, coins = Coins();
  // Granted even when the pack is closed meanwhile.
  engine::Tween::DelayedCall(TakeDelay, [self, skin, pet, coins] {
    SaverData::BuyHeroSkin(0, skin);
    SaverData::BuyPetSkin(pet, 0);
    SaverData::set_Coin(SaverData::Coin() + coins);
    // Saved once, after the skin, the pet and the coins are all in place.
    SaverData::SavePlayerInfo();
    if (SkinPack* p = self.get()) {
      // The skin is owned by now, so this turns the label to "TAKEN" and keeps the button
      // disabled.
      p->ShowData();
      // The player may have closed the pack during the delay; Hide is then not called a second
      // time.
      if (p->gameObject().activeSelf()) p->Hide({});
    }
  }, true);
}

// ---------------------------------------------------------------- HolidayPack

std::string HolidayPack::CountDownText(int64_t seconds) {
  // A countdown that has run past its end reads as zero instead of giving negative parts.
  if (seconds < 0) seconds = 0;
  // Whole days are dropped: 90061 seconds is one day, one hour, one minute and one second, and
  // gives "Time left 01:01:01".
  return Zeph::Format(CountDownFormat, (seconds / 3600) % 24, (seconds / 60) % 60, seconds % 60);
}

void HolidayPack::Awake() {
  if (RippleButton* b = okButton.get()) b->onClick.AddListener(this, &HolidayPack::Take);
  if (RippleButton* b = closeButton.get()) b->onClick.AddListener(this, &HolidayPack::HideNoData);
}

void HolidayPack::OnDestroy() {
  if (RippleButton* b = okButton.get()) b->onClick.RemoveListener(this, &HolidayPack::Take);
  if (RippleButton* b = closeButton.get()) b->onClick.RemoveListener(this, &HolidayPack::HideNoData);
}

void HolidayPack::OnEnable() {
  // OnDisable must pass the same key and the same two callbacks to undo this registration.
  CountDownManager::Instance()->AssignCount(CountDownKey::Holiday_Pack, {this, &HolidayPack::CountDown},
                                            {this, &HolidayPack::CountDownFinish});
}

void HolidayPack::OnDisable() {
  // Checked first because the panel can be disabled when no manager exists, and Instance() is then
  // not called.
  if (CountDownManager::Initialized())
    CountDownManager::Instance()->UnAssignCount(CountDownKey::Holiday_Pack, {this, &HolidayPack::CountDown},
                                                {this, &HolidayPack::CountDownFinish});
}

void HolidayPack::Show(const std::any& data, bool isDuplicated) {
  Panel::Show(data, isDuplicated);
  // Set before the tween starts, so the panel grows from nothing to full size in 0.3 seconds.
  transform().set_localScale({0, 0, 0});
  engine::Tween::Scale(&transform(), 1.0f, 0.3f).SetLink(this);
}

void HolidayPack::CountDown(float time) {
  // The fraction is cut off, so 59.9 is stored and shown as 59 seconds.
  auto seconds = static_cast<int64_t>(time);
  SaverData::set_TimeHolidayPack(seconds);
  if (engine::Text* t = countdown.get()) t->text = CountDownText(seconds);
}

void HolidayPack::CountDownFinish() {
  if (engine::Text* t = countdown.get()) t->text = "";
}

// Adds six hours of immunity to what is left instead of replacing it. A negative stored time
// starts from 21600 seconds; otherwise, with 1000 seconds left on the timer, the new total is
// 22600.
void HolidayPack::Take() {
  CountDownManager* timers = CountDownManager::Instance();
  if (SaverData::TimeImmune() < 0) SaverData::set_TimeImmune(ImmuneSeconds);
  else SaverData::set_TimeImmune(timers->TimeImmune() + ImmuneSeconds);
  // Follows the store above, so the new total is already in place when the countdown is called.
  timers->HeartImmuneCountDown(true);
  Tracking::Instance()->UnlockContent(SaverData::LevelUnlocked(), ContentId);
}

// ---------------------------------------------------------------- OfferShortcuts

void OfferShortcuts::Awake() {
  if (RippleButton* b = ancient.get()) b->onClick.AddListener(this, &OfferShortcuts::OpenAncient);
  if (RippleButton* b = angel.get()) b->onClick.AddListener(this, &OfferShortcuts::OpenAngel);
  if (RippleButton* b = holiday.get()) b->onClick.AddListener(this, &OfferShortcuts::OpenHoliday);
}

void OfferShortcuts::OnDestroy() {
  if (RippleButton* b = ancient.get()) b->onClick.RemoveListener(this, &OfferShortcuts::OpenAncient);
  if (RippleButton* b = angel.get()) b->onClick.RemoveListener(this, &OfferShortcuts::OpenAngel);
  if (RippleButton* b = holiday.get()) b->onClick.RemoveListener(this, &OfferShortcuts::OpenHoliday);
}

// The three openers pass KeepCurrent as the show type for the pack they open.
void OfferShortcuts::OpenAncient() { UIManagerSystem::Instance()->Show<AncientPack>(kOver); }
void OfferShortcuts::OpenAngel() { UIManagerSystem::Instance()->Show<AngelPack>(kOver); }
void OfferShortcuts::OpenHoliday() { UIManagerSystem::Instance()->Show<HolidayPack>(kOver); }
