/*
 * Loads designer data on demand and keeps it for later reads: catalogues through one shared
 * template method, object templates by path, level templates in blocks of five. The gift track
 * part combines the loaded gift catalogue with the player's owned skins from SaverData, which in
 * turn calls back here to refresh the track after a purchase.
 */
#include "game/state/ResourcesData.h"

#include <type_traits>

#include "engine/io/Resources.h"
#include "engine/io/Text.h"
#include "framework/Logs.h"
#include "game/state/SaverData.h"

template <class T>
T* ResourcesData::Catalogue(std::shared_ptr<T>& field, const char* assetPath) {
  if (!field) {
    if (auto loaded = engine::Resources::LoadData<T>(assetPath)) {
      // The gift track is worked on per run; the loaded asset stays as the designers wrote it.
      if constexpr (std::is_same_v<T, GiftFinishLevel>) field = std::make_shared<T>(*loaded);
      else field = std::move(loaded);
    }
  }
  // Reached with an empty field after a failed load, so the line is logged on each read until one
  // succeeds.
  if (!field) Logs::LogError(std::string("Cannot load resources path: ") + assetPath);
  return field.get();
}

// These getters lend a plain pointer: the field keeps ownership, and callers must check for null.
HeroesHardData* ResourcesData::Heroes() { return Catalogue(heroesData, HeroesPath); }
ListPetsHardData* ResourcesData::Pets() { return Catalogue(petsData, PetsPath); }
MyHouseHardData* ResourcesData::Houses() { return Catalogue(houseData, HousesPath); }
DecorHouseHardData* ResourcesData::Decors() { return Catalogue(decorData, DecorsPath); }
LocationEnvironment* ResourcesData::Location() { return Catalogue(locationSettings, LocationPath); }
GiftFinishLevel* ResourcesData::Gifts() { return Catalogue(gift, GiftsPath); }
StoryHardData* ResourcesData::StoriesData() { return Catalogue(storiesData, StoriesPath); }
WorldmapHardData* ResourcesData::WorldmapData() { return Catalogue(worldmapData, WorldmapPath); }

// ---------------------------------------------------------------- templates

namespace {
bool IsTemplate(const engine::json& j) {
  return j.is_object() && (j.contains("name") || j.contains("components") || j.contains("children") ||
                           j.contains("template"));
}
}  // namespace

ResourcesData::Template ResourcesData::GetTemplateObject(const std::string& assetPath) {
  if (!_objectCache) _objectCache = std::make_unique<std::map<std::string, Template>>();
  auto it = _objectCache->find(assetPath);
  if (it == _objectCache->end()) {
    Template found;
    // JSON that does not look like a template is stored as none too, so neither a missing nor an
    // unsuitable path is read twice.
    if (auto j = engine::Resources::LoadJson(assetPath); j && IsTemplate(*j)) found = j;
    it = _objectCache->emplace(assetPath, std::move(found)).first;
  }
  return it->second;
}

ResourcesData::Template ResourcesData::GetLevel(int index) {
  if (index < 0) return nullptr;
  // Both bounds start at -1, so the first valid index always loads a block. Index 7 gives from = 5
  // and to = 10, reads Lv_006 to Lv_010 (file numbers start at 1) and returns slot 7 % 5 = 2,
  // which is Lv_008.
  if (!(from <= index && index < to)) {
    from = index - index % 5;
    to = from + 5;
    cacheLevelLoaded = {};
    for (int i = from; i < to; ++i) {
      auto j = engine::Resources::LoadJson(std::string(path) + "Lv_" + engine::text::Pad(i + 1, 3));
      if (j && IsTemplate(*j)) cacheLevelLoaded[static_cast<size_t>(i - from)] = j;
    }
    // Comes after the old block's references were dropped above; templates a caller still holds
    // stay alive through their shared pointers.
    engine::Resources::UnloadUnusedAssets();
  }
  return cacheLevelLoaded[static_cast<size_t>(index % 5)];
}

std::array<ResourcesData::Template, 5> ResourcesData::GetProcess(int around) {
  std::array<Template, 5> block;
  if (around < 0) return block;
  int start = (around / 5) * 5;
  // The first call loads the whole block and the other four find it cached. For 7 the block starts
  // at (7 / 5) * 5 = 5.
  for (int i = 0; i < 5; ++i) block[static_cast<size_t>(i)] = GetLevel(start + i);
  return block;
}

// ---------------------------------------------------------------- the gift track

int ResourcesData::NumberGift() {
  GiftFinishLevel* gifts = Gifts();
  return gifts ? static_cast<int>(gifts->Data().size()) : 0;
}

std::shared_ptr<GiftFollowLevel> ResourcesData::GetGift() {
  GiftFinishLevel* gifts = Gifts();
  if (!gifts) return nullptr;
  // One rebuild is tried; if every gift is still excluded the track stays empty and the caller
  // gets none.
  if (gifts->Data().empty()) ReUpdateIDReward();
  return gifts->Data().empty() ? nullptr : gifts->Data().front();
}

int ResourcesData::GetPercent(int indexGift) {
  GiftFinishLevel* gifts = Gifts();
  if (!gifts || indexGift < 0) return 0;
  const auto& fixed = gifts->PercentGet();
  const auto& loop = gifts->PercentGetLoop();
  auto n = static_cast<int>(fixed.size());
  if (indexGift < n) return fixed[static_cast<size_t>(indexGift)];
  if (loop.empty()) return 0;
  // Past the fixed list the loop list repeats. With 3 fixed and 2 loop entries, index 6 reads
  // loop[(6 - 3) % 2] = loop[1].
  return loop[static_cast<size_t>(indexGift - n) % loop.size()];
}

void ResourcesData::ReUpdateIDReward() {
  // Empties the list before ReloadGift runs; UpdateIDGift(true) then clears it again and fills it
  // from the owned skins.
  SaverData::GiftSkipID().clear();
  ControlIDNewReward(true);
}

void ResourcesData::ControlIDNewReward(bool isClear) {
  // The order matters: the track is reloaded, then the skip list is completed, and UpdateData
  // comes last.
  ReloadGift();
  UpdateIDGift(isClear);
  UpdateDataGift();
}

void ResourcesData::ReloadGift() {
  if (GiftFinishLevel* gifts = Gifts()) gifts->Reload();
}

void ResourcesData::UpdateIDGift(bool isClear) {
  // Without clearing, earlier ids stay and only missing ones are added, since AddNewIDRewardSkip
  // ignores duplicates. The list changes in memory only.
  if (isClear) SaverData::GiftSkipID().clear();
  if (HeroesHardData* heroes = Heroes()) {
    for (const HeroHardDataInfo& hero : heroes->Heroes)
      for (const SkinInfo& skin : hero.skins)
        if (SaverData::SkinHeroOwned(hero.id, skin.id)) SaverData::AddNewIDRewardSkip(GiftConstant::HeroID(hero.id, skin.id));
  }
  if (ListPetsHardData* pets = Pets()) {
    for (const PetHardData& pet : pets->Pets)
      for (const SkinInfo& skin : pet.skins)
        if (SaverData::SkinPetOwned(pet.id, skin.id)) SaverData::AddNewIDRewardSkip(GiftConstant::PetID(pet.id, skin.id));
  }
}

void ResourcesData::UpdateDataGift() {
  if (GiftFinishLevel* gifts = Gifts()) gifts->UpdateData();
}

static engine::ComponentType<ResourcesData> kResourcesData("ResourcesData");
