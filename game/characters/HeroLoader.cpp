/*
 * Looks up the selected hero and skin in the catalogue and puts the skin on whichever skeletons
 * the figure has, then swaps the effect. This runs each time the component is enabled and again on
 * every ChangeSkinHero event once Start has subscribed.
 */
#include "game/characters/HeroLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/state/Catalogues.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"

void HeroLoader::Start() { subs_.Add<EventKey::ChangeSkinHero>(this, &HeroLoader::OnChangeSkin); }

void HeroLoader::Reset() {
  skeletonA = GetComponentInChildren<engine::SkeletonAnimation>(true);
  skeletonG = GetComponentInChildren<engine::SkeletonGraphic>(true);
}

void HeroLoader::UpdateSkeletonA(const std::string& skinName) {
  engine::SkeletonAnimation* s = skeletonA.get();
  if (!s) return;
  s->Initialize();
  s->skeleton().SetSkin(skinName);
  // SetSkin alone can leave the old skin's attachments in their slots; the setup pose fetches them
  // from the new one.
  s->skeleton().SetSlotsToSetupPose();
  // A step of zero time reapplies the current animation without moving it on.
  s->Update(0);
}

void HeroLoader::UpdateSkeletonG(const std::string& skinName) {
  engine::SkeletonGraphic* s = skeletonG.get();
  if (!s) return;
  s->Initialize();
  s->skeleton().SetSkin(skinName);
  s->skeleton().SetSlotsToSetupPose();
  // The same refresh done by hand: pose first, then the world transforms that depend on it.
  s->animationState().Apply(s->skeleton());
  s->skeleton().UpdateWorldTransform();
}

void HeroLoader::Apply() {
  int idHero = SaverData::CurrentHeroSelect();
  int idSkin = SaverData::CurrentSkinHeroSelect();
  HeroesHardData* heroes = ResourcesData::Instance() ? ResourcesData::Instance()->Heroes() : nullptr;
  SkinInfo* skin = heroes ? heroes->GetSkinDataHero(idHero, idSkin) : nullptr;
  // Leaves before anything is changed, so the old effect stays along with the old skin.
  if (!skin) {
    engine::Log::Error("[HeroLoader] no skin " + std::to_string(idSkin) + " of hero " + std::to_string(idHero) +
                       " in the catalogue; '" + gameObject().name() + "' keeps its skin");
    return;
  }
  UpdateSkeletonA(skin->skinKey);
  UpdateSkeletonG(skin->skinKey);
  // One effect at a time: the previous skin's goes.
  if (engine::SceneObject* old = effect_.get()) engine::Destroy(old);
  effect_ = nullptr;
  // Checked after the old effect is gone, so a skin without one leaves none behind.
  if (skin->effectInGame.empty()) return;
  if (engine::SceneObject* copy = skin->effectInGame.Instantiate(&transform())) {
    copy->transform().set_localPosition({0, kEffectHeight, 0});
    effect_ = copy;
  }
}

static engine::ComponentType<HeroLoader> kHeroLoader("HeroLoader", [](auto& f) {
  f("skeletonA", &HeroLoader::skeletonA);
  f("skeletonG", &HeroLoader::skeletonG);
});
