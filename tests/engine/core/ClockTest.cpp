#include <gtest/gtest.h>

#include "engine/core/Clock.h"

using namespace engine;

TEST(ClockTest, LocalBreakdownAndMidnightFileTime) {
  // 2026-12-26 08:30:00 UTC, with a +2 h local offset.
  ManualClock c(1798273800, 7200);
  LocalTime t = c.Local();
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.day, 26);
  EXPECT_EQ(t.hour, 10);
  EXPECT_EQ(t.minute, 30);
  // Local midnight 2026-12-26 00:00 (+2) = 2026-12-25 22:00 UTC... expressed in local seconds since 1601.
  int64_t localMidnight = 1798243200;  // 2026-12-26 00:00 as local seconds since 1970
  EXPECT_EQ(c.LocalMidnightFileTime(), (localMidnight + 11644473600LL) * 10000000LL);
}

TEST(ClockTest, RandomRangesAndSeed) {
  Random a(7), b(7);
  for (int i = 0; i < 200; ++i) {
    int v = a.Range(0, 3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    EXPECT_EQ(v, b.Range(0, 3));
    float f = a.Range(1.0f, 2.0f);
    b.Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
  }
  EXPECT_EQ(a.Range(5, 5), 5);
}
