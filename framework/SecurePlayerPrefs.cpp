/*
 * Stores preference entries with key and value enciphered, and turns dates, durations and unsigned
 * numbers into the text such entries hold and back. Ints, floats and text are enciphered directly;
 * bools go through the int entries, while enumerations, dates, time spans and unsigned numbers go
 * through the text entries. A typed read passes StoredValue, which checks the type character, then
 * the deciphering, then a parser where the type needs one. A step that fails ends the read with
 * the caller's default, so a getter's result alone does not show whether an entry existed.
 */
#include "framework/SecurePlayerPrefs.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/io/Prefs.h"
#include "engine/io/Text.h"
#include "framework/Encryption.h"

namespace Zeph::Common::Data {
namespace {

// A day comes to 864,000,000,000 ticks, far beyond 32 bits. These constants being int64_t also
// widens the int factors they multiply, such as the hour in FromParts.
constexpr int64_t kTicksPerMinute = 60 * DateTime::TicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
constexpr int64_t kDaysTo1970 = 719162;  // 0001-01-01 to 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as months of the year before, which puts a leap day at the very end
  // of the counted year.
  y -= m <= 2;
  // Rounds down to a 400-year block for negative years too, where plain division would round
  // toward zero: year -1 gives block -1 and year 399 within it.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Months count from March as 0, and the 153/5 formula gives the days before each. For 1970-01-01
  // the year is 1969 and the month 10, so 1532 / 5 = 306 days precede it.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year block has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01. For
  // that date 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  // The same rounding down as in DaysFromCivil, here for day counts before the shifted origin.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term matters on the final day of a
  // block: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula: day 306 gives 1532 / 153 = 10, which is January, and line by line
  // the day becomes 306 - 306 + 1 = 1.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // Gives January and February back to the calendar year they belong to.
  y += m <= 2;
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
unsigned DaysInMonth(int64_t y, unsigned m) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, as it indexes the table; ParseRoundTrip tests it before calling
  // here.
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `count` digits at `pos`.
bool Digits(const std::string& s, size_t pos, size_t count, int64_t& out) {
  // Too short a text fails before `out` is written, so callers may use `out` only after a true
  // result.
  if (pos + count > s.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    // std::isdigit is undefined for negative arguments, which a plain char can be, hence the cast.
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// Up to 7 fraction digits after a '.', as ticks.
bool Fraction(const std::string& s, size_t& pos, int64_t& ticks) {
  ticks = 0;
  // A missing fraction is a success worth 0 ticks and leaves `pos` where it was.
  if (pos >= s.size() || s[pos] != '.') return true;
  ++pos;
  size_t start = pos;
  // The first digit is worth 1,000,000 ticks and each later one a tenth of that: ".25" gives
  // 2,000,000 + 500,000.
  int64_t scale = DateTime::TicksPerSecond / 10;
  while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
    // An eighth digit would be finer than one tick, so the text is refused and not rounded.
    if (pos - start >= 7) return false;
    ticks += (s[pos] - '0') * scale;
    scale /= 10;
    ++pos;
  }
  // A '.' with no digit after it is refused.
  return pos > start;
}

// Leading zeros carry the value here: 5 ticks must read "0000005", since Fraction would take ".5"
// for half a second.
std::string Seven(int64_t subTicks) {
  std::string out = engine::text::Pad(subTicks, 7);
  return out;
}

// Serves the log text only. The character comes from the store and can be anything, hence the
// default case.
const char* TypeName(char prefix) {
  switch (prefix) {
    case SecurePlayerPrefs::ValueFloatPrefix: return "float";
    case SecurePlayerPrefs::ValueIntPrefix: return "int";
    case SecurePlayerPrefs::ValueStringPrefix: return "text";
    default: return "unknown";
  }
}

// The enciphered value of a stored entry of the expected type, or nullopt.
std::optional<std::string> StoredValue(const std::string& key, char expected) {
  std::string stored = engine::Prefs::GetString(SecurePlayerPrefs::StoreKey(key), "");
  // An empty string stands for a missing entry, which is normal and gives no log line.
  if (stored.empty()) return std::nullopt;
  // The type is compared before any deciphering, so an int is not handed to the float or text
  // decoder.
  if (stored[0] != expected) {
    engine::Log::Warning(std::string("[SecurePlayerPrefs] Entry '") + key + "' holds a " + TypeName(stored[0]) +
                         " value, read as " + TypeName(expected) + "; using the default");
    return std::nullopt;
  }
  return stored.substr(1);
}

// Reports a value of the right type that failed to decipher; LogUnparsable is for text that did
// decipher but does not have the expected form.
void LogUndecodable(const std::string& key) {
  engine::Log::Warning("[SecurePlayerPrefs] Entry '" + key + "' does not decipher; using the default");
}

void LogUnparsable(const std::string& key, const char* what) {
  engine::Log::Warning("[SecurePlayerPrefs] Entry '" + key + "' is not a valid " + what + "; using the default");
}

// Shared by DecryptKey, for a key without its prefix, and GetValue, for an unknown type character.
const char* kNoPrefixMatch = "Could not decrypt item, no match found in known encrypted key prefixes";

}  // namespace

// ---------------------------------------------------------------- DateTime, TimeSpan

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
  DateTime d;
  // Unix second 0 becomes 62,135,596,800 seconds after year 1, or 621,355,968,000,000,000 ticks.
  d.ticks = (seconds + kDaysTo1970 * 86400) * TicksPerSecond;
  // The kind is a label only: the seconds are not shifted and the offset stays 0, so a Local
  // result is written with "+00:00".
  d.kind = kind;
  return d;
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int64_t subTicks,
                             DateTimeKind kind, int utcOffsetMinutes) {
  DateTime d;
  // The parts are not checked here; the caller must pass a real date and time, as ParseRoundTrip
  // does after its range tests.
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
  d.ticks = days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute + second * TicksPerSecond + subTicks;
  d.kind = kind;
  // Equality compares all three fields, so an offset is kept only where it has a meaning. The
  // ticks hold the clock time as given; the offset is not added to them.
  d.utcOffsetMinutes = kind == DateTimeKind::Local ? utcOffsetMinutes : 0;
  return d;
}

std::string DateTime::ToRoundTrip() const {
  // Needs ticks of 0 or more, because / and % round toward zero and would give negative time parts
  // otherwise.
  int64_t days = ticks / kTicksPerDay;
  int64_t rest = ticks % kTicksPerDay;
  int64_t y;
  unsigned m, d;
  CivilFromDays(days - kDaysTo1970, y, m, d);
  std::string out = engine::text::Pad(y, 4) + "-" + engine::text::Pad(m, 2) + "-" + engine::text::Pad(d, 2) + "T" +
                    engine::text::Pad(rest / kTicksPerHour, 2) + ":" +
                    engine::text::Pad(rest % kTicksPerHour / kTicksPerMinute, 2) + ":" +
                    engine::text::Pad(rest % kTicksPerMinute / TicksPerSecond, 2) + "." +
                    Seven(rest % TicksPerSecond);
  if (kind == DateTimeKind::Utc) {
    out += "Z";
  } else if (kind == DateTimeKind::Local) {
    int off = utcOffsetMinutes;
    out += off < 0 ? "-" : "+";
    // The sign is written before this, since -30 / 60 is 0 and would lose it: -30 minutes must
    // read "-00:30".
    off = std::abs(off);
    out += engine::text::Pad(off / 60, 2) + ":" + engine::text::Pad(off % 60, 2);
  }
  return out;
}

std::optional<DateTime> DateTime::ParseRoundTrip(const std::string& text) {
  const std::string& s = text;
  int64_t y, mo, d, h, mi, se;
  // The order of the tests matters: the length is known to be at least 19, the size of
  // "2026-01-01T08:30:00", before single characters are indexed.
  if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
      !Digits(s, 8, 2, d) || s[10] != 'T' || !Digits(s, 11, 2, h) || s[13] != ':' || !Digits(s, 14, 2, mi) ||
      s[16] != ':' || !Digits(s, 17, 2, se))
    return std::nullopt;
  // The month is tested before DaysInMonth uses it. Year 0, hour 24 and second 60 are refused.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, static_cast<unsigned>(mo)) || h > 23 || mi > 59 ||
      se > 59)
    return std::nullopt;
  size_t pos = 19;
  int64_t sub = 0;
  if (!Fraction(s, pos, sub)) return std::nullopt;
  DateTimeKind kind = DateTimeKind::Unspecified;
  int offset = 0;
  if (pos < s.size()) {
    // The 'Z' must be the last character; text after it falls through to the refusal below.
    if (s[pos] == 'Z' && pos + 1 == s.size()) {
      kind = DateTimeKind::Utc;
    } else if ((s[pos] == '+' || s[pos] == '-') && pos + 6 == s.size() && s[pos + 3] == ':') {
      int64_t oh, om;
      if (!Digits(s, pos + 1, 2, oh) || !Digits(s, pos + 4, 2, om) || oh > 14 || om > 59) return std::nullopt;
      // The sign applies to hours and minutes together: "-05:30" gives -330.
      offset = static_cast<int>(oh * 60 + om) * (s[pos] == '-' ? -1 : 1);
      kind = DateTimeKind::Local;
    } else {
      return std::nullopt;
    }
  }
  // The ticks keep the written clock time, so two texts for the same instant with different
  // offsets do not compare equal.
  return FromParts(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d), static_cast<int>(h),
                   static_cast<int>(mi), static_cast<int>(se), sub, kind, offset);
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
  // Rounds to the nearest tick, so binary fractions do not lose one by truncation; 1.5 seconds
  // gives 15,000,000.
  return TimeSpan{static_cast<int64_t>(std::llround(seconds * static_cast<double>(DateTime::TicksPerSecond)))};
}

std::string TimeSpan::ToString() const {
  bool negative = ticks < 0;
  // Negates in unsigned arithmetic because the smallest int64_t has no positive counterpart in its
  // own type.
  uint64_t a = negative ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  const auto day = static_cast<uint64_t>(kTicksPerDay);
  uint64_t days = a / day, rest = a % day;
  std::string out = negative ? "-" : "";
  // Days appear only when there are some: 25 hours read "1.01:00:00", one hour reads "01:00:00".
  if (days) out += std::to_string(days) + ".";
  out += engine::text::Pad(static_cast<int64_t>(rest / kTicksPerHour), 2) + ":" +
         engine::text::Pad(static_cast<int64_t>(rest % kTicksPerHour / kTicksPerMinute), 2) + ":" +
         engine::text::Pad(static_cast<int64_t>(rest % kTicksPerMinute / DateTime::TicksPerSecond), 2);
  // Appended in two steps: GCC 12 at -O3 mistakes "." + string for an overlapping copy.
  if (uint64_t frac = rest % DateTime::TicksPerSecond) {
    out += '.';
    out += Seven(static_cast<int64_t>(frac));
  }
  return out;
}

std::optional<TimeSpan> TimeSpan::Parse(const std::string& in) {
  std::string s = in;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t pos = 0;
  while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  // Only a minus is taken as a sign, and a digit must follow it at once; a plus is refused by
  // number().
  bool negative = pos < s.size() && s[pos] == '-';
  if (negative) ++pos;
  // Reads a run of one to ten digits at `pos`. The cap keeps the value well inside int64_t, so the
  // range tests can wait until the whole text is read.
  auto number = [&](int64_t& out) {
    size_t start = pos;
    out = 0;
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
      if (pos - start >= 10) return false;
      out = out * 10 + (s[pos] - '0');
      ++pos;
    }
    return pos > start;
  };
  int64_t first = 0;
  // What this first number means depends on the character after it: the end makes it days, '.'
  // makes it days before the hours, ':' makes it hours.
  if (!number(first)) return std::nullopt;
  int64_t days = 0, h = 0, m = 0, sec = 0, sub = 0;
  if (pos == s.size()) {
    days = first;  // a whole number of days
  } else {
    if (s[pos] == '.') {
      days = first;
      ++pos;
      // "1.02:30" arrives here with 1 as the days and reads 2 as the hours.
      if (!number(h)) return std::nullopt;
    } else {
      h = first;
    }
    if (pos >= s.size() || s[pos] != ':') return std::nullopt;
    ++pos;
    if (!number(m)) return std::nullopt;
    // Seconds are optional, and a fraction is accepted only after them, so "02:30" is two and a
    // half hours.
    if (pos < s.size() && s[pos] == ':') {
      ++pos;
      if (!number(sec)) return std::nullopt;
      if (!Fraction(s, pos, sub)) return std::nullopt;
    }
    // Hours stop at 23, so a full day must be written "1.00:00" and not "24:00". Leftover
    // characters refuse the whole text.
    if (pos != s.size() || h > 23 || m > 59 || sec > 59) return std::nullopt;
  }
  if (days > 10'675'199) return std::nullopt;
  int64_t ticks = days * kTicksPerDay + h * kTicksPerHour + m * kTicksPerMinute + sec * DateTime::TicksPerSecond + sub;
  // The sign covers the whole sum: "-1.12:00" is minus 36 hours.
  return TimeSpan{negative ? -ticks : ticks};
}

// ---------------------------------------------------------------- SecurePlayerPrefs

std::string SecurePlayerPrefs::StoreKey(const std::string& key) { return KeyPrefix + Encryption::EncryptString(key); }

// The type character stays outside the cipher text so that StoredValue can read it directly. The
// store key does not depend on the type, so a plain key names one entry, whatever its type.
void SecurePlayerPrefs::SetString(const std::string& key, const std::string& value) {
  engine::Prefs::SetString(StoreKey(key), ValueStringPrefix + Encryption::EncryptString(value));
}

// Ints and floats also use the string call of engine::Prefs, because a type character plus cipher
// text is a string.
void SecurePlayerPrefs::SetInt(const std::string& key, int value) {
  engine::Prefs::SetString(StoreKey(key), ValueIntPrefix + Encryption::EncryptInt(value));
}

void SecurePlayerPrefs::SetFloat(const std::string& key, float value) {
  engine::Prefs::SetString(StoreKey(key), ValueFloatPrefix + Encryption::EncryptFloat(value));
}

std::string SecurePlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  auto cipher = StoredValue(key, ValueStringPrefix);
  if (!cipher) return defaultValue;
  // Only the value can fail here; a differently enciphered key simply finds no entry in
  // StoredValue.
  auto plain = Encryption::DecryptString(*cipher);
  if (!plain) {
    LogUndecodable(key);
    return defaultValue;
  }
  return *plain;
}

int SecurePlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  auto cipher = StoredValue(key, ValueIntPrefix);
  if (!cipher) return defaultValue;
  auto v = Encryption::DecryptInt(*cipher);
  if (!v) {
    LogUndecodable(key);
    return defaultValue;
  }
  return *v;
}

float SecurePlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  auto cipher = StoredValue(key, ValueFloatPrefix);
  if (!cipher) return defaultValue;
  auto v = Encryption::DecryptFloat(*cipher);
  if (!v) {
    LogUndecodable(key);
    return defaultValue;
  }
  return *v;
}

void SecurePlayerPrefs::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

bool SecurePlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
  // The default travels as 1 or 0 through GetInt. A stored int other than 1, such as 2, reads
  // false even when the default is true.
  return GetInt(key, defaultValue ? 1 : 0) == 1;
}

// Returns -1 for GetEnum to turn into its default. A missing entry does so silently, an unknown
// name with a log line.
int SecurePlayerPrefs::EnumIndex(const std::string& key, const std::vector<std::string>& names) {
  std::string name = GetString(key, "");
  if (name.empty()) return -1;
  // The position in `names` becomes the enumeration value, so the list must follow the value
  // order. With duplicate names the first one wins.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  LogUnparsable(key, "enumeration name");
  return -1;
}

void SecurePlayerPrefs::SetDateTime(const std::string& key, const DateTime& value) {
  // The kind and offset travel inside the text, so they come back with the ticks.
  SetString(key, value.ToRoundTrip());
}

DateTime SecurePlayerPrefs::GetDateTime(const std::string& key, const DateTime& defaultValue) {
  // The empty default folds a missing entry, a wrong type and a failed deciphering into one case;
  // the latter two are already logged, so nothing more is logged here.
  std::string text = GetString(key, "");
  if (text.empty()) return defaultValue;
  auto v = DateTime::ParseRoundTrip(text);
  if (!v) {
    LogUnparsable(key, "date");
    return defaultValue;
  }
  return *v;
}

void SecurePlayerPrefs::SetTimeSpan(const std::string& key, const TimeSpan& value) { SetString(key, value.ToString()); }

TimeSpan SecurePlayerPrefs::GetTimeSpan(const std::string& key, const TimeSpan& defaultValue) {
  std::string text = GetString(key, "");
  if (text.empty()) return defaultValue;
  // Parse also takes shorter forms than ToString writes, such as "5" for five days.
  auto v = TimeSpan::Parse(text);
  if (!v) {
    LogUnparsable(key, "time span");
    return defaultValue;
  }
  return *v;
}

// Searching backward from position 0 can match only at the start, so this is a case-sensitive
// starts-with test.
bool SecurePlayerPrefs::IsEncryptedKey(const std::string& key) { return key.rfind(KeyPrefix, 0) == 0; }

std::optional<std::string> SecurePlayerPrefs::DecryptKey(const std::string& encryptedKey) {
  if (!IsEncryptedKey(encryptedKey)) {
    engine::Log::Error(kNoPrefixMatch);
    return std::nullopt;
  }
  // The 4 is the length of KeyPrefix and must change with it. The prefix test above guarantees
  // that many characters.
  return Encryption::DecryptString(encryptedKey.substr(4));
}

std::optional<SecureValue> SecurePlayerPrefs::GetValue(const std::string& encryptedKey,
                                                       const std::string& encryptedValue) {
  // An empty value gets '\0', which matches none of the three type characters and so is refused
  // below.
  char type = encryptedValue.empty() ? '\0' : encryptedValue[0];
  if (type != ValueFloatPrefix && type != ValueIntPrefix && type != ValueStringPrefix) {
    engine::Log::Error(kNoPrefixMatch);
    return std::nullopt;
  }
  // The length test keeps substr from throwing on a key shorter than 4 characters; the prefix
  // itself is not compared here.
  auto key = Encryption::DecryptString(encryptedKey.size() > 4 ? encryptedKey.substr(4) : std::string());
  if (!key) return std::nullopt;
  // Only the type character of `encryptedValue` is used. The value comes from the store, so an
  // entry that is gone or has changed type gives 0 or an empty text, not nullopt.
  if (type == ValueFloatPrefix) return SecureValue(GetFloat(*key, 0));
  if (type == ValueIntPrefix) return SecureValue(GetInt(*key, 0));
  return SecureValue(GetString(*key, ""));
}

// ---------------------------------------------------------------- PersitenData

void PersitenData::SetUInt(const std::string& key, uint32_t value) {
  // Kept as text because an int entry ends at 2,147,483,647, while a uint32_t such as
  // 4,000,000,000 does not fit.
  SecurePlayerPrefs::SetString(key, std::to_string(value));
}

void PersitenData::SetULong(const std::string& key, uint64_t value) {
  SecurePlayerPrefs::SetString(key, std::to_string(value));
}

namespace {
// Accepts decimal digits with optional whitespace around them and one leading plus. U sets the
// upper limit.
template <class U>
std::optional<U> ParseUnsigned(const std::string& in) {
  size_t a = 0, b = in.size();
  while (a < b && std::isspace(static_cast<unsigned char>(in[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(in[b - 1]))) --b;
  // std::from_chars accepts no leading plus, so one is skipped here; a minus is left for it to
  // refuse.
  if (a < b && in[a] == '+') ++a;
  if (a == b) return std::nullopt;
  U v{};
  auto [p, ec] = std::from_chars(in.data() + a, in.data() + b, v);
  // Overflow shows in `ec`, trailing characters in `p`: "4294967296" as uint32_t fails by the
  // first, "12a" by the second.
  if (ec != std::errc() || p != in.data() + b) return std::nullopt;
  return v;
}
}  // namespace

// These report failure through nullopt alone; the getters below add the log line and the default.
std::optional<uint32_t> PersitenData::ToUInt(const std::string& text) { return ParseUnsigned<uint32_t>(text); }
std::optional<uint64_t> PersitenData::ToULong(const std::string& text) { return ParseUnsigned<uint64_t>(text); }

uint32_t PersitenData::GetUInt(const std::string& key, uint32_t defaultValue) {
  std::string text = SecurePlayerPrefs::GetString(key, "");
  if (text.empty()) return defaultValue;
  auto v = ToUInt(text);
  if (!v) {
    LogUnparsable(key, "unsigned number");
    return defaultValue;
  }
  return *v;
}

uint64_t PersitenData::GetULong(const std::string& key, uint64_t defaultValue) {
  std::string text = SecurePlayerPrefs::GetString(key, "");
  if (text.empty()) return defaultValue;
  auto v = ToULong(text);
  if (!v) {
    LogUnparsable(key, "unsigned number");
    return defaultValue;
  }
  return *v;
}

}  // namespace Zeph::Common::Data
