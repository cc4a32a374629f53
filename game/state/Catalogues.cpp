/*
 * Ties the game's data assets to their text keys and answers lookups in them. The Reflect
 * functions bind keys to the members of one list entry, and the static DataType objects do the
 * same for the catalogues that hold those lists; the keys are plain strings, so renaming a member
 * leaves its key as it was. Lookups by position go through AtIndex and lookups by id through
 * FirstWith, and both report a miss as null. GetWall differs: it returns a name, empty on a miss.
 */
#include "game/state/Catalogues.h"

#include "engine/core/Log.h"

namespace {

// The signed index is tested before the cast, since -1 as size_t would become a huge offset. With
// three entries, 2 gives the last one while 3 and -1 give null; an empty list gives null for every
// index. The pointer leads into the vector itself, so writes through it change the catalogue and
// growing the list can leave it dangling.
template <class T>
T* AtIndex(std::vector<T>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<size_t>(index)];
}

// Scans in list order, so when two entries share an id the earlier one wins. The member pointer
// picks the field to compare, which lets one scan serve both `id` and `idItem`. A hero, pet or
// skin left at its default id of -1 is found by a search for -1.
template <class T, class Id>
T* FirstWith(std::vector<T>& list, int id, Id T::*field) {
  for (T& e : list)
    if (e.*field == id) return &e;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- heroes and pets

void SkinInfo::Reflect(engine::Fields<SkinInfo>& f) {
  f("id", &SkinInfo::id);
  f("indexShow", &SkinInfo::indexShow);
  f("name", &SkinInfo::name);
  f("skinKey", &SkinInfo::skinKey);
  f("icon", &SkinInfo::icon);
  f("cost", &SkinInfo::cost);
  f("effectInGame", &SkinInfo::effectInGame);
  f("effectUI", &SkinInfo::effectUI);
  f("premiumKey", &SkinInfo::premiumKey);
  f("emotion", &SkinInfo::emotion);
  f("isLock", &SkinInfo::isLock);
  f("isGift", &SkinInfo::isGift);
}

void HeroHardDataInfo::Reflect(engine::Fields<HeroHardDataInfo>& f) {
  f("id", &HeroHardDataInfo::id);
  f("name", &HeroHardDataInfo::name);
  f("cost", &HeroHardDataInfo::cost);
  f("skeletonData", &HeroHardDataInfo::skeletonData);
  f("baseAnim", &HeroHardDataInfo::baseAnim);
  f("skins", &HeroHardDataInfo::skins);
}

SkinInfo* HeroHardDataInfo::GetSkinData(int idSkin) { return FirstWith(skins, idSkin, &SkinInfo::id); }

HeroHardDataInfo* HeroesHardData::GetHeroDataIndex(int index) { return AtIndex(Heroes, index); }
HeroHardDataInfo* HeroesHardData::GetHeroDataID(int id) { return FirstWith(Heroes, id, &HeroHardDataInfo::id); }

// The skin is looked for only inside the hero found, so different heroes may reuse the same skin
// id. Null means either an unknown hero or a hero without that skin.
SkinInfo* HeroesHardData::GetSkinDataHero(int idHero, int idSkin) {
  HeroHardDataInfo* hero = GetHeroDataID(idHero);
  return hero ? hero->GetSkinData(idSkin) : nullptr;
}

void PetHardData::Reflect(engine::Fields<PetHardData>& f) {
  f("id", &PetHardData::id);
  f("name", &PetHardData::name);
  f("skeletonData", &PetHardData::skeletonData);
  f("egg", &PetHardData::egg);
  f("idle", &PetHardData::idle);
  f("fly", &PetHardData::fly);
  f("transformAnim", &PetHardData::transformAnim);
  f("descriptionPet", &PetHardData::descriptionPet);
  f("scaleWhenTransform", &PetHardData::scaleWhenTransform);
  f("premiumKey", &PetHardData::premiumKey);
  f("skins", &PetHardData::skins);
}

SkinInfo* PetHardData::GetSkinData(int idSkin) { return FirstWith(skins, idSkin, &SkinInfo::id); }

PetHardData* ListPetsHardData::GetPetDataIndex(int index) { return AtIndex(Pets, index); }
PetHardData* ListPetsHardData::GetPetDataID(int id) { return FirstWith(Pets, id, &PetHardData::id); }

SkinInfo* ListPetsHardData::GetSkinDataPet(int idPet, int idSkin) {
  PetHardData* pet = GetPetDataID(idPet);
  return pet ? pet->GetSkinData(idSkin) : nullptr;
}

// ---------------------------------------------------------------- house and decor

void MyHouseInfoData::Reflect(engine::Fields<MyHouseInfoData>& f) {
  f("idItem", &MyHouseInfoData::idItem);
  f("sprite", &MyHouseInfoData::sprite);
  f("cost", &MyHouseInfoData::cost);
}

MyHouseInfoData* MyHouseHardData::GetDecorDataIndex(int index) { return AtIndex(myHouseInfoDatas, index); }
// `idItem` starts at 0, not -1, so an entry whose id was never filled in answers to item 0.
MyHouseInfoData* MyHouseHardData::GetDecorDataID(int id) {
  return FirstWith(myHouseInfoDatas, id, &MyHouseInfoData::idItem);
}

void DecorHouseInfoData::Reflect(engine::Fields<DecorHouseInfoData>& f) {
  f("idItem", &DecorHouseInfoData::idItem);
  f("cost", &DecorHouseInfoData::cost);
  f("icon", &DecorHouseInfoData::icon);
  f("sole", &DecorHouseInfoData::sole);
  f("name", &DecorHouseInfoData::name);
}

DecorHouseInfoData* DecorHouseHardData::GetDecorDataIndex(int index) { return AtIndex(decorHouseInfoDatas, index); }
DecorHouseInfoData* DecorHouseHardData::GetDecorDataID(int id) {
  return FirstWith(decorHouseInfoDatas, id, &DecorHouseInfoData::idItem);
}

// ---------------------------------------------------------------- map, stories, princess

void WorldmapHardData::ZoneDataStruct::Reflect(engine::Fields<ZoneDataStruct>& f) {
  f("zoneName", &ZoneDataStruct::zoneName);
  f("levelStart", &ZoneDataStruct::levelStart);
  f("levelEnd", &ZoneDataStruct::levelEnd);
  f("imgZone", &ZoneDataStruct::imgZone);
}

void DataSkinPrincess::Reflect(engine::Fields<DataSkinPrincess>& f) {
  f("level", &DataSkinPrincess::level);
  f("skin", &DataSkinPrincess::skin);
}

// ---------------------------------------------------------------- locations

const char* LocationBGName(LocationBG location) {
  // No default case: a number cast to the enum from outside 0 to 2 falls through to the empty
  // string, never null, so the result can be joined to a std::string.
  switch (location) {
    case LocationBG::Bank: return "Bank";
    case LocationBG::Castle: return "Castle";
    case LocationBG::Museum: return "Museum";
  }
  return "";
}

std::string LocationEnvironment::GetWall(LocationBG location, int index) const {
  const std::vector<std::string>* set = nullptr;
  switch (location) {
    case LocationBG::Bank: set = &brickBank; break;
    case LocationBG::Castle: set = &brickCastle; break;
    case LocationBG::Museum: set = &brickMuseum; break;
  }
  // Still null only when the switch matched no building. The number is logged because
  // LocationBGName would give an empty name here.
  if (!set) {
    engine::Log::Error("GetWall: location " + std::to_string(static_cast<int>(location)) + " is out of range");
    return {};
  }
  engine::Log::Info(LocationBGName(location));
  // With four bricks the valid indexes are 0 to 3; a building with no bricks rejects them all.
  if (index < 0 || index >= static_cast<int>(set->size())) {
    engine::Log::Error(std::string("GetWall: ") + LocationBGName(location) + " has no brick " + std::to_string(index));
    return {};
  }
  return (*set)[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- registrations

static engine::DataType<HeroesHardData> kHeroes("HeroesHardData", [](auto& f) {
  f("Heroes", &HeroesHardData::Heroes);
});
static engine::DataType<ListPetsHardData> kPets("ListPetsHardData", [](auto& f) {
  f("Pets", &ListPetsHardData::Pets);
});
static engine::DataType<MyHouseHardData> kHouse("MyHouseHardData", [](auto& f) {
  f("myHouseInfoDatas", &MyHouseHardData::myHouseInfoDatas);
  f("levelsExhibits", &MyHouseHardData::levelsExhibits);
});
static engine::DataType<DecorHouseHardData> kDecor("DecorHouseHardData", [](auto& f) {
  f("decorHouseInfoDatas", &DecorHouseHardData::decorHouseInfoDatas);
});
static engine::DataType<WorldmapHardData> kWorldmap("WorldmapHardData", [](auto& f) {
  f("zoneData", &WorldmapHardData::zoneData);
});
static engine::DataType<StoryHardData> kStories("StoryHardData", [](auto& f) {
  f("levelHaveStory", &StoryHardData::levelHaveStory);
});

// `#Loc` makes text and `##Loc` joins names: for Bank the first row becomes the key "bg1Bank"
// bound to the member bg1Bank. Each building therefore needs all ten members under exactly these
// prefixes, or the expansion does not compile.
#define PINWORKS_LOCATION_FIELDS(f, Loc)                               \
  f("bg1" #Loc, &LocationEnvironment::bg1##Loc);                       \
  f("bg2" #Loc, &LocationEnvironment::bg2##Loc);                       \
  f("colorWall" #Loc, &LocationEnvironment::colorWall##Loc);           \
  f("colorShadow" #Loc, &LocationEnvironment::colorShadow##Loc);       \
  f("colorHighlight" #Loc, &LocationEnvironment::colorHighlight##Loc); \
  f("door" #Loc, &LocationEnvironment::door##Loc);                     \
  f("wallBlock1" #Loc, &LocationEnvironment::wallBlock1##Loc);         \
  f("wallBlock2" #Loc, &LocationEnvironment::wallBlock2##Loc);         \
  f("wallBlock3" #Loc, &LocationEnvironment::wallBlock3##Loc);         \
  f("brick" #Loc, &LocationEnvironment::brick##Loc);

static engine::DataType<LocationEnvironment> kLocation("LocationEnvironment", [](auto& f) {
  // GetWall chooses by enumerator, so this order need not follow the enum, where Castle comes
  // before Museum. A further building needs an enumerator, its ten members, a case in both
  // switches and a row here.
  PINWORKS_LOCATION_FIELDS(f, Bank)
  PINWORKS_LOCATION_FIELDS(f, Museum)
  PINWORKS_LOCATION_FIELDS(f, Castle)
});
#undef PINWORKS_LOCATION_FIELDS

static engine::ComponentType<PrefData> kPrefData("PrefData");
