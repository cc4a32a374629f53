// The wall clock and the random source game code reads. Both are injectable
// so tests control them.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

namespace engine {

struct LocalTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int dayOfWeek = 4;  // 0 = Sunday
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual int64_t UnixSeconds() const = 0;
  // Offset of local time from UTC, in seconds.
  virtual int64_t UtcOffsetSeconds() const = 0;

  LocalTime Local() const;
  int LocalDayOfMonth() const { return Local().day; }
  int LocalHour() const { return Local().hour; }
  int LocalMinute() const { return Local().minute; }
  // The local midnight of today as 100-ns ticks since 1601-01-01 (a file time).
  int64_t LocalMidnightFileTime() const;
  static LocalTime Breakdown(int64_t localSeconds);
};

// The machine's own clock and time zone.
class SystemClock : public WallClock {
 public:
  int64_t UnixSeconds() const override;
  int64_t UtcOffsetSeconds() const override;
};

// A clock tests set and move by hand.
class ManualClock : public WallClock {
 public:
  explicit ManualClock(int64_t unix = 1767225600, int64_t utcOffset = 0) : unix_(unix), offset_(utcOffset) {}
  int64_t UnixSeconds() const override { return unix_; }
  int64_t UtcOffsetSeconds() const override { return offset_; }
  void Set(int64_t unix) { unix_ = unix; }
  void Advance(int64_t seconds) { unix_ += seconds; }
  void SetUtcOffset(int64_t s) { offset_ = s; }

 private:
  int64_t unix_;
  int64_t offset_;
};

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  // An int in [a, b); a when b <= a.
  int Range(int a, int b);
  // A float in [a, b].
  float Range(float a, float b);
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen_;
};

// What game code calls: the clock and random source of the running runtime.
WallClock& Clock();
Random& Rand();

}  // namespace engine
