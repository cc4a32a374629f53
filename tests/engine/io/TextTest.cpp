/*
 * Checks that numbers and booleans turn into the expected text, and that the parsers yield a value
 * only when the whole text fits, apart from spaces around it.
 */
#include <gtest/gtest.h>

#include "engine/io/Text.h"

using namespace engine::text;

TEST(TextTest, FloatFormsReadBackExactly) {
  EXPECT_EQ(FormatFloat(20.0f), "20");
  EXPECT_EQ(FormatFloat(0.5f), "0.5");
  // The sign of a negative zero is dropped.
  EXPECT_EQ(FormatFloat(-0.0f), "0");
  EXPECT_EQ(FormatFloat(1.1f), "1.1");
  for (float v : {0.1f, 3.14159f, 1e-5f, 123456.78f}) EXPECT_EQ(*ParseFloat(FormatFloat(v)), v);
}

TEST(TextTest, ParsesWholeTextsOnly) {
  EXPECT_EQ(ParseInt("42"), 42);
  EXPECT_EQ(ParseInt(" -7 "), -7);
  EXPECT_FALSE(ParseInt("1e5"));
  EXPECT_FALSE(ParseInt("12abc"));
  EXPECT_FALSE(ParseInt(""));
  // Too large for 32 bits, whose signed limit is 2147483647.
  EXPECT_EQ(ParseInt64("9000000000"), 9000000000LL);
  EXPECT_EQ(ParseFloat("1e5"), 1e5f);
  EXPECT_EQ(ParseBool("True"), true);
  EXPECT_EQ(ParseBool("false"), false);
  EXPECT_FALSE(ParseBool("yes"));
  EXPECT_EQ(FormatBool(true), "True");
  EXPECT_EQ(Pad(5, 2), "05");
  EXPECT_EQ(Pad(123, 2), "123");
}
