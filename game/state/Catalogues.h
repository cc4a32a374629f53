// The designers' catalogues: heroes and pets with their skins, house items, decor,
// world-map zones, stories and the location looks. Data assets read from
// "HardData/..."; sprites are named by their assets/sprites names, skeletons by their
// assets/skeletons names, effects by template path. Lookups never create anything.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/io/Resources.h"
#include "framework/Singleton.h"

// One hero or pet skin.
struct SkinInfo {
  int id = -1;
  int indexShow = 0;
  std::string name;
  std::string skinKey;  // the skin's name inside the skeleton
  std::string icon;
  int cost = 0;
  engine::TemplateRef effectInGame;
  engine::TemplateRef effectUI;
  std::string premiumKey;  // not empty: a premium skin, granted at once by its shop card
  std::string emotion;
  bool isLock = false;
  bool isGift = false;

  const std::string& Emotion() const { return emotion; }
  bool IsLock() const { return isLock; }
  bool IsGift() const { return isGift; }

  static void Reflect(engine::Fields<SkinInfo>& f);
};

struct HeroHardDataInfo {
  int id = -1;
  std::string name;
  int cost = 0;
  std::string skeletonData;
  std::string baseAnim;
  std::vector<SkinInfo> skins;

  const std::string& SkeletonDataAsset() const { return skeletonData; }
  const std::string& BaseAnim() const { return baseAnim; }
  SkinInfo* GetSkinData(int idSkin);

  static void Reflect(engine::Fields<HeroHardDataInfo>& f);
};

struct HeroesHardData {
  std::vector<HeroHardDataInfo> Heroes;

  int NumberHero() const { return static_cast<int>(Heroes.size()); }
  HeroHardDataInfo* GetHeroDataIndex(int index);
  HeroHardDataInfo* GetHeroDataID(int id);
  SkinInfo* GetSkinDataHero(int idHero, int idSkin);
};

struct PetHardData {
  int id = -1;
  std::string name;
  std::string skeletonData;
  std::string egg;
  std::string idle;
  std::string fly;
  std::string transformAnim;
  std::string descriptionPet;  // a backslash where a line break goes
  float scaleWhenTransform = 1;
  std::string premiumKey;  // not empty: a premium pet
  std::vector<SkinInfo> skins;

  const std::string& SkeletonDataAsset() const { return skeletonData; }
  const std::string& Egg() const { return egg; }
  const std::string& Idle() const { return idle; }
  const std::string& Fly() const { return fly; }
  const std::string& TransformAnim() const { return transformAnim; }
  const std::string& DescriptionPet() const { return descriptionPet; }
  float ScaleWhenTransform() const { return scaleWhenTransform; }
  const std::string& PremiumKey() const { return premiumKey; }
  SkinInfo* GetSkinData(int idSkin);

  static void Reflect(engine::Fields<PetHardData>& f);
};

struct ListPetsHardData {
  std::vector<PetHardData> Pets;

  int NumberPet() const { return static_cast<int>(Pets.size()); }
  PetHardData* GetPetDataIndex(int index);
  PetHardData* GetPetDataID(int id);
  SkinInfo* GetSkinDataPet(int idPet, int idSkin);
};

struct MyHouseInfoData {
  int idItem = 0;
  std::string sprite;
  int cost = 0;

  static void Reflect(engine::Fields<MyHouseInfoData>& f);
};

struct MyHouseHardData {
  std::vector<MyHouseInfoData> myHouseInfoDatas;
  // By house item id: the unlocked level from which the item can be bought.
  std::vector<int> levelsExhibits;

  const std::vector<int>& LevelsExhibits() const { return levelsExhibits; }
  void set_LevelsExhibits(std::vector<int> v) { levelsExhibits = std::move(v); }
  int NumberDecor() const { return static_cast<int>(myHouseInfoDatas.size()); }
  MyHouseInfoData* GetDecorDataIndex(int index);
  MyHouseInfoData* GetDecorDataID(int id);
};

struct DecorHouseInfoData {
  int idItem = 0;
  int cost = 0;
  std::string icon;
  std::string sole;
  std::string name;

  int IdItem() const { return idItem; }
  void set_IdItem(int v) { idItem = v; }
  int Cost() const { return cost; }
  void set_Cost(int v) { cost = v; }
  const std::string& Icon() const { return icon; }
  void set_Icon(std::string v) { icon = std::move(v); }
  const std::string& Sole() const { return sole; }
  void set_Sole(std::string v) { sole = std::move(v); }
  const std::string& Name() const { return name; }
  void set_Name(std::string v) { name = std::move(v); }

  static void Reflect(engine::Fields<DecorHouseInfoData>& f);
};

struct DecorHouseHardData {
  std::vector<DecorHouseInfoData> decorHouseInfoDatas;

  int NumberDecor() const { return static_cast<int>(decorHouseInfoDatas.size()); }
  DecorHouseInfoData* GetDecorDataIndex(int index);
  DecorHouseInfoData* GetDecorDataID(int id);
};

struct WorldmapHardData {
  // One zone of the map; level numbers are 1-based, both ends included.
  struct ZoneDataStruct {
    std::string zoneName;
    int levelStart = 0;
    int levelEnd = 0;
    std::string imgZone;

    const std::string& ZoneName() const { return zoneName; }
    void set_ZoneName(std::string v) { zoneName = std::move(v); }
    int LevelStart() const { return levelStart; }
    void set_LevelStart(int v) { levelStart = v; }
    int LevelEnd() const { return levelEnd; }
    void set_LevelEnd(int v) { levelEnd = v; }
    const std::string& ImgZone() const { return imgZone; }
    void set_ImgZone(std::string v) { imgZone = std::move(v); }

    static void Reflect(engine::Fields<ZoneDataStruct>& f);
  };

  std::vector<ZoneDataStruct> zoneData;

  std::vector<ZoneDataStruct>& ZoneData() { return zoneData; }
  void set_ZoneData(std::vector<ZoneDataStruct> v) { zoneData = std::move(v); }
};

// The 0-based indexes of the levels that open with a story.
struct StoryHardData {
  std::vector<int> levelHaveStory;
};

// One band of the princess's skins: worn from saved level `level` on.
struct DataSkinPrincess {
  int level = 0;
  std::string skin;

  int Level() const { return level; }
  void set_Level(int v) { level = v; }
  const std::string& Skin() const { return skin; }
  void set_Skin(std::string v) { skin = std::move(v); }

  static void Reflect(engine::Fields<DataSkinPrincess>& f);
};

// The building a level stands in.
enum class LocationBG { Bank = 0, Castle = 1, Museum = 2 };
const char* LocationBGName(LocationBG location);

// The sprites and colours of each building, ten fields per location (Bank, Museum, Castle).
struct LocationEnvironment {
  std::vector<std::string> bg1Bank, bg2Bank;
  engine::Color colorWallBank, colorShadowBank, colorHighlightBank;
  std::string doorBank, wallBlock1Bank, wallBlock2Bank, wallBlock3Bank;
  std::vector<std::string> brickBank;

  std::vector<std::string> bg1Museum, bg2Museum;
  engine::Color colorWallMuseum, colorShadowMuseum, colorHighlightMuseum;
  std::string doorMuseum, wallBlock1Museum, wallBlock2Museum, wallBlock3Museum;
  std::vector<std::string> brickMuseum;

  std::vector<std::string> bg1Castle, bg2Castle;
  engine::Color colorWallCastle, colorShadowCastle, colorHighlightCastle;
  std::string doorCastle, wallBlock1Castle, wallBlock2Castle, wallBlock3Castle;
  std::vector<std::string> brickCastle;

#define PINWORKS_LOCATION_PROPERTIES(Loc)                                                        \
  const std::vector<std::string>& Bg1##Loc() const { return bg1##Loc; }                          \
  void set_Bg1##Loc(std::vector<std::string> v) { bg1##Loc = std::move(v); }                     \
  const std::vector<std::string>& Bg2##Loc() const { return bg2##Loc; }                          \
  void set_Bg2##Loc(std::vector<std::string> v) { bg2##Loc = std::move(v); }                     \
  engine::Color ColorWall##Loc() const { return colorWall##Loc; }                                \
  void set_ColorWall##Loc(engine::Color v) { colorWall##Loc = v; }                               \
  engine::Color ColorShadow##Loc() const { return colorShadow##Loc; }                            \
  void set_ColorShadow##Loc(engine::Color v) { colorShadow##Loc = v; }                           \
  engine::Color ColorHighlight##Loc() const { return colorHighlight##Loc; }                      \
  void set_ColorHighlight##Loc(engine::Color v) { colorHighlight##Loc = v; }                     \
  const std::string& Door##Loc() const { return door##Loc; }                                     \
  void set_Door##Loc(std::string v) { door##Loc = std::move(v); }                                \
  const std::string& WallBlock1##Loc() const { return wallBlock1##Loc; }                         \
  void set_WallBlock1##Loc(std::string v) { wallBlock1##Loc = std::move(v); }                    \
  const std::string& WallBlock2##Loc() const { return wallBlock2##Loc; }                         \
  void set_WallBlock2##Loc(std::string v) { wallBlock2##Loc = std::move(v); }                    \
  const std::string& WallBlock3##Loc() const { return wallBlock3##Loc; }                         \
  void set_WallBlock3##Loc(std::string v) { wallBlock3##Loc = std::move(v); }
  PINWORKS_LOCATION_PROPERTIES(Bank)
  PINWORKS_LOCATION_PROPERTIES(Museum)
  PINWORKS_LOCATION_PROPERTIES(Castle)
#undef PINWORKS_LOCATION_PROPERTIES

  // The brick sprite `index` of a location; an index outside the set gives "" with a log line.
  std::string GetWall(LocationBG location, int index) const;
};

// An empty marker component that must be placed in the scene.
class PrefData : public Zeph::SingletonBind<PrefData> {};
