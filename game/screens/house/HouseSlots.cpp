/*
 * Binds the furniture catalogue to the scene's slots, then sells the pieces or gives them away.
 * MyHouseContainer::UpdateShop pairs catalogue entries with slots by position and hands each
 * paired slot an id, a price and a callback that runs UpdateShop again. A tap on a buy button pays
 * through BuyHouseDecor and then calls that callback, so the slots redraw from SaverData, which
 * holds the coins and the owned pieces. Exhibit events take a second path: they hide or restore
 * the button and can grant the piece without payment.
 */
#include "game/screens/house/HouseSlots.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "framework/EventDispatcher.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<MyHouseContainer> kMyHouseContainer("MyHouseContainer", [](auto& f) {
  f("item", &MyHouseContainer::item);
});
engine::ComponentType<ItemMyHouseNew> kItemMyHouseNew("ItemMyHouseNew", [](auto& f) {
  f("costTxt", &ItemMyHouseNew::costTxt);
  f("decor", &ItemMyHouseNew::decor);
  f("buttonBuy", &ItemMyHouseNew::buttonBuy);
  f("particleUnlock", &ItemMyHouseNew::particleUnlock);
  f("renderer", &ItemMyHouseNew::renderer);
  f("zone", &ItemMyHouseNew::zone);
  f("isActiveBuy", &ItemMyHouseNew::isActiveBuy);
});

Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }
void SetActive(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

std::vector<int> HouseZonesOfItem(engine::SceneObject* house, int id) {
  std::vector<int> zones;
  MyHouseContainer* container = house ? house->GetComponentInChildren<MyHouseContainer>(true) : nullptr;
  if (!container) return zones;
  // Slots that UpdateShop never bound keep the id -1, so they match no catalogue id from 0 up.
  for (auto& ref : container->Item())
    if (ItemMyHouseNew* slot = ref.get(); slot && slot->IdItem() == id) zones.push_back(slot->Zone());
  return zones;
}

bool BuyHouseDecor(int id, int cost, engine::ParticleSystem* unlockEffect) {
  // The test is strict: a purse of 200 buys a piece costing 200 and ends at 0. A refusal returns
  // before the effect, the tracking and the ownership change.
  if (SaverData::Coin() < cost) {
    UIManagerSystem::Instance()->ShowNotify(NotifyType::EnoughGold);
    return false;
  }
  if (unlockEffect) unlockEffect->Play();
  SaverData::set_Coin(SaverData::Coin() - cost);
  Tracking::Instance()->AdWatch(SaverData::LevelUnlocked(), ContentVideo::house, std::to_string(id));
  Tracking::Instance()->ButtonPressed(ScreenID::myhouse_screen, ButtonID::buy_furniture_A_btn);
  SaverData::BuyItemHouse(id);
  return true;
}

// ---------------------------------------------------------------- MyHouseContainer

void MyHouseContainer::UpdateShop() {
  std::vector<ItemMyHouseNew*> slots;
  // Slots with isActiveBuy off are dropped before pairing, so with item = {A, B (off), C}
  // catalogue entry 1 goes to C. Reordering `item` moves furniture to other slots.
  for (auto& ref : item)
    if (ItemMyHouseNew* slot = ref.get(); slot && slot->IsActiveBuy()) slots.push_back(slot);
  MyHouseHardData* data = ResourcesData::Instance()->Houses();
  if (!data) return;
  engine::Ref<MyHouseContainer> self(this);
  for (int i = 0; i < data->NumberDecor(); ++i) {
    if (i >= static_cast<int>(slots.size())) {
      engine::Log::Warning("[MyHouse] no slot for furniture item " + std::to_string(i) + "; skipped");
      continue;
    }
    const MyHouseInfoData& info = data->myHouseInfoDatas[static_cast<size_t>(i)];
    // The callback holds a Ref instead of `this`, so a refresh that outlives the container does
    // nothing.
    slots[static_cast<size_t>(i)]->InitData(info.idItem, info.cost, [self] {
      if (MyHouseContainer* c = self.get()) c->UpdateShop();
    });
  }
}

// ---------------------------------------------------------------- ItemMyHouseNew

void ItemMyHouseNew::Awake() {
  // UpdateShop skips slots that are not for sale, so their piece and button are hidden here
  // instead of in InitData.
  if (isActiveBuy) return;
  SetActive(decor.get(), false);
  SetButtonActive(false);
}

void ItemMyHouseNew::OnEnable() {
  subs_.Add<EventKey::UnlockExhibits>(this, &ItemMyHouseNew::UnlockExhibits);
  subs_.Add<EventKey::LoseItExhibits>(this, &ItemMyHouseNew::LoseItExhibits);
  subs_.Add<EventKey::StartExhibits>(this, &ItemMyHouseNew::StartExhibits);
}

void ItemMyHouseNew::OnDisable() { subs_.Clear(); }

void ItemMyHouseNew::SetButtonActive(bool on) {
  if (GameObjectButton* b = buttonBuy.get()) b->gameObject().SetActive(on);
}

void ItemMyHouseNew::InitData(int id, int cost, std::function<void()> updateAll) {
  GameObjectButton* button = buttonBuy.get();
  // InitData runs again at each refresh, so the old listeners must go first; otherwise one tap
  // would buy the piece several times.
  if (button) button->onClick.RemoveAllListeners();
  UpdateAll = std::move(updateAll);
  idItem = id;
  if (engine::TextMesh* t = costTxt.get()) t->text = std::to_string(cost);
  MyHouseHardData* data = ResourcesData::Instance()->Houses();
  if (MyHouseInfoData* info = data ? data->GetDecorDataID(id) : nullptr)
    if (engine::SpriteRenderer* r = renderer.get()) r->sprite = engine::Sprite::Find(info->sprite);
  const std::vector<int>* levels = data ? &data->LevelsExhibits() : nullptr;
  // The id doubles as the index into the level list: with levels {2, 5, 9}, furniture 1 goes on
  // sale once LevelUnlocked() is 5 or more.
  if (levels && id >= 0 && id < static_cast<int>(levels->size())) {
    SetButtonActive(SaverData::LevelUnlocked() >= (*levels)[static_cast<size_t>(id)]);
  } else {
    engine::Log::Warning("[MyHouse] furniture " + std::to_string(id) + " has no unlock level; not for sale");
    SetButtonActive(false);
  }
  // Ownership overrides the level test above, and the early return leaves an owned slot's button
  // without listeners.
  if (SaverData::ItemHouseOwned(id)) {
    SetActive(decor.get(), true);
    SetButtonActive(false);
    return;
  }
  SetActive(decor.get(), false);
  if (engine::TextMesh* t = costTxt.get()) t->text = std::to_string(cost);
  if (button) BindHouseBuyButton(*button, this, id, cost);
}

void ItemMyHouseNew::BuyDecor(int id, int cost) { BuyHouseDecor(id, cost, particleUnlock.get()); }

void ItemMyHouseNew::StartExhibits(const EventKey::StartExhibits& data) {
  if (data.idItem != idItem) return;
  // Scaled to nothing rather than deactivated, so the active state chosen by InitData is kept and
  // LoseItExhibits can bring the button back by scale alone.
  if (GameObjectButton* b = buttonBuy.get()) b->transform().set_localScale({0, 0, 0});
}

void ItemMyHouseNew::LoseItExhibits(const EventKey::LoseItExhibits& data) {
  if (data.idItem != idItem) return;
  if (GameObjectButton* b = buttonBuy.get())
    engine::Tween::Scale(&b->transform(), engine::Vec3{1, 1, 1}, 0.3f).SetEase(engine::Ease::Flash);
}

void ItemMyHouseNew::UnlockExhibits(const EventKey::UnlockExhibits& data) {
  UIManagerSystem::set_IsLock(false);
  // Runs before the id check, so one unlock hides the button of every listening slot; the matching
  // slot's refresh then lets InitData show those still for sale.
  SetButtonActive(false);
  if (data.idExhibits != idItem) return;
  engine::Ref<ItemMyHouseNew> self(this);
  auto own = [self] {
    ItemMyHouseNew* s = self.get();
    if (!s) return;
    EventKey::ForcusItemUnlock focus;
    focus.zone = s->zone;
    Events().Dispatch(focus);
    if (engine::ParticleSystem* p = s->particleUnlock.get()) p->Play();
    SaverData::BuyItemHouse(s->idItem);
    if (s->UpdateAll) {
      // Copied first because the refresh reaches InitData, which assigns a new function to
      // UpdateAll while this one is still running.
      auto refresh = s->UpdateAll;
      refresh();
    }
  };
  if (SaverData::FirstTimeHouse())
    engine::Tween::DelayedCall(WonFocusDelay, own).SetLink(this);
  else
    own();
}

