/*
 * Drives the home screen: its buttons open the other screens, its badges are refreshed on events,
 * and the countdown to the free gacha spin is shown and saved here. Shortly after waking, the
 * panel subtracts the time spent away from the saved seconds and either resumes the countdown or
 * announces the free spin. From then on each tick writes the remaining seconds back to the save,
 * which the gacha button and the gacha panel read to tell whether a spin is allowed. Listeners
 * added on waking are removed again on destruction.
 */
#include "game/screens/HomePanel.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/Clock.h"
#include "engine/tween/Tween.h"
#include "framework/EventKey.h"
#include "framework/Format.h"
#include "game/level/screens/LevelPanelFlow.h"
#include "game/screens/GachaPanel.h"
#include "game/screens/SettingPopup.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/UNoti.h"
#include "game/state/CountDownManager.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<HomePanel> kHomePanel("HomePanel", [](auto& f) {
  f.template Base<Panel>();
  f("settingButton", &HomePanel::settingButton);
  f("startGameButton", &HomePanel::startGameButton);
  f("buttonShop", &HomePanel::buttonShop);
  f("buttonWorldMap", &HomePanel::buttonWorldMap);
  f("buttonMyHouse", &HomePanel::buttonMyHouse);
  f("buttonGacha", &HomePanel::buttonGacha);
  f("levelText", &HomePanel::levelText);
  f("coundDownGacha", &HomePanel::coundDownGacha);
});
Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }
// Looked up on each call, so no pointer to the flow is kept beyond the manager's life.
LevelPanelFlow& Flow() { return LevelPanelFlow::Of(*UIManagerSystem::Instance()); }
using Show = UIManagerSystem::ShowType;

void TurnOn(bool ignoreScale) {
  EventKey::TurnOn on;
  on.ignoreScale = ignoreScale;
  Events().Dispatch(on);
}

// Acknowledges a badge's node. A badge not enabled yet (the panel's children are enabled
// after the panel) gets its node rebuilt and acknowledged directly; its own enable then
// rebuilds it against the real state.
void Acknowledge(UNoti* badge) {
  if (!badge) return;
  if (badge->isActiveAndEnabled()) {
    badge->UpdateNode();
    return;
  }
  if (UNode* node = badge->Node()) {
    node->Build();
    node->Update();
  }
}
}  // namespace

std::string HomePanel::CountDownText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // 125 seconds become 2 and 5, and 600 become 10 and 0. Minutes wrap at 60 and hours are not
  // shown, so 3600 would read as zero; callers should stay below an hour.
  return Zeph::Format(CountDownFormat, (seconds / 60) % 60, seconds % 60);
}

UNoti* HomePanel::Badge(const engine::Ref<RippleButton>& button) const {
  RippleButton* b = button.get();
  // Null when the button or its badge is missing, which Acknowledge accepts.
  return b ? b->GetComponent<UNoti>() : nullptr;
}

void HomePanel::Awake() {
  // The same pair of callbacks has to be handed to UnAssignCount in OnDestroy. GachaCountDown
  // receives the ticks, TurnOnGacha the end.
  CountDownManager::Instance()->AssignCount(CountDownKey::Gacha, {this, &HomePanel::GachaCountDown},
                                            {this, &HomePanel::TurnOnGacha});
  if (RippleButton* b = settingButton.get()) b->onClick.AddListener(this, &HomePanel::OpenSettingPopup);
  if (RippleButton* b = startGameButton.get()) b->onClick.AddListener(this, &HomePanel::StartGame);
  if (RippleButton* b = buttonShop.get()) b->onClick.AddListener(this, &HomePanel::ButtonShop);
  if (RippleButton* b = buttonWorldMap.get()) b->onClick.AddListener(this, &HomePanel::OpenWorldMap);
  if (RippleButton* b = buttonMyHouse.get()) b->onClick.AddListener(this, &HomePanel::ButtonMyHouse);
  if (RippleButton* b = buttonGacha.get()) b->onClick.AddListener(this, &HomePanel::OnGaChaClick);
  subs_.Add<EventKey::GachaNoti>(this, &HomePanel::UpdateNotiGacha);
  subs_.Add<EventKey::ShopNoti>(this, &HomePanel::UpdateNotiShop);
  subs_.Add<EventKey::HouseNoti>(this, &HomePanel::UpdateNotiHouse);
  engine::Ref<HomePanel> self(this);
  // The first check is put off by CheckGachaDelay. The weak reference and the link both cover a
  // panel destroyed before then.
  engine::Tween::DelayedCall(CheckGachaDelay, [self] {
    if (HomePanel* p = self.get()) p->CheckGacha();
  }, true).SetLink(this);
}

void HomePanel::OnDestroy() {
  // Asks for the manager only while it exists, as it may already be gone when the game shuts down.
  if (CountDownManager::Initialized())
    CountDownManager::Instance()->UnAssignCount(CountDownKey::Gacha, {this, &HomePanel::GachaCountDown},
                                                {this, &HomePanel::TurnOnGacha});
  if (RippleButton* b = settingButton.get()) b->onClick.RemoveListener(this, &HomePanel::OpenSettingPopup);
  if (RippleButton* b = startGameButton.get()) b->onClick.RemoveListener(this, &HomePanel::StartGame);
  if (RippleButton* b = buttonShop.get()) b->onClick.RemoveListener(this, &HomePanel::ButtonShop);
  if (RippleButton* b = buttonWorldMap.get()) b->onClick.RemoveListener(this, &HomePanel::OpenWorldMap);
  if (RippleButton* b = buttonMyHouse.get()) b->onClick.RemoveListener(this, &HomePanel::ButtonMyHouse);
  if (RippleButton* b = buttonGacha.get()) b->onClick.RemoveListener(this, &HomePanel::OnGaChaClick);
  subs_.Clear();
}

void HomePanel::OnEnable() {
  // Acknowledged against a balance of nothing, so whatever the real balance affords
  // lights again each time the home screen comes back.
  int coins = SaverData::Coin();
  // The real balance is out of the save until it is put back below, so nothing in between may
  // return early or change the coins.
  SaverData::set_Coin(0);
  Acknowledge(Badge(buttonShop));
  Acknowledge(Badge(buttonMyHouse));
  Acknowledge(Badge(buttonGacha));
  SaverData::set_Coin(coins);
}

void HomePanel::Show(const std::any& data, bool isDuplicated) {
  // The base class shows the panel first; the labels and the music follow on every show, not just
  // the first.
  Panel::Show(data, isDuplicated);
  UpdateUI();
  SoundManager* sound = SoundManager::Instance();
  sound->StopBackgroundIngameMusic(false, 1);
  sound->StopBackgroundStoryMusic(false, 1);
  sound->PlayBackgroundMusic(false, true, 1);
}

void HomePanel::UpdateUI() {
  int unlocked = SaverData::LevelUnlocked();
  int maxLevel = ResourcesData::Instance()->MaxLevel();
  // Shows the next level to play, capped at the last one: with 50 levels, 4 unlocked shows 5, and
  // 50 unlocked still shows 50.
  if (engine::Text* t = levelText.get()) t->text = Zeph::Format(LevelFormat, unlocked < maxLevel ? unlocked + 1 : maxLevel);
}

void HomePanel::StartGame() {
  // Hiding comes first so that it does not catch the screen opened on the next line.
  UIManagerSystem::Instance()->HideAll();
  Flow().ShowProcessLevel(false);
}

void HomePanel::OpenWorldMap() {
  // Unlike StartGame, this leaves the current panels up and passes true to the same opener.
  Flow().ShowProcessLevel(true);
  Tracking::Instance()->ButtonPressed(ScreenID::home_screen, ButtonID::open_worldmap_btn);
  TurnOn(true);
}

void HomePanel::ButtonShop() {
  UIManagerSystem* ui = UIManagerSystem::Instance();
  ui->HideAll();
  Tracking::Instance()->ButtonPressed(ScreenID::home_screen, ButtonID::open_shop_btn);
  TurnOn(false);
  ui->Show<ShopPanel>(Show::KeepCurrent);
}

void HomePanel::ButtonMyHouse() {
  // Tracked before the level check, so presses on a house that is still locked count too.
  Tracking::Instance()->ButtonPressed(ScreenID::home_screen, ButtonID::open_myhouse_btn);
  UIManagerSystem* ui = UIManagerSystem::Instance();
  // Too low a level gives only a notice; the home screen stays as it is, because HideAll comes
  // after this check.
  if (SaverData::LevelUnlocked() < HouseLevel) {
    ui->ShowNotify(NotifyType::UnlockHome);
    return;
  }
  ui->HideAll();
  TurnOn(false);
  Flow().ShowMyHouse(true);
}

void HomePanel::OpenSettingPopup() {
  UIManagerSystem::Instance()->Show<SettingPopup>(Show::KeepCurrent);
  Tracking::Instance()->ButtonPressed(ScreenID::home_screen, ButtonID::open_setting_btn);
  TurnOn(true);
}

void HomePanel::OnGaChaClick() {
  UIManagerSystem* ui = UIManagerSystem::Instance();
  // Tests the same saved seconds from which the gacha panel sets its own cooldown flag, so a panel
  // opened from here starts ready to spin.
  if (SaverData::TimeGacha() > 0) {
    ui->ShowNotify(NotifyType::CoolDown);
    return;
  }
  ui->Show<GachaPanel>(Show::KeepCurrent);
  TurnOn(true);
}

void HomePanel::UpdateNotiShop() { Acknowledge(Badge(buttonShop)); }
void HomePanel::UpdateNotiHouse() { Acknowledge(Badge(buttonMyHouse)); }
// The gacha badge is acknowledged against the state before the event, then rebuilt. Both
// happen here: the dispatcher's order between this listener and a listener of the badge's
// own changes once listeners of an earlier home screen have been removed.
void HomePanel::UpdateNotiGacha() {
  // May be null; Acknowledge copes with that, the direct call below needs its own check.
  UNoti* badge = Badge(buttonGacha);
  Acknowledge(badge);
  if (badge) badge->CheckToShow();
}

void HomePanel::GachaCountDown(float time) {
  if (time < 0) return;
  auto seconds = static_cast<int64_t>(time);
  // This keeps the save current while the timer runs. The gacha panel's own tick handler only
  // updates its text, so without this line CheckGacha and OnGaChaClick would work from old
  // seconds.
  SaverData::set_TimeGacha(seconds);
  if (engine::Text* t = coundDownGacha.get()) t->text = CountDownText(seconds);
}

void HomePanel::TurnOnGacha() {
  if (engine::Text* t = coundDownGacha.get()) t->text = FreeSpin;
  // Comes back to this panel through its own subscription, where UpdateNotiGacha refreshes the
  // badge.
  Events().Dispatch(EventKey::GachaNoti{});
}

void HomePanel::CheckGacha() {
  CountDownManager* timers = CountDownManager::Instance();
  // The time away counts once per return. A countdown already running (a home screen
  // built again, or the return from the background that resumed it) has taken it, and
  // every tick keeps the saved seconds up to date: it goes on as it is.
  if (timers->Timer(CountDownKey::Gacha).StillCountDown() && SaverData::TimeGacha() > 0) {
    UpdateNotiGacha();
    return;
  }
  int64_t now = engine::Clock().UnixSeconds();
  // Takes the time since the last play off the saved seconds. With 400 s saved at time 1000, a
  // return at 1150 leaves 250 s; a return at 1500 gives -100 and the spin is free.
  int64_t remaining = SaverData::TimeGacha() + SaverData::LastTimePlayGame() - now;
  if (remaining <= 0) {
    // Cleared before the event goes out, so that its listeners already find no wait left.
    SaverData::set_TimeGacha(0);
    TurnOnGacha();
    return;
  }
  // Stored before the timer is started, as the call itself passes 0 and not the remaining seconds.
  SaverData::set_TimeGacha(remaining);
  timers->StartCountDownGacha(0);
  UpdateNotiGacha();
}
