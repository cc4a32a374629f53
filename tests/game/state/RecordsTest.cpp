// The stored records: byte-exact new-player texts, round trips, absent and unknown
// keys, and unreadable texts kept aside.
#include <climits>

#include "engine/io/Prefs.h"
#include "tests/game/state/StateTest.h"

namespace statetest {
namespace {

// Checks the stored player, settings and config records, which sit as JSON texts in Prefs under
// "PD", "SD" and "CG". Most tests put a raw text under a key, call the matching load in SaverData
// and read the getters, or they go the other way: set values, save, and compare the stored text.
// Load replaces what is in memory, the setters change memory alone, and only a save writes a
// record, so the order of these calls matters throughout. The constants below are compared as
// whole strings, so key order, number format and default values all count.
constexpr const char* kNewPlayer =
    R"({"coin":0,"level":0,"levelUnlocked":0,"heart":5,"updateHeartTime":-1,"nr":0,"reh":0,"iq":50,"ig":0,"pg":0,"scg":0,"hr":{"ch":0,"hr":[{"id":0,"cs":1,"lss":[1]}]},"pt":{"cp":-1,"hr":[]},"mh":{"id":-1,"dcs":[]},"dch":{"id":0,"dchs":[]}})";
constexpr const char* kNewSettings = R"({"sound":true,"music":true,"vibrate":true})";
constexpr const char* kNewConfig =
    R"({"lts":-1,"thi":0,"ntp":0,"thp":-1,"tgc":-1,"ltpg":-1,"ldpg":-1,"lgs":14,"tpd":0,"vh":0,"ltsp":0,"isa":false,"wr":false,"gdg":[],"isag":false,"gsi":[],"tc":0,"tcs":0,"ftt":true,"fth":true,"ftct":true,"sba":false,"cssh":true})";

using RecordsTest = StateTest;

TEST_F(RecordsTest, NewPlayerTextsAreByteExact) {
  SaverData::SavePlayerInfo();
  SaverData::SaveSettingInfo();
  SaverData::SaveConfigInGame();
  EXPECT_EQ(engine::Prefs::GetString("PD"), kNewPlayer);
  EXPECT_EQ(engine::Prefs::GetString("SD"), kNewSettings);
  EXPECT_EQ(engine::Prefs::GetString("CG"), kNewConfig);
}

TEST_F(RecordsTest, EveryFieldRoundTrips) {
  PlayerData p = PlayerData::NewPlayer();
  p.set_Coin(123456);
  p.set_Level(17);
  p.set_LevelUnlocked(18);
  p.set_Heart(3);
  // Needs 64 bits: cut to 32 bits, 1 << 40 would come back as 0. The int64_t operand also keeps
  // the shift itself from overflowing an int.
  p.set_UpdateHeartTime(int64_t{1} << 40);
  p.set_NumberReplay(4);
  p.set_RemainHeart(-(int64_t{1} << 35));
  p.set_IQ(-7);
  p.set_IndexGift(9);
  // 12.5 has an exact binary form, so both the equality check and the text search below can be
  // exact.
  p.set_PercentGift(12.5f);
  p.set_SpinCountGacha(INT_MAX);
  // The skin has to be bought before it is selected, because selecting a skin that is not owned is
  // refused and the current skin would stay at 1.
  p.Heroes().BuySkin(0, 3);
  p.Heroes().SetCurrentSkin(0, 3);
  p.Pets().BuySkin(4, 2);
  p.Pets().SetCurrentSkin(4, 2);
  p.House().BuyItem(12);
  p.DecorHouse().BuyDecor(5);
  auto back = PlayerData::FromJson(p.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, p);
  // Equality alone would miss a mistake that the writer and the reader share, so the text is
  // checked too. The trailing comma makes sure the number ends after 12.5.
  EXPECT_NE(p.ToJson().find(R"("pg":12.5,)"), std::string::npos) << p.ToJson();

  // The flags are set opposite to those in kNewConfig, so a flag lost on the way shows up as a
  // difference.
  OtherConfigIngame c = OtherConfigIngame::NewConfig();
  c.set_LastTimeShowRate(31);
  c.set_TimeHeartImmune(int64_t{5} << 33);
  c.set_NumberTimePlay(INT_MIN);
  c.set_TimeHolidayPack(43200);
  c.set_TimeGacha(int64_t{1} << 50);
  c.set_LastTimePlayGame(kNow);
  c.set_LastDayPlayGame(134120736000000000);
  c.set_LevelGetSkin(3);
  c.set_TimePerDay(2);
  c.set_VisitHome(3);
  // The lowest 64-bit value has no positive counterpart, so a reader that parses the digits first
  // and then negates them would overflow here.
  c.set_LastTimeShowPack(INT64_MIN);
  c.set_IsShowAncient(true);
  c.set_WasRate(true);
  c.set_GiftDontGet({0, 4, 9});
  c.set_IsShowAngle(true);
  c.set_GiftSkipID({"h01", "p210", "ulh"});
  c.set_ThiefCount(2);
  c.set_ThiefCountConstant(4);
  c.set_FirstTimeThief(false);
  c.set_FirstTimeHouse(false);
  c.set_FirstTimeCharTut(false);
  c.set_SkipStoryByAds(true);
  c.set_CanShowStoryHouse(false);
  auto backC = OtherConfigIngame::FromJson(c.ToJson());
  ASSERT_TRUE(backC);
  EXPECT_EQ(*backC, c);

  SettingData s;
  s.set_Music(true);
  // An empty result does not equal a record, so a failed read fails this line as well.
  EXPECT_EQ(SettingData::FromJson(s.ToJson()), s);
}

// A load fills a freshly constructed record, which differs from the one NewPlayer() makes: hearts
// are 0 instead of 5 and the refill time is 0 instead of -1.
TEST_F(RecordsTest, AbsentKeysKeepConstructorValues) {
  engine::Prefs::SetString("PD", R"({"coin":40,"iq":61})");
  engine::Prefs::SetString("CG", R"({"lts":3})");
  SaverData::LoadPlayerInfo();
  SaverData::LoadConfigInGame();
  EXPECT_EQ(SaverData::Coin(), 40);
  EXPECT_EQ(SaverData::IQ(), 61);
  EXPECT_EQ(SaverData::Heart(), 0);  // the constructor's 0, not the new player's 5
  EXPECT_EQ(SaverData::UpdateHeartTime(), 0);
  // Nested records missing from the text are the nested constructors' records.
  EXPECT_TRUE(SaverData::SkinHeroOwned(0, 1));
  EXPECT_EQ(SaverData::CurrentPetSelect(), -1);
  EXPECT_TRUE(SaverData::FirstTimeHasThief());
  EXPECT_EQ(SaverData::LevelGetSkin(), 14);
  EXPECT_EQ(SaverData::TimeGacha(), -1);
  EXPECT_TRUE(SaverData::GiftSkipID().empty());
  EXPECT_FALSE(engine::Prefs::HasKey("PD.bak"));
}

TEST_F(RecordsTest, UnknownKeysAreIgnored) {
  // One unknown key is at the top level and one inside a nested record. The values next to them
  // must still arrive, such as the current skin 2.
  engine::Prefs::SetString("PD", R"({"coin":7,"heart":2,"gems":99,"hr":{"ch":0,"hr":[{"id":0,"cs":2,"lss":[1,2]}],"x":1}})");
  SaverData::LoadPlayerInfo();
  EXPECT_EQ(SaverData::Coin(), 7);
  EXPECT_EQ(SaverData::Heart(), 2);
  EXPECT_EQ(SaverData::CurrentSkinHeroSelect(), 2);
  EXPECT_FALSE(engine::Prefs::HasKey("PD.bak"));
}

TEST_F(RecordsTest, WholeNumbersWrittenAsFloatsStillRead) {
  // What counts is the value, not the notation: 5.0 fits an int, while 1.5 is refused in the
  // bad-text list. 1.0e12 also shows that the exponent form reaches a 64-bit field.
  engine::Prefs::SetString("PD", R"({"coin":5.0,"pg":30,"updateHeartTime":1.0e12})");
  SaverData::LoadPlayerInfo();
  EXPECT_EQ(SaverData::Coin(), 5);
  EXPECT_EQ(SaverData::PercentGift(), 30.0f);
  EXPECT_EQ(SaverData::UpdateHeartTime(), 1000000000000);
}

struct BadText {
  const char* key;
  const char* text;
};

class BadRecordTest : public StateTest, public ::testing::WithParamInterface<BadText> {};

// Only one record is bad, but all three are loaded and saved, which shows that the damage does not
// spread to the others.
TEST_P(BadRecordTest, IsKeptAsideAndReplacedByANewRecord) {
  const BadText& bad = GetParam();
  engine::Prefs::SetString(bad.key, bad.text);
  SaverData::LoadPlayerInfo();
  SaverData::LoadSettingInfo();
  SaverData::LoadConfigInGame();

  std::string backup = std::string(bad.key) + ".bak";
  EXPECT_EQ(engine::Prefs::GetString(backup), bad.text);
  EXPECT_TRUE(log.Contains("Stored record \"" + std::string(bad.key) + "\" is not readable")) << log.Problems();
  // The next save writes a new record; the backup stays.
  SaverData::SavePlayerInfo();
  SaverData::SaveSettingInfo();
  SaverData::SaveConfigInGame();
  // Nothing from the readable part may survive: {"coin":12,"heart":null} must give the new
  // player's 0 coins, not 12.
  EXPECT_EQ(engine::Prefs::GetString("PD"), kNewPlayer);
  EXPECT_EQ(engine::Prefs::GetString("SD"), kNewSettings);
  EXPECT_EQ(engine::Prefs::GetString("CG"), kNewConfig);
  EXPECT_EQ(engine::Prefs::GetString(backup), bad.text);
}

// The range cases sit just outside 32 bits. Wrapped, 4294967296 would pass as 0 and -2147483649 as
// 2147483647. A fault deep in a nested list rejects the whole record.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadRecordTest,
    ::testing::Values(BadText{"PD", R"({"coin":12,"heart":)"},       // cut short
                      BadText{"PD", "[1,2,3]"},                      // not an object
                      BadText{"PD", "null"},
                      BadText{"PD", R"({"coin":"12"})"},             // a text for a number
                      BadText{"PD", R"({"coin":12,"heart":null})"},  // a null
                      BadText{"PD", R"({"coin":1.5})"},              // a fraction for an int
                      BadText{"PD", R"({"coin":4294967296})"},       // beyond 32 bits
                      BadText{"PD", R"({"hr":{"ch":0,"hr":[null]}})"},
                      BadText{"PD", R"({"pt":{"cp":-1,"hr":[{"id":1,"lss":[0,"x"]}]}})"},
                      BadText{"SD", R"({"sound":1,"music":true})"},  // a number for a flag
                      BadText{"CG", R"({"gsi":["h01",3]})"},
                      BadText{"CG", R"({"ntp":-2147483649})"}));

// A stored value nested too deep, or too long to print, is kept aside like any bad record
// and its log line shows only the start of it.
TEST_F(RecordsTest, DeepOrLongValuesAreKeptAsideWithAShortLine) {
  // The brackets are balanced, so the depth is what strains the parser: one that recurses without
  // a limit would use a stack frame for each of the 200000 levels.
  const std::string deep = "{\"coin\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
  const std::string wide = "{\"coin\":\"" + std::string(100000, 'x') + "\"}";
  // Both texts use the same key, so the second pass also shows that a newer bad text replaces the
  // older backup.
  for (const std::string& text : {deep, wide}) {
    engine::Prefs::SetString("PD", text);
    SaverData::LoadPlayerInfo();
    EXPECT_EQ(engine::Prefs::GetString("PD.bak"), text);
    EXPECT_TRUE(log.Contains("Stored record \"PD\" is not readable")) << log.Problems();
    for (const auto& l : log.lines()) EXPECT_LT(l.text.size(), 400u);
    SaverData::SavePlayerInfo();
    EXPECT_EQ(engine::Prefs::GetString("PD"), kNewPlayer);
  }
}

// An empty text counts as no record rather than a bad one. It yields the new player's 5 hearts,
// and the key being present does not end the first run.
TEST_F(RecordsTest, EmptyTextIsAFirstRunWithoutBackup) {
  engine::Prefs::SetString("PD", "");
  SaverData::LoadPlayerInfo();
  EXPECT_EQ(SaverData::Heart(), 5);
  EXPECT_FALSE(engine::Prefs::HasKey("PD.bak"));
  EXPECT_TRUE(SaverData::CheckFirtTimePlay());
}

TEST_F(RecordsTest, FirstRunLastsUntilThePlayerRecordIsSaved) {
  EXPECT_TRUE(SaverData::CheckFirtTimePlay());
  SaverData::set_Coin(10);
  SaverData::SaveSettingInfo();
  SaverData::SaveConfigInGame();
  EXPECT_TRUE(SaverData::CheckFirtTimePlay());
  SaverData::SavePlayerInfo();
  EXPECT_FALSE(SaverData::CheckFirtTimePlay());
}

TEST_F(RecordsTest, SettersChangeMemoryOnly) {
  SaverData::SavePlayerInfo();
  std::string before = engine::Prefs::GetString("PD");
  SaverData::set_Coin(500);
  SaverData::set_Level(3);
  SaverData::set_IQ(80);
  EXPECT_EQ(engine::Prefs::GetString("PD"), before);
  SaverData::SavePlayerInfo();
  // Memory is changed after the save so that the 500 read below can only come from the stored
  // text.
  SaverData::set_Coin(0);
  SaverData::LoadPlayerInfo();
  EXPECT_EQ(SaverData::Coin(), 500);
  EXPECT_EQ(SaverData::Level(), 3);
}

TEST_F(RecordsTest, RateCountSurvivesLoadOnlyOnTheRateDay) {
  const int today = engine::Clock().LocalDayOfMonth();
  struct Case {
    int lts;
    int expected;
  };
  // The last case is another valid day for any date: 30 gives 31, and 31 wraps to 1. INT_MIN as
  // the stored count cannot be mistaken for the reset value 0.
  for (Case c : {Case{today, INT_MIN}, Case{-1, 0}, Case{today % 31 + 1, 0}}) {
    StoreConfig([&](OtherConfigIngame& cfg) {
      cfg.set_LastTimeShowRate(c.lts);
      cfg.set_NumberTimePlay(INT_MIN);
    });
    EXPECT_EQ(SaverData::NumberTimePlayOnDay(), c.expected) << "lts " << c.lts;
  }
}

}  // namespace
}  // namespace statetest
