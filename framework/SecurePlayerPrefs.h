// Preference entries whose key and value are both enciphered.
//
// Store key: "ENC-" + EncryptString(key). Store value: a type character ("0"
// float, "1" int, "2" text) followed by the enciphered value. Equal keys and
// values always give byte-identical entries. A getter returns the caller's
// default for a missing entry, and also (with a log line) for an entry of
// another type or one that does not decipher.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

namespace Zeph::Common::Data {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A date and time of day: 100-ns ticks since 0001-01-01 00:00, with its kind
// (a local time also keeps its offset from UTC).
struct DateTime {
  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
  int utcOffsetMinutes = 0;
  bool operator==(const DateTime&) const = default;

  static constexpr int64_t TicksPerSecond = 10'000'000;
  static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);
  static DateTime FromParts(int year, int month, int day, int hour, int minute, int second, int64_t subTicks = 0,
                            DateTimeKind kind = DateTimeKind::Unspecified, int utcOffsetMinutes = 0);
  // "2026-01-01T08:30:00.0000000Z" (UTC), "+hh:mm" after local times, nothing after unspecified ones.
  std::string ToRoundTrip() const;
  static std::optional<DateTime> ParseRoundTrip(const std::string& text);
};

// A duration in 100-ns ticks; text form "[-][d.]hh:mm:ss[.fffffff]".
struct TimeSpan {
  int64_t ticks = 0;
  bool operator==(const TimeSpan&) const = default;

  static TimeSpan FromSeconds(double seconds);
  std::string ToString() const;
  static std::optional<TimeSpan> Parse(const std::string& text);
};

using SecureValue = std::variant<float, int, std::string>;

class SecurePlayerPrefs {
 public:
  static constexpr const char* KeyPrefix = "ENC-";
  static constexpr char ValueFloatPrefix = '0';
  static constexpr char ValueIntPrefix = '1';
  static constexpr char ValueStringPrefix = '2';

  // Setters don't flush the store to disk.
  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0);

  // Stored as int 1 / 0; reads true only for a stored 1.
  static void SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key, bool defaultValue = false);

  // Enumerations are stored by name; `names` lists the names by value (0, 1, ...).
  template <class E>
  static void SetEnum(const std::string& key, E value, const std::vector<std::string>& names) {
    auto index = static_cast<long long>(value);
    if (index < 0 || static_cast<size_t>(index) >= names.size()) {
      engine::Log::Warning("[SecurePlayerPrefs] Enumeration value " + std::to_string(index) + " has no name");
      return;
    }
    SetString(key, names[static_cast<size_t>(index)]);
  }
  template <class E>
  static E GetEnum(const std::string& key, const std::vector<std::string>& names, E defaultValue) {
    int index = EnumIndex(key, names);
    return index < 0 ? defaultValue : static_cast<E>(index);
  }

  static void SetDateTime(const std::string& key, const DateTime& value);
  static DateTime GetDateTime(const std::string& key, const DateTime& defaultValue = {});
  static void SetTimeSpan(const std::string& key, const TimeSpan& value);
  static TimeSpan GetTimeSpan(const std::string& key, const TimeSpan& defaultValue = {});

  static bool IsEncryptedKey(const std::string& key);
  // The plain key of a store key; nullopt (with a log line) when it is not one.
  static std::optional<std::string> DecryptKey(const std::string& encryptedKey);
  // The value of a stored entry, read again through its plain key, typed by the
  // entry's type character; nullopt (with a log line) for an unknown one.
  static std::optional<SecureValue> GetValue(const std::string& encryptedKey, const std::string& encryptedValue);

  // The store key of a plain key.
  static std::string StoreKey(const std::string& key);

 private:
  static int EnumIndex(const std::string& key, const std::vector<std::string>& names);
};

// Unsigned numbers kept as secure text entries, in decimal.
class PersitenData {
 public:
  static void SetUInt(const std::string& key, uint32_t value);
  static void SetULong(const std::string& key, uint64_t value);
  static uint32_t GetUInt(const std::string& key, uint32_t defaultValue = 0);
  static uint64_t GetULong(const std::string& key, uint64_t defaultValue = 0);
  static std::optional<uint32_t> ToUInt(const std::string& text);
  static std::optional<uint64_t> ToULong(const std::string& text);
};

}  // namespace Zeph::Common::Data
