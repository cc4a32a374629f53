/*
 * Runs a hero list and a strip of skins that follow one another. Tapping a hero makes ShopHeroes
 * store it in itemSelect and tell ShopHeroSkins to refill its strip; tapping a skin goes back
 * through ShopHeroes::UpdateSkin to redraw that hero's figure. ShopHeroes::itemSelect is the
 * shared state: the strip has no hero of its own and reads it there through Hero(). Building the
 * two parts chooses nothing, so the strip is filled after SelectCurrent or a tap. Ownership, the
 * skin in use and the coins come from SaverData.
 */
#include "game/screens/ShopBrowser.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "framework/ui/UIHooks.h"
#include "game/screens/ShopItems.h"
#include "game/screens/ShopPanel.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"

namespace {
engine::ComponentType<ShopHeroItem> kShopHeroItem("ShopHeroItem", [](auto& f) {
  f("skeletonGraphic", &ShopHeroItem::skeletonGraphic);
  f("button", &ShopHeroItem::button);
});
// listItems and itemSelect are not registered, as the code fills them while it runs. heroSkins is
// registered, but Initialized overwrites it with its argument.
engine::ComponentType<ShopHeroes> kShopHeroes("ShopHeroes", [](auto& f) {
  f("item", &ShopHeroes::item);
  f("contents", &ShopHeroes::contents);
  f("heroSkins", &ShopHeroes::heroSkins);
});
engine::ComponentType<ShopHeroSkinItem> kShopHeroSkinItem("ShopHeroSkinItem", [](auto& f) {
  f("btnSelect", &ShopHeroSkinItem::btnSelect);
  f("txtName", &ShopHeroSkinItem::txtName);
  f("imgIcon", &ShopHeroSkinItem::imgIcon);
  f("goSelected", &ShopHeroSkinItem::goSelected);
});
engine::ComponentType<ShopHeroSkins> kShopHeroSkins("ShopHeroSkins", [](auto& f) {
  f("btnBuy", &ShopHeroSkins::btnBuy);
  f("txtPrice", &ShopHeroSkins::txtPrice);
  f("contentItem", &ShopHeroSkins::contentItem);
  f("item", &ShopHeroSkins::item);
  f("heroes", &ShopHeroSkins::heroes);
});
}  // namespace

// ---------------------------------------------------------------- ShopHeroItem

void ShopHeroItem::Initialized(ShopHeroes* owner, const HeroHardDataInfo* hero) {
  // The owner is stored before the null check, so an entry without a hero still knows its list,
  // but it gets no figure and no click listener.
  heroes = owner;
  hardData = hero;
  if (!hero) return;
  // Stays null when no skin of the hero has the id in use, so the call below has to test it. The
  // loop does not stop at a match; with duplicate ids the last one would win.
  const SkinInfo* skin = nullptr;
  for (const SkinInfo& s : hero->skins)
    if (s.id == SaverData::GetCurrentSkinHero(hero->id)) skin = &s;
  ShowSkinFigure(skeletonGraphic.get(), hero->SkeletonDataAsset(), skin ? skin->skinKey : "", hero->BaseAnim(),
                 hero->BaseAnim());
  if (RippleButton* b = button.get()) {
    // Removing before adding keeps a single listener when Initialized runs again on the same
    // entry; otherwise one tap would select twice.
    b->onClick.RemoveListener(this, &ShopHeroItem::ButtonSelect);
    b->onClick.AddListener(this, &ShopHeroItem::ButtonSelect);
  }
}

void ShopHeroItem::ButtonSelect() {
  if (ShopHeroes* list = heroes.get()) list->SelectItem(this);
}

void ShopHeroItem::OnDestroy() {
  if (RippleButton* b = button.get()) b->onClick.RemoveListener(this, &ShopHeroItem::ButtonSelect);
}

// ---------------------------------------------------------------- ShopHeroes

void ShopHeroes::Initialized(ShopPanel* panel, ShopHeroSkins* skins) {
  shopPanel = panel;
  heroSkins = skins;
  // A missing catalogue counts as zero heroes and leaves the list empty without an error. A
  // template that yields no ShopHeroItem ends the build, and the entries made so far stay usable.
  HeroesHardData* catalogue = ResourcesData::Instance()->Heroes();
  int n = catalogue ? catalogue->NumberHero() : 0;
  for (int i = 0; i < n; ++i) {
    engine::SceneObject* o = item.Instantiate(contents.get() ? contents.get() : &transform());
    ShopHeroItem* entry = o ? o->GetComponent<ShopHeroItem>() : nullptr;
    if (!entry) {
      engine::Log::Error("[Shop] cannot build a hero entry from " + item.path);
      return;
    }
    entry->Initialized(this, catalogue->GetHeroDataIndex(i));
    // Entries are appended and the list is not cleared first, so a second call would add a second
    // set of heroes.
    listItems.emplace_back(entry);
  }
}

// Goes through SelectItem just as a tap does, so the strip fills as well. When no entry has the
// saved hero's id, the selection stays as it was.
void ShopHeroes::SelectCurrent() {
  for (auto& ref : listItems)
    if (ShopHeroItem* entry = ref.get())
      if (entry->hardData && entry->hardData->id == SaverData::CurrentHeroSelect()) {
        SelectItem(entry);
        return;
      }
}

void ShopHeroes::SelectItem(ShopHeroItem* selected) {
  // Must be set before UpdateUI, which finds the hero to show through this field.
  itemSelect = selected;
  if (ShopHeroSkins* skins = heroSkins.get()) skins->UpdateUI();
}

// Redraws the figure in the hero list, not in the strip. It changes the look alone; what is in use
// is decided in ShopHeroSkins::UpdateButtonBuy.
void ShopHeroes::UpdateSkin(const SkinInfo* skin) {
  ShopHeroItem* entry = itemSelect.get();
  if (!entry || !entry->hardData || !skin) return;
  ShowSkinFigure(entry->skeletonGraphic.get(), entry->hardData->SkeletonDataAsset(), skin->skinKey,
                 entry->hardData->BaseAnim(), entry->hardData->BaseAnim());
}

// ---------------------------------------------------------------- ShopHeroSkinItem

void ShopHeroSkinItem::Initialized(ShopHeroSkins* owner, ShopHeroes* list) {
  heroSkins = owner;
  heroes = list;
  if (ButtonExplorer* b = btnSelect.get()) {
    b->onClick.RemoveListener(this, &ShopHeroSkinItem::Select);
    b->onClick.AddListener(this, &ShopHeroSkinItem::Select);
  }
}

void ShopHeroSkinItem::Select() {
  if (ShopHeroSkins* owner = heroSkins.get()) owner->SelectItem(this);
}

void ShopHeroSkinItem::OnDestroy() {
  if (ButtonExplorer* b = btnSelect.get()) b->onClick.RemoveListener(this, &ShopHeroSkinItem::Select);
}

void ShopHeroSkinItem::UpdateUI(const SkinInfo* skin, bool selected) {
  // SelectItem and the buy button read the skin from here later, so it is stored before anything
  // is drawn. It points into the hero's skins and does not own the entry.
  hardData = skin;
  if (!skin) return;
  if (engine::Text* t = txtName.get()) t->text = skin->name;
  const ShopHeroes* list = heroes.get();
  // Ownership is asked per hero and skin together, so the hero comes from the list's selection,
  // with 0 standing in when nothing is selected.
  int hero = list && list->itemSelect && list->itemSelect->hardData ? list->itemSelect->hardData->id : 0;
  if (engine::Image* i = imgIcon.get()) {
    i->sprite = skin->icon;
    i->material = Zeph::UIHooks::MatActive(SaverData::SkinHeroOwned(hero, skin->id));
  }
  if (engine::SceneObject* marker = goSelected.get()) marker->SetActive(selected);
}

// ---------------------------------------------------------------- ShopHeroSkins

void ShopHeroSkins::Initilized(ShopPanel* panel, ShopHeroes* list) {
  shopPanel = panel;
  // Set before the entries are built, because NewItem hands this reference on to each of them.
  heroes = list;
  if (RippleButton* b = btnBuy.get()) {
    b->onClick.RemoveListener(this, &ShopHeroSkins::ButtonBuy);
    b->onClick.AddListener(this, &ShopHeroSkins::ButtonBuy);
  }
  for (int i = 0; i < StartItems; ++i) NewItem();
}

void ShopHeroSkins::OnDestroy() {
  if (RippleButton* b = btnBuy.get()) b->onClick.RemoveListener(this, &ShopHeroSkins::ButtonBuy);
}

// Adds one entry to the end of the strip. It returns null after logging when the template cannot
// be built, and nothing is then added to listItems, so callers must test the result.
ShopHeroSkinItem* ShopHeroSkins::NewItem() {
  engine::SceneObject* o = item.Instantiate(contentItem.get() ? contentItem.get() : &transform());
  ShopHeroSkinItem* entry = o ? o->GetComponent<ShopHeroSkinItem>() : nullptr;
  if (!entry) {
    engine::Log::Error("[Shop] cannot build a skin entry from " + item.path);
    return nullptr;
  }
  entry->Initialized(this, heroes.get());
  listItems.emplace_back(entry);
  return entry;
}

// The hero is looked up at each call instead of being kept, so the strip cannot drift from the
// list's selection. Null means that no hero is chosen yet.
const HeroHardDataInfo* ShopHeroSkins::Hero() const {
  const ShopHeroes* list = heroes.get();
  return list && list->itemSelect ? list->itemSelect->hardData : nullptr;
}

void ShopHeroSkins::UpdateUI() {
  const HeroHardDataInfo* hero = Hero();
  if (!hero) return;
  const auto& skins = hero->skins;
  int inUse = SaverData::GetCurrentSkinHero(hero->id);
  // Covers both lengths: leftover entries get hidden and missing ones get built. With 3 entries
  // and 5 skins, indexes 0 to 2 are reused and 3 and 4 come from NewItem; a hero with 2 skins
  // afterwards hides entries 2 to 4. The count is fixed before the loop, so entries added inside
  // do not lengthen it.
  size_t count = std::max(listItems.size(), skins.size());
  ShopHeroSkinItem* current = nullptr;
  for (size_t i = 0; i < count; ++i) {
    ShopHeroSkinItem* entry = i < listItems.size() ? listItems[i].get() : NewItem();
    if (!entry) continue;
    if (i >= skins.size()) {
      entry->gameObject().SetActive(false);
      continue;
    }
    entry->UpdateUI(&skins[i], skins[i].id == inUse);
    entry->gameObject().SetActive(true);
    if (skins[i].id == inUse) current = entry;
  }
  if (current) SelectItem(current);
}

void ShopHeroSkins::SelectItem(ShopHeroSkinItem* selected) {
  // The old marker goes off before the new one goes on. In the other order, selecting the same
  // entry again would leave it unmarked.
  if (ShopHeroSkinItem* old = itemSelect.get())
    if (engine::SceneObject* marker = old->goSelected.get()) marker->SetActive(false);
  itemSelect = selected;
  if (!selected) return;
  if (engine::SceneObject* marker = selected->goSelected.get()) marker->SetActive(true);
  // The figure changes for skins not owned too, which gives a preview before buying.
  if (ShopHeroes* list = heroes.get()) list->UpdateSkin(selected->hardData);
  UpdateButtonBuy();
}

// Selecting an owned skin is enough to equip it: the button disappears and the choice is saved at
// once. For any other skin the price is shown, and the button responds when the coins reach it, so
// 500 coins are enough for a cost of 500.
void ShopHeroSkins::UpdateButtonBuy() {
  const HeroHardDataInfo* hero = Hero();
  const ShopHeroSkinItem* selected = itemSelect.get();
  if (!hero || !selected || !selected->hardData) return;
  const SkinInfo& skin = *selected->hardData;
  RippleButton* buy = btnBuy.get();
  if (SaverData::SkinHeroOwned(hero->id, skin.id)) {
    if (buy) buy->gameObject().SetActive(false);
    SaverData::SetCurrentHeroSkin(hero->id, skin.id);
    SaverData::SavePlayerInfo();
    return;
  }
  if (buy) buy->gameObject().SetActive(true);
  if (engine::Text* t = txtPrice.get()) t->text = std::to_string(skin.cost);
  UtilityRippleButton::ChangeInteractive(buy, SaverData::Coin() >= skin.cost);
}

void ShopHeroSkins::ButtonBuy() {
  const HeroHardDataInfo* hero = Hero();
  const ShopHeroSkinItem* selected = itemSelect.get();
  if (!hero || !selected || !selected->hardData) return;
  // A copy, so the id and cost used below do not depend on the selected entry, which UpdateUI
  // refills on the way.
  const SkinInfo skin = *selected->hardData;
  if (SaverData::Coin() < skin.cost) return;
  // A refused grant leaves before any coins are taken.
  if (!SaverData::BuyHeroSkin(hero->id, skin.id)) return;
  // Comes before UpdateUI, which selects the entry whose id is in use; the new skin then becomes
  // the selected one.
  SaverData::SetCurrentHeroSkin(hero->id, skin.id);
  UpdateUI();
  UpdateButtonBuy();
  SaverData::set_Coin(SaverData::Coin() - skin.cost);
  // UpdateUI has already led to a save through UpdateButtonBuy, but that ran before the price came
  // off, so another follows the new balance.
  SaverData::SavePlayerInfo();
}
