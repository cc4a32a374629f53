/*
 * Checks integers that are held in memory XORed with a key, in a 32-bit and a 64-bit form. The
 * number is recovered as masked ^ key, so equal numbers can have different stored bits, and
 * comparing and hashing have to go by the number. Each value carries its own key, while a
 * class-wide key serves the results of arithmetic and values made without a key of their own. That
 * key is static, so a test that changes it must put it back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <unordered_set>

#include "framework/SecuredInt.h"

TEST(SecuredIntTest, HoldsTheNumberMasked) {
  SecuredInt a(12345);
  EXPECT_EQ(a.Value(), 12345);
  EXPECT_EQ(a.masked, 12345 ^ a.key);
  // The two-argument form takes the key first, then the number: 0x0F0F ^ 7 is stored as 0x0F08.
  // ApplyNewKey masks the same number again, so Value stays 7.
  SecuredInt keyed(0x0F0F, 7);
  EXPECT_EQ(keyed.key, 0x0F0F);
  EXPECT_EQ(keyed.masked, 0x0F0F ^ 7);
  EXPECT_EQ(SecuredInt::WithStaticKey(3).key, SecuredInt::StaticKey());
  keyed.ApplyNewKey(99);
  EXPECT_EQ(keyed.key, 99);
  EXPECT_EQ(keyed.Value(), 7);
}

TEST(SecuredIntTest, DifferentKeysSameNumberCompareEqualAndHashAlike) {
  SecuredInt a(1, 500), b(2, 500);
  EXPECT_NE(a.masked, b.masked);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_EQ(std::hash<SecuredInt>()(a), std::hash<SecuredInt>()(b));
  EXPECT_TRUE(a.Equals(std::any(b)));
  // An any must hold a SecuredInt to be equal; a plain int with the same number is not.
  EXPECT_FALSE(a.Equals(std::any(500)));
  SecuredLong la(1, 1LL << 40), lb(5, 1LL << 40);
  EXPECT_TRUE(la == lb);
  EXPECT_EQ(la.GetHashCode(), lb.GetHashCode());
  // The hash folds the upper and lower 32 bits together, here 1 and 2 into 3.
  EXPECT_EQ(SecuredLong(int64_t{0x100000002}).GetHashCode(), 3);
}

TEST(SecuredIntTest, ArithmeticWrapsAndDivisionIsDefined) {
  SecuredInt max = INT_MAX;
  // Signed overflow is undefined for plain ints in C++, so wrapping is a promise of the class and
  // cannot be left to the built-in operators.
  EXPECT_EQ((max + 1).Value(), INT_MIN);
  SecuredInt m = max;
  ++m;
  EXPECT_EQ(m.Value(), INT_MIN);
  EXPECT_EQ((SecuredInt(INT_MIN) - 1).Value(), INT_MAX);
  // The product is 2^32, whose low 32 bits are all zero.
  EXPECT_EQ((SecuredInt(65536) * 65536).Value(), 0);
  EXPECT_EQ((SecuredInt(-7) / 2).Value(), -3) << "truncates toward zero";
  EXPECT_EQ((7 - SecuredInt(10)).Value(), -3);
  EXPECT_EQ((SecuredInt(4) + SecuredInt(5)).key, SecuredInt::StaticKey());
  EXPECT_THROW(SecuredInt(1) / 0, std::domain_error);
  // The quotient would be 2^31, one more than an int can hold, so this case has its own exception
  // besides division by zero.
  EXPECT_THROW(SecuredInt(INT_MIN) / -1, std::overflow_error);
  EXPECT_THROW(SecuredLong(int64_t{1}) / 0, std::domain_error);
  EXPECT_THROW(SecuredLong(INT64_MIN) / -1, std::overflow_error);
  EXPECT_EQ((SecuredLong(INT64_MAX) + 1).Value(), INT64_MIN);
  EXPECT_EQ((SecuredLong(int64_t{3}) * SecuredInt(4)).Value(), 12);
  int plain = SecuredInt(6) + 1;
  EXPECT_EQ(plain, 7);
}

TEST(SecuredIntTest, ComparesByNumber) {
  SecuredInt a(3), b(5);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b >= a);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a == 3);
  EXPECT_TRUE(4 > a);
  EXPECT_TRUE(SecuredLong(int64_t{-1}) < SecuredInt(0));
}

TEST(SecuredIntTest, MaxMinClampReturnTheChosenOperand) {
  // The keys act as labels here: both numbers are 4, so only the key tells which operand came
  // back.
  SecuredInt first(11, 4), second(22, 4);
  EXPECT_EQ(SecuredInt::Max(first, second).key, 22) << "equal numbers: the second";
  EXPECT_EQ(SecuredInt::Min(first, second).key, 11) << "equal numbers: the first";
  SecuredInt lo(1, 0), hi(2, 10);
  EXPECT_EQ(SecuredInt::Clamp(SecuredInt(3, -5), lo, hi).key, 1);
  EXPECT_EQ(SecuredInt::Clamp(SecuredInt(3, 50), lo, hi).key, 2);
  EXPECT_EQ(SecuredInt::Clamp(SecuredInt(3, 5), lo, hi).key, 3);
  EXPECT_EQ(SecuredLong::Max(SecuredLong(1, 9), SecuredLong(2, 9)).key, 2);
}

TEST(SecuredIntTest, TextForms) {
  SecuredInt v(10, 3);
  // The form is key, @, masked number: 10 ^ 3 is 9. Reading it back XORs the two parts again.
  EXPECT_EQ(v.ToSerializedString(), "10@9");
  SecuredInt back("10@9");
  EXPECT_EQ(back.key, 10);
  EXPECT_EQ(back.Value(), 3);
  EXPECT_EQ(SecuredInt("10@9@junk").Value(), 3);
  for (const char* bad : {"123", "a@1", "1@", ""}) {
    SecuredInt p{std::string_view(bad)};
    EXPECT_EQ(p.Value(), 0) << bad;
    EXPECT_EQ(p.key, SecuredInt::StaticKey());
    // Unreadable text becomes the number 0 under the class-wide key, and 0 ^ key is the key
    // itself.
    EXPECT_EQ(p.masked, SecuredInt::StaticKey());
  }
  EXPECT_EQ(SecuredInt(-42).ToString(), "-42");
  EXPECT_EQ(SecuredInt(7).ToString("D3"), "007");
  EXPECT_EQ(SecuredInt(-1).ToString("X"), "FFFFFFFF");
  EXPECT_EQ(SecuredLong(int64_t{-1}).ToString("X"), "FFFFFFFFFFFFFFFF");
}

TEST(SecuredIntTest, ClassWideKeys) {
  int32_t before = SecuredInt::StaticKey();
  // A key of 0 is ignored, since XOR with 0 would leave numbers unmasked.
  SecuredInt::SetNewKey(0);
  EXPECT_EQ(SecuredInt::StaticKey(), before);
  SecuredInt made = SecuredInt::WithStaticKey(8);
  SecuredInt::SetNewKey(777);
  EXPECT_EQ(SecuredInt::StaticKey(), 777);
  // Values keep the key they were made with, so a new class-wide key does not disturb existing
  // ones.
  EXPECT_EQ(made.key, before);
  EXPECT_EQ(made.Value(), 8);
  SecuredInt::SetNewKey(before);
  int64_t lk = SecuredLong::StaticKey();
  SecuredLong::SetNewKey(0);
  EXPECT_EQ(SecuredLong::StaticKey(), lk);
  EXPECT_EQ(SecuredLong(int64_t{5}).key, lk) << "plain longs convert under the class-wide key";
}

TEST(SecuredIntTest, PlainIntsConvertUnderFreshRandomKeys) {
  std::unordered_set<int32_t> keys;
  for (int i = 0; i < 20; ++i) {
    SecuredInt v = 9;
    EXPECT_EQ(v.Value(), 9);
    keys.insert(v.key);
  }
  // A single repeated key would fail this, while a chance repeat among the 20 draws does not.
  EXPECT_GT(keys.size(), 1u);
}
