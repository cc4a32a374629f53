/*
 * Switches the shop's tab pages and keeps the large hero figure in step with the chosen skin.
 * Awake builds a table of tab images indexed by sibling position, and SelectPage uses the same
 * index to light a tab and activate its entry in contents. The figure is redrawn on Start and on
 * each ChangeSkinHero event from the selection held in SaverData.
 */
#include "game/screens/ShopPanel.h"

#include "engine/core/Registry.h"
#include "framework/EventKey.h"
#include "game/screens/HomePanel.h"
#include "game/screens/ShopItems.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<ShopPanel> kShopPanel("ShopPanel", [](auto& f) {
  f.template Base<Panel>();
  f("btnBack", &ShopPanel::btnBack);
  f("heroes", &ShopPanel::heroes);
  f("heroSkins", &ShopPanel::heroSkins);
  f("skeletonG", &ShopPanel::skeletonG);
  f("corvin", &ShopPanel::corvin);
  f("headers", &ShopPanel::headers);
  f("contents", &ShopPanel::contents);
});
Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }
constexpr engine::Color kTabIdle{0.5f, 0.5f, 0.5f, 100.0f / 255.0f};
}  // namespace

void ShopPanel::Awake() {
  if (RippleButton* b = btnBack.get()) b->onClick.AddListener(this, &ShopPanel::ButtonBack);
  buttonHeader.clear();
  for (auto& h : headers) {
    RippleButton* tab = h.get();
    if (!tab) continue;
    // A tab opens the page at its own place among its siblings.
    int index = tab->transform().GetSiblingIndex();
    // The headers need not be listed in sibling order, so the table grows to fit each index. Tabs
    // at siblings 0 and 2 give three slots, and SelectPage skips the empty slot 1.
    if (static_cast<int>(buttonHeader.size()) <= index) buttonHeader.resize(index + 1);
    buttonHeader[index] = tab->GetComponent<engine::Image>();
    // OnDestroy does not remove these lambdas, so each reaches the panel through a Ref and checks
    // it at the click.
    engine::Ref<ShopPanel> self(this);
    tab->onClick.AddListener([self, index] {
      if (ShopPanel* p = self.get()) p->SelectPage(index);
    });
  }
  subs_.Add<EventKey::ChangeSkinHero>(this, &ShopPanel::changeSkin);
}

void ShopPanel::Start() { changeSkin(); }

void ShopPanel::OnDestroy() {
  if (RippleButton* b = btnBack.get()) b->onClick.RemoveListener(this, &ShopPanel::ButtonBack);
  subs_.Clear();
}

void ShopPanel::Show(const std::any& data, bool isDuplicated) {
  Panel::Show(data, isDuplicated);
  SelectPage(0);
}

void ShopPanel::SelectPage(int index) {
  // Everything is switched off first, so the previous index need not be remembered. An index out
  // of range leaves all pages hidden and all tabs idle.
  for (auto& c : contents)
    if (engine::SceneObject* page = c.get()) page->SetActive(false);
  for (auto& h : buttonHeader)
    if (engine::Image* i = h.get()) i->color = kTabIdle;
  if (index >= 0 && index < static_cast<int>(contents.size()))
    if (engine::SceneObject* page = contents[index].get()) page->SetActive(true);
  // Tested apart from contents because the two lists may differ in length.
  if (index >= 0 && index < static_cast<int>(buttonHeader.size()))
    if (engine::Image* i = buttonHeader[index].get()) i->color = engine::Color::white();
}

void ShopPanel::changeSkin() {
  HeroesHardData* heroes = ResourcesData::Instance()->Heroes();
  int heroId = SaverData::CurrentHeroSelect();
  HeroHardDataInfo* hero = heroes ? heroes->GetHeroDataID(heroId) : nullptr;
  SkinInfo* skin = heroes ? heroes->GetSkinDataHero(heroId, SaverData::CurrentSkinHeroSelect()) : nullptr;
  // Leaving before anything is touched keeps the previous figure and effect when the hero or skin
  // is not found.
  if (!hero || !skin) return;
  ShowSkinFigure(skeletonG.get(), hero->SkeletonDataAsset(), skin->skinKey, hero->BaseAnim(), hero->BaseAnim());
  // Destroyed even when the new skin has no effect, so effects do not pile up under the figure.
  if (engine::SceneObject* old = effect.get()) engine::Destroy(old);
  effect = nullptr;
  engine::Transform* figure = corvin.get();
  if (!skin->effectUI.empty() && figure) {
    if (engine::SceneObject* fx = skin->effectUI.Instantiate(figure)) {
      fx->transform().set_localPosition({0, -29, 0});
      fx->transform().set_localScale({1.2f, 1.2f, 1.2f});
      fx->transform().SetAsFirstSibling();
      effect = fx;
    }
  }
}

void ShopPanel::ButtonBack() {
  UIManagerSystem* ui = UIManagerSystem::Instance();
  ui->Show<HomePanel>(UIManagerSystem::ShowType::DissmissCurrent);
  Events().Dispatch(EventKey::TurnOff{});
  Tracking::Instance()->ButtonPressed(ScreenID::shop_creen, ButtonID::back_btn);
  // CoinNotiListener badges rebuild on this event without reading Value.
  EventKey::CoinChanged changed;
  changed.Value = 0;
  Events().Dispatch(changed);
  Panel::Hide({});
}
