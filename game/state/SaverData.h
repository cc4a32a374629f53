// The save model: the only reader and writer of the three stored records.
// Setters change memory only; the Save operations write a whole record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/state/StoredRecords.h"

class SaverData {
 public:
  SaverData() = delete;

  // Preference keys of the records, and where an unreadable text is kept.
  static constexpr const char* PlayerKey = "PD";
  static constexpr const char* SettingKey = "SD";
  static constexpr const char* ConfigKey = "CG";
  static constexpr const char* BackupSuffix = ".bak";

  // ---- load, save, first run

  static void LoadPlayerInfo();
  static void SavePlayerInfo();
  static void LoadSettingInfo();
  static void SaveSettingInfo();
  static void LoadConfigInGame();
  static void SaveConfigInGame();
  // No player record stored yet (whatever is in memory).
  static bool CheckFirtTimePlay();

  // ---- player record

  static int Coin();
  // Dispatches EventKey::CoinChanged with the difference.
  static void set_Coin(int v);
  static int Level();
  static void set_Level(int v);
  static int LevelUnlocked();
  static void set_LevelUnlocked(int v);
  static int NumberTimePlay();
  static void set_NumberTimePlay(int v);
  static int IQ();
  static void set_IQ(int v);
  static int Heart();
  // Capped at 5; below 5 the refill timer runs, at 5 it stops.
  static void set_Heart(int v);
  static int64_t UpdateHeartTime();
  static void set_UpdateHeartTime(int64_t v);
  static int64_t TimeRemainHeart();
  static void set_TimeRemainHeart(int64_t v);
  static float PercentGift();
  static void set_PercentGift(float v);
  static int IndexGift();
  static void set_IndexGift(int v);
  static int SpinCountGacha();
  static void set_SpinCountGacha(int v);
  static int CurrentHeroSelect();
  static int CurrentSkinHeroSelect();
  static int CurrentPetSelect();
  static int CurrentSkinPetSelect();

  // ---- settings record

  static bool Sound();
  static void set_Sound(bool v);
  static bool Music();
  static void set_Music(bool v);
  static bool Vibrate();
  static void set_Vibrate(bool v);

  // ---- configuration record

  static int LastTimeShowPopupRate();
  static void set_LastTimeShowPopupRate(int v);
  static int NumberTimePlayOnDay();
  static void set_NumberTimePlayOnDay(int v);
  static int64_t TimeImmune();
  static void set_TimeImmune(int64_t v);
  static int64_t TimeHolidayPack();
  static void set_TimeHolidayPack(int64_t v);
  static int64_t TimeGacha();
  static void set_TimeGacha(int64_t v);
  static int64_t LastTimePlayGame();
  static void set_LastTimePlayGame(int64_t v);
  static int64_t LastDayPlayGame();
  static void set_LastDayPlayGame(int64_t v);
  static int LevelGetSkin();
  static void set_LevelGetSkin(int v);
  static int TimePlayPerDay();
  static void set_TimePlayPerDay(int v);
  static int VisitHome();
  static void set_VisitHome(int v);
  static int64_t LastTimeShowPack();
  static void set_LastTimeShowPack(int64_t v);
  static bool IsShowAncient();
  static void set_IsShowAncient(bool v);
  static bool WasRate();
  static void set_WasRate(bool v);
  static std::vector<int>& GiftHaveNotGot();
  static void set_GiftHaveNotGot(std::vector<int> v);
  static bool IsShowAngle();
  static void set_IsShowAngle(bool v);
  static std::vector<std::string>& GiftSkipID();
  static void set_GiftSkipID(std::vector<std::string> v);
  static int CountTimeHasThief();
  static void set_CountTimeHasThief(int v);
  static int TimeHasThiefConstant();
  static void set_TimeHasThiefConstant(int v);
  static bool FirstTimeHasThief();
  static void set_FirstTimeHasThief(bool v);
  static bool FirstTimeHouse();
  static void set_FirstTimeHouse(bool v);
  static bool FirstTimeCharTut();
  static void set_FirstTimeCharTut(bool v);
  static bool SkipStoryByAds();
  static void set_SkipStoryByAds(bool v);
  static bool CanShowStoryHouse();
  static void set_CanShowStoryHouse(bool v);

  // ---- owned things (entries are valid until their list changes)

  static HeroSoftDataInfo* GetHero(int idHero);
  static int GetCurrentSkinHero(int idHero);
  static bool SkinHeroOwned(int idHero, int idSkin);
  // True when the skin was added; only then is its gift marked as taken and the unlock reported.
  static bool BuyHeroSkin(int idHero, int idSkin);
  // Dispatches EventKey::ChangeSkinHero whatever the result.
  static bool SetCurrentHeroSkin(int idHero, int idSkin);
  static PetSoftData* GetPet(int idPet);
  static int GetCurrentSkinPet(int idPet);
  static bool SkinPetOwned(int idPet, int idSkin);
  static bool BuyPetSkin(int idPet, int idSkin);
  // Dispatches EventKey::ChangeSkinPet whatever the result.
  static bool SetCurrentPetSkin(int idPet, int idSkin);
  static bool ItemHouseOwned(int idItem);
  static bool BuyItemHouse(int idItem);
  static bool DecorHouseOwned(int idItem);
  static bool BuyDecorHouse(int idItem);
  // True when the id was listed already; otherwise appends it.
  static bool AddNewIDRewardSkip(const std::string& id);

  // The records in memory (loaded on first use when nobody loaded them).
  static const PlayerData& playerData();
  static const SettingData& settingData();
  static const OtherConfigIngame& configInGame();
};
