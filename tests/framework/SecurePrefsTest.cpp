/*
 * Checks the encrypted preference layer from both ends: values go in through typed setters, and
 * the tests look at what the typed getters return as well as at the raw entries that land in the
 * plain Prefs store. The encryption settings are shared static state that decides both the stored
 * key names and the stored values, so the fixture puts them back to their defaults around each
 * test. The later tests cover what is kept as text on top of this layer: dates, time spans and
 * unsigned numbers.
 */
#include <string>

#include "FrameworkTest.h"
#include "engine/io/Prefs.h"
#include "framework/Encryption.h"
#include "framework/SecurePlayerPrefs.h"

using namespace Zeph::Common::Data;
using engine::Prefs;

namespace {

class SecurePrefsTest : public fwtest::FrameworkTest {
 protected:
  // The settings are reset before and after a test because they outlive it.
  // TheKeyComesFromTheSettings ends with a 35-letter identifier in place, and under that the fixed
  // vectors would no longer match.
  void SetUp() override {
    FrameworkTest::SetUp();
    Encryption::SetSettings({});
  }
  void TearDown() override {
    Encryption::SetSettings({});
    FrameworkTest::TearDown();
  }
  // Reads the raw entry without deciphering it, so a test can compare stored text directly.
  std::string Stored(const std::string& key) { return Prefs::GetString(SecurePlayerPrefs::StoreKey(key)); }
};

enum class Mode { Off = 0, Low = 1, High = 2 };
// Kept in the order of Mode's values, so index 2 is High. A new mode needs its name at the
// matching place.
const std::vector<std::string> kModeNames = {"Off", "Low", "High"};

}  // namespace

// Worked out independently (AES-256-ECB, key "com.pinworks.gam" padded with '*').
TEST_F(SecurePrefsTest, EntriesMatchFixedVectors) {
  struct Case {
    const char* what;
    std::function<void()> write;
    const char* key;
    const char* storeKey;
    const char* storeValue;
  };
  // A store value is one type digit (0 float, 1 int, 2 text) followed by base64 of the cipher
  // blocks. One 16-byte block gives 24 characters, which is why even the empty text has a
  // full-length entry. The 17-letter key needs two blocks, so its store key has 44 characters
  // after "ENC-", while the 7-letter one has 24.
  const Case cases[] = {
      {"float", [] { SecurePlayerPrefs::SetFloat("SoundEffectVolume", 0.5f); }, "SoundEffectVolume",
       "ENC-AeQHHaucI52laNQpuAv3pr6iitSnV4YgiESQ+sS9Rn4=", "0BgyLslXO0Znonp8Kgd5LbA=="},
      {"int", [] { SecurePlayerPrefs::SetInt("SoundEffectVolume", 5); }, "SoundEffectVolume",
       "ENC-AeQHHaucI52laNQpuAv3pr6iitSnV4YgiESQ+sS9Rn4=", "1NCwamixS890QjodBLESr9w=="},
      {"text", [] { SecurePlayerPrefs::SetString("ZephAds", "hello"); }, "ZephAds", "ENC-fl3IZMyzbllKBJTBM3nClA==",
       "2WpLTYUIlXIirFjzon0/k+g=="},
      {"empty text", [] { SecurePlayerPrefs::SetString("ZephAds", ""); }, "ZephAds", "ENC-fl3IZMyzbllKBJTBM3nClA==",
       "25usAuiMC9Pu9affrf4XLIA=="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases share keys, so without this an entry left by the case before could satisfy the HasKey
    // check.
    Prefs::DeleteAll();
    c.write();
    EXPECT_EQ(SecurePlayerPrefs::StoreKey(c.key), c.storeKey);
    EXPECT_TRUE(Prefs::HasKey(c.storeKey));
    EXPECT_EQ(Prefs::GetString(c.storeKey), c.storeValue);
    EXPECT_FALSE(Prefs::HasKey(c.key)) << "the plain key never shows";
  }
}

TEST_F(SecurePrefsTest, RoundTripsAndDefaults) {
  SecurePlayerPrefs::SetInt("i", 5);
  EXPECT_EQ(SecurePlayerPrefs::GetInt("i", 9), 5);
  EXPECT_EQ(SecurePlayerPrefs::GetInt("never", 9), 9);
  SecurePlayerPrefs::SetFloat("f", -2.75f);
  EXPECT_EQ(SecurePlayerPrefs::GetFloat("f", 1), -2.75f);
  SecurePlayerPrefs::SetString("s", "h\xC3\xA9llo");
  EXPECT_EQ(SecurePlayerPrefs::GetString("s", "x"), "h\xC3\xA9llo");
  SecurePlayerPrefs::SetString("empty", "");
  // Padding gives an empty text a non-empty entry, and that is how a stored "" can be told from a
  // key that was never written.
  EXPECT_FALSE(Stored("empty").empty());
  EXPECT_EQ(SecurePlayerPrefs::GetString("empty", "default"), "") << "an empty text is a value";
  SecurePlayerPrefs::SetBool("b", true);
  EXPECT_TRUE(SecurePlayerPrefs::GetBool("b", false));
  SecurePlayerPrefs::SetInt("two", 2);
  // The int entry is found, so the default true plays no part, and a 2 still reads as false: being
  // nonzero is not enough to count as true.
  EXPECT_FALSE(SecurePlayerPrefs::GetBool("two", true));
  EXPECT_TRUE(SecurePlayerPrefs::GetBool("missing", true));
  SecurePlayerPrefs::SetEnum("mode", Mode::High, kModeNames);
  EXPECT_EQ(SecurePlayerPrefs::GetEnum("mode", kModeNames, Mode::Off), Mode::High);
  EXPECT_EQ(SecurePlayerPrefs::GetEnum("nomode", kModeNames, Mode::Low), Mode::Low);
}

TEST_F(SecurePrefsTest, SameKeyAndValueGiveTheSameEntry) {
  SecurePlayerPrefs::SetString("k", "v");
  std::string first = Stored("k");
  // Another value goes in between, so the last write has to produce the first entry again.
  // Enciphering has no random part; a lookup by enciphered key depends on that.
  SecurePlayerPrefs::SetString("k", "other");
  SecurePlayerPrefs::SetString("k", "v");
  EXPECT_EQ(Stored("k"), first);
  EXPECT_TRUE(SecurePlayerPrefs::IsEncryptedKey(SecurePlayerPrefs::StoreKey("k")));
  EXPECT_FALSE(SecurePlayerPrefs::IsEncryptedKey("k"));
}

TEST_F(SecurePrefsTest, EntryOfAnotherTypeOrDamagedGivesTheDefault) {
  SecurePlayerPrefs::SetFloat("vol", 0.75f);
  // The type digit of the entry is compared with the type asked for. A mismatch is logged and
  // gives the default, with no conversion between types.
  EXPECT_EQ(SecurePlayerPrefs::GetInt("vol", 4), 4);
  EXPECT_EQ(SecurePlayerPrefs::GetString("vol", "d"), "d");
  EXPECT_TRUE(log.Contains("Entry 'vol' holds a float value, read as int"));
  // The refused reads have left the float entry as it was.
  EXPECT_EQ(SecurePlayerPrefs::GetFloat("vol", 0), 0.75f);

  // These fail at different points: text that is not base64, base64 of only three bytes where a
  // cipher block has 16, well-formed base64 that does not decipher to an int, and a leading digit
  // that names no type.
  for (const char* damaged : {"1not base64!", "1QUJD", "1AAAAAAAAAAAAAAAAAAAAAA==", "9abc"}) {
    SCOPED_TRACE(damaged);
    Prefs::SetString(SecurePlayerPrefs::StoreKey("bad"), damaged);
    EXPECT_EQ(SecurePlayerPrefs::GetInt("bad", -1), -1);
  }
}

TEST_F(SecurePrefsTest, TheKeyComesFromTheSettings) {
  std::string defaultKey = SecurePlayerPrefs::StoreKey("k");
  SecurePlayerPrefs::SetInt("k", 3);
  // Identifier and padding character both change, and the next call already uses them. The entry
  // for 3 is still in the store, but under a name the new key no longer produces.
  Encryption::SetSettings({"com.pinworks.game", '#'});
  EXPECT_NE(SecurePlayerPrefs::StoreKey("k"), defaultKey);
  EXPECT_EQ(SecurePlayerPrefs::GetInt("k", 8), 8) << "another key cannot find the entry";
  // The last character is dropped before the key is built, so an identifier ending in "gamX" gives
  // the same key text as the default settings do.
  Encryption::SetSettings({"com.pinworks.gamX", '*'});
  EXPECT_EQ(SecurePlayerPrefs::StoreKey("k"), defaultKey) << "the identifier's last character is not used";
  // Without their last character the two identifiers still have 39 and 34 letters. Both are then
  // cut to the same 31, leaving room for one padding character in a 32-byte AES-256 key.
  Encryption::SetSettings({std::string(40, 'a'), '*'});
  std::string longKey = SecurePlayerPrefs::StoreKey("k");
  Encryption::SetSettings({std::string(35, 'a'), '*'});
  EXPECT_EQ(SecurePlayerPrefs::StoreKey("k"), longKey) << "cut to 31 characters";
}

TEST_F(SecurePrefsTest, NumbersEncipherTheirLittleEndianBytes) {
  EXPECT_EQ(Encryption::DecryptInt(Encryption::EncryptInt(-123456)), -123456);
  EXPECT_EQ(Encryption::DecryptFloat(Encryption::EncryptFloat(3.5f)), 3.5f);
  // Deciphering an enciphered int as text shows the base64 form of its four bytes. For 5 these are
  // 05 00 00 00, hence "BQAAAA=="; the opposite byte order would give "AAAABQ==".
  EXPECT_EQ(Encryption::DecryptString(Encryption::EncryptInt(5)), "BQAAAA==");
  EXPECT_EQ(Encryption::DecryptString("not base64"), std::nullopt);
}

TEST_F(SecurePrefsTest, DecryptKeyAndGetValue) {
  SecurePlayerPrefs::SetInt("lives", 3);
  std::string storeKey = SecurePlayerPrefs::StoreKey("lives");
  EXPECT_EQ(SecurePlayerPrefs::DecryptKey(storeKey), "lives");
  // A plain key is answered with an empty optional and a log line, not with the key itself.
  EXPECT_EQ(SecurePlayerPrefs::DecryptKey("lives"), std::nullopt);
  EXPECT_TRUE(log.Has("Could not decrypt item, no match found in known encrypted key prefixes"));
  auto v = SecurePlayerPrefs::GetValue(storeKey, Prefs::GetString(storeKey));
  ASSERT_TRUE(v.has_value());
  // The variant holds an int because the stored value starts with type digit 1. The unknown digit
  // 7 below gives no value at all.
  EXPECT_EQ(std::get<int>(*v), 3);
  EXPECT_EQ(SecurePlayerPrefs::GetValue(storeKey, "7xyz"), std::nullopt);
  SecurePlayerPrefs::SetString("name", "zed");
  // A bare "2" carries no enciphered part, so "zed" can only come from reading the store again by
  // key.
  auto s = SecurePlayerPrefs::GetValue(SecurePlayerPrefs::StoreKey("name"), "2");
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(std::get<std::string>(*s), "zed") << "the value only selects the type";
}

TEST_F(SecurePrefsTest, DatesAndTimeSpans) {
  struct Case {
    DateTime value;
    const char* text;
  };
  // The fraction is always seven digits, in units of 100 ns. Local offsets are given in minutes:
  // 90 becomes +01:30 and -300 becomes -05:00. A date made without a kind gets no suffix.
  const Case cases[] = {
      {DateTime::FromParts(2026, 1, 2, 3, 4, 5, 1234567, DateTimeKind::Utc), "2026-01-02T03:04:05.1234567Z"},
      {DateTime::FromParts(2024, 2, 29, 23, 59, 59, 0, DateTimeKind::Local, 90), "2024-02-29T23:59:59.0000000+01:30"},
      {DateTime::FromParts(1999, 12, 31, 0, 0, 0, 0, DateTimeKind::Local, -300), "1999-12-31T00:00:00.0000000-05:00"},
      {DateTime::FromParts(1, 1, 1, 0, 0, 0), "0001-01-01T00:00:00.0000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value.ToRoundTrip(), c.text);
    SecurePlayerPrefs::SetDateTime("when", c.value);
    EXPECT_EQ(SecurePlayerPrefs::GetDateTime("when"), c.value);
  }
  EXPECT_EQ(DateTime::FromUnixSeconds(0).ToRoundTrip(), "1970-01-01T00:00:00.0000000Z");
  // In turn: a day February does not have, a space where the T belongs, eight fraction digits
  // where seven is the limit, and no text.
  for (const char* bad : {"2026-02-30T00:00:00Z", "2026-01-01 00:00:00", "2026-01-01T00:00:00.12345678Z", ""})
    EXPECT_EQ(DateTime::ParseRoundTrip(bad), std::nullopt) << bad;
  // The entry deciphers correctly but is no date, so the fallback also covers text that cannot be
  // parsed.
  SecurePlayerPrefs::SetString("when", "yesterday");
  DateTime fallback = DateTime::FromUnixSeconds(100);
  EXPECT_EQ(SecurePlayerPrefs::GetDateTime("when", fallback), fallback);

  struct SpanCase {
    int64_t ticks;
    const char* text;
  };
  // 90061.5 seconds is 86400 + 3600 + 60 + 1.5, one of each unit and a half second. The day part
  // and the fraction are written only when they are not zero, as the first row shows.
  const SpanCase spans[] = {
      {0, "00:00:00"},
      {TimeSpan::FromSeconds(90061.5).ticks, "1.01:01:01.5000000"},
      {-TimeSpan::FromSeconds(30).ticks, "-00:00:30"},
  };
  for (const SpanCase& s : spans) {
    SCOPED_TRACE(s.text);
    EXPECT_EQ(TimeSpan{s.ticks}.ToString(), s.text);
    SecurePlayerPrefs::SetTimeSpan("span", TimeSpan{s.ticks});
    EXPECT_EQ(SecurePlayerPrefs::GetTimeSpan("span").ticks, s.ticks);
  }
  // A number alone means days, and two parts mean hours and minutes. Hours stop at 23, so 25 hours
  // has to be written with a day part, as 1.01:00:00.
  EXPECT_EQ(TimeSpan::Parse("2")->ticks, TimeSpan::FromSeconds(2 * 86400).ticks);
  EXPECT_EQ(TimeSpan::Parse("01:30")->ticks, TimeSpan::FromSeconds(5400).ticks);
  EXPECT_EQ(TimeSpan::Parse("25:00:00"), std::nullopt);
}

TEST_F(SecurePrefsTest, UnsignedNumbersAsText) {
  // Both numbers lie above the signed range of their width, so a signed entry could not hold them
  // unchanged.
  PersitenData::SetUInt("u", 4000000000u);
  PersitenData::SetULong("ul", 18000000000000000000ull);
  EXPECT_EQ(PersitenData::GetUInt("u"), 4000000000u);
  EXPECT_EQ(PersitenData::GetULong("ul"), 18000000000000000000ull);
  EXPECT_EQ(PersitenData::GetUInt("none", 7), 7u);
  // Written through the other class under the same key, which shows that both use the same
  // entries. The "-1" is refused instead of wrapping round to 4294967295.
  SecurePlayerPrefs::SetString("u", "-1");
  EXPECT_EQ(PersitenData::GetUInt("u", 7), 7u);
  EXPECT_TRUE(log.Contains("Entry 'u' is not a valid unsigned number"));
}
