/*
 * Splits Unix seconds into calendar fields with integer arithmetic alone, reads the system time
 * and zone offset, and draws random numbers from ranges. Local times are made by adding the UTC
 * offset before splitting, so Breakdown itself knows nothing of zones.
 */
#include "engine/core/Clock.h"

#include <ctime>

#include "engine/core/Runtime.h"

namespace engine {

LocalTime WallClock::Breakdown(int64_t s) {
  // Days from civil (Howard Hinnant's algorithm), independent of the C library's time zone.
  int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  // Days are rounded down, not toward zero, so the remainder stays within 0 to 86399: -1 second is
  // day -1 at 23:59:59.
  int64_t rem = s - days * 86400;
  LocalTime t;
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>((rem % 3600) / 60);
  t.second = static_cast<int>(rem % 60);
  t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  // Counts from 1 March of year 0, which puts the leap day at the end of each counted year.
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next one: day 0 gives y
  // 1969 and m 1, hence 1970.
  t.year = static_cast<int>(y + (m <= 2));
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  return t;
}

LocalTime WallClock::Local() const { return Breakdown(UnixSeconds() + UtcOffsetSeconds()); }

int64_t WallClock::LocalMidnightFileTime() const {
  int64_t local = UnixSeconds() + UtcOffsetSeconds();
  int64_t days = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
  int64_t midnightLocal = days * 86400;
  constexpr int64_t kEpochDiff = 11644473600LL;  // 1601 → 1970 in seconds
  // Counts 100 ns ticks from 1601; the UTC offset stays in the result.
  return (midnightLocal + kEpochDiff) * 10000000LL;
}

int64_t SystemClock::UnixSeconds() const { return static_cast<int64_t>(std::time(nullptr)); }

int64_t SystemClock::UtcOffsetSeconds() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // The distribution includes both ends, so b - 1 keeps b out: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(gen_);
}

float Random::Range(float a, float b) {
  if (b < a) std::swap(a, b);
  if (a == b) return a;
  std::uniform_real_distribution<double> d(0.0, 1.0);
  double u = d(gen_);
  // Close the interval: the top end is reachable.
  float v = static_cast<float>(a + (b - a) * u * (1.0 + 1e-9));
  // The slight stretch above can overshoot b, so it is cut back here.
  return v > b ? b : v;
}

// The running runtime's clock and random source.
WallClock& Clock() { return Runtime::Get().clock(); }
Random& Rand() { return Runtime::Get().random(); }

}  // namespace engine
