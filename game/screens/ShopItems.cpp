/*
 * Fills the shop's hero and pet pages and carries out what their card buttons do. Enabling a page
 * runs its UpdateShop, which reuses the cards already under the container, builds those that are
 * lacking and hands each one an id pair and a refresh callback. A card reads the catalogue and
 * SaverData, settles on one state and attaches the matching click action. After the action the
 * callback fills the whole page again, because equipping one skin also changes the card that was
 * in use before. Cards therefore must be ready to be filled many times over.
 */
#include "game/screens/ShopItems.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "framework/EventKey.h"
#include "framework/Format.h"
#include "framework/ui/UIHooks.h"
#include "game/state/Mediation.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
// The registered fields are the card's visible pieces. The ids, UpdateAll and particle are left
// out because InitDataHero sets them.
engine::ComponentType<ShopItemHero> kShopItemHero("ShopItemHero", [](auto& f) {
  f("frameSelect", &ShopItemHero::frameSelect);
  f("anim", &ShopItemHero::anim);
  f("name", &ShopItemHero::name);
  f("description", &ShopItemHero::description);
  f("cost", &ShopItemHero::cost);
  f("equip", &ShopItemHero::equip);
  f("buyButton", &ShopItemHero::buyButton);
  f("iconButton", &ShopItemHero::iconButton);
  f("coin", &ShopItemHero::coin);
  f("bg", &ShopItemHero::bg);
  f("bgShine", &ShopItemHero::bgShine);
  f("Choose1", &ShopItemHero::Choose1);
  f("Choose2", &ShopItemHero::Choose2);
  f("video", &ShopItemHero::video);
});
engine::ComponentType<ItemGroupSkin> kItemGroupSkin("ItemGroupSkin", [](auto& f) {
  f("listSkin", &ItemGroupSkin::listSkin);
});
engine::ComponentType<ShopHeroContainer> kShopHeroContainer("ShopHeroContainer", [](auto& f) {
  f("item", &ShopHeroContainer::item);
  f("itemGroup", &ShopHeroContainer::itemGroup);
  f("container", &ShopHeroContainer::container);
});
engine::ComponentType<ShopItemPet> kShopItemPet("ShopItemPet", [](auto& f) {
  f("frameSelect", &ShopItemPet::frameSelect);
  f("anim", &ShopItemPet::anim);
  f("icon", &ShopItemPet::icon);
  f("name", &ShopItemPet::name);
  f("description", &ShopItemPet::description);
  f("cost", &ShopItemPet::cost);
  f("buyButton", &ShopItemPet::buyButton);
  f("coin", &ShopItemPet::coin);
  f("bg", &ShopItemPet::bg);
  f("glory", &ShopItemPet::glory);
});
engine::ComponentType<ShopPetContainer> kShopPetContainer("ShopPetContainer", [](auto& f) {
  f("item", &ShopPetContainer::item);
  f("container", &ShopPetContainer::container);
});
engine::ComponentType<ShowIconPet> kShowIconPet("ShowIconPet", [](auto& f) {
  f("img", &ShowIconPet::img);
  f("idPet", &ShowIconPet::idPet);
});

// Accepts null, so a card laid out without some piece can still be filled; the same goes for the
// helpers below that take a pointer.
void SetShown(engine::SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
// Switches the whole object that carries the component, not just the component.
void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}
void SetText(engine::Text* t, const std::string& text) {
  if (t) t->text = text;
}
void Notify(NotifyType type) { UIManagerSystem::Instance()->ShowNotify(type); }

// Each missing piece is reported once, not at every refresh of the page.
bool FirstReport(const std::string& what) {
  // Allocated once and not deleted, so it stays usable until the process ends. insert().second is
  // true the first time a text is seen and false from then on.
  static auto* reported = new std::set<std::string>();
  return reported->insert(what).second;
}
}  // namespace

bool ShowSkinFigure(engine::SkeletonGraphic* figure, const std::string& skeleton, const std::string& skinKey,
                    const std::string& anim, const std::string& fallbackAnim) {
  if (!figure) return false;
  // A skeleton found missing is not looked for again at every refresh.
  bool known = !FirstReport("skeleton " + skeleton);
  static auto* missing = new std::set<std::string>();
  // A name in the missing set skips Load, so a skeleton that failed once is not tried again while
  // the program runs, even if it becomes available later.
  auto data = skeleton.empty() || missing->count(skeleton) ? nullptr : engine::SkeletonData::Load(skeleton);
  if (!data) {
    missing->insert(skeleton);
    if (!known) engine::Log::Warning("[Shop] no skeleton '" + skeleton + "' to show");
    // The figure may still hold the skeleton of an earlier fill, so its name is cleared and the
    // component disabled. Its object stays active; hiding that is up to the caller.
    figure->skeletonDataAsset.name.clear();
    figure->set_enabled(false);
    return false;
  }
  // Undoes the disabling above when the same figure is given a skeleton that does load.
  figure->set_enabled(true);
  std::string skin = skinKey;
  if (!skin.empty() && !data->FindSkin(skin)) {
    if (FirstReport(skeleton + "/" + skin))
      engine::Log::Warning("[Shop] skeleton '" + skeleton + "' has no skin '" + skin + "'; its default look is shown");
    // An unknown skin key does not count as a failure: the figure is still shown and the function
    // returns true.
    skin.clear();
  }
  std::string animation = anim;
  // fallbackAnim is taken as it is, without a lookup, so callers should pass an animation the
  // skeleton has. The hero cards ask for PreviewAnim and fall back to the hero's BaseAnim.
  if (!data->FindAnimation(animation)) animation = fallbackAnim;
  figure->skeletonDataAsset.name = skeleton;
  figure->initialSkinName = skin;
  figure->startingAnimation = animation;
  figure->startingLoop = true;
  // Comes last, after the skeleton, skin, animation and loop fields it is to start from.
  figure->Initialize(true);
  return true;
}

// ---------------------------------------------------------------- ShopItemHero

void ShopItemHero::InitDataHero(int hero, int skin, std::function<void()> updateAll) {
  // Replaced at each fill, together with the ids, so the card belongs to whichever skin it was
  // given last.
  UpdateAll = std::move(updateAll);
  idHero = hero;
  idSkin = skin;
  HeroesHardData* heroes = ResourcesData::Instance()->Heroes();
  HeroHardDataInfo* info = heroes ? heroes->GetHeroDataID(hero) : nullptr;
  SkinInfo* skinInfo = info ? info->GetSkinData(skin) : nullptr;
  if (!skinInfo) {
    engine::Log::Error(Zeph::Format("[Shop] no hero {0} with skin {1} in the catalogue", hero, skin));
    // The card hides itself when the catalogue lacks the pair. ShopHeroContainer::UpdateShop
    // switches its cards on again before the next fill.
    gameObject().SetActive(false);
    return;
  }
  ShowSkinFigure(anim.get(), info->SkeletonDataAsset(), skinInfo->skinKey, PreviewAnim, info->BaseAnim());
  SetText(description.get(), "");
  SetText(name.get(), skinInfo->name);

  bool owned = SaverData::SkinHeroOwned(hero, skin);
  RippleButton* button = buyButton.get();
  // Click actions capture the hero, skin and price of one fill. Without this, a refreshed card
  // would keep the old actions and a single tap would run several.
  if (button) button->onClick.RemoveAllListeners();
  SetShown(coin.get(), !owned);
  // From here the pieces return to a neutral look, since the previous fill may have left a black
  // figure, a selection frame or a video icon. The states below then set just what differs.
  if (engine::SkeletonGraphic* a = anim.get()) a->engine::Graphic::color = engine::Color::white();
  // A locked skin has no button in any state, even when it is owned.
  SetShown(button, !skinInfo->isLock);
  SetShown(video.get(), false);
  SetShown(frameSelect.get(), false);
  SetShown(bgShine.get(), false);
  // The effect is built once and remembered in particle, so refreshing the card does not stack
  // another copy on it.
  if (!skinInfo->effectUI.empty() && !particle.get()) {
    if (engine::SceneObject* fx = skinInfo->effectUI.Instantiate(&transform())) {
      fx->transform().set_localPosition({0, 0.5f, 0});
      fx->transform().SetAsFirstSibling();
      particle = fx;
    }
  }
  engine::Ref<ShopItemHero> self(this);
  // Wraps a click action so that the page is refreshed after it. The card is reached through a Ref
  // and looked up once more after the action, because the action may have led to its removal.
  auto then = [self](auto action) {
    return [self, action] {
      if (ShopItemHero* card = self.get()) {
        action(*card);
        if (ShopItemHero* again = self.get())
          if (again->UpdateAll) again->UpdateAll();
      }
    };
  };
  // Being in use counts only along with ownership. This state adds no listener, so tapping the
  // chosen skin does nothing.
  if (owned && SaverData::GetCurrentSkinHero(hero) == skin) {
    SetText(cost.get(), "");
    SetShown(frameSelect.get(), true);
    SetShown(bgShine.get(), true);
    SetText(equip.get(), Chosen);
    SetShown(Choose1.get(), false);
    SetShown(Choose2.get(), true);
    if (engine::Image* i = iconButton.get()) i->material = Zeph::UIHooks::MatActive(false);
    return;
  }
  if (owned) {
    SetText(cost.get(), "");
    SetText(equip.get(), EquipText);
    if (button) button->onClick.AddListener(then([hero, skin](ShopItemHero& c) { c.Equip(hero, skin); }));
    SetShown(Choose1.get(), true);
    SetShown(Choose2.get(), false);
    if (engine::Image* i = iconButton.get()) i->material = Zeph::UIHooks::MatActive(true);
    return;
  }
  SetShown(Choose1.get(), true);
  SetShown(Choose2.get(), false);
  SetText(equip.get(), "");
  SetText(cost.get(), std::to_string(skinInfo->cost));
  if (engine::Image* i = iconButton.get()) i->material = Zeph::UIHooks::MatActive(true);
  // The skin is not owned from here on. The plain priced look is set first, then gift, lock and
  // premium each override parts of it, so their order matters. A plain skin costing 300 shows
  // "300" and gets BuySkin with 300; a gift shows CLAIM without the coin and gets WatchToGet
  // instead.
  bool premium = !skinInfo->premiumKey.empty();
  int price = skinInfo->cost;
  if (!skinInfo->isLock && !skinInfo->isGift && !premium && button)
    button->onClick.AddListener(then([hero, skin, price](ShopItemHero& c) { c.BuySkin(hero, skin, price); }));
  if (skinInfo->isGift) {
    SetShown(video.get(), true);
    // Affects the icon's material alone. The listener is attached whether or not a video is ready
    // at this moment.
    bool ready = Mediation::Instance()->HasRewardVideo();
    if (engine::Image* i = iconButton.get()) i->material = Zeph::UIHooks::MatActive(ready);
    if (button) button->onClick.AddListener(then([hero, skin](ShopItemHero& c) { c.WatchToGet(hero, skin); }));
    SetText(cost.get(), Claim);
    SetShown(coin.get(), false);
  }
  // Runs after the gift part so that the lock has the last word on the button and turns the figure
  // into a black silhouette.
  if (skinInfo->isLock) {
    SetShown(button, false);
    if (engine::SkeletonGraphic* a = anim.get()) a->engine::Graphic::color = engine::Color::black();
  }
  if (premium) {
    SetShown(coin.get(), false);
    SetText(cost.get(), "");
    // Premium skins go through BuySkin with price 0, so the coin check passes for any balance that
    // is not negative and the subtraction changes nothing.
    if (button) button->onClick.AddListener(then([hero, skin](ShopItemHero& c) { c.BuySkin(hero, skin, 0); }));
  }
}

// Spends coins on a skin and puts it in use at once. The test is strict: 300 coins buy a skin
// costing 300 and leave 0, while 299 bring up the notice and change nothing. The card is not
// redrawn here; the click wrapper in InitDataHero does that once this returns, on the early exits
// too.
void ShopItemHero::BuySkin(int indexHero, int indexSkin, int price) {
  if (SaverData::Coin() < price) {
    Notify(NotifyType::EnoughGold);
    return;
  }
  // The coins go only once the skin is the player's.
  if (!SaverData::BuyHeroSkin(indexHero, indexSkin)) {
    engine::Log::Warning(
        Zeph::Format("[Shop] hero {0} skin {1} was not granted; no coins taken", indexHero, indexSkin));
    return;
  }
  SaverData::set_Coin(SaverData::Coin() - price);
  SaverData::SetCurrentHeroSkin(indexHero, indexSkin);
  Notify(NotifyType::Unlocked);
  Tracking::Instance()->ButtonPressed(ScreenID::shop_creen, ButtonID::buy_btn);
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::ShopNoti{});
}

// The work is done in the callback given to ShowReward. The click wrapper refreshes the page as
// soon as this function returns, which may be before the reward arrives, so the callback calls
// UpdateAll itself.
void ShopItemHero::WatchToGet(int hero, int skin) {
  engine::Ref<ShopItemHero> self(this);
  Mediation::Instance()->ShowReward("HeroOnShop", [self, hero, skin] {
    // The grant and the equipping use the captured ids and not the card, so the player gets the
    // skin even if the card is gone by then.
    SaverData::BuyHeroSkin(hero, skin);
    Tracking::Instance()->AdWatch(SaverData::LevelUnlocked(), ContentVideo::skin,
                                  Zeph::Format("{0}_{1}", "hero", skin));
    Tracking::Instance()->ButtonPressed(ScreenID::shop_creen, ButtonID::get_it_btn);
    Notify(NotifyType::Unlocked);
    Zeph::EventDispatcher::Instance()->Dispatch(EventKey::ShopNoti{});
    // Has to precede UpdateAll, or the refreshed page would still show the former skin as chosen.
    SaverData::SetCurrentHeroSkin(hero, skin);
    if (ShopItemHero* card = self.get())
      if (card->UpdateAll) card->UpdateAll();
  });
}

// Changes the choice in SaverData and nothing on screen; the refresh after the click moves the
// frame and the CHOSEN text.
void ShopItemHero::Equip(int indexHero, int indexSkin) { SaverData::SetCurrentHeroSkin(indexHero, indexSkin); }

// ---------------------------------------------------------------- ShopHeroContainer

void ShopHeroContainer::OnEnable() { UpdateShop(); }

// Shows the skins of the first hero in the catalogue, and no other hero's. Without a hero or a
// container the page is left as it stands.
void ShopHeroContainer::UpdateShop() {
  HeroesHardData* heroes = ResourcesData::Instance()->Heroes();
  HeroHardDataInfo* hero = heroes ? heroes->GetHeroDataIndex(0) : nullptr;
  engine::Transform* parent = container.get();
  if (!hero || !parent) return;
  std::vector<const SkinInfo*> skins;
  for (const SkinInfo& s : hero->skins) skins.push_back(&s);
  // Sorts pointers, so the catalogue keeps its own order. Being stable, the sort leaves skins with
  // equal indexShow in catalogue order, and cards do not swap places between refreshes.
  std::stable_sort(skins.begin(), skins.end(),
                   [](const SkinInfo* a, const SkinInfo* b) { return a->indexShow < b->indexShow; });
  int n = static_cast<int>(skins.size());
  // Rounds up to whole rows: 7 skins give (7 + 2) / 3 = 3 rows, 6 give 2 and none give 0.
  int rows = (n + RowSize - 1) / RowSize;
  // Starts at the rows already present, so a refresh builds just the shortfall. After a failed
  // build the page goes on with the rows it has, and skins beyond them get no card.
  for (int r = parent->childCount(); r < rows; ++r)
    if (!itemGroup.Instantiate(parent)) {
      engine::Log::Error("[Shop] cannot build a row from " + itemGroup.path);
      break;
    }
  // Cards hidden by a previous fill come back before they are collected.
  for (int r = 0; r < parent->childCount(); ++r) {
    engine::Transform* row = parent->GetChild(r);
    row->gameObject().SetActive(r < rows);
    for (ShopItemHero* card : row->gameObject().GetComponentsInChildren<ShopItemHero>(true))
      card->gameObject().SetActive(true);
  }
  items.clear();
  // Collected anew at each refresh, in row order, so that items[i] lines up with skins[i].
  for (ShopItemHero* card : parent->gameObject().GetComponentsInChildren<ShopItemHero>()) items.emplace_back(card);
  engine::Ref<ShopHeroContainer> self(this);
  // Holds the page through a Ref, so a card's late callback, such as one after a video, does
  // nothing once the page is gone.
  auto refresh = [self] {
    if (ShopHeroContainer* c = self.get()) c->UpdateShop();
  };
  for (size_t i = 0; i < items.size(); ++i) {
    ShopItemHero* card = items[i].get();
    if (!card) continue;
    // With 7 skins in 3 rows of three, cards 0 to 6 are filled and 7 and 8 are hidden.
    if (static_cast<int>(i) < n) card->InitDataHero(hero->id, skins[i]->id, refresh);
    else card->gameObject().SetActive(false);
  }
}

// ---------------------------------------------------------------- ShopItemPet

std::string ShopItemPet::Lines(const std::string& text) {
  std::string out = text;
  // Swaps one character for one, so the length is unchanged. The text is a copy and the
  // catalogue's description stays untouched.
  std::replace(out.begin(), out.end(), '\\', '\n');
  return out;
}

void ShopItemPet::InitDataPet(int pet, int skin, std::function<void()> updateAll) {
  UpdateAll = std::move(updateAll);
  idPet = pet;
  idSkin = skin;
  ListPetsHardData* pets = ResourcesData::Instance()->Pets();
  PetHardData* info = pets ? pets->GetPetDataID(pet) : nullptr;
  SkinInfo* skinInfo = pets ? pets->GetSkinDataPet(pet, skin) : nullptr;
  // Both lookups must succeed: the pet supplies the name, skeleton and description, the skin
  // supplies the look and the picture.
  if (!info || !skinInfo) {
    engine::Log::Error(Zeph::Format("[Shop] no pet {0} with skin {1} in the catalogue", pet, skin));
    gameObject().SetActive(false);
    return;
  }
  bool figure = ShowSkinFigure(anim.get(), info->SkeletonDataAsset(), skinInfo->skinKey, info->Idle(), info->Idle());
  // A pet without a figure shows its skin's picture.
  if (engine::Image* i = icon.get()) {
    i->sprite = skinInfo->icon;
    i->gameObject().SetActive(!figure);
  }
  SetText(name.get(), info->name);
  bool owned = SaverData::SkinPetOwned(pet, skin);
  // The tint goes on both the figure and the picture, since either may be the one showing. A pet
  // skin not owned appears as a black silhouette.
  engine::Color look = owned ? engine::Color::white() : engine::Color::black();
  if (engine::SkeletonGraphic* a = anim.get()) a->engine::Graphic::color = look;
  if (engine::Image* i = icon.get()) i->color = look;
  RippleButton* button = buyButton.get();
  SetShown(button, !skinInfo->isLock);
  SetShown(frameSelect.get(), false);
  // Cards are reused on refresh, so the actions of the last fill must go before a new one is
  // attached.
  if (button) button->onClick.RemoveAllListeners();
  // Pet cards show no coin in any state, as no path here charges coins for a pet.
  SetShown(coin.get(), false);
  SetText(description.get(), Lines(info->DescriptionPet()));
  engine::Ref<ShopItemPet> self(this);
  auto then = [self](auto action) {
    return [self, action] {
      if (ShopItemPet* card = self.get()) {
        action(*card);
        if (ShopItemPet* again = self.get())
          if (again->UpdateAll) again->UpdateAll();
      }
    };
  };
  // Both ids have to match, because skins are looked up within a pet and the same skin id may
  // occur under another one.
  if (owned && skin == SaverData::CurrentSkinPetSelect() && pet == SaverData::CurrentPetSelect()) {
    SetShown(frameSelect.get(), true);
    SetText(cost.get(), InEffect);
    UtilityRippleButton::ChangeInteractive(button, false);
    return;
  }
  if (owned) {
    SetText(cost.get(), EquipText);
    if (button) button->onClick.AddListener(then([pet, skin](ShopItemPet& c) { c.Equip(pet, skin); }));
    // Set explicitly, since the same card may have been made unresponsive when its skin was in
    // effect or not yet owned.
    UtilityRippleButton::ChangeInteractive(button, true);
    return;
  }
  if (!info->PremiumKey().empty()) {
    UtilityRippleButton::ChangeInteractive(button, true);
    SetText(cost.get(), "");
    // The grant needs nothing from the card, so its parameter has no name. The wrapper still
    // refreshes the page afterwards, and the card then appears as owned.
    if (button) button->onClick.AddListener(then([pet, skin](ShopItemPet&) { SaverData::BuyPetSkin(pet, skin); }));
    return;
  }
  UtilityRippleButton::ChangeInteractive(button, false);
  SetText(cost.get(), Summoning);
  // Replaces the real description set earlier, so the effect of a pet that is neither owned nor
  // premium stays undisclosed.
  SetText(description.get(), UnknownEffect);
}

void ShopItemPet::Equip(int pet, int skin) { SaverData::SetCurrentPetSkin(pet, skin); }

// ---------------------------------------------------------------- ShopPetContainer

void ShopPetContainer::OnEnable() { UpdateShop(); }

// Lays all skins of all pets out in one flat run of cards, in catalogue order.
void ShopPetContainer::UpdateShop() {
  ListPetsHardData* pets = ResourcesData::Instance()->Pets();
  engine::Transform* parent = container.get();
  if (!pets || !parent) return;
  engine::Ref<ShopPetContainer> self(this);
  auto refresh = [self] {
    if (ShopPetContainer* c = self.get()) c->UpdateShop();
  };
  // Counts cards across pets and does not restart for each one. With a first pet of 2 skins and a
  // second of 3, they take children 0 to 1 and 2 to 4.
  int k = 0;
  for (int p = 0; p < pets->NumberPet(); ++p) {
    PetHardData* pet = pets->GetPetDataIndex(p);
    if (!pet) continue;
    for (const SkinInfo& skin : pet->skins) {
      engine::SceneObject* cardObject = nullptr;
      // Reuses the child at this position if there is one; past the end a new card is built under
      // the same parent.
      if (k < parent->childCount()) cardObject = &parent->GetChild(k)->gameObject();
      else cardObject = item.Instantiate(parent);
      ShopItemPet* card = cardObject ? cardObject->GetComponent<ShopItemPet>() : nullptr;
      if (!card) {
        engine::Log::Error("[Shop] cannot build a pet card from " + item.path);
        // Gives up on the whole page, not just this card. Cards filled before it remain.
        return;
      }
      // A card that hid itself over a missing catalogue entry is switched on before it is filled
      // again.
      cardObject->SetActive(true);
      card->InitDataPet(pet->id, skin.id, refresh);
      ++k;
    }
  }
}

// ---------------------------------------------------------------- ShowIconPet

void ShowIconPet::OnEnable() {
  // Compared once each time the object is enabled, so a change of pet while the icon is visible
  // shows at the next enabling.
  bool current = idPet == SaverData::CurrentPetSelect();
  if (engine::Image* i = img.get()) i->set_enabled(current);
  // The first child goes on and off with the image; an icon without children is accepted.
  if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(current);
}
