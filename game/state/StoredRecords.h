// The three records the game keeps between runs ("PD", "SD", "CG") and the
// owned-item records inside the player record, with their JSON texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Holds the game's saved state as plain value classes and fixes how each is stored. The player
// record contains the hero, pet, house and decor records, and the hero and pet records hold lists
// of entries built on OwnedSkins; the settings and configuration records stand alone. Each stored
// class has, or inherits, a static Visit that pairs keys with fields, and befriends RecordText so
// that it can drive Visit for both writing and reading. A record comes from a New function or
// FromJson, is changed through its accessors, and becomes text again through ToJson.
struct RecordText;

namespace detail {

// What a hero entry and a pet entry share: an id, the selected skin and the owned skins.
class OwnedSkins {
 public:
  int ID() const { return id; }
  int CurrentSkin() const { return cs; }
  const std::vector<int>& listSkins() const { return lss; }

  bool SkinOwned(int idSkin) const;
  // False when already owned; otherwise appended in the order obtained.
  bool BuySkin(int idSkin);
  // Only an owned skin can be selected.
  bool SetCurrentSkin(int idSkin);

  // Skins are compared in order, so lists {1, 2} and {2, 1} are not equal.
  bool operator==(const OwnedSkins&) const = default;

 protected:
  // Protected, so that entries are made as the hero or pet type and not as this base.
  OwnedSkins() = default;
  // A new entry owns the skin it wears, so cs starts out inside lss. The braces make a list of one
  // element: skin 3 gives {3}, not three zeros.
  OwnedSkins(int id_, int idSkin) : id(id_), cs(idSkin), lss{idSkin} {}

  // The leading :: names the global struct declared above; without it the friend would be a new
  // detail::RecordText, and the real one would have no access.
  friend struct ::RecordText;
  // Self is const when writing and non-const when reading, so one list of keys serves both. The
  // strings are the stored format: if one is renamed, values saved under the old key are ignored
  // and the field keeps its default.
  template <class Self, class V>
  static void Visit(Self& s, V& v) {
    v("id", s.id);
    v("cs", s.cs);
    v("lss", s.lss);
  }

  // These defaults remain in an entry whose stored text lacks the keys; an entry read from {} has
  // id -1, no skin selected and none owned.
  int id = -1;
  int cs = -1;
  std::vector<int> lss;
};

}  // namespace detail

// Adds no fields and is stored through the base's Visit. A field added here would need a Visit of
// this class that lists it along with the base's keys.
class HeroSoftDataInfo : public detail::OwnedSkins {
 public:
  // The list reader needs this: it creates an entry first and then fills it from the text.
  HeroSoftDataInfo() = default;
  HeroSoftDataInfo(int id_, int idSkin) : OwnedSkins(id_, idSkin) {}
};

// The same layout as the hero entry but a separate type, so the compiler keeps the two kinds of
// list apart.
class PetSoftData : public detail::OwnedSkins {
 public:
  PetSoftData() = default;
  PetSoftData(int id_, int idSkin) : OwnedSkins(id_, idSkin) {}
};

// Owned heroes; a new record holds hero 0 wearing its skin 1.
class HeroesSoftData {
 public:
  HeroesSoftData() : hr{HeroSoftDataInfo(0, 1)} {}

  // An id to look up in hr, not a position in the list.
  int CurrentHeroSelect() const { return ch; }
  // Gives -1, with an error logged, when ch has no entry in hr.
  int CurrentSkinHeroSelect() const { return GetCurrentSkinHero(ch); }
  // No method of this class adds a hero, so a new one has to go in through this list. Adding can
  // move the entries and leave a pointer from GetHero dangling.
  std::vector<HeroSoftDataInfo>& Heroes() { return hr; }
  const std::vector<HeroSoftDataInfo>& Heroes() const { return hr; }

  // The entry is valid until the hero list changes.
  HeroSoftDataInfo* GetHero(int idHero);
  const HeroSoftDataInfo* GetHero(int idHero) const;
  int GetCurrentSkinHero(int idHero) const;
  bool SkinOwned(int idHero, int idSkin) const;
  bool BuySkin(int idHero, int idSkin);
  bool SetCurrentSkin(int idHero, int idSkin);

  bool operator==(const HeroesSoftData&) const = default;

 private:
  friend struct RecordText;
  // This hr sits inside the player's own hr key. For a new player that part reads
  // {"ch":0,"hr":[{"id":0,"cs":1,"lss":[1]}]}.
  template <class Self, class V>
  static void Visit(Self& s, V& v) {
    v("ch", s.ch);
    v("hr", s.hr);
  }
  int ch = 0;
  std::vector<HeroSoftDataInfo> hr;
};

// Owned pets; a pet is added when its first skin is obtained.
class ListPetSoftData {
 public:
  int CurrentPetSelect() const { return cp; }
  // For a new record this is -1, because cp is -1 and matches no entry.
  int CurrentSkinPetSelect() const { return GetCurrentSkinPet(cp); }
  std::vector<PetSoftData>& Pets() { return hr; }
  const std::vector<PetSoftData>& Pets() const { return hr; }

  // The entry is valid until the pet list changes.
  PetSoftData* GetPet(int idPet);
  const PetSoftData* GetPet(int idPet) const;
  int GetCurrentSkinPet(int idPet) const;
  bool SkinOwned(int idPet, int idSkin) const;
  // A missing pet is added first, owning and wearing skin 0.
  bool BuySkin(int idPet, int idSkin);
  // Selects the pet before it checks the skin.
  bool SetCurrentSkin(int idPet, int idSkin);

  bool operator==(const ListPetSoftData&) const = default;

 private:
  friend struct RecordText;
  // Buying skin 3 of pet 7 on a new record stores {"cp":-1,"hr":[{"id":7,"cs":0,"lss":[0,3]}]}:
  // the pet is owned but not yet selected.
  template <class Self, class V>
  static void Visit(Self& s, V& v) {
    v("cp", s.cp);
    v("hr", s.hr);
  }
  int cp = -1;
  std::vector<PetSoftData> hr;
};

// BuyItem appends an id once and gives false when it is already there. A list read from a stored
// text is taken as it stands, repeats included.
class MyHouseSoftData {
 public:
  int ID() const { return id; }
  const std::vector<int>& listDecors() const { return dcs; }
  bool ItemOwned(int idItem) const;
  bool BuyItem(int idItem);

  bool operator==(const MyHouseSoftData&) const = default;

 private:
  friend struct RecordText;
  template <class Self, class V>
  static void Visit(Self& s, V& v) {
    v("id", s.id);
    v("dcs", s.dcs);
  }
  // No method sets this; it stays -1 unless the stored text holds another value.
  int id = -1;
  std::vector<int> dcs;
};

// Follows the same rules as MyHouseSoftData, but keeps its list under the key dchs and starts with
// id 0.
class DecorHouseSoftData {
 public:
  int ID() const { return id; }
  const std::vector<int>& listDecors() const { return dchs; }
  bool DecorOwned(int idItem) const;
  bool BuyDecor(int idItem);

  bool operator==(const DecorHouseSoftData&) const = default;

 private:
  friend struct RecordText;
  template <class Self, class V>
  static void Visit(Self& s, V& v) {
    v("id", s.id);
    v("dchs", s.dchs);
  }
  int id = 0;
  std::vector<int> dchs;
};

// The player record, "PD".
class PlayerData {
 public:
  // Constructor values; a key missing from a stored text keeps these.
  PlayerData() = default;
  static PlayerData NewPlayer();

  int Coin() const { return coin; }
  // The setters of this class store what they are given, with no range check and no link between
  // fields: setting the level leaves levelUnlocked as it was.
  void set_Coin(int v) { coin = v; }
  int Level() const { return level; }
  void set_Level(int v) { level = v; }
  int LevelUnlocked() const { return levelUnlocked; }
  void set_LevelUnlocked(int v) { levelUnlocked = v; }
  int Heart() const { return heart; }
  void set_Heart(int v) { heart = v; }
  int64_t UpdateHeartTime() const { return updateHeartTime; }
  void set_UpdateHeartTime(int64_t v) { updateHeartTime = v; }
  int NumberReplay() const { return nr; }
  void set_NumberReplay(int v) { nr = v; }
  int64_t RemainHeart() const { return reh; }
  void set_RemainHeart(int64_t v) { reh = v; }
  int IQ() const { return iq; }
  void set_IQ(int v) { iq = v; }
  int IndexGift() const { return ig; }
  void set_IndexGift(int v) { ig = v; }
  float PercentGift() const { return pg; }
  void set_PercentGift(float v) { pg = v; }
  int SpinCountGacha() const { return scg; }
  void set_SpinCountGacha(int v) { scg = v; }
  // A reference into this record, not a copy, so changes made through it appear in the next
  // ToJson. It must not outlive the record.
  HeroesSoftData& Heroes() { return hr; }
  const HeroesSoftData& Heroes() const { return hr; }
  ListPetSoftData& Pets() { return pt; }
  const ListPetSoftData& Pets() const { return pt; }
  MyHouseSoftData& House() { return mh; }
  const MyHouseSoftData& House() const { return mh; }
  DecorHouseSoftData& DecorHouse() { return dch; }
  const DecorHouseSoftData& DecorHouse() const { return dch; }

  // Compact JSON, keys in field order.
  std::string ToJson() const;
  // Nothing when the text is not a valid record (bad JSON, a wrong type, a null);
  // `why` then says what was wrong.
  static std::optional<PlayerData> FromJson(const std::string& text, std::string* why = nullptr);

  // Compares the nested records as well. A record with NaN in pg is not equal even to itself, and
  // its text holds 0 there.
  bool operator==(const PlayerData&) const = default;

 private:
  friend struct RecordText;
  // A new field has to be listed here, or it is left out of the text while still counting in
  // operator==. Its constructor value is what a save without the key will get, so choose it with
  // existing saves in mind.
  template <class Self, class V>
  static void Visit(Self& s, V& v) {
    v("coin", s.coin);
    v("level", s.level);
    v("levelUnlocked", s.levelUnlocked);
    v("heart", s.heart);
    v("updateHeartTime", s.updateHeartTime);
    v("nr", s.nr);
    v("reh", s.reh);
    v("iq", s.iq);
    v("ig", s.ig);
    v("pg", s.pg);
    v("scg", s.scg);
    v("hr", s.hr);
    v("pt", s.pt);
    v("mh", s.mh);
    v("dch", s.dch);
  }

  int coin = 0;
  int level = 0;
  int levelUnlocked = 0;
  int heart = 0;
  int64_t updateHeartTime = 0;
  int nr = 0;
  int64_t reh = 0;
  int iq = 0;
  int ig = 0;
  float pg = 0;
  int scg = 0;
  // A stored text without one of these reads the nested record's own constructor value.
  HeroesSoftData hr;
  // Starts with no pets and none selected, whereas hr starts with one hero.
  ListPetSoftData pt;
  MyHouseSoftData mh;
  DecorHouseSoftData dch;
};

// The settings record, "SD".
class SettingData {
 public:
  SettingData() = default;
  static SettingData NewSettings();

  bool Sound() const { return sound; }
  void set_Sound(bool v) { sound = v; }
  bool Music() const { return music; }
  void set_Music(bool v) { music = v; }
  bool Vibrate() const { return vibrate; }
  void set_Vibrate(bool v) { vibrate = v; }

  std::string ToJson() const;
  static std::optional<SettingData> FromJson(const std::string& text, std::string* why = nullptr);

  bool operator==(const SettingData&) const = default;

 private:
  friend struct RecordText;
  // Reading takes only true or false here: a text with "sound":1 is refused as a whole, not read
  // as on.
  template <class Self, class V>
  static void Visit(Self& s, V& v) {
    v("sound", s.sound);
    v("music", s.music);
    v("vibrate", s.vibrate);
  }
  // A text that holds only sound and music reads vibrate as false, although NewSettings turns it
  // on.
  bool sound = false;
  bool music = false;
  bool vibrate = false;
};

// The in-game configuration record, "CG".
class OtherConfigIngame {
 public:
  OtherConfigIngame() = default;
  static OtherConfigIngame NewConfig();

  // Kept as an int, unlike the int64_t times below: a stored lts of 3000000000 does not fit and
  // makes FromJson refuse the whole record.
  int LastTimeShowRate() const { return lts; }
  void set_LastTimeShowRate(int v) { lts = v; }
  int64_t TimeHeartImmune() const { return thi; }
  void set_TimeHeartImmune(int64_t v) { thi = v; }
  int NumberTimePlay() const { return ntp; }
  void set_NumberTimePlay(int v) { ntp = v; }
  int64_t TimeHolidayPack() const { return thp; }
  void set_TimeHolidayPack(int64_t v) { thp = v; }
  int64_t TimeGacha() const { return tgc; }
  void set_TimeGacha(int64_t v) { tgc = v; }
  int64_t LastTimePlayGame() const { return ltpg; }
  void set_LastTimePlayGame(int64_t v) { ltpg = v; }
  int64_t LastDayPlayGame() const { return ldpg; }
  void set_LastDayPlayGame(int64_t v) { ldpg = v; }
  int LevelGetSkin() const { return lgs; }
  void set_LevelGetSkin(int v) { lgs = v; }
  int TimePerDay() const { return tpd; }
  void set_TimePerDay(int v) { tpd = v; }
  int VisitHome() const { return vh; }
  void set_VisitHome(int v) { vh = v; }
  int64_t LastTimeShowPack() const { return ltsp; }
  void set_LastTimeShowPack(int64_t v) { ltsp = v; }
  bool IsShowAncient() const { return isa; }
  void set_IsShowAncient(bool v) { isa = v; }
  bool WasRate() const { return wr; }
  void set_WasRate(bool v) { wr = v; }
  // Gives the list itself, to be edited in place. Being non-const, it cannot be called on a const
  // record; the same holds for GiftSkipID.
  std::vector<int>& GiftDontGet() { return gdg; }
  // Replaces the whole list. The argument is taken by value and moved in, so a caller that passes
  // a temporary causes no copy of the elements.
  void set_GiftDontGet(std::vector<int> v) { gdg = std::move(v); }
  bool IsShowAngle() const { return isag; }
  void set_IsShowAngle(bool v) { isag = v; }
  std::vector<std::string>& GiftSkipID() { return gsi; }
  void set_GiftSkipID(std::vector<std::string> v) { gsi = std::move(v); }
  int ThiefCount() const { return tc; }
  void set_ThiefCount(int v) { tc = v; }
  int ThiefCountConstant() const { return tcs; }
  void set_ThiefCountConstant(int v) { tcs = v; }
  bool FirstTimeThief() const { return ftt; }
  void set_FirstTimeThief(bool v) { ftt = v; }
  bool FirstTimeHouse() const { return fth; }
  void set_FirstTimeHouse(bool v) { fth = v; }
  bool FirstTimeCharTut() const { return ftct; }
  void set_FirstTimeCharTut(bool v) { ftct = v; }
  bool SkipStoryByAds() const { return sba; }
  void set_SkipStoryByAds(bool v) { sba = v; }
  bool CanShowStoryHouse() const { return cssh; }
  void set_CanShowStoryHouse(bool v) { cssh = v; }

  std::string ToJson() const;
  static std::optional<OtherConfigIngame> FromJson(const std::string& text, std::string* why = nullptr);

  bool operator==(const OtherConfigIngame&) const = default;

 private:
  friend struct RecordText;
  // Several keys differ by one letter or ending, such as ltpg and ldpg, isa and isag, tc and tcs.
  // Each of these pairs shares a type, so swapping two of them would still read without an error
  // and put the values in the wrong fields.
  template <class Self, class V>
  static void Visit(Self& s, V& v) {
    v("lts", s.lts);
    v("thi", s.thi);
    v("ntp", s.ntp);
    v("thp", s.thp);
    v("tgc", s.tgc);
    v("ltpg", s.ltpg);
    v("ldpg", s.ldpg);
    v("lgs", s.lgs);
    v("tpd", s.tpd);
    v("vh", s.vh);
    v("ltsp", s.ltsp);
    v("isa", s.isa);
    v("wr", s.wr);
    v("gdg", s.gdg);
    v("isag", s.isag);
    v("gsi", s.gsi);
    v("tc", s.tc);
    v("tcs", s.tcs);
    v("ftt", s.ftt);
    v("fth", s.fth);
    v("ftct", s.ftct);
    v("sba", s.sba);
    v("cssh", s.cssh);
  }

  int lts = 0;
  int64_t thi = 0;
  int ntp = 0;
  // thp, tgc, ltpg and ldpg start at -1, so a text without these keys can be told from one that
  // stores 0; thi and ltsp start at 0 and give no such difference.
  int64_t thp = -1;
  int64_t tgc = -1;
  int64_t ltpg = -1;
  int64_t ldpg = -1;
  int lgs = 14;
  int tpd = 0;
  int vh = 0;
  int64_t ltsp = 0;
  bool isa = false;
  bool wr = false;
  std::vector<int> gdg;
  bool isag = false;
  std::vector<std::string> gsi;
  int tc = 0;
  int tcs = 0;
  // ftt, fth, ftct and cssh start true, so a text that lacks one of these keys reads it as true;
  // sba reads as false.
  bool ftt = true;
  bool fth = true;
  bool ftct = true;
  bool sba = false;
  bool cssh = true;
};
