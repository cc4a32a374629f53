/*
 * Runs the house screen: it builds the house on demand, shows and hides it with the panel, flies
 * and pays the bounty coins, and plays the intro and the exhibit story. MyHousePanel owns the UI
 * and the house object, while MyHouseController, found inside that house, slides the strip by drag
 * or to a zone. The two talk mostly through dispatched events: CheckExhibits sends StartExhibits
 * to the slots and ForcusItemUnlock to the controller. SaverData's first-time flag links the
 * parts, since it starts the intro and also delays the grant of a won piece in ItemMyHouse.
 */
#include "game/screens/house/MyHousePanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/WorldPointer.h"
#include "framework/EventDispatcher.h"
#include "game/level/Backdrops.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/IngamePanel.h"
#include "game/screens/GameScreens.h"
#include "game/screens/house/HouseFigures.h"
#include "game/screens/house/HouseQueries.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<MyHousePanel> kMyHousePanel("MyHousePanel", [](auto& f) {
  f.template Base<Panel>();
  f("btnBack", &MyHousePanel::btnBack);
  f("btnArrow", &MyHousePanel::btnArrow);
  f("DecorContent", &MyHousePanel::DecorContent);
  f("Arrow", &MyHousePanel::Arrow);
  f("effectCoin", &MyHousePanel::effectCoin);
  f("coinTarget", &MyHousePanel::coinTarget);
  f("houseGO", &MyHousePanel::houseGO);
  f("isBackToHome", &MyHousePanel::isBackToHome);
});
engine::ComponentType<MyHouseController> kMyHouseController("MyHouseController", [](auto& f) {
  f("limit", &MyHouseController::limit);
  f("zonePos", &MyHouseController::zonePos);
  f("dianmond", &MyHouseController::dianmond);
  f("smoke", &MyHouseController::smoke);
});
engine::ComponentType<ItemMyHouse> kItemMyHouse("ItemMyHouse", [](auto& f) {
  f("costTxt", &ItemMyHouse::costTxt);
  f("decor", &ItemMyHouse::decor);
  f("buttonBuy", &ItemMyHouse::buttonBuy);
  f("particleUnlock", &ItemMyHouse::particleUnlock);
  f("zone", &ItemMyHouse::zone);
  f("isActiveBuy", &ItemMyHouse::isActiveBuy);
});

Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }
void SetActive(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
void SetActive(RippleButton* b, bool on) {
  if (b) b->gameObject().SetActive(on);
}
void AddCoins(int coins) { SaverData::set_Coin(SaverData::Coin() + coins); }
}  // namespace

// ---------------------------------------------------------------- MyHousePanel

MyHouseHardData* MyHousePanel::Data() {
  if (!myHouseData) myHouseData = ResourcesData::Instance()->Houses();
  return myHouseData;
}

// Builds the house on the first call and returns the same object afterwards; if that object has
// been destroyed, the next call builds another. Callers must handle null, which comes back when
// there is no template or it cannot be built.
engine::SceneObject* MyHousePanel::House() {
  if (engine::SceneObject* h = house_.get()) return h;
  if (houseGO.empty()) return nullptr;
  engine::SceneObject* h = houseGO.Instantiate();
  if (!h) {
    engine::Log::Error("[MyHouse] cannot build the house " + houseGO.path);
    return nullptr;
  }
  house_ = h;
  return h;
}

bool MyHousePanel::LoadUnlockedLevel(const char* who) {
  // One load per opening of the panel: the first caller takes the flag and later ones get false
  // until OnEnable clears it. This keeps two delayed callers from loading the level twice.
  if (levelLoadTaken_) {
    engine::Log::Warning(std::string("[MyHouse] the unlocked level is already on its way; ") + who + " loads nothing");
    return false;
  }
  levelLoadTaken_ = true;
  UIManagerSystem::Instance()->HideAll();
  LevelManager::Instance()->LoadLevel(SaverData::LevelUnlocked(), false, true, false, true);
  return true;
}

void MyHousePanel::OnEnable() {
  levelLoadTaken_ = false;
  subs_.Add<EventKey::HouseBounty>(this, &MyHousePanel::EffectCoin);
  subs_.Add<EventKey::ThiefBounty>(this, &MyHousePanel::EffectCoinThieft);
  ActiveUI(true);
  if (engine::SceneObject* h = House()) h->SetActive(true);
}

void MyHousePanel::EndCharTutSoon() {
  engine::Ref<MyHousePanel> self(this);
  // The house is looked up when the call fires, not when it is scheduled, so the 0.2 seconds may
  // pass before the figures exist.
  engine::Tween::DelayedCall(0.2f, [self] {
    MyHousePanel* p = self.get();
    engine::SceneObject* h = p ? p->House() : nullptr;
    if (CharactersMyHouse* chars = h ? h->GetComponentInChildren<CharactersMyHouse>(true) : nullptr)
      chars->ActiveCharTut(false);
  }).SetLink(this);
}

void MyHousePanel::Start() {
  started_ = true;
  // Recorded before any slide, because ShowContentDecor uses this x as the place the drawer
  // returns to.
  if (engine::RectTransform* content = DecorContent.get()) normalPosContent = content->transform().localPosition();
  if (RippleButton* b = btnBack.get()) b->onClick.AddListener(this, &MyHousePanel::ButtonBack);
  if (RippleButton* b = btnArrow.get()) b->onClick.AddListener(this, &MyHousePanel::ShowContentDecor);
  // The intro needs both the flag and the exact level. In this branch the flag stays set until the
  // intro's pan completes; in any other case it is cleared at once, so a player arriving past
  // IntroLevel never gets the intro.
  if (SaverData::FirstTimeHouse() && SaverData::LevelUnlocked() == IntroLevel) {
    engine::SceneObject* h = House();
    if (MyHouseController* controller = h ? h->GetComponentInChildren<MyHouseController>(true) : nullptr)
      controller->RunIntro();
    EndCharTutSoon();
  } else {
    SaverData::set_FirstTimeHouse(false);
  }
}

void MyHousePanel::OnDisable() {
  subs_.Clear();
  // Hiding the images does not cancel the bounty: the payment is a separate delayed call that
  // depends on neither the coins nor the panel.
  for (auto& c : effectCoin)
    if (engine::Transform* t = c.get()) t->gameObject().SetActive(false);
  // Reads house_ directly, since House() would build a house only to hide it.
  if (engine::SceneObject* h = house_.get()) h->SetActive(false);
  // Also stops a story still waiting in ShowStoryHouse, whose delayed step checks this flag before
  // it looks for exhibits.
  isStory = false;
}

void MyHousePanel::ActiveUI(bool active) {
  SetActive(btnArrow.get(), active);
  if (engine::RectTransform* content = DecorContent.get()) content->gameObject().SetActive(active);
  SetActive(btnBack.get(), active);
}

void MyHousePanel::ButtonBack() {
  UIManagerSystem* ui = UIManagerSystem::Instance();
  ui->HideAll();
  Tracking::Instance()->ButtonPressed(ScreenID::myhouse_screen, ButtonID::back_btn);
  // There are two ways out. Towards home, the home panel opens and TurnOff is sent; otherwise the
  // level, its background and the top backdrop are switched back on before the in-game panel shows
  // and the camera resets.
  if (isBackToHome) {
    ui->ShowByName(MetaPanelNames::HomePanel, {}, UIManagerSystem::ShowType::KeepCurrent);
    Events().Dispatch(EventKey::TurnOff{});
    return;
  }
  LevelManager* level = LevelManager::Instance();
  if (LevelData* current = level->CurLvlGO()) current->gameObject().SetActive(true);
  if (TowerBackground* bg = level->Bg()) bg->gameObject().SetActive(true);
  if (InGameBackGround* top = level->TopBackGround()) SetActive(top->BgTop(), true);
  ui->Show<IngamePanel>(UIManagerSystem::ShowType::KeepCurrent);
  Events().Dispatch(EventKey::CameraReset{});
}

void MyHousePanel::ShowContentDecor() {
  engine::RectTransform* content = DecorContent.get();
  if (!content) return;
  drawer_.Kill();
  engine::Transform& t = content->transform();
  if (isContentShow) {
    engine::Ref<MyHousePanel> self(this);
    // The slide out is relative, the way back goes to the recorded x. With a width of 400 and a
    // start at 0 the drawer goes to -400 and then to 0, and wherever an interrupted slide stopped,
    // the return still lands on the starting place.
    drawer_ = engine::Tween::LocalMoveX(&t, -content->width(), DrawerTime)
                  .SetRelative()
                  .SetEase(engine::Ease::InBack)
                  .OnComplete([self] {
                    if (MyHousePanel* p = self.get())
                      if (engine::SceneObject* a = p->Arrow.get()) a->transform().set_localEulerAngles({0, 0, 0});
                  });
    isContentShow = false;
  } else {
    drawer_ = engine::Tween::LocalMoveX(&t, normalPosContent.x, DrawerTime).SetEase(engine::Ease::Flash);
    if (engine::SceneObject* a = Arrow.get()) a->transform().set_localEulerAngles({0, 180, 0});
    isContentShow = true;
  }
}

void MyHousePanel::ShowStoryHouse() {
  // One story at a time: a second call would stack its exhibit offer over the first.
  if (isStory) {
    engine::Log::Warning("[MyHouse] the house story is already running; a second one is not opened");
    return;
  }
  isStory = true;
  ActiveUI(false);
  EndCharTutSoon();
  engine::Ref<MyHousePanel> self(this);
  // Fires 0.05 seconds after the call that switches the tutorial figure off, so the figure is told
  // to leave before the exhibit offer begins.
  engine::Tween::DelayedCall(0.25f, [self] {
    MyHousePanel* p = self.get();
    if (!p || !p->isStory) return;
    // Story mode has no Back: with nothing to offer the controls come back at once,
    // else the player would be left in a house with no way out.
    if (!p->CheckExhibits()) {
      engine::Log::Info("[MyHouse] no exhibit for this level; the house story ends");
      p->isStory = false;
      p->ActiveUI(true);
    }
  }).SetLink(this);
}

// Looks for a list entry equal to the unlocked level, not merely reached: with levels {3, 6, 9},
// level 6 offers catalogue index 1 and level 7 offers nothing. The first entry with a catalogue
// item wins, and true means an offer is on its way, so ShowStoryHouse keeps the controls hidden.
bool MyHousePanel::CheckExhibits() {
  MyHouseHardData* data = Data();
  if (!data) return false;
  int unlocked = SaverData::LevelUnlocked();
  const std::vector<int>& levels = data->LevelsExhibits();
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] != unlocked) continue;
    MyHouseInfoData* info = data->GetDecorDataIndex(static_cast<int>(i));
    if (!info) {
      engine::Log::Warning("[MyHouse] exhibit level entry " + std::to_string(i) + " has no catalogue item; skipped");
      continue;
    }
    int id = info->idItem;
    // Copied by value for the popup call half a second later, which then needs neither this
    // function's locals nor the catalogue entry.
    std::string sprite = info->sprite;
    EventKey::StartExhibits start;
    start.idItem = id;
    Events().Dispatch(start);
    engine::Tween::DelayedCall(0.5f, [id, sprite] {
      MetaPanelFlow::Of(*UIManagerSystem::Instance()).ShowExhibitsGift(id, sprite);
    }).SetLink(this);
    // Each focus replaces the one before, so when a piece stands in several zones the strip ends
    // at the last zone listed.
    for (int zone : HouseZonesOfItem(House(), id)) {
      EventKey::ForcusItemUnlock focus;
      focus.zone = zone;
      Events().Dispatch(focus);
    }
    return true;
  }
  return false;
}

// Flies free coin images from a world point to the counter; it pays nothing. A negative limit uses
// every free image. The result is true only when a limit could not be met: with a limit of 2, one
// free image gives true, while two or more give false.
bool MyHousePanel::ShowEffect(engine::Vec3 world, int limit, bool scatter) {
  engine::Camera* cam = engine::Camera::main();
  engine::Transform* target = coinTarget.get();
  int taken = 0;
  for (auto& ref : effectCoin) {
    if (limit >= 0 && taken >= limit) return false;
    engine::Transform* coin = ref.get();
    // An active image is still in flight from an earlier bounty, so it is passed over and does not
    // count towards the limit.
    if (!coin || coin->gameObject().activeSelf()) continue;
    ++taken;
    engine::Vec3 from = world;
    if (scatter) from += engine::Vec3{engine::Rand().Range(-1.0f, 1.0f), engine::Rand().Range(-1.0f, 1.0f), 0};
    coin->set_localScale({1, 1, 1});
    coin->gameObject().SetActive(true);
    if (cam) {
      // The figure stands in the world but the coin is placed in screen coordinates, so the point
      // is converted and its depth dropped.
      engine::Vec3 screen = cam->WorldToScreenPoint(from);
      coin->set_position({screen.x, screen.y, 0});
    }
    // Without a target the coin stays where it is, but the tween still runs, so the image is
    // hidden at the end and becomes free again.
    engine::Vec3 end = target ? target->position() : coin->position();
    engine::Ref<engine::Transform> c(coin);
    engine::Tween::Move(coin, end, CoinFlyTime)
        .SetEase(engine::Ease::InExpo)
        .SetDelay(engine::Rand().Range(0.0f, CoinDelayMax))
        .OnComplete([c] {
          SoundManager::Instance()->PlayAudioClip(AudioClipDefine::CoinApply, SoundManager::PlaySoundType::Override);
          engine::Transform* t = c.get();
          if (!t) return;
          // The coin swells to 1.2 and is then switched off, which returns it to the pool; its
          // scale is reset when it is next taken.
          engine::Tween::Scale(t, 1.2f, 0.25f).OnComplete([c] {
            if (engine::Transform* t2 = c.get()) t2->gameObject().SetActive(false);
          });
        });
  }
  return limit >= 0 && taken < limit;
}

void MyHousePanel::EffectCoin(const EventKey::HouseBounty& data) {
  // The same number limits the images and sets the payment, so the player normally sees as many
  // coins as are paid.
  int coins = engine::Rand().Range(1, 3);
  engine::Transform* from = data.charPos.get();
  bool ranOut = ShowEffect(from ? from->position() : engine::Vec3{}, coins, false);
  // When images run short, all of them are hidden, including those still flying for an earlier
  // tap.
  if (ranOut)
    for (auto& c : effectCoin)
      if (engine::Transform* t = c.get()) t->gameObject().SetActive(false);
  // The figure was tapped: its bounty is the player's whatever the images could show.
  engine::Tween::DelayedCall(CoinPayDelay, [coins] { AddCoins(coins); });
}

void MyHousePanel::EffectCoinThieft(const EventKey::ThiefBounty& data) {
  // The amount is fixed at ThiefBountyCoins, however many images are free to fly. The call
  // captures nothing and has no link, so closing the panel does not stop it.
  engine::Tween::DelayedCall(CoinPayDelay, [] { AddCoins(ThiefBountyCoins); });
  engine::Transform* from = data.charPos.get();
  ShowEffect(from ? from->position() : engine::Vec3{}, -1, true);
}

// ---------------------------------------------------------------- MyHouseController

void MyHouseController::Start() { SetPosition(0); }

void MyHouseController::OnEnable() {
  subs_.Add<EventKey::ForcusItemUnlock>(this, static_cast<void (MyHouseController::*)(const EventKey::ForcusItemUnlock&)>(
                                                  &MyHouseController::FocusOn));
  SetActive(dianmond.get(), true);
}

void MyHouseController::OnDisable() { subs_.Clear(); }

void MyHouseController::SetPosition(float delta) {
  // Drags are ignored while a focus moves the strip, or the two would fight over its x.
  if (isRunToTarget) return;
  engine::Transform& t = transform();
  engine::Vec3 p = t.position();
  // limit.x must not exceed limit.y, as std::clamp requires. With limits -10 and 0, a strip at -9
  // dragged by -3 stops at -10. Start passes a delta of 0 just to bring the initial position into
  // range.
  p.x = std::clamp(p.x + delta, limit.x, limit.y);
  t.set_position(p);
}

void MyHouseController::Update() {
  if (engine::Input::GetMouseButtonDown(0)) {
    // A press only records the pointer; moving here as well would make the strip jump by the
    // distance from the previous release.
    lastPos = engine::WorldPointer::position().x;
  } else if (engine::Input::GetMouseButton(0)) {
    float x = engine::WorldPointer::position().x;
    SetPosition(x - lastPos);
    // Updated even when SetPosition ignored the drag, so the strip does not leap to catch up once
    // a focus ends.
    lastPos = x;
  }
}

void MyHouseController::FocusOn(const EventKey::ForcusItemUnlock& data) { FocusOn(data.zone); }

void MyHouseController::FocusOn(int zone) {
  // Two neighbouring zones share a strip position: zones 1 and 2 give index 0, 3 and 4 give index
  // 1. The floor matters for zone 0, where -0.5 becomes -1 and is rejected; a plain cast would
  // turn it into 0.
  int index = static_cast<int>(std::floor((zone - 1) * 0.5f));
  if (index < 0 || index >= static_cast<int>(zonePos.size())) {
    engine::Log::Warning("[MyHouse] no strip position for zone " + std::to_string(zone) + "; focus skipped");
    return;
  }
  // Must come before the flag is set: killing the old tween runs its OnKill, which clears
  // isRunToTarget and would otherwise let drags disturb the new move.
  focus_.Kill();
  isRunToTarget = true;
  engine::Ref<MyHouseController> self(this);
  // Cleared on a kill too: a focus cut short must not leave drags ignored for good.
  focus_ = engine::Tween::MoveX(&transform(), zonePos[static_cast<size_t>(index)], FocusTime).OnKill([self] {
    if (MyHouseController* c = self.get()) c->isRunToTarget = false;
  });
}

void MyHouseController::RunIntro() {
  engine::SceneObject* diamond = dianmond.get();
  if (!diamond) return;
  diamond->SetActive(false);
  intro_.Kill();
  engine::Ref<MyHouseController> self(this);
  intro_ = engine::Tween::Sequence()
               .Append(engine::Tween::MoveX(&transform(), limit.x, 1.0f).SetEase(engine::Ease::Linear))
               .AppendInterval(0.5f)
               .Append(engine::Tween::MoveX(&transform(), limit.y, 2.0f))
               .SetLink(this)
               .OnComplete([self] {
                 // Cleared on completion only, so an intro cut short leaves the flag set and can
                 // play at a later start.
                 SaverData::set_FirstTimeHouse(false);
                 EventKey::PositionTarget target;
                 target.Position = {0.15f, 2.47f, 0};
                 Events().Dispatch(target);
                 MyHouseController* c = self.get();
                 if (!c) return;
                 engine::Tween::DelayedCall(0.75f, [self] {
                   MyHouseController* c2 = self.get();
                   if (!c2) return;
                   if (engine::ParticleSystem* s = c2->smoke.get()) s->Play();
                   SetActive(c2->dianmond.get(), true);
                 }).SetLink(c);
                 // Goes through the guarded loader, so if something else has already taken the
                 // load during this opening, the intro adds no second one.
                 engine::Tween::DelayedCall(2.5f, [] { MyHousePanel::LoadUnlockedLevel("the house intro"); }).SetLink(c);
               });
}

// ---------------------------------------------------------------- ItemMyHouse

void ItemMyHouse::OnEnable() {
  subs_.Add<EventKey::UnlockExhibits>(this, &ItemMyHouse::UnlockExhibits);
  // Piece and button both stay hidden after an enable until InitData decides which one to show.
  SetActive(decor.get(), false);
  SetActive(buttonBuy.get(), false);
}

void ItemMyHouse::InitData(int id, int cost, std::function<void()> updateAll) {
  RippleButton* button = buttonBuy.get();
  // Dropped before rebinding, since each refresh passes here again and would otherwise stack
  // another purchase on the button.
  if (button) button->onClick.RemoveAllListeners();
  UpdateAll = std::move(updateAll);
  idItem = id;
  if (engine::Text* t = costTxt.get()) t->text = std::to_string(cost);
  MyHouseHardData* data = ResourcesData::Instance()->Houses();
  const std::vector<int>* levels = data ? &data->LevelsExhibits() : nullptr;
  bool listed = levels && id >= 0 && id < static_cast<int>(levels->size());
  if (!listed) engine::Log::Warning("[MyHouse] furniture " + std::to_string(id) + " has no unlock level; not for sale");
  // The && keeps a null or too short list from being read; max only keeps the index expression
  // from going negative. The level itself counts, so a piece listed at 5 is on sale at 5.
  SetActive(button, listed && SaverData::LevelUnlocked() >= (*levels)[static_cast<size_t>(std::max(id, 0))]);
  // Checked after the level so that an owned piece loses its button whatever the level says, and
  // returns before a purchase is bound.
  if (SaverData::ItemHouseOwned(id)) {
    SetActive(decor.get(), true);
    SetActive(button, false);
    return;
  }
  SetActive(decor.get(), false);
  if (button) BindHouseBuyButton(*button, this, id, cost);
}

void ItemMyHouse::BuyDecor(int id, int cost) {
  // HouseNoti goes out only after a completed purchase; a short purse sends nothing.
  if (BuyHouseDecor(id, cost, particleUnlock.get())) Events().Dispatch(EventKey::HouseNoti{});
}

void ItemMyHouse::UnlockExhibits(const EventKey::UnlockExhibits& data) {
  UIManagerSystem::set_IsLock(false);
  // Applies to every listening slot, not just the winner; the winner's refresh is what brings back
  // the buttons still for sale.
  SetActive(buttonBuy.get(), false);
  if (data.idExhibits != idItem) return;
  engine::Ref<ItemMyHouse> self(this);
  auto own = [self] {
    ItemMyHouse* s = self.get();
    if (!s) return;
    if (engine::ParticleSystem* p = s->particleUnlock.get()) p->Play();
    Events().Dispatch(EventKey::HouseNoti{});
    SaverData::BuyItemHouse(s->idItem);
    if (s->UpdateAll) {
      // The refresh can replace UpdateAll through InitData, so a copy is run to keep the function
      // alive until it returns.
      auto refresh = s->UpdateAll;
      refresh();
    }
  };
  // On the first visit the grant waits for WonDelay; afterwards it happens within the event
  // itself.
  if (SaverData::FirstTimeHouse())
    engine::Tween::DelayedCall(WonDelay, own).SetLink(this);
  else
    own();
}
