/*
 * Sells house decor, grows bought pieces in the house, offers exhibits and builds the house's
 * notification text. The shop fills its cells with the lowest-numbered pieces not yet owned; a
 * cell takes coins or a video, saves the ownership, dispatches UnlockDecorHouse so that the
 * matching DecorObject grows, and calls back to refill the shop. Saving has to come first, because
 * the refill reads SaverData to see what is left. The exhibit popup works apart from the shop: it
 * answers with an unlock or a lose event and then has the unlocked level loaded.
 */
#include "game/screens/house/DecorHouse.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "framework/EventDispatcher.h"
#include "framework/Networks.h"
#include "game/level/LevelManager.h"
#include "game/screens/house/MyHousePanel.h"
#include "game/state/Mediation.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<DecorHouseContainer> kDecorHouseContainer("DecorHouseContainer", [](auto& f) {
  f("itemDecorHouses", &DecorHouseContainer::itemDecorHouses);
  f("horizontal", &DecorHouseContainer::horizontal);
});
engine::ComponentType<ItemDecorHouse> kItemDecorHouse("ItemDecorHouse", [](auto& f) {
  f("costTxt", &ItemDecorHouse::costTxt);
  f("nameTxt", &ItemDecorHouse::nameTxt);
  f("decor", &ItemDecorHouse::decor);
  f("sole", &ItemDecorHouse::sole);
  f("buttonBuy", &ItemDecorHouse::buttonBuy);
  f("isWatchItem", &ItemDecorHouse::isWatchItem);
});
engine::ComponentType<DecorObject> kDecorObject("DecorObject", [](auto& f) {
  f("idItemDecor", &DecorObject::idItemDecor);
  f("zone", &DecorObject::zone);
});
engine::ComponentType<ExhibitsPopup> kExhibitsPopup("ExhibitsPopup", [](auto& f) {
  // The popup's own particle takes the base's field name, so the base's fields are
  // listed here without it.
  f.template Base<Panel>();
  // A pointer to an inherited member is typed on Popup, so the casts give these three the
  // ExhibitsPopup type that the entries below have.
  f("backGround", static_cast<engine::Ref<engine::Image> ExhibitsPopup::*>(&Popup::backGround));
  f("mainPanel", static_cast<engine::Ref<engine::Transform> ExhibitsPopup::*>(&Popup::mainPanel));
  f("duration", static_cast<float ExhibitsPopup::*>(&Popup::duration));
  f("buttonGetIt", &ExhibitsPopup::buttonGetIt);
  f("buttonLoseIt", &ExhibitsPopup::buttonLoseIt);
  f("decorLight", &ExhibitsPopup::decorLight);
  f("rewardExhibits", &ExhibitsPopup::rewardExhibits);
  f("particle", &ExhibitsPopup::particle);
});

Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }
void SetActive(RippleButton* b, bool on) {
  if (b) b->gameObject().SetActive(on);
}
MyHousePanel* HousePanel() { return UIManagerSystem::Instance()->GetPanel<MyHousePanel>(); }
}  // namespace

// ---------------------------------------------------------------- DecorHouseContainer

void DecorHouseContainer::DriveWidth(bool on) {
  if (engine::HorizontalLayoutGroup* h = horizontal.get()) h->childControlWidth = on;
}

// Fills the shop in steps: child width control goes on, off after 0.25 seconds, and on again when
// UpdateShop runs at 0.5 seconds. Until then the cells may still show an earlier offer, so their
// click listeners are removed first and nothing stale can be bought.
void DecorHouseContainer::OnEnable() {
  for (auto& ref : itemDecorHouses)
    if (ItemDecorHouse* cell = ref.get()) cell->Deactive();
  DriveWidth(true);
  engine::Ref<DecorHouseContainer> self(this);
  engine::Tween::DelayedCall(SettleDelay, [self] {
    DecorHouseContainer* c = self.get();
    if (!c) return;
    c->DeactiveB();
    engine::Tween::DelayedCall(SettleDelay, [self] {
      if (DecorHouseContainer* c2 = self.get()) c2->UpdateShop();
    }).SetLink(c);
  }).SetLink(this);
}

void DecorHouseContainer::DeactiveB() {
  engine::HorizontalLayoutGroup* h = horizontal.get();
  if (h && h->enabled()) h->childControlWidth = false;
}

// Rebuilds the whole offer from the saved ownership. With five pieces of which 1 and 3 are owned,
// the three cells get 2, 4 and 5; once 2 is bought, the next run gives 4 and 5 and leaves the last
// cell hidden.
void DecorHouseContainer::UpdateShop() {
  DriveWidth(true);
  for (auto& ref : itemDecorHouses)
    if (ItemDecorHouse* cell = ref.get()) cell->gameObject().SetActive(false);
  haveDecorToBuy = false;
  DecorHouseHardData* data = ResourcesData::Instance()->Decors();
  int offered = 0;
  int cells = std::min<int>(Cells, static_cast<int>(itemDecorHouses.size()));
  engine::Ref<DecorHouseContainer> self(this);
  for (int k = 1; data && k <= data->NumberDecor() && offered < cells; ++k) {
    if (SaverData::DecorHouseOwned(k)) continue;
    // Piece numbers start at 1 and the data index at 0.
    DecorHouseInfoData* item = data->GetDecorDataIndex(k - 1);
    ItemDecorHouse* cell = itemDecorHouses[static_cast<size_t>(offered)].get();
    // The slot is used up even when its data or cell is missing; it then stays hidden and the next
    // piece goes to the next slot.
    ++offered;
    if (!item || !cell) continue;
    cell->gameObject().SetActive(true);
    // The cell buys item->idItem while the ownership test above uses k, so the two must agree for
    // a bought piece to leave the shop.
    cell->InitData(item->idItem, item->Cost(), item->icon, item->sole, item->name, [self] {
      if (DecorHouseContainer* c = self.get()) c->UpdateShop();
    });
    haveDecorToBuy = true;
  }
  MyHousePanel* panel = HousePanel();
  // During a story the arrow is left as it is; otherwise it shows only when at least one cell was
  // filled.
  if (panel && !panel->IsStory()) SetActive(panel->BtnArrow(), haveDecorToBuy);
}

// ---------------------------------------------------------------- ItemDecorHouse

void ItemDecorHouse::Deactive() {
  // Only the click listeners go; the cell stays visible.
  if (RippleButton* b = buttonBuy.get()) b->onClick.RemoveAllListeners();
}

// Binds the cell to one piece and can be called again for another. Whether it costs coins or a
// video depends on the cell's own isWatchItem, not on the piece.
void ItemDecorHouse::InitData(int id, int cost, const std::string& img, const std::string& soleImg,
                              const std::string& name, std::function<void()> updateAll) {
  UpdateAll = std::move(updateAll);
  if (engine::Text* t = costTxt.get()) t->text = std::to_string(cost);
  if (engine::Image* i = decor.get()) i->sprite = img;
  if (engine::Text* t = nameTxt.get()) t->text = name;
  if (engine::Image* i = sole.get()) i->sprite = soleImg;
  // Old listeners go before a new one is added; otherwise a click after a refill would also buy
  // the piece shown earlier.
  Deactive();
  RippleButton* b = buttonBuy.get();
  engine::Ref<ItemDecorHouse> self(this);
  if (isWatchItem) {
    if (engine::Text* t = costTxt.get()) t->text = WatchText;
    if (b) b->onClick.AddListener([self, id] {
      if (ItemDecorHouse* s = self.get()) s->WatchToGet(id);
    });
  } else if (b) {
    b->onClick.AddListener([self, id, cost] {
      if (ItemDecorHouse* s = self.get()) s->BuyDecor(id, cost);
    });
  }
}

void ItemDecorHouse::BuyDecor(int idItem, int cost) {
  // An exact amount is enough: 1500 coins buy a piece costing 1500 and leave 0.
  if (SaverData::Coin() < cost) {
    UIManagerSystem::Instance()->ShowNotify(NotifyType::EnoughGold);
    return;
  }
  SaverData::set_Coin(SaverData::Coin() - cost);
  Owned(idItem, ButtonID::buy_furniture_B_btn);
}

void ItemDecorHouse::WatchToGet(int idItem) {
  engine::Ref<ItemDecorHouse> self(this);
  Mediation::Instance()->ShowReward("Decoration", [self, idItem] {
    // A piece already owned (a second reward of the same offer) is not granted twice.
    ItemDecorHouse* s = self.get();
    if (!s || SaverData::DecorHouseOwned(idItem)) return;
    s->Owned(idItem, ButtonID::get_furniture_B_btn);
  });
}

void ItemDecorHouse::Owned(int idItem, const char* button) {
  SaverData::BuyDecorHouse(idItem);
  UIManagerSystem::Instance()->ShowNotify(NotifyType::Unlocked);
  EventKey::UnlockDecorHouse unlock;
  unlock.idDecor = idItem;
  Events().Dispatch(unlock);
  Tracking::Instance()->AdWatch(SaverData::LevelUnlocked(), ContentVideo::house, std::to_string(idItem));
  Tracking::Instance()->ButtonPressed(ScreenID::myhouse_screen, button);
  if (MyHousePanel* panel = HousePanel()) panel->ShowContentDecor();
  Deactive();
  if (UpdateAll) {
    // Calling the member directly would let InitData replace the function while it is still
    // running; the local copy keeps it alive until it returns.
    auto refresh = UpdateAll;  // the refresh rebinds this cell
    refresh();
  }
}

// ---------------------------------------------------------------- DecorObject

void DecorObject::Start() { subs_.Add<EventKey::UnlockDecorHouse>(this, &DecorObject::UnlockDecor); }

// Runs on every enable and flattens a piece that is not owned by setting its y scale to 0.
void DecorObject::CheckUnlock() {
  engine::Transform& t = transform();
  // The full scale is recorded only while lastScale.x is still zero, which means on the first
  // enable. A later enable would read the flattened y of 0, and the piece would have no height to
  // grow to.
  if (!(lastScale.x > std::numeric_limits<float>::denorm_min())) lastScale = t.localScale();
  if (SaverData::DecorHouseOwned(idItemDecor)) return;
  engine::Vec3 s = t.localScale();
  t.set_localScale({s.x, 0, s.z});
}

// Every piece hears the event, so the id picks the right one. The focus event with the zone goes
// out before the growth starts.
void DecorObject::UnlockDecor(const EventKey::UnlockDecorHouse& data) {
  if (data.idDecor != idItemDecor) return;
  EventKey::ForcusItemUnlock focus;
  focus.zone = zone;
  Events().Dispatch(focus);
  engine::Tween::ScaleY(&transform(), lastScale.y, GrowTime).SetEase(engine::Ease::Linear);
}

// ---------------------------------------------------------------- ExhibitsPopup

void ExhibitsPopup::Start() {
  if (RippleButton* b = buttonLoseIt.get()) b->onClick.AddListener(this, &ExhibitsPopup::LoseItButton);
  if (RippleButton* b = buttonGetIt.get()) b->onClick.AddListener(this, &ExhibitsPopup::WatchToGet);
}

// Resets what the last offer changed, so the same popup can serve another one: the reward guard,
// the angle of the rays and the two buttons hidden by WatchToGet.
void ExhibitsPopup::OnEnable() {
  rewarded_ = false;
  if (engine::SceneObject* rays = decorLight.get()) rays->transform().set_localEulerAngles({0, 0, 0});
  RotateLightWin();
  SetActive(buttonGetIt.get(), true);
  SetActive(buttonLoseIt.get(), true);
  UIManagerSystem::set_IsLock(false);
  if (engine::Image* img = rewardExhibits.get())
    engine::Tween::Scale(&img->transform(), 1.5f, GrowTime).SetEase(engine::Ease::Linear);
}

void ExhibitsPopup::OnDisable() { rotateTween.Kill(); }

// Leaves the image at scale zero, from which the tween in OnEnable grows it to 1.5. Without an
// image only the id is stored.
void ExhibitsPopup::InitData(int id, const std::string& img) {
  idExhibits = id;
  engine::Image* image = rewardExhibits.get();
  if (!image) return;
  image->sprite = img;
  image->SetNativeSize();
  image->transform().set_localScale({0, 0, 0});
}

// A half turn at 20 degrees per second takes 9 seconds, so 100 loops last 15 minutes. OnDisable
// ends them sooner.
void ExhibitsPopup::RotateLightWin() {
  rotateTween.Kill();
  engine::SceneObject* rays = decorLight.get();
  if (!rays) return;
  rotateTween = engine::Tween::LocalRotate(&rays->transform(), {0, 0, -180}, RaysSpeed)
                    .SetSpeedBased()
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(RaysLoops, engine::LoopType::Restart);
}

void ExhibitsPopup::LoseItButton() {
  EventKey::LoseItExhibits lose;
  lose.idItem = idExhibits;
  Events().Dispatch(lose);
  Tracking::Instance()->ButtonPressed(ScreenID::exhibits_screen, ButtonID::lose_it_btn);
  Hide({});
  // The one second wait lets the popup close before the level loads.
  engine::Tween::DelayedCall(1.0f, [] { MyHousePanel::LoadUnlockedLevel("the exhibit popup"); }).SetLink(this);
}

// Once the reward arrives, the level is cleared and the effect plays; the unlock event follows
// after 1 second and the level load 1.75 seconds later.
void ExhibitsPopup::WatchToGet() {
  engine::Ref<ExhibitsPopup> self(this);
  Mediation::Instance()->ShowReward("GetExhibits", [self] {
    ExhibitsPopup* p = self.get();
    if (!p || p->rewarded_) return;  // one exhibit per offer
    p->rewarded_ = true;
    LevelManager::Instance()->Clear();
    SetActive(p->buttonGetIt.get(), false);
    SetActive(p->buttonLoseIt.get(), false);
    if (engine::ParticleSystem* ps = p->particle.get()) ps->Play();
    // The id is copied now, so a later InitData cannot change which exhibit the delayed event
    // unlocks.
    int id = p->idExhibits;
    engine::Tween::DelayedCall(1.0f, [self, id] {
      EventKey::UnlockExhibits unlock;
      unlock.idExhibits = id;
      Events().Dispatch(unlock);
      Tracking::Instance()->ButtonPressed(ScreenID::exhibits_screen, ButtonID::get_it_btn);
      Tracking::Instance()->AdWatch(SaverData::LevelUnlocked(), ContentVideo::house, std::to_string(id));
      ExhibitsPopup* p2 = self.get();
      if (!p2) return;
      p2->Hide({});
      engine::Tween::DelayedCall(1.75f, [] { MyHousePanel::LoadUnlockedLevel("the exhibit popup"); }).SetLink(p2);
    }).SetLink(p);
  });
}

// Animates the button when a video is ready or there is a connection over which one might still
// load. Only the clip changes; the button can be pressed either way.
void ExhibitsPopup::CheckVideoToActive() {
  RippleButton* b = buttonGetIt.get();
  engine::ClipAnimation* clip = b ? b->GetComponent<engine::ClipAnimation>() : nullptr;
  if (!clip) return;
  if (Mediation::Instance()->HasRewardVideo() || Zeph::Networks::IsInternetAvaiable())
    clip->Play();
  else
    clip->Stop();
}

// ---------------------------------------------------------------- HouseNotiData

std::shared_ptr<HouseNotiData> HouseNotiData::FromJson(const engine::json& j) {
  // The node starts with its defaults, and a value of the wrong type counts as missing: a cost
  // given as the text "900" leaves 1500. Input that is not an object gives a plain default node,
  // never null.
  auto node = std::make_shared<HouseNotiData>();
  if (!j.is_object()) return node;
  auto number = [&](const char* key, int& out) {
    if (auto it = j.find(key); it != j.end() && it->is_number_integer()) out = it->get<int>();
  };
  if (auto it = j.find("isDecor"); it != j.end() && it->is_boolean()) node->isDecor = it->get<bool>();
  number("cost", node->cost);
  number("levelCanBuy", node->levelCanBuy);
  number("stackId", node->stackId);
  return node;
}

// The furniture form appends "1" when both level and coins suffice, else "0". The decor form
// appends "0" at once, so its early returns leave just that, and adds "1" after it when the chosen
// piece is affordable.
void HouseNotiData::OnBuild(std::string& out) {
  int unlocked = SaverData::LevelUnlocked();
  if (!isDecor) {
    out += unlocked >= levelCanBuy && SaverData::Coin() >= cost ? "1" : "0";
    return;
  }
  out += "0";
  if (unlocked < 5) return;
  listStackItem.clear();
  DecorHouseHardData* data = ResourcesData::Instance()->Decors();
  int count = data ? data->NumberDecor() : 0;
  for (int k = 1; k <= count; ++k)
    if (!SaverData::DecorHouseOwned(k)) listStackItem.push_back(k);
  // stackId counts from 0 among the pieces not owned: with 2, 4 and 5 left, stackId 1 picks piece
  // 4. The check also covers missing data, since the list is then empty and data is not used
  // below.
  if (stackId < 0 || stackId >= static_cast<int>(listStackItem.size())) return;
  itemId = listStackItem[static_cast<size_t>(stackId)];
  DecorHouseInfoData* piece = data->GetDecorDataIndex(itemId - 1);
  if (piece && SaverData::Coin() >= piece->Cost()) out += "1";
}
