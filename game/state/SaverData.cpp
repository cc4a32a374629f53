/*
 * Keeps the player, settings and configuration records in memory and gives the game static access
 * to them. Each record is read from preferences as JSON by its Load method and written back whole
 * by its Save method; setters and purchases change memory only, so a change lasts beyond the
 * process only after the matching Save. Most accessors simply forward to a record, while a few
 * also send events, run the heart timer or refresh the gift track. Loading should come first,
 * though an early access loads the record itself and logs a warning.
 */
#include "game/state/SaverData.h"

#include <algorithm>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "framework/EventDispatcher.h"
#include "framework/EventKey.h"
#include "game/state/Constants.h"
#include "game/state/CountDownManager.h"
#include "game/state/GiftFinishLevel.h"
#include "game/state/ResourcesData.h"
#include "game/state/Tracking.h"

namespace {

std::unique_ptr<PlayerData> gPlayer;
std::unique_ptr<SettingData> gSetting;
std::unique_ptr<OtherConfigIngame> gConfig;

// A text that does not read as a record is kept aside before the new-player record
// replaces it, so the next save cannot destroy the only copy of a player's progress.
void KeepBadText(const std::string& key, const std::string& text, const std::string& why) {
  std::string backup = key + SaverData::BackupSuffix;
  // There is one backup per key. The same unreadable text met again on the next start is not
  // rewritten; a different one replaces the earlier backup.
  if (engine::Prefs::GetString(backup, "") != text) {
    engine::Prefs::SetString(backup, text);
    engine::Prefs::Save();
  }
  engine::Log::Error("Stored record \"" + key + "\" is not readable (" + why + "); kept it under \"" + backup +
                     "\" and started a new record");
}

template <class R>
std::unique_ptr<R> LoadRecord(const std::string& key, R (*makeNew)()) {
  std::string text = engine::Prefs::GetString(key, "");
  // No stored text is the normal case of a new player, so it is neither logged nor backed up. The
  // new record exists in memory only until the first save.
  if (text.empty()) return std::make_unique<R>(makeNew());
  std::string why;
  // The parser fills in the reason when it gives no record; it ends up in the log line of
  // KeepBadText.
  if (auto record = R::FromJson(text, &why)) return std::make_unique<R>(std::move(*record));
  KeepBadText(key, text, why);
  return std::make_unique<R>(makeNew());
}

// Writes the record as one text and flushes at once, so each call costs a full write however
// little has changed.
template <class R>
void SaveRecord(const std::string& key, const R& record) {
  engine::Prefs::SetString(key, record.ToJson());
  engine::Prefs::Save();
}

PlayerData& Player() {
  if (!gPlayer) {
    engine::Log::Warning("SaverData: the player record was used before it was loaded");
    // The loader assigns gPlayer directly and does not come through Player(), so this cannot
    // recurse. The same holds for the two functions below.
    SaverData::LoadPlayerInfo();
  }
  return *gPlayer;
}

SettingData& Setting() {
  if (!gSetting) {
    engine::Log::Warning("SaverData: the settings record was used before it was loaded");
    SaverData::LoadSettingInfo();
  }
  return *gSetting;
}

OtherConfigIngame& ConfigRecord() {
  if (!gConfig) {
    engine::Log::Warning("SaverData: the configuration record was used before it was loaded");
    SaverData::LoadConfigInGame();
  }
  return *gConfig;
}

}  // namespace

// ---------------------------------------------------------------- load and save

void SaverData::LoadPlayerInfo() { gPlayer = LoadRecord<PlayerData>(PlayerKey, &PlayerData::NewPlayer); }
// Goes through Player(), so a save before any load first reads the stored record and does not
// overwrite it with a blank one.
void SaverData::SavePlayerInfo() { SaveRecord(PlayerKey, Player()); }
void SaverData::LoadSettingInfo() { gSetting = LoadRecord<SettingData>(SettingKey, &SettingData::NewSettings); }
void SaverData::SaveSettingInfo() { SaveRecord(SettingKey, Setting()); }

void SaverData::LoadConfigInGame() {
  gConfig = LoadRecord<OtherConfigIngame>(ConfigKey, &OtherConfigIngame::NewConfig);
  // Starts a new daily count when the stored day of the month is not today's: stored 14, today 15,
  // the count becomes 0; stored 15, it is kept. The stored day itself is not updated here, so the
  // count is reset on each load until set_LastTimeShowPopupRate receives today's day.
  if (gConfig->LastTimeShowRate() != engine::Clock().LocalDayOfMonth()) gConfig->set_NumberTimePlay(0);
}

void SaverData::SaveConfigInGame() { SaveRecord(ConfigKey, ConfigRecord()); }

// Looks at the stored text, not at the record in memory: it stays true after LoadPlayerInfo and
// turns false once SavePlayerInfo has written.
bool SaverData::CheckFirtTimePlay() { return engine::Prefs::GetString(PlayerKey, "").empty(); }

// The reference points into the current record. Another LoadPlayerInfo destroys that record with
// its unsaved changes, so do not keep the reference across a load; the two below follow the same
// rule.
const PlayerData& SaverData::playerData() { return Player(); }
const SettingData& SaverData::settingData() { return Setting(); }
const OtherConfigIngame& SaverData::configInGame() { return ConfigRecord(); }

// ---------------------------------------------------------------- player record

int SaverData::Coin() { return Player().Coin(); }
void SaverData::set_Coin(int v) {
  // Read before the write because the event carries the difference, not the new amount: going from
  // 100 to 70 sends -30. Setting the same amount still sends an event, with 0.
  int old = Player().Coin();
  Player().set_Coin(v);
  EventKey::CoinChanged changed;
  changed.Value = v - old;
  Zeph::EventDispatcher::Instance()->Dispatch(changed);
}
int SaverData::Level() { return Player().Level(); }
void SaverData::set_Level(int v) { Player().set_Level(v); }
int SaverData::LevelUnlocked() { return Player().LevelUnlocked(); }
void SaverData::set_LevelUnlocked(int v) { Player().set_LevelUnlocked(v); }
// Backed by the player record's NumberReplay. The configuration record's NumberTimePlay is a
// different counter, reached through NumberTimePlayOnDay.
int SaverData::NumberTimePlay() { return Player().NumberReplay(); }
void SaverData::set_NumberTimePlay(int v) { Player().set_NumberReplay(v); }
int SaverData::IQ() { return Player().IQ(); }
void SaverData::set_IQ(int v) { Player().set_IQ(v); }
int SaverData::Heart() { return Player().Heart(); }

void SaverData::set_Heart(int v) {
  PlayerData& p = Player();
  const int full = Constants::MaxLives;
  // Only the upper end is cut here; the lower end is handled when the value is stored. With 5
  // lives, 7 becomes 5 and -1 becomes 0.
  int capped = v > full ? full : v;
  // -1 means that no refill is running. The instant is set only on the first loss: falling from 5
  // to 4 stamps it, falling on to 3 keeps it, so the wait already served is not lost.
  if (capped < full && p.UpdateHeartTime() == -1) p.set_UpdateHeartTime(engine::Clock().UnixSeconds());
  if (capped >= full) p.set_UpdateHeartTime(-1);
  p.set_Heart(v <= 0 ? 0 : capped);
  if (p.Heart() < full) {
    // Called after the hearts and the instant are stored, so a timer that reads them at its start
    // sees the new values.
    CountDownManager::Instance()->StartCountDown();
  } else if (CountDownManager::Initialized()) {
    // A full row needs no refill; a timer left running would keep rewriting the refill instant.
    CountDownManager::Instance()->StopCountDown(CountDownKey::Normal_Heart);
  }
}

int64_t SaverData::UpdateHeartTime() { return Player().UpdateHeartTime(); }
// Writes the instant as given, without starting or stopping a timer; set_Heart is the setter that
// keeps hearts, instant and timer in step.
void SaverData::set_UpdateHeartTime(int64_t v) { Player().set_UpdateHeartTime(v); }
int64_t SaverData::TimeRemainHeart() { return Player().RemainHeart(); }
// TriggerEvent of NotificationService limits this value to one heart's period when it works out
// the full-hearts reminder.
void SaverData::set_TimeRemainHeart(int64_t v) { Player().set_RemainHeart(v); }
float SaverData::PercentGift() { return Player().PercentGift(); }
void SaverData::set_PercentGift(float v) { Player().set_PercentGift(v); }
int SaverData::IndexGift() { return Player().IndexGift(); }
void SaverData::set_IndexGift(int v) { Player().set_IndexGift(v); }
int SaverData::SpinCountGacha() { return Player().SpinCountGacha(); }
void SaverData::set_SpinCountGacha(int v) { Player().set_SpinCountGacha(v); }
int SaverData::CurrentHeroSelect() { return Player().Heroes().CurrentHeroSelect(); }
int SaverData::CurrentSkinHeroSelect() { return Player().Heroes().CurrentSkinHeroSelect(); }
int SaverData::CurrentPetSelect() { return Player().Pets().CurrentPetSelect(); }
int SaverData::CurrentSkinPetSelect() { return Player().Pets().CurrentSkinPetSelect(); }

// ---------------------------------------------------------------- settings record

bool SaverData::Sound() { return Setting().Sound(); }
void SaverData::set_Sound(bool v) { Setting().set_Sound(v); }
bool SaverData::Music() { return Setting().Music(); }
void SaverData::set_Music(bool v) { Setting().set_Music(v); }
bool SaverData::Vibrate() { return Setting().Vibrate(); }
void SaverData::set_Vibrate(bool v) { Setting().set_Vibrate(v); }

// ---------------------------------------------------------------- configuration record

int SaverData::LastTimeShowPopupRate() { return ConfigRecord().LastTimeShowRate(); }
// LoadConfigInGame compares this value with the local day of the month, so it has to be such a
// day, from 1 to 31, not a timestamp.
void SaverData::set_LastTimeShowPopupRate(int v) { ConfigRecord().set_LastTimeShowRate(v); }
int SaverData::NumberTimePlayOnDay() { return ConfigRecord().NumberTimePlay(); }
// The daily counter that LoadConfigInGame sets back to 0.
void SaverData::set_NumberTimePlayOnDay(int v) { ConfigRecord().set_NumberTimePlay(v); }
int64_t SaverData::TimeImmune() { return ConfigRecord().TimeHeartImmune(); }
void SaverData::set_TimeImmune(int64_t v) { ConfigRecord().set_TimeHeartImmune(v); }
int64_t SaverData::TimeHolidayPack() { return ConfigRecord().TimeHolidayPack(); }
void SaverData::set_TimeHolidayPack(int64_t v) { ConfigRecord().set_TimeHolidayPack(v); }
int64_t SaverData::TimeGacha() { return ConfigRecord().TimeGacha(); }
void SaverData::set_TimeGacha(int64_t v) { ConfigRecord().set_TimeGacha(v); }
int64_t SaverData::LastTimePlayGame() { return ConfigRecord().LastTimePlayGame(); }
void SaverData::set_LastTimePlayGame(int64_t v) { ConfigRecord().set_LastTimePlayGame(v); }
int64_t SaverData::LastDayPlayGame() { return ConfigRecord().LastDayPlayGame(); }
void SaverData::set_LastDayPlayGame(int64_t v) { ConfigRecord().set_LastDayPlayGame(v); }
int SaverData::LevelGetSkin() { return ConfigRecord().LevelGetSkin(); }
void SaverData::set_LevelGetSkin(int v) { ConfigRecord().set_LevelGetSkin(v); }
int SaverData::TimePlayPerDay() { return ConfigRecord().TimePerDay(); }
void SaverData::set_TimePlayPerDay(int v) { ConfigRecord().set_TimePerDay(v); }
int SaverData::VisitHome() { return ConfigRecord().VisitHome(); }
void SaverData::set_VisitHome(int v) { ConfigRecord().set_VisitHome(v); }
int64_t SaverData::LastTimeShowPack() { return ConfigRecord().LastTimeShowPack(); }
void SaverData::set_LastTimeShowPack(int64_t v) { ConfigRecord().set_LastTimeShowPack(v); }
bool SaverData::IsShowAncient() { return ConfigRecord().IsShowAncient(); }
void SaverData::set_IsShowAncient(bool v) { ConfigRecord().set_IsShowAncient(v); }
bool SaverData::WasRate() { return ConfigRecord().WasRate(); }
void SaverData::set_WasRate(bool v) { ConfigRecord().set_WasRate(v); }
// Returns the record's own list, so edits through the reference change the record directly. The
// reference must not be kept across LoadConfigInGame, which replaces the record.
std::vector<int>& SaverData::GiftHaveNotGot() { return ConfigRecord().GiftDontGet(); }
void SaverData::set_GiftHaveNotGot(std::vector<int> v) { ConfigRecord().set_GiftDontGet(std::move(v)); }
bool SaverData::IsShowAngle() { return ConfigRecord().IsShowAngle(); }
void SaverData::set_IsShowAngle(bool v) { ConfigRecord().set_IsShowAngle(v); }
// Also the live list: AddNewIDRewardSkip appends through it, and the gift track code in
// ResourcesData clears it in place.
std::vector<std::string>& SaverData::GiftSkipID() { return ConfigRecord().GiftSkipID(); }
void SaverData::set_GiftSkipID(std::vector<std::string> v) { ConfigRecord().set_GiftSkipID(std::move(v)); }
int SaverData::CountTimeHasThief() { return ConfigRecord().ThiefCount(); }
void SaverData::set_CountTimeHasThief(int v) { ConfigRecord().set_ThiefCount(v); }
int SaverData::TimeHasThiefConstant() { return ConfigRecord().ThiefCountConstant(); }
void SaverData::set_TimeHasThiefConstant(int v) { ConfigRecord().set_ThiefCountConstant(v); }
bool SaverData::FirstTimeHasThief() { return ConfigRecord().FirstTimeThief(); }
void SaverData::set_FirstTimeHasThief(bool v) { ConfigRecord().set_FirstTimeThief(v); }
bool SaverData::FirstTimeHouse() { return ConfigRecord().FirstTimeHouse(); }
void SaverData::set_FirstTimeHouse(bool v) { ConfigRecord().set_FirstTimeHouse(v); }
bool SaverData::FirstTimeCharTut() { return ConfigRecord().FirstTimeCharTut(); }
void SaverData::set_FirstTimeCharTut(bool v) { ConfigRecord().set_FirstTimeCharTut(v); }
bool SaverData::SkipStoryByAds() { return ConfigRecord().SkipStoryByAds(); }
void SaverData::set_SkipStoryByAds(bool v) { ConfigRecord().set_SkipStoryByAds(v); }
bool SaverData::CanShowStoryHouse() { return ConfigRecord().CanShowStoryHouse(); }
void SaverData::set_CanShowStoryHouse(bool v) { ConfigRecord().set_CanShowStoryHouse(v); }

// ---------------------------------------------------------------- owned things

HeroSoftDataInfo* SaverData::GetHero(int idHero) { return Player().Heroes().GetHero(idHero); }
int SaverData::GetCurrentSkinHero(int idHero) { return Player().Heroes().GetCurrentSkinHero(idHero); }
bool SaverData::SkinHeroOwned(int idHero, int idSkin) { return Player().Heroes().SkinOwned(idHero, idSkin); }

bool SaverData::BuyHeroSkin(int idHero, int idSkin) {
  // A refused purchase ends here, with no skip id, no tracking and no change to the gift track. No
  // coins are taken in this method.
  if (!Player().Heroes().BuySkin(idHero, idSkin)) return false;
  // Ownership went into the player record, but this id goes into the configuration record, so
  // keeping both needs SavePlayerInfo and SaveConfigInGame.
  AddNewIDRewardSkip(GiftConstant::HeroID(idHero, idSkin));
  Tracking::Instance()->UnlockContent(LevelUnlocked(), std::to_string(idSkin));
  // Runs after the id was added to the skip list. Without a gift catalogue the purchase still
  // stands and true is returned.
  if (GiftFinishLevel* gifts = ResourcesData::Instance()->Gifts()) gifts->UpdateData();
  return true;
}

bool SaverData::SetCurrentHeroSkin(int idHero, int idSkin) {
  bool set = Player().Heroes().SetCurrentSkin(idHero, idSkin);
  // Sent whether or not the skin was accepted, and before the method returns; only the result
  // tells the caller if the selection changed.
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::ChangeSkinHero{});
  return set;
}

PetSoftData* SaverData::GetPet(int idPet) { return Player().Pets().GetPet(idPet); }
int SaverData::GetCurrentSkinPet(int idPet) { return Player().Pets().GetCurrentSkinPet(idPet); }
bool SaverData::SkinPetOwned(int idPet, int idSkin) { return Player().Pets().SkinOwned(idPet, idSkin); }
bool SaverData::BuyPetSkin(int idPet, int idSkin) { return Player().Pets().BuySkin(idPet, idSkin); }

bool SaverData::SetCurrentPetSkin(int idPet, int idSkin) {
  bool set = Player().Pets().SetCurrentSkin(idPet, idSkin);
  // Same rule as for heroes: the event goes out even when the result is false.
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::ChangeSkinPet{});
  return set;
}

bool SaverData::ItemHouseOwned(int idItem) { return Player().House().ItemOwned(idItem); }
// Records ownership only; like the decor purchase below, it sends no event and no tracking from
// here.
bool SaverData::BuyItemHouse(int idItem) { return Player().House().BuyItem(idItem); }
bool SaverData::DecorHouseOwned(int idItem) { return Player().DecorHouse().DecorOwned(idItem); }
bool SaverData::BuyDecorHouse(int idItem) { return Player().DecorHouse().BuyDecor(idItem); }

bool SaverData::AddNewIDRewardSkip(const std::string& id) {
  std::vector<std::string>& list = GiftSkipID();
  // The result reads the other way round from what the name suggests: true means the id was
  // already listed and nothing changed, false means it was added now. This check keeps the list
  // free of duplicates when UpdateIDGift goes over the owned skins again.
  if (std::find(list.begin(), list.end(), id) != list.end()) return true;
  list.push_back(id);
  return false;
}
