// The one loader of the designers' catalogues (each read on first use and kept), the
// template cache of the level loader, and the level-progress gift track.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Registry.h"
#include "framework/Singleton.h"
#include "game/state/Catalogues.h"
#include "game/state/GiftFinishLevel.h"

class ResourcesData : public Zeph::SingletonFreeAlive<ResourcesData> {
 public:
  // Resource paths of the catalogues.
  static constexpr const char* HeroesPath = "HardData/HeroesData";
  static constexpr const char* PetsPath = "HardData/PetsData";
  static constexpr const char* HousesPath = "HardData/MyhouseData";
  static constexpr const char* DecorsPath = "HardData/DecorData";
  static constexpr const char* LocationPath = "HardData/LocationSettings";
  static constexpr const char* GiftsPath = "HardData/GiftFinishLevel";
  static constexpr const char* StoriesPath = "HardData/StoriesData";
  static constexpr const char* WorldmapPath = "HardData/WorldmapData";
  // Folder of the level block cache.
  static constexpr const char* path = "LevelsBG/";

  using Template = std::shared_ptr<const engine::json>;

  // None (and the line "Cannot load resources path: " + path) when the asset cannot be read;
  // a failed load is tried again on the next read.
  HeroesHardData* Heroes();
  ListPetsHardData* Pets();
  MyHouseHardData* Houses();
  DecorHouseHardData* Decors();
  LocationEnvironment* Location();
  GiftFinishLevel* Gifts();
  StoryHardData* StoriesData();
  WorldmapHardData* WorldmapData();

  int MaxLevel() const { return maxLevel; }

  // The template at a resource path, loaded once; a path without a template is remembered as none.
  Template GetTemplateObject(const std::string& assetPath);

  // Level templates by blocks of five ("LevelsBG/Lv_NNN"); nothing in the game asks for them.
  Template GetLevel(int index);
  std::array<Template, 5> GetProcess(int around);

  // ---- the gift track

  int NumberGift();
  // The head of the track, rebuilt first when the track has run empty; none when still empty.
  std::shared_ptr<GiftFollowLevel> GetGift();
  int GetPercent(int indexGift);
  void ReUpdateIDReward();
  void ControlIDNewReward(bool isClear);
  void ReloadGift();
  void UpdateIDGift(bool isClear);
  void UpdateDataGift();

 private:
  template <class T>
  T* Catalogue(std::shared_ptr<T>& field, const char* assetPath);

  int to = -1;
  int from = -1;
  int maxLevel = 190;
  std::array<Template, 5> cacheLevelLoaded;
  std::shared_ptr<HeroesHardData> heroesData;
  std::shared_ptr<ListPetsHardData> petsData;
  std::shared_ptr<MyHouseHardData> houseData;
  std::shared_ptr<DecorHouseHardData> decorData;
  std::shared_ptr<GiftFinishLevel> gift;
  std::shared_ptr<LocationEnvironment> locationSettings;
  std::shared_ptr<StoryHardData> storiesData;
  std::shared_ptr<WorldmapHardData> worldmapData;
  std::unique_ptr<std::map<std::string, Template>> _objectCache;
};
